#!/usr/bin/env bash
# The real window under Xvfb, twice with a fresh HOME:
#  1. nothing remembered: the page asks the host for a vault, finds none and
#     shows the vault set-up screen (its accent-coloured button is looked
#     for on screen); the window's title and size are checked;
#  2. a prepared memo file names a vault folder (with the empty database
#     file that marks a vault): the page opens it through the host and the
#     store creates the vault's 29 tables and "_meta";
#  3. with that vault open, the page writes a 9 MiB file as a binary body
#     (several of the shell's read blocks) and reads a range of it back
#     through the file scheme; the file on disk is compared byte for byte;
#     answers of ASCII text and of other characters come back whole.
# A screenshot of each is kept.
set -uo pipefail
cd "$(dirname "$0")/../.."
programme=${ORBILANE_PROGRAMME:-$PWD/build/orbilane}
sortie=$PWD/build/e2e-resultats/fenetre
mkdir -p "$sortie"

if [ -z "${ORBILANE_DANS_XVFB:-}" ]; then
  ORBILANE_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 1440x1000x24" "$0" "$@"
fi

source "$PWD/e2e/fenetre/arreter.sh"
pid=""
maison=""
arreter() {
  arreter_programme "$pid"
  pid=""
  [ -n "$maison" ] && rm -rf "$maison"
  maison=""
}
trap arreter EXIT

echec() {
  echo "fenetre: $1"
  # What the window showed when it failed, beside the program's output.
  import -window root "$sortie/echec.png" 2>/dev/null && echo "fenetre: capture de l'échec dans $sortie/echec.png"
  cat "$sortie/orbilane.log"
  echo "fenetre: 0 passed, 1 failed"
  exit 1
}

lancer() {
  HOME=$maison XDG_CONFIG_HOME=$maison/.config XDG_DATA_HOME=$maison/.local/share env "$@" \
    dbus-run-session -- "$programme" > "$sortie/orbilane.log" 2>&1 &
  pid=$!
}

# Pixels of the set-up screen's accent (light or dark theme).
pixels_accent() {
  convert "$1" -fill black +opaque "#3d54c4" -fill white -opaque "#3d54c4" "$1.clair.png" 2>/dev/null
  convert "$1" -fill black +opaque "#8b9bff" -fill white -opaque "#8b9bff" "$1.sombre.png" 2>/dev/null
  local clair sombre
  clair=$(convert "$1.clair.png" -format "%[fx:int(mean*w*h)]" info: 2>/dev/null || echo 0)
  sombre=$(convert "$1.sombre.png" -format "%[fx:int(mean*w*h)]" info: 2>/dev/null || echo 0)
  rm -f "$1.clair.png" "$1.sombre.png"
  echo $((${clair:-0} > ${sombre:-0} ? ${clair:-0} : ${sombre:-0}))
}

# 1. A fresh home: the vault set-up screen.
maison=$(mktemp -d)
lancer
accent=0
for _ in $(seq 1 60); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || echec "le programme s'est arrêté"
  import -window root "$sortie/ecran-mise-en-place.png" 2>/dev/null || continue
  accent=$(pixels_accent "$sortie/ecran-mise-en-place.png")
  [ "${accent:-0}" -gt 5000 ] && break
done
[ "${accent:-0}" -gt 5000 ] || echec "l'écran de mise en place n'est pas apparu (pixels d'accent : ${accent:-0})"
fenetre=$(xdotool search --onlyvisible --name '^Orbilane$' | head -n 1)
[ -n "$fenetre" ] || echec "aucune fenêtre « Orbilane »"
eval "$(xdotool getwindowgeometry --shell "$fenetre")"
[ "$WIDTH" -ge 900 ] && [ "$HEIGHT" -ge 600 ] || echec "fenêtre trop petite : ${WIDTH}x${HEIGHT}"
echo "fenetre: écran de mise en place visible, fenêtre ${WIDTH}x${HEIGHT}, capture dans $sortie/ecran-mise-en-place.png"
arreter

# 2. A remembered vault folder: the page opens it and creates its tables.
maison=$(mktemp -d)
coffre=$maison/Orbilane
mkdir -p "$coffre" "$maison/.config/fr.orbilane.app"
: > "$coffre/orbilane.db"
printf '%s' "$coffre" > "$maison/.config/fr.orbilane.app/dernier-coffre.txt"
lancer
tables=0
for _ in $(seq 1 60); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || echec "le programme s'est arrêté"
  # A read while the page writes waits for it rather than counting 0.
  tables=$(sqlite3 -cmd ".timeout 5000" "$coffre/orbilane.db" \
    "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> '_meta')
          + 100 * (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '_meta')" 2>/dev/null || echo 0)
  [ "${tables:-0}" -eq 129 ] && break
done
[ "${tables:-0}" -eq 129 ] || echec "le coffre n'a pas reçu ses tables (code ${tables:-0}, attendu 129 : 29 tables et _meta)"
sleep 3
import -window root "$sortie/ecran-coffre-ouvert.png" 2>/dev/null
for dossier in Cours Decks; do [ -d "$coffre/$dossier" ] || echec "le coffre n'a pas de dossier $dossier"; done
echo "fenetre: coffre ouvert depuis le mémo, 29 tables et _meta créées, capture dans $sortie/ecran-coffre-ouvert.png"
arreter

# 3. A large body into the vault and a range of it back, from the page.
maison=$(mktemp -d)
coffre=$maison/Orbilane
mkdir -p "$coffre" "$maison/.config/fr.orbilane.app"
: > "$coffre/orbilane.db"
printf '%s' "$coffre" > "$maison/.config/fr.orbilane.app/dernier-coffre.txt"
journal=$maison/ouvertures.txt
cat > "$maison/essai.js" <<'JS'
(async () => {
  if (location.pathname !== "/index.html") return;
  const rapport = (champs) =>
    window.webkit.messageHandlers.invoke.postMessage(
      JSON.stringify({ cmd: "ouvrir_url", args: { url: "https://essai.invalid/fichier?" + new URLSearchParams(champs) } }),
    );
  try {
    const octets = new Uint8Array(9 * 1024 * 1024 + 7);
    for (let i = 0; i < octets.length; i++) octets[i] = i % 251;
    let reponse = {};
    // The interface opens the remembered vault as it starts.
    for (let essai = 0; essai < 100 && !("ok" in reponse); essai++) {
      if (essai) await new Promise((ok) => setTimeout(ok, 200));
      reponse = await (await fetch("/__ecrire?rel=Cours%2Fgros.bin", { method: "POST", body: octets })).json();
    }
    if (!("ok" in reponse)) return rapport({ erreur: String(reponse.err) });
    const plage = await fetch("asset://localhost" + encodeURI(reponse.ok), { headers: { Range: "bytes=5000000-5000009" } });
    const lus = new Uint8Array(await plage.arrayBuffer());
    // Answers of ASCII only and answers with other characters come back whole.
    const textes = ["Revision J3", "Révision — J3 ✓ 😀 « ü »"];
    const relus = [];
    for (const texte of textes) {
      const r = JSON.parse(await window.webkit.messageHandlers.invoke.postMessage(
        JSON.stringify({ cmd: "db_query", args: { sql: "SELECT ? AS t", params: [texte] } }),
      ));
      relus.push(r.ok?.[0]?.t === texte ? "ok" : JSON.stringify(r));
    }
    rapport({ statut: plage.status, plage: Array.from(lus).join("."), textes: relus.join(",") });
  } catch (e) {
    rapport({ erreur: String(e) });
  }
})();
JS
lancer ORBILANE_SCRIPT_ESSAI="$maison/essai.js" ORBILANE_OUVREUR_ESSAI="$journal"
ligne=""
for _ in $(seq 1 60); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || echec "le programme s'est arrêté"
  ligne=$(grep -o 'essai.invalid/fichier?[^ ]*' "$journal" 2>/dev/null | head -n 1)
  [ -n "$ligne" ] && break
done
[ -n "$ligne" ] || echec "la page n'a pas rendu compte de l'écriture"
attendu_plage=$(python3 -c "print('.'.join(str(i % 251) for i in range(5000000, 5000010)))")
[ "$ligne" = "essai.invalid/fichier?statut=206&plage=$attendu_plage&textes=ok%2Cok" ] || echec "réponse de la page : $ligne"
python3 -c "
import sys
n = 9 * 1024 * 1024 + 7
attendu = bytes(i % 251 for i in range(n))
sys.exit(0 if open(sys.argv[1], 'rb').read() == attendu else 1)" "$coffre/Cours/gros.bin" \
  || echec "le fichier écrit diffère des octets envoyés"
ls "$coffre/Cours" | grep -q '\.part$' && echec "un fichier .part est resté"
echo "fenetre: 9 Mio écrits par la page dans le coffre, plage relue en 206 par le schéma de fichiers, textes relus"
echo "fenetre: 3 passed, 0 failed"
