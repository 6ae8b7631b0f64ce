#!/usr/bin/env bash
# Start-up of tavo from process start to its window shown with the grid
# filled, against a bare Qt window (the floor), as whole processes.
#   startup_bench.sh <tavo> <barewindow> [runs]
# tavo runs on the private database and demo Tavodrive that scripts/run sets
# up, here under a temporary data folder (its server is stopped at the end).
# TAVO_QUIT_WHEN_SHOWN=1 makes tavo end once its window's first exposure is
# handled (painted, on the screen) with the grid filled; the bare window does
# the same. Measured on two platforms: an X display (a private Xvfb, when
# installed), as a desktop user sees it, and offscreen, which has no display
# server at all. QT_QPA_PLATFORM set picks one of them only.
# Reported per platform: median wall time of paired runs, the ratio, the
# shared libraries each loads (LD_DEBUG=libs "calling init" lines, plugins
# counted); and, under strace when installed, how often /etc/localtime and
# /etc/passwd are opened or looked up.
set -euo pipefail
tavo=$1 bare=$2 runs=${3:-15}
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$tavo")/.." && pwd)
if [ -n "${QT_QPA_PLATFORM:-}" ]; then platforms=("$QT_QPA_PLATFORM")
elif command -v Xvfb >/dev/null; then platforms=(xcb offscreen)
else platforms=(offscreen); fi

work=$(mktemp -d /tmp/tavo-startupbench.XXXXXX)
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  "$top/scripts/run" stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
if [[ " ${platforms[*]} " == *" xcb "* ]] && [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "startup_bench: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$work/display")"
fi
display=${DISPLAY:-}
SKIP_SETUP=1 TAVO_RUN_NO_START=1 BUILD_DIR="$build" "$top/scripts/run" >"$work/run.log" 2>&1 \
  || { cat "$work/run.log" >&2; exit 1; }
export TAVO_DRIVE_K="$XDG_DATA_HOME/tavo/Tavodrive" PROGRAMDATA="$XDG_DATA_HOME/tavo/ProgramData"

# One run; prints its wall time in milliseconds.
ms() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>>"$work/err.log"
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# The user's first start makes the user's settings and says so, in a message
# a display would wait on: it runs offscreen, where messages go to the log.
# The measured starts are the ones after it.
QT_QPA_PLATFORM=offscreen TAVO_QUIT_WHEN_SHOWN=1 "$tavo" >/dev/null 2>&1 || true
# tavo trusts what it learnt of a Tavodrive folder only once the folder is a
# few seconds old; an office's drive always is, the one just made is not yet.
sleep 4

libs() { LD_DEBUG=libs "$@" 2>&1 >/dev/null | grep -c 'calling init:' || true; }

for platform in "${platforms[@]}"; do
  export QT_QPA_PLATFORM=$platform
  # Offscreen without a display at all: given one, Qt's offscreen platform
  # would make its OpenGL contexts on it.
  if [ "$platform" = offscreen ]; then unset DISPLAY; elif [ -n "$display" ]; then export DISPLAY=$display; fi
  # The grid must be filled, else the figure means nothing.
  # (Its output goes to a file first: a reader that stops at the line would
  # end tavo by a broken pipe.)
  TAVO_QUIT_WHEN_SHOWN=1 timeout 60 "$tavo" >"$work/first.out" 2>&1 || true
  grep -q 'tavo: shown, grid rows [1-9]' "$work/first.out" \
    || { echo "startup_bench: tavo did not show a filled grid on $platform" >&2; cat "$work/first.out" >&2; exit 1; }

  # Warm-up, then paired runs.
  "$bare" >/dev/null 2>&1; TAVO_QUIT_WHEN_SHOWN=1 "$tavo" >/dev/null 2>&1
  : >"$work/bare.ms"; : >"$work/tavo.ms"
  for _ in $(seq 1 "$runs"); do
    ms "$bare" >>"$work/bare.ms"
    TAVO_QUIT_WHEN_SHOWN=1 ms "$tavo" >>"$work/tavo.ms"
  done
  bare_ms=$(median <"$work/bare.ms")
  tavo_ms=$(median <"$work/tavo.ms")
  bare_libs=$(libs "$bare")
  tavo_libs=$(TAVO_QUIT_WHEN_SHOWN=1 libs "$tavo")
  # Memory: pages first touched, by all threads (on the main thread each is
  # a stop for the kernel; pages a side thread makes present count too),
  # and the peak resident size, of one run each.
  mem() {
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -f '%R %M' -o "$work/time.out" "$@" >/dev/null 2>&1 || true
      awk '{printf ", %d page faults, peak %.1f MB", $1, $2 / 1024}' "$work/time.out"
    fi
  }
  bare_mem=$(mem "$bare")
  tavo_mem=$(TAVO_QUIT_WHEN_SHOWN=1 mem "$tavo")

  where=$platform
  [ "$platform" != xcb ] || where="xcb on $display"
  echo "startup_bench: $runs paired runs, QT_QPA_PLATFORM=$where"
  echo "  bare window  median ${bare_ms} ms, ${bare_libs} shared libraries${bare_mem}"
  echo "  tavo         median ${tavo_ms} ms, ${tavo_libs} shared libraries${tavo_mem}, $(sed -n 's/.*tavo: shown,.* widgets \([0-9]*\).*/\1/p' "$work/first.out") widgets when shown"
  awk -v t="$tavo_ms" -v b="$bare_ms" 'BEGIN {printf "  ratio        %.2fx (goal: within 2x)\n", t / b}'
done

if command -v strace >/dev/null; then
  for prog in bare tavo; do
    if [ $prog = bare ]; then cmd=("$bare"); else cmd=(env TAVO_QUIT_WHEN_SHOWN=1 "$tavo"); fi
    strace -f -qq -e trace=%file -o "$work/$prog.strace" "${cmd[@]}" >/dev/null 2>&1 || true
    echo "  $prog: /etc/localtime $(grep -c '"/etc/localtime"' "$work/$prog.strace"), /etc/passwd $(grep -c '"/etc/passwd"' "$work/$prog.strace"), file calls $(wc -l <"$work/$prog.strace")"
  done
else
  echo "  strace not installed: no look-up counts"
fi
