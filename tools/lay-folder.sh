#!/usr/bin/env bash
# Lays the shipped folders into a program folder without overwriting what the
# program wrote there: the data sets (data, demo: of any letter case) are laid
# only where they have no data.db yet, EXPORT's files only where missing,
# AUTOENTRY only where there is none, and
# the shipped tables are brought up
# to date row by row (tools/refresh-sysdata.py), keeping edited help pages,
# loaded tables and kept settings.
#   tools/lay-folder.sh SHIPPED-DIR PROGRAM-FOLDER
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
from="$1"; to="$2"
mkdir -p "$to"
# The folder of the given name in the program folder, whatever its letter case.
existing() {
  local want="${1,,}" f
  for f in "$to"/*/; do
    [ -d "$f" ] || continue
    f="$(basename "$f")"
    if [ "${f,,}" = "$want" ]; then echo "$f"; return; fi
  done
  echo "$1"
}
for d in "$from"/*/; do
  name="$(basename "$d")"
  target="$to/$(existing "$name")"
  case "${name,,}" in
    data) continue ;;
    demo)
      if compgen -G "$target/[dD][aA][tT][aA].[dD][bB]" >/dev/null; then continue; fi ;;
    autoentry)
      # The import batch's files: laid only into a program folder without
      # the folder, so the user's own files are never touched.
      if [ -d "$target" ]; then continue; fi ;;
    export)
      # The user's own files live here: a shipped file is laid only where
      # there is none of its name.
      mkdir -p "$target"
      for f in "$d"*; do
        name="$(basename "$f")"
        ls "$target" | grep -qixF -- "$name" || cp "$f" "$target/"
      done
      continue ;;
    sysdata)
      mkdir -p "$target"
      for f in "$d"*; do
        [ "$(basename "$f")" = "sysdata.db" ] && continue
        cp -R "$f" "$target/"
      done
      db="$(compgen -G "$target/[sS][yY][sS][dD][aA][tT][aA].[dD][bB]" | head -1 || true)"
      python3 "$here/refresh-sysdata.py" "$d/sysdata.db" "${db:-$target/sysdata.db}"
      continue ;;
  esac
  mkdir -p "$target"
  cp -R "$d". "$target/"
done
