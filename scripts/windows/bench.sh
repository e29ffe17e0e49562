#!/usr/bin/env bash
# Runs the benchmarks of the Windows build under Wine: the program's start
# beside a minimal Persian Qt window built with the same toolchain
# (bench_startup), and the operator's actions on a clinic's database
# (bench_clinic, 100,000 examinees unless another filter is given).
#
#   scripts/windows/bench.sh [bench_clinic filter]     e.g. '/10000$'
#
# With DISPLAY set (an X display with a window manager), bench_startup also
# starts both programs on Windows' own platform, which Wine draws there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${PENTARIX_WINDOWS_CACHE:-/var/cache/pentarix-windows}
prefix=$cache/mingw64
out=${PENTARIX_WINDOWS_BUILD_DIR:-$root/build-windows}
filter=${1:-'/100000(/|$)'}

say() { printf '[windows benchmarks] %s\n' "$*" >&2; }
fail() { printf '[windows benchmarks] FAILED: %s\n' "$*" >&2; exit 1; }

command -v wine >/dev/null || fail "no wine: run scripts/windows/toolchain.sh first"
PENTARIX_WINDOWS_BENCHMARKS=ON "$root/scripts/windows/build.sh" \
  bench_startup bench_clinic pentarix_minimal_window pentarix_app

windows=$out/windows
# shellcheck source=runtime.sh
source "$root/scripts/windows/runtime.sh"
place_runtime "$windows/bench"

export WINEPREFIX=${WINEPREFIX:-$out/wine}
export WINEDEBUG=${WINEDEBUG:--all}
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  say "making the Wine prefix $WINEPREFIX (a minute or so)"
  wine wineboot --init >/dev/null 2>&1 || fail "making the Wine prefix $WINEPREFIX"
fi
cd "$windows/bench"
status=0
startup='/0(/|$)'
[[ -n "${DISPLAY:-}" ]] && startup='.'
say "the start beside the minimal window"
QT_QPA_PLATFORM=offscreen wine bench_startup.exe --benchmark_filter="$startup" || status=$?
say "the operator's actions ($filter)"
QT_QPA_PLATFORM=offscreen wine bench_clinic.exe --benchmark_filter="$filter" || status=$?
wineserver -w || true
exit "$status"
