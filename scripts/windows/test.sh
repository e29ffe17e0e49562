#!/usr/bin/env bash
# Builds the program and its tests for Windows (scripts/windows/build.sh)
# and runs the whole test suite under Wine, on Qt's offscreen platform.
#
#   scripts/windows/test.sh [ctest options...]    e.g. -R platform_tests
#
# The tests run in a Wine prefix of their own (WINEPREFIX, by default
# build-windows/wine), made on first use. CTest starts every test program
# through Wine: the toolchain names it as the emulator of the cross build.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${PENTARIX_WINDOWS_CACHE:-/var/cache/pentarix-windows}
prefix=$cache/mingw64
out=${PENTARIX_WINDOWS_BUILD_DIR:-$root/build-windows}
jobs=${PENTARIX_WINDOWS_JOBS:-$(nproc)}

say() { printf '[windows tests] %s\n' "$*" >&2; }
fail() { printf '[windows tests] FAILED: %s\n' "$*" >&2; exit 1; }

command -v wine >/dev/null || fail "no wine: run scripts/windows/toolchain.sh first"
PENTARIX_WINDOWS_TESTS=ON "$root/scripts/windows/build.sh"

windows=$out/windows
[[ -f "$windows/CTestTestfile.cmake" ]] || fail "no tests in $windows"
# The test programs find beside them what the program has beside it: Qt's
# libraries, the fonts, the translation, the booklet's pictures.
# shellcheck source=runtime.sh
source "$root/scripts/windows/runtime.sh"
place_runtime "$windows/tests"

export WINEPREFIX=${WINEPREFIX:-$out/wine}
export WINEDEBUG=${WINEDEBUG:--all}
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  say "making the Wine prefix $WINEPREFIX (a minute or so)"
  wine wineboot --init >/dev/null 2>&1 || fail "making the Wine prefix $WINEPREFIX"
fi
export QT_QPA_PLATFORM=offscreen
say "running the tests under Wine"
cd "$windows"
status=0
ctest -j "$jobs" --timeout 600 --output-on-failure "$@" || status=$?
# Wine's server lingers a few seconds after the last program; wait for it so
# that the prefix is whole when the script ends.
wineserver -w || true
exit "$status"
