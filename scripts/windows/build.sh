#!/usr/bin/env bash
# Cross-compiles the program for 64-bit Windows with the same CMake project,
# against what scripts/windows/toolchain.sh put in its cache.
#
#   scripts/windows/build.sh [target...]
#
# Two build folders under build-windows/: host/ builds the build-time tools
# (pictures from SVG, the booklet) for this machine, since they run here
# during the build; windows/ is the cross build, which runs those tools.
# Warnings are errors in both.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${PENTARIX_WINDOWS_CACHE:-/var/cache/pentarix-windows}
prefix=$cache/mingw64
out=${PENTARIX_WINDOWS_BUILD_DIR:-$root/build-windows}
jobs=${PENTARIX_WINDOWS_JOBS:-$(nproc)}

say() { printf '[windows] %s\n' "$*" >&2; }
fail() { printf '[windows] FAILED: %s\n' "$*" >&2; exit 1; }

[[ -x "$prefix/bin/qt-cmake" ]] || fail "no Qt for Windows in $prefix: run scripts/windows/toolchain.sh first"
[[ -f "$cache/windows-toolchain.cmake" ]] || fail "no toolchain file in $cache: run scripts/windows/toolchain.sh first"

# --- The build-time tools, for this machine ---------------------------------
host=$out/host
say "building the build-time tools for this machine in $host"
cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENTARIX_WERROR=ON \
  -DBUILD_TESTING=OFF -DPENTARIX_BENCHMARKS=OFF -DPENTARIX_PDF_MODULE=OFF >/dev/null \
  || fail "configuring the host tools (is scripts/install-deps.sh done?)"
cmake --build "$host" -j "$jobs" --target pentarix_render_pictures pentarix_make_booklet pentarix_render_booklet_pages \
  || fail "building the host tools"

# --- The program, for Windows -----------------------------------------------
windows=$out/windows
say "cross-compiling in $windows"
# pkg-config finds libxlsxwriter in the cache, and zlib in the compiler's root,
# never the build machine's own.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig
export PKG_CONFIG_PATH=
"$prefix/bin/qt-cmake" -S "$root" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENTARIX_WERROR=ON \
  -DPENTARIX_HOST_TOOLS="$host/host-tools" -DPENTARIX_PDF_MODULE=OFF \
  -DBUILD_TESTING="${PENTARIX_WINDOWS_TESTS:-OFF}" -DPENTARIX_BENCHMARKS="${PENTARIX_WINDOWS_BENCHMARKS:-OFF}" \
  >"$out/configure.log" 2>&1 || { tail -n 30 "$out/configure.log" >&2; fail "configuring the Windows build (see $out/configure.log)"; }
cmake --build "$windows" -j "$jobs" ${1+--target "$@"} || fail "building for Windows"
# What the program needs beside it to run: Qt's libraries and plugins (the
# offscreen platform is for the tests) and the compiler's run-time libraries.
app=$windows/app
mkdir -p "$app/platforms" "$app/styles" "$app/imageformats"
cp -u "$prefix"/bin/Qt6{Core,Gui,Widgets,PrintSupport}.dll "$prefix"/runtime/*.dll "$app/"
cp -u "$prefix"/plugins/platforms/q{windows,offscreen}.dll "$app/platforms/"
cp -u "$prefix"/plugins/styles/*.dll "$app/styles/"
cp -u "$prefix"/plugins/imageformats/*.dll "$app/imageformats/"
# Qt's Persian words for the standard buttons and dialogs, found through
# qt.conf: the prefix is the program's folder.
mkdir -p "$app/translations"
cp -u /usr/share/qt6/translations/qtbase_fa.qm "$app/translations/"
printf '[Paths]\nPrefix = .\nTranslations = translations\nPlugins = .\n' >"$app/qt.conf"
say "done: $app"
