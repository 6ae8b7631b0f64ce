#!/usr/bin/env bash
# Every symbol a program module takes from outside is there when the program
# loads it: defined by the program itself (it exports its routines), by a
# library the program loads, or by a library the module links.
#   modulesymbols.sh <program> <module>
set -euo pipefail
program=$1 module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

defined() { nm -D --defined-only "$1" | awk 'NF >= 3 {print $3}' | sed 's/@.*//'; }
libs() { ldd "$1" | awk '/=> \// {print $3}'; }
{
  defined "$program"
  for lib in $(libs "$program") $(libs "$module"); do defined "$lib"; done
} | sort -u >"$work/defined"
nm -D --undefined-only "$module" | awk '$1 == "U" {print $2}' | sed 's/@.*//' | sort -u >"$work/needed"
missing=$(comm -23 "$work/needed" "$work/defined")
if [ -n "$missing" ]; then
  echo "modulesymbols: $(basename "$module") needs what $(basename "$program") does not give:" >&2
  echo "$missing" | c++filt >&2
  exit 1
fi
echo "modulesymbols: $(basename "$module") finds its $(wc -l <"$work/needed") symbols in $(basename "$program")"
