#!/usr/bin/env bash
# The first window on an office at full size: tavo on a project with 100,000
# documents (50,000 in its grid, the other 50,000 outgoing) and 20,000
# contacts, and tavocontact on those 20,000 contacts (the project's, and all
# of them by name when started without a project), each from process start
# to its window shown with its rows, beside the same program on the demo and
# a bare Qt window with a filled grid (the floors). Whole processes, in
# alternated runs, offscreen.
#   bigproject_bench.sh <tavo> <tavocontact> <barewindow> <officeseed> [runs]
# Two worlds of scripts/run under a temporary data folder: the demo, and the
# demo with the office's rows added by officeseed (tests/bench/officedata.h).
# Reported: median and min-max wall time from process start to the window's
# ": shown" line and to the process's end (which waits for rows still being
# read on a second connection), peak resident memory of one run, and the
# ratios of the big world to the demo (goal: shown within 1.5x).
set -euo pipefail
tavo=$1 contact=$2 bare=$3 seed=$4 runs=${5:-11}
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$tavo")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
unset DISPLAY

work=$(mktemp -d /tmp/tavo-bigbench.XXXXXX)
cleanup() {
  for w in demo big; do
    XDG_DATA_HOME="$work/$w/data" "$top/scripts/run" stop >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Switches the environment to world $1.
world() {
  export XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config" XDG_CACHE_HOME="$work/$1/cache"
  export HOME="$work/$1/home" TAVO_DRIVE_K="$work/$1/data/tavo/Tavodrive"
  export PROGRAMDATA="$work/$1/data/tavo/ProgramData" XDG_RUNTIME_DIR="$work/$1/runtime"
}
for w in demo big; do
  mkdir -p "$work/$w/home" "$work/$w/runtime"
  chmod 700 "$work/$w/runtime"
  world "$w"
  SKIP_SETUP=1 TAVO_RUN_NO_START=1 BUILD_DIR="$build" "$top/scripts/run" >"$work/$w.run.log" 2>&1 \
    || { cat "$work/$w.run.log" >&2; exit 1; }
done
world big
db="$XDG_DATA_HOME/tavo/mariadb"
seedargs=(127.0.0.1 "$(cat "$db/port")" tavo tavo)
export TAVO_SEED_PASSWORD
TAVO_SEED_PASSWORD=$(cat "$db/password")
"$seed" "${seedargs[@]}" documents 1001 50000 500001 i_nrs
"$seed" "${seedargs[@]}" documents 1001 50000 600001 w_nrs
"$seed" "${seedargs[@]}" contacts 1001 20000
unset TAVO_SEED_PASSWORD

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
span() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%d-%d", lo, hi}'; }
# One start: the milliseconds until the window is shown with its grid filled
# (its ": shown" line) go to $kind.shown, those until the process has ended
# (its connections closed, rows still being read included) to stdout.
ms() {
  local t0 t1 ts kind=$1
  shift
  t0=$(date +%s%N)
  ts=$({ TAVO_QUIT_WHEN_SHOWN=1 timeout 120 "$@" 2>&1 >/dev/null || true; } \
    | while IFS= read -r l; do case $l in *": shown"*) date +%s%N ;; *) echo "$l" >>"$work/err.log" ;; esac; done)
  t1=$(date +%s%N)
  echo $(((${ts:-$t1} - t0) / 1000000)) >>"$work/$kind.shown"
  echo $(((t1 - t0) / 1000000))
}
peak() {
  TAVO_QUIT_WHEN_SHOWN=1 /usr/bin/time -f '%M' -o "$work/time.out" timeout 120 "$@" >/dev/null 2>&1 || true
  awk '{printf "%.1f MiB", $1 / 1024}' "$work/time.out"
}

# The first start of each world makes the user's settings; each program
# must show its window with rows, or the figures mean nothing.
for w in demo big; do
  world "$w"
  TAVO_QUIT_WHEN_SHOWN=1 timeout 120 "$tavo" >/dev/null 2>&1 || true
  sleep 4 # a Tavodrive folder is trusted once it is a few seconds old
  TAVO_QUIT_WHEN_SHOWN=1 timeout 120 "$tavo" >"$work/$w.tavo.out" 2>&1 || true
  grep -q 'tavo: shown, grid rows' "$work/$w.tavo.out" \
    || { echo "bigproject_bench: tavo did not show its window ($w)" >&2; cat "$work/$w.tavo.out" >&2; exit 1; }
  TAVO_QUIT_WHEN_SHOWN=1 timeout 120 "$contact" 1001 >"$work/$w.contact.out" 2>&1 || true
  grep -q 'tavocontact: shown' "$work/$w.contact.out" \
    || { echo "bigproject_bench: tavocontact did not show its window ($w)" >&2; cat "$work/$w.contact.out" >&2; exit 1; }
done

for kind in bare tavo-demo tavo-big contact-demo contact-big contact-all-demo contact-all-big; do : >"$work/$kind.ms"; : >"$work/$kind.shown"; done
for _ in $(seq 1 "$runs"); do
  ms bare "$bare" >>"$work/bare.ms"
  world demo; ms tavo-demo "$tavo" >>"$work/tavo-demo.ms"
  world big; ms tavo-big "$tavo" >>"$work/tavo-big.ms"
  world demo; ms contact-demo "$contact" 1001 >>"$work/contact-demo.ms"
  world big; ms contact-big "$contact" 1001 >>"$work/contact-big.ms"
  world demo; ms contact-all-demo "$contact" >>"$work/contact-all-demo.ms"
  world big; ms contact-all-big "$contact" >>"$work/contact-all-big.ms"
done

echo "bigproject_bench: $runs alternated runs, offscreen, load $(cut -d' ' -f1-3 /proc/loadavg)"
line() { # label file peak-memory
  printf '  %-44s shown %5s ms (%s), ended %5s ms (%s), peak %s\n' "$1" \
    "$(median <"$work/$2.shown")" "$(span <"$work/$2.shown")" \
    "$(median <"$work/$2.ms")" "$(span <"$work/$2.ms")" "$3"
}
line "bare window" bare "$(peak "$bare")"
world demo
line "tavo, demo" tavo-demo "$(peak "$tavo")"
line "tavocontact 1001, demo" contact-demo "$(peak "$contact" 1001)"
line "tavocontact, all contacts, demo" contact-all-demo "$(peak "$contact")"
world big
line "tavo, 100,000 documents, 20,000 contacts" tavo-big "$(peak "$tavo")"
line "tavocontact 1001, 20,000 contacts" contact-big "$(peak "$contact" 1001)"
line "tavocontact, all 20,000 contacts" contact-all-big "$(peak "$contact")"
rows() { sed -n 's/.*register rows \([0-9-]*\).*/\1/p' "$work/$1.tavo.out"; }
echo "  register rows in tavo's grid: demo $(rows demo), big $(rows big)"
ratio() { awk -v a="$(median <"$work/$1")" -v b="$(median <"$work/$2")" 'BEGIN {printf "%.2fx", a / b}'; }
both() { echo "$(ratio "$1.shown" "$2.shown") shown, $(ratio "$1.ms" "$2.ms") ended"; }
echo "  tavo        big / demo $(both tavo-big tavo-demo) (goal: shown within 1.5x), demo / bare window $(both tavo-demo bare)"
echo "  tavocontact big / demo $(both contact-big contact-demo) (goal: shown within 1.5x), demo / bare window $(both contact-demo bare)"
echo "  tavocontact, all contacts, big / demo $(both contact-all-big contact-all-demo)"
