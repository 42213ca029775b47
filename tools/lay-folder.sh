#!/usr/bin/env bash
# Lays the shipped folders into a program folder. The user's data folder (of
# any letter case) is never touched.
#   tools/lay-folder.sh SHIPPED-DIR PROGRAM-FOLDER
set -euo pipefail
from="$1"; to="$2"
mkdir -p "$to"
for d in "$from"/*/; do
  name="$(basename "$d")"
  case "${name,,}" in data) continue ;; esac
  # The accounting data set is laid only where none exists, so a run's results
  # are never overwritten by a later install.
  if [ "${name,,}" = demo ] && find "$to" -maxdepth 2 -ipath "$to/demo/data.db" | grep -q .; then continue; fi
  mkdir -p "$to/$name"
  cp -R "$d". "$to/$name/"
done
