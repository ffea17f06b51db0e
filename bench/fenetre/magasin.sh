#!/usr/bin/env bash
# The store's load in the real window under Xvfb: the large synthetic vault
# (100,000 notes, 200,000 cards, 1,000,000 review logs) opened as the app
# starts, timed by the page's own marks (from the start of the load to
# "ready", and from the start of navigation to "ready"), one launch per
# round, against the sqlite3 shell dumping the same tables as JSON.
set -uo pipefail
cd "$(dirname "$0")/../.."
programme=${ORBILANE_PROGRAMME:-$PWD/build/orbilane}
tours=${ORBILANE_BANC_TOURS:-3}

if [ -z "${ORBILANE_DANS_XVFB:-}" ]; then
  ORBILANE_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 1440x1000x24" "$0" "$@"
fi

travail=$(mktemp -d)
pid=""
source "$PWD/e2e/fenetre/arreter.sh"
trap 'arreter_programme "$pid"; rm -rf "$travail"' EXIT
base=$travail/grand.db
(cd interface && BANC_BASE=$base npx vitest run --globals --root .. bench/fenetre/coffre.bench.test.ts > "$travail/preparation.log" 2>&1) \
  || { cat "$travail/preparation.log"; echo "banc magasin : préparation du coffre en échec"; exit 1; }

cat > "$travail/banc.js" <<'JS'
(async () => {
  if (location.pathname !== "/index.html") return;
  const rapport = (champs) =>
    window.webkit.messageHandlers.invoke.postMessage(
      JSON.stringify({ cmd: "ouvrir_url", args: { url: "https://essai.invalid/magasin?" + new URLSearchParams(champs) } }),
    );
  for (let essai = 0; essai < 1200; essai++) {
    const pret = performance.getEntriesByName("magasin:pret")[0];
    const debut = performance.getEntriesByName("magasin:chargement")[0];
    if (pret && debut)
      return rapport({ chargement: (pret.startTime - debut.startTime).toFixed(0), navigation: pret.startTime.toFixed(0) });
    await new Promise((ok) => setTimeout(ok, 50));
  }
  rapport({ erreur: "magasin jamais prêt" });
})();
JS

chargements=()
navigations=()
for tour in $(seq 1 "$tours"); do
  maison=$travail/maison-$tour
  coffre=$maison/Orbilane
  mkdir -p "$coffre" "$maison/.config/fr.orbilane.app"
  cp "$base" "$coffre/orbilane.db"
  printf '%s' "$coffre" > "$maison/.config/fr.orbilane.app/dernier-coffre.txt"
  journal=$maison/ouvertures.txt
  HOME=$maison XDG_CONFIG_HOME=$maison/.config XDG_DATA_HOME=$maison/.local/share \
    ORBILANE_SCRIPT_ESSAI=$travail/banc.js ORBILANE_OUVREUR_ESSAI=$journal \
    dbus-run-session -- "$programme" > "$maison/orbilane.log" 2>&1 &
  pid=$!
  ligne=""
  for _ in $(seq 1 120); do
    sleep 1
    kill -0 "$pid" 2>/dev/null || { cat "$maison/orbilane.log"; echo "banc magasin : le programme s'est arrêté"; exit 1; }
    ligne=$(grep -o 'essai.invalid/magasin?[^ ]*' "$journal" 2>/dev/null | head -n 1)
    [ -n "$ligne" ] && break
  done
  arreter_programme "$pid"
  pid=""
  [ -n "$ligne" ] || { echo "banc magasin : aucun rapport de la page"; exit 1; }
  case "$ligne" in *erreur=*) echo "banc magasin : ${ligne#*erreur=}"; exit 1 ;; esac
  champ() { python3 -c "import sys,urllib.parse as u; print(u.parse_qs(u.urlsplit('https://' + sys.argv[1]).query)[sys.argv[2]][0])" "$ligne" "$1"; }
  chargements+=("$(champ chargement)")
  navigations+=("$(champ navigation)")
  rm -rf "$maison"
done

debut=$(date +%s%N)
sqlite3 "$base" > /dev/null <<'SQL'
.mode json
SELECT * FROM review_logs;
SELECT * FROM cards;
SELECT * FROM notes;
SELECT * FROM doc_annotations;
SELECT * FROM documents;
SELECT * FROM decks;
SELECT * FROM chapters;
SQL
fin=$(date +%s%N)
python3 - "${chargements[*]}" "${navigations[*]}" "$(( (fin - debut) / 1000000 ))" <<'PY'
import statistics, sys
charg = [float(x) for x in sys.argv[1].split()]
nav = [float(x) for x in sys.argv[2].split()]
dump = float(sys.argv[3])
m = statistics.median
print(f"fenêtre, grand coffre : chargement du magasin {m(charg):.0f} ms (tours {' '.join(sys.argv[1].split())}), prêt {m(nav):.0f} ms après le début de la navigation")
print(f"fenêtre, grand coffre : sqlite3 -json des grandes tables {dump:.0f} ms, rapport {m(charg) / dump:.2f}×")
PY
