#!/usr/bin/env bash
# Checks that the host's folders point one way. Floors, from the ground up:
#   lib       registry, command types, arguments, errors, execution classes,
#             the bridge envelope; generic plumbing every command body uses
#   platform  the iCloud platform interface, file states, placeholders, bookmarks
#   vault     the vault, its lock, the host state commands see, safeJoin
#   icloud    iCloud commands and progress
#   commandes.cpp / commandes.hpp   the one file that registers every command
#   shell     shell/gtk and shell/http, which never include each other
#   main.cpp  picks a shell
# A file may include its own floor or a floor below. The core (all but
# shell/ and main.cpp) includes no GTK, GDK, WebKit (JavaScriptCore too) or libsoup header.
# Usage: scripts/layers/host.sh [source root, default host/src]; exit 1 on a
# wrong include, each printed as `file: includes X (why)`.
set -euo pipefail

root="${1:-host/src}"
if [[ ! -d "$root" ]]; then
  cd "$(dirname "$0")/../.."
  root="${1:-host/src}"
fi
[[ -d "$root" ]] || { echo "no source root: $root" >&2; exit 2; }
root="${root%/}"

# The floor of a path relative to the source root, as "rank name".
floor_of() {
  case "$1" in
    lib/*) echo "0 lib" ;;
    platform/*) echo "1 platform" ;;
    vault/*) echo "2 vault" ;;
    icloud/*) echo "3 icloud" ;;
    commandes.cpp | commandes.hpp) echo "4 composition" ;;
    shell/gtk/*) echo "5 shell/gtk" ;;
    shell/http/*) echo "5 shell/http" ;;
    main.cpp) echo "6 main" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  rel="${file#"$root"/}"
  read -r rank name <<< "$(floor_of "$rel")" || true
  if [[ -z "${rank:-}" ]]; then
    echo "$rel: not on any floor (add its folder to scripts/layers/host.sh)"
    status=1
    continue
  fi
  dir="$(dirname "$rel")"
  while IFS= read -r line; do
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      inc="${BASH_REMATCH[1]}"
      # As the compiler looks: beside the file first, then from the root.
      if [[ "$dir" != "." && -e "$root/$dir/$inc" ]]; then
        target="$dir/$inc"
      else
        target="$inc"
      fi
      read -r trank tname <<< "$(floor_of "$target")" || true
      [[ -n "${trank:-}" ]] || continue  # outside the source tree
      if ((trank > rank)); then
        echo "$rel: includes $inc (floor $tname above floor $name)"
        status=1
      elif [[ "$name" == shell/* && "$tname" == shell/* && "$tname" != "$name" ]]; then
        echo "$rel: includes $inc (floor $tname is the other shell, beside floor $name)"
        status=1
      fi
    elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<((gtk|gdk|libsoup|jsc)/[^\>]*|webkit[^\>]*)\> ]]; then
      if ((rank < 5)); then
        echo "$rel: includes <${BASH_REMATCH[1]}> (floor shell above floor $name)"
        status=1
      fi
    fi
  done < "$file"
done < <(find "$root" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)

exit "$status"
