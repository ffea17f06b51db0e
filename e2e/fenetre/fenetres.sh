#!/usr/bin/env bash
# Two windows of the real window shell under Xvfb: the main window opens a
# route window through the host, the route window posts on the windows'
# channel, the main window receives it and the sender does not. A test
# script given to the shell drives the pages; what they receive is reported
# through the opener's test journal.
set -uo pipefail
cd "$(dirname "$0")/../.."
programme=${ORBILANE_PROGRAMME:-$PWD/build/orbilane}
sortie=$PWD/build/e2e-resultats/fenetres
mkdir -p "$sortie"

if [ -z "${ORBILANE_DANS_XVFB:-}" ]; then
  ORBILANE_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 1440x1000x24" "$0" "$@"
fi

maison=$(mktemp -d)
journal=$maison/ouvertures.txt
script=$maison/essai.js
cat > "$script" <<'JS'
(() => {
  const invoke = (cmd, args) => window.webkit.messageHandlers.invoke.postMessage(JSON.stringify({ cmd, args }));
  const page = location.pathname;
  window.addEventListener("orbilane:pont-hote", (e) =>
    invoke("ouvrir_url", { url: "https://essai.invalid/recu?" + new URLSearchParams({ page, message: e.detail }) }),
  );
  if (page === "/index.html") {
    invoke("ouvrir_fenetre", { label: "fenetre-essai", url: "/essai-b", titre: "Fenêtre B" });
  } else {
    setTimeout(() => window.webkit.messageHandlers.pont.postMessage("bonjour de B"), 1500);
  }
})();
JS
source "$PWD/e2e/fenetre/arreter.sh"
pid=""
trap 'arreter_programme "$pid"; rm -rf "$maison"' EXIT
HOME=$maison XDG_CONFIG_HOME=$maison/.config XDG_DATA_HOME=$maison/.local/share \
  ORBILANE_SCRIPT_ESSAI=$script ORBILANE_OUVREUR_ESSAI=$journal \
  dbus-run-session -- "$programme" > "$sortie/orbilane.log" 2>&1 &
pid=$!

echec() {
  echo "fenetres: $1"
  cat "$sortie/orbilane.log"
  [ -f "$journal" ] && cat "$journal"
  echo "fenetres: 0 passed, 1 failed"
  exit 1
}

attendu="ouvrir https://essai.invalid/recu?page=%2Findex.html&message=bonjour+de+B"
for _ in $(seq 1 60); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || echec "le programme s'est arrêté"
  grep -qF "$attendu" "$journal" 2>/dev/null && break
done
grep -qF "$attendu" "$journal" 2>/dev/null || echec "la fenêtre principale n'a pas reçu le message"
grep -q "page=%2Fessai-b" "$journal" && echec "la fenêtre émettrice a reçu son propre message"
b=$(xdotool search --onlyvisible --name '^Fenêtre B$' | head -n 1)
[ -n "$b" ] || echec "aucune fenêtre « Fenêtre B »"
eval "$(xdotool getwindowgeometry --shell "$b")"
[ "$WIDTH" = 1100 ] && [ "$HEIGHT" = 900 ] || echec "fenêtre B de ${WIDTH}x${HEIGHT} au lieu de 1100x900"
import -window root "$sortie/ecran.png" 2>/dev/null
echo "fenetres: message reçu par la fenêtre principale seulement, fenêtre B ${WIDTH}x${HEIGHT}"
echo "fenetres: 1 passed, 0 failed"
