#!/usr/bin/env bash
# A 100 MB file picked through the program's chooser and copied into the vault
# by the host (`vault_importer_fichier` over the loopback bridge), against
# `cp` of the same file in the same run, and against `cp` followed by an fsync
# of the copy (the host's copy is on the disk when it answers).
set -euo pipefail
cd "$(dirname "$0")/../.."
programme=${ORBILANE_PROGRAMME:-$PWD/build/orbilane}
tours=${ORBILANE_BANC_TOURS:-5}
taille_mo=${ORBILANE_BANC_MO:-100}

maison=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$maison"' EXIT
mkdir -p "$maison/Orbilane" "$maison/dehors"
source=$maison/dehors/gros.pdf
head -c $((taille_mo * 1024 * 1024)) /dev/urandom > "$source"

HOME=$maison XDG_CONFIG_HOME=$maison/.config XDG_DATA_HOME=$maison/.local/share \
  ORBILANE_FICHIERS_ESSAI=$source "$programme" --serve > "$maison/adresse.txt" 2> "$maison/erreurs.txt" &
pid=$!
for _ in $(seq 100); do grep -q jeton= "$maison/adresse.txt" 2>/dev/null && break; sleep 0.1; done
ligne=$(head -n1 "$maison/adresse.txt")
hote=$(sed -E 's|^Orbilane: http://([^/]+)/.*|\1|' <<< "$ligne")
jeton=$(sed -E 's|.*#jeton=([0-9a-f]+).*|\1|' <<< "$ligne")
appel() {
  curl -sS "http://$hote/__invoke" -H "X-Orbilane-Jeton: $jeton" -H "Content-Type: application/json" --data-binary "$1"
}
appel "{\"cmd\":\"vault_open\",\"args\":{\"root\":\"$maison/Orbilane\"}}" > /dev/null
choix=$(appel '{"cmd":"choisir_fichiers","args":{}}')
jeton_fichier=$(sed -E 's|.*"jeton":"([0-9a-f]+)".*|\1|' <<< "$choix")

secondes() { date +%s.%N; }
hotes=() cps=() cps_sync=()
for tour in $(seq "$tours"); do
  sync
  t0=$(secondes)
  r=$(appel "{\"cmd\":\"vault_importer_fichier\",\"args\":{\"jeton\":\"$jeton_fichier\",\"rel\":\"Cours/banc/gros-$tour.pdf\"}}")
  t1=$(secondes)
  grep -q '"ok"' <<< "$r" || { echo "échec : $r" >&2; exit 1; }
  cmp -s "$source" "$maison/Orbilane/Cours/banc/gros-$tour.pdf" || { echo "copie différente" >&2; exit 1; }
  sync
  t2=$(secondes)
  cp "$source" "$maison/copie-$tour.pdf"
  t3=$(secondes)
  cp "$source" "$maison/copie-sync-$tour.pdf" && sync "$maison/copie-sync-$tour.pdf"
  t4=$(secondes)
  hotes+=("$(echo "$t1 - $t0" | bc)") cps+=("$(echo "$t3 - $t2" | bc)") cps_sync+=("$(echo "$t4 - $t3" | bc)")
done

mediane() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
h=$(mediane "${hotes[@]}") c=$(mediane "${cps[@]}") cs=$(mediane "${cps_sync[@]}")
echo "import de ${taille_mo} Mo par l'hôte : ${hotes[*]} s (médiane $h)"
echo "cp : ${cps[*]} s (médiane $c) ; rapport $(echo "scale=2; $h / $c" | bc)×"
echo "cp + fsync : ${cps_sync[*]} s (médiane $cs) ; rapport $(echo "scale=2; $h / $cs" | bc)×"
