#!/usr/bin/env bash
# The real window under Xvfb: starts Orbilane with a fresh HOME, waits for a
# visible effect of the page calling the host (the answer panel turns green),
# checks the window's title and size, and keeps a screenshot.
set -uo pipefail
cd "$(dirname "$0")/../.."
programme=${ORBILANE_PROGRAMME:-$PWD/build/orbilane}
sortie=$PWD/build/e2e-resultats/fenetre
mkdir -p "$sortie"

if [ -z "${ORBILANE_DANS_XVFB:-}" ]; then
  ORBILANE_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 1440x1000x24" "$0" "$@"
fi

maison=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$maison"' EXIT
HOME=$maison XDG_CONFIG_HOME=$maison/.config XDG_DATA_HOME=$maison/.local/share \
  dbus-run-session -- "$programme" > "$sortie/orbilane.log" 2>&1 &
pid=$!

echec() {
  echo "fenetre: $1"
  cat "$sortie/orbilane.log"
  echo "fenetre: 0 passed, 1 failed"
  exit 1
}

# The answer panel's colour (#1f8f4e) appears only once the host answered.
vert=0
for _ in $(seq 1 60); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || echec "le programme s'est arrêté"
  import -window root "$sortie/ecran.png" 2>/dev/null || continue
  vert=$(convert "$sortie/ecran.png" -fill black +opaque "#1f8f4e" -fill white -opaque "#1f8f4e" \
    -format "%[fx:int(mean*w*h)]" info: 2>/dev/null || echo 0)
  [ "${vert:-0}" -gt 5000 ] && break
done
[ "${vert:-0}" -gt 5000 ] || echec "la page n'a pas montré la réponse de l'hôte (pixels verts : ${vert:-0})"

fenetre=$(xdotool search --onlyvisible --name '^Orbilane$' | head -n 1)
[ -n "$fenetre" ] || echec "aucune fenêtre « Orbilane »"
eval "$(xdotool getwindowgeometry --shell "$fenetre")"
[ "$WIDTH" -ge 900 ] && [ "$HEIGHT" -ge 600 ] || echec "fenêtre trop petite : ${WIDTH}x${HEIGHT}"
echo "fenetre: réponse de l'hôte visible, fenêtre ${WIDTH}x${HEIGHT}, capture dans $sortie/ecran.png"
echo "fenetre: 1 passed, 0 failed"
