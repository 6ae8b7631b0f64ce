#!/usr/bin/env bash
# The installation as an office's machine gets it:
#   install_test.sh <build folder>
# installs the build into a temporary prefix, checks the five programs, their
# modules, launchers and icons are there and the launchers valid
# (desktop-file-validate), then starts each installed program offscreen on
# the demo of scripts/run (made under a temporary data folder, its database
# server stopped at the end): each shows its window and ends by itself
# (TAVO_QUIT_WHEN_SHOWN=1); tavopubl publishes project 1001 and ends with
# one of its exit codes.
set -euo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/tavo-installtest.XXXXXX)
prefix="$work/prefix"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
cleanup() {
  "$top/scripts/run" stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

programs=(tavo tavocontact tavoversie tavoureninput tavopubl)
for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not installed"
  launcher="$prefix/share/applications/$p.desktop"
  [ -f "$launcher" ] || fail "no launcher $p.desktop"
  grep -qx "Exec=$p" "$launcher" || fail "$p.desktop does not start $p"
  grep -qx "Icon=$p" "$launcher" || fail "$p.desktop names another icon"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$p.svg" ] || fail "no hicolor icon for $p"
done
for m in tavowebengine tavocharts tavoprint tavoqr tavoword; do
  [ -f "$prefix/lib/tavo/$m.so" ] || fail "module lib/tavo/$m.so is not installed"
done
[ -f "$prefix/bin/tavoversie.ini" ] || fail "tavoversie's own settings file is not beside it"
[ ! -e "$prefix/bin/tavo-dbsetup" ] || fail "tavo-dbsetup is a build tool, not installed"
desktop-file-validate "$prefix"/share/applications/*.desktop || fail "a launcher is not valid"

# The demo, made by the build's tools.
SKIP_SETUP=1 TAVO_RUN_NO_START=1 BUILD_DIR="$build" "$top/scripts/run" >"$work/run.log" 2>&1 \
  || { cat "$work/run.log" >&2; fail "scripts/run did not prepare the demo"; }
export TAVO_DRIVE_K="$XDG_DATA_HOME/tavo/Tavodrive" PROGRAMDATA="$XDG_DATA_HOME/tavo/ProgramData"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY TAVO_MODULE_DIR

# Each program from the prefix, as its launcher starts it (and with the
# arguments the main program hands the register and the contacts).
check_shown() {
  local name=$1; shift
  local rc=0
  TAVO_QUIT_WHEN_SHOWN=1 timeout 120 "$@" >"$work/$name.out" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ] || ! grep -q "^$name: shown" "$work/$name.out"; then
    cat "$work/$name.out" >&2
    fail "installed $name did not show its window and end (exit code $rc)"
  fi
}
check_shown tavo "$prefix/bin/tavo"
check_shown tavocontact "$prefix/bin/tavocontact" 1001
check_shown tavoversie "$prefix/bin/tavoversie" 1001 RV A101
check_shown tavoureninput "$prefix/bin/tavoureninput"

rc=0
timeout 120 "$prefix/bin/tavopubl" 1001 >"$work/tavopubl.out" 2>&1 || rc=$?
case $rc in
  0 | 1 | 2 | 4) ;;
  *) cat "$work/tavopubl.out" >&2; fail "installed tavopubl ended with exit code $rc" ;;
esac
echo "install_test: five programs, their modules, launchers and icons installed; each started from $prefix"
