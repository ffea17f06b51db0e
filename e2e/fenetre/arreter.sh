# Sourced by the scripts that run the real window. The program runs under
# dbus-run-session, which does not pass a TERM on to it: killing the session
# alone leaves the program and its web processes running (they would share
# the machine with the next launch, and their window would still be on the
# screen). The program is stopped first; the session then ends with it.
# The program is found by the name of the file the caller ran ($programme,
# which a benchmark may point at a copy of another build), as the system
# keeps it: its first 15 characters.
arreter_programme() {
  local session=$1 enfant nom
  [ -n "$session" ] || return 0
  nom=$(basename "${programme:-orbilane}")
  for enfant in $(pgrep -P "$session" -x "${nom:0:15}"); do
    kill "$enfant" 2>/dev/null
    # Gone within five seconds, or stopped for good.
    for _ in $(seq 1 50); do
      kill -0 "$enfant" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$enfant" 2>/dev/null
  done
  kill "$session" 2>/dev/null
  wait "$session" 2>/dev/null
  return 0
}
