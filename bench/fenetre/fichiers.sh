#!/usr/bin/env bash
# A 100 MB file written into the vault and read back by the page of the real
# window shell (binary body to "/__ecrire", then the "asset" file scheme),
# against `cp` of the same file in the same run. The page times itself and
# reports through the opener's test journal; runs under Xvfb.
set -uo pipefail
cd "$(dirname "$0")/../.."
programme=${ORBILANE_PROGRAMME:-$PWD/build/orbilane}
tours=${ORBILANE_BANC_TOURS:-5}

if [ -z "${ORBILANE_DANS_XVFB:-}" ]; then
  ORBILANE_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 1440x1000x24" "$0" "$@"
fi

maison=$(mktemp -d)
coffre=$maison/Orbilane
journal=$maison/ouvertures.txt
script=$maison/banc.js
mkdir -p "$coffre" "$maison/.config/fr.orbilane.app"
: > "$coffre/orbilane.db"
printf '%s' "$coffre" > "$maison/.config/fr.orbilane.app/dernier-coffre.txt"

cat > "$script" <<JS
(async () => {
  if (location.pathname !== "/index.html") return;
  const invoke = (cmd, args) => window.webkit.messageHandlers.invoke.postMessage(JSON.stringify({ cmd, args }));
  const rapport = (champs) =>
    invoke("ouvrir_url", { url: "https://essai.invalid/banc?" + new URLSearchParams(champs) });
  const octets = new Uint8Array(100 * 1024 * 1024);
  for (let i = 0; i < octets.length; i += 4096) octets[i] = (i >>> 12) & 255;
  const ecrire = async (rel) => {
    const reponse = await fetch("/__ecrire?rel=" + encodeURIComponent(rel), { method: "POST", body: octets });
    return reponse.json();
  };
  // The interface opens the remembered vault as it starts.
  for (let essai = 0; essai < 100; essai++) {
    const r = await ecrire("banc/chauffe.bin");
    if ("ok" in r) break;
    await new Promise((ok) => setTimeout(ok, 200));
  }
  const ecritures = [];
  const lectures = [];
  for (let tour = 0; tour < ${tours}; tour++) {
    const t0 = performance.now();
    const r = await ecrire("banc/gros-" + tour + ".bin");
    const t1 = performance.now();
    if (!("ok" in r)) return rapport({ erreur: String(r.err) });
    const lu = await (await fetch("asset://localhost" + encodeURI(r.ok))).arrayBuffer();
    const t2 = performance.now();
    if (lu.byteLength !== octets.length) return rapport({ erreur: "lu " + lu.byteLength + " octets" });
    ecritures.push((t1 - t0).toFixed(1));
    lectures.push((t2 - t1).toFixed(1));
  }
  rapport({ ecritures: ecritures.join(","), lectures: lectures.join(",") });
})();
JS

source "$PWD/e2e/fenetre/arreter.sh"
pid=""
trap 'arreter_programme "$pid"; rm -rf "$maison"' EXIT
HOME=$maison XDG_CONFIG_HOME=$maison/.config XDG_DATA_HOME=$maison/.local/share \
  ORBILANE_SCRIPT_ESSAI=$script ORBILANE_OUVREUR_ESSAI=$journal \
  dbus-run-session -- "$programme" > "$maison/orbilane.log" 2>&1 &
pid=$!

ligne=""
for _ in $(seq 1 300); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || { cat "$maison/orbilane.log"; echo "banc fenêtre : le programme s'est arrêté"; exit 1; }
  ligne=$(grep -o 'essai.invalid/banc?[^ ]*' "$journal" 2>/dev/null | head -n 1)
  [ -n "$ligne" ] && break
done
[ -n "$ligne" ] || { echo "banc fenêtre : aucun rapport de la page"; exit 1; }
case "$ligne" in *erreur=*) echo "banc fenêtre : ${ligne#*erreur=}"; exit 1 ;; esac
champ() { python3 -c "import sys,urllib.parse as u; print(u.parse_qs(u.urlsplit('https://' + sys.argv[1]).query)[sys.argv[2]][0])" "$ligne" "$1"; }
ecritures=$(champ ecritures)
lectures=$(champ lectures)

copies=()
for tour in $(seq 0 $((tours - 1))); do
  debut=$(date +%s%N)
  cp "$coffre/banc/gros-$tour.bin" "$maison/copie-$tour.bin"
  fin=$(date +%s%N)
  copies+=("$(awk -v d="$debut" -v f="$fin" 'BEGIN { printf "%.1f", (f - d) / 1e6 }')")
done
python3 - "$ecritures" "$lectures" "${copies[*]}" <<'PY'
import statistics, sys
ecr = [float(x) for x in sys.argv[1].split(",")]
lec = [float(x) for x in sys.argv[2].split(",")]
cp = [float(x) for x in sys.argv[3].split()]
m = statistics.median
print(f"fenêtre, 100 Mo : écriture {m(ecr):.0f} ms (tours {sys.argv[1]}), lecture {m(lec):.0f} ms (tours {sys.argv[2]}), cp {m(cp):.0f} ms")
print(f"fenêtre, 100 Mo : écriture / cp = {m(ecr) / m(cp):.2f}, lecture / cp = {m(lec) / m(cp):.2f}, (écriture + lecture) / (2 cp) = {(m(ecr) + m(lec)) / (2 * m(cp)):.2f}")
PY
