#!/usr/bin/env bash
# Builds, once per machine, everything the program needs for 64-bit Windows,
# from Debian 12's binary and source packages only, into a cache outside the
# checkout. A second run with the cache in place only checks it.
#
#   scripts/windows/toolchain.sh            # cache in /var/cache/pentarix-windows
#   PENTARIX_WINDOWS_CACHE=/x scripts/windows/toolchain.sh
#
# Qt 6.4.2 takes about an hour on two cores; run it under nice in the
# background while doing something else.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${PENTARIX_WINDOWS_CACHE:-/var/cache/pentarix-windows}
prefix=$cache/mingw64
jobs=${PENTARIX_WINDOWS_JOBS:-$(nproc)}
triple=x86_64-w64-mingw32

say() { printf '[toolchain] %s\n' "$*" >&2; }
fail() { printf '[toolchain] FAILED: %s\n' "$*" >&2; exit 1; }
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

# --- Debian packages --------------------------------------------------------
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  libz-mingw-w64-dev wine wine64 nsis dpkg-dev xz-utils cmake ninja-build
  qt6-base-dev qt6-base-dev-tools tcl zip unzip
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  say "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || fail "apt-get could not install: ${missing[*]}"
fi
command -v ${triple}-g++-posix >/dev/null || fail "the mingw-w64 C++ compiler with POSIX threads is missing"
command -v wine >/dev/null || fail "wine is missing (packages wine, wine64)"
command -v makensis >/dev/null || fail "makensis is missing (package nsis)"

# Source packages need deb-src lines; add them for Debian's own suites.
src_list=/etc/apt/sources.list.d/pentarix-deb-src.sources
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  say "adding deb-src lines ($src_list)"
  "${sudo_cmd[@]}" tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo_cmd[@]}" apt-get update -qq
  apt-get source --print-uris qt6-base >/dev/null 2>&1 || fail "apt-get source still finds no qt6-base after adding $src_list"
fi

"${sudo_cmd[@]}" mkdir -p "$cache"
[[ -w "$cache" ]] || "${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$cache"
mkdir -p "$cache/src" "$cache/build" "$cache/stamps" "$prefix"

# The toolchain file lives in the cache too, so that Qt's qt-cmake keeps
# pointing at it after the checkout moves.
toolchain=$cache/windows-toolchain.cmake
{
  printf 'set(PENTARIX_WINDOWS_PREFIX "%s")\n' "$prefix"
  cat "$root/cmake/windows-toolchain.cmake"
} > "$toolchain.new"
if ! cmp -s "$toolchain.new" "$toolchain"; then mv "$toolchain.new" "$toolchain"; else rm "$toolchain.new"; fi

# Unpacks Debian's source package $1 (the version the host has) into
# $cache/src and prints the folder.
unpack() {
  local pkg=$1 version dir
  version=$(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2; exit}')
  [[ -n "$version" ]] || fail "no source package $pkg"
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "${2:-$pkg}-*" | sort | tail -n 1)
  if [[ -z "$dir" || ! -f "$cache/src/.$pkg-$version" ]]; then
    say "fetching the source of $pkg $version"
    (cd "$cache/src" && apt-get source -qq "$pkg=$version" >/dev/null) || fail "apt-get source $pkg=$version"
    touch "$cache/src/.$pkg-$version"
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "${2:-$pkg}-*" | sort | tail -n 1)
  fi
  [[ -d "$dir" ]] || fail "the source of $pkg did not unpack"
  printf '%s\n' "$dir"
}

done_mark() { [[ -f "$cache/stamps/$1" && "$(cat "$cache/stamps/$1")" == "$2" ]]; }
mark_done() { printf '%s' "$2" > "$cache/stamps/$1"; }

cmake_cross() {
  local name=$1 src=$2; shift 2
  # An interrupted build goes on where it stopped.
  cmake -S "$src" -B "$cache/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$cache/build/$name.log" 2>&1 \
    || fail "configuring $name (see $cache/build/$name.log)"
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 \
    || fail "building $name (see $cache/build/$name.log)"
  cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1 \
    || fail "installing $name (see $cache/build/$name.log)"
}

# --- SQLite (the amalgamation made from Debian's source) --------------------
v=$(apt-cache showsrc sqlite3 | awk '/^Version:/{print $2; exit}')
# Debian's own build options where they change what the program or its tests
# see: the dbstat table (the damage tests read page numbers from it), deleted
# records overwritten on disk, the math functions, LIKE never matching a
# blob, URI file names, as many bound values. (`sqlite3 :memory: 'PRAGMA
# compile_options'` lists Debian's.) A change of options builds it again.
sqlite_options="-DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_DBSTAT_VTAB
  -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_MATH_FUNCTIONS -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_USE_URI=1
  -DSQLITE_MAX_VARIABLE_NUMBER=250000"
sqlite_options=$(echo $sqlite_options)
if ! done_mark sqlite3 "$v $sqlite_options"; then
  src=$(unpack sqlite3)
  say "building SQLite $v"
  b=$cache/build/sqlite3; rm -rf "$b"; mkdir -p "$b"
  (cd "$b" && "$src/configure" --quiet >/dev/null && make -s sqlite3.c >/dev/null 2>&1) \
    || fail "making the SQLite amalgamation (needs tclsh)"
  # shellcheck disable=SC2086 # one word per option
  ${triple}-gcc-posix -O2 $sqlite_options -c "$b/sqlite3.c" -o "$b/sqlite3.o" || fail "compiling sqlite3.c"
  ${triple}-ar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o" 2>/dev/null \
    || { mkdir -p "$prefix/lib"; ${triple}-ar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"; }
  mkdir -p "$prefix/include"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  mark_done sqlite3 "$v $sqlite_options"
fi

# --- libxlsxwriter ----------------------------------------------------------
v=$(apt-cache showsrc libxlsxwriter | awk '/^Version:/{print $2; exit}')
# Its working files through its own tmpfileplus (TMP, TEMP, then the current
# folder), not the C library's tmpfile(): Windows' tmpfile() makes them in the
# root of the drive, where an account without administrator rights may not.
if ! done_mark libxlsxwriter "$v tmpfileplus"; then
  src=$(unpack libxlsxwriter)
  say "building libxlsxwriter $v"
  rm -rf "$cache/build/libxlsxwriter"
  cmake_cross libxlsxwriter "$src" -DBUILD_SHARED_LIBS=OFF -DUSE_STANDARD_TMPFILE=OFF
  mark_done libxlsxwriter "$v tmpfileplus"
fi

# --- GoogleTest and Google Benchmark ----------------------------------------
v=$(apt-cache showsrc googletest | awk '/^Version:/{print $2; exit}')
if ! done_mark googletest "$v"; then
  src=$(unpack googletest)
  say "building GoogleTest $v"
  cmake_cross googletest "$src" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
  mark_done googletest "$v"
fi
v=$(apt-cache showsrc benchmark | awk '/^Version:/{print $2; exit}')
if ! done_mark benchmark "$v"; then
  src=$(unpack benchmark)
  say "building Google Benchmark $v"
  # Debian's patch leaves the version to the packaging; "0.0.0" takes the project's.
  cmake_cross benchmark "$src" -DGIT_VERSION=0.0.0 -DBUILD_SHARED_LIBS=OFF -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF
  mark_done benchmark "$v"
fi

# --- Qt 6.4.2 qtbase --------------------------------------------------------
v=$(apt-cache showsrc qt6-base | awk '/^Version:/{print $2; exit}')
if ! done_mark qtbase "$v"; then
  src=$(unpack qt6-base)
  say "building Qt qtbase $v for Windows (about an hour on two cores; log: $cache/build/qtbase.log)"
  # Debian's tarball lacks src/3rdparty/sqlite, iaccessible2 and wintab:
  # hence no SQL module and no tablet events. direct2d stays on, since
  # PrintSupport needs the DirectWrite font engine it brings.
  cmake_cross qtbase "$src" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_accessibility_atspi_bridge=OFF
  [[ -x "$prefix/bin/qt-cmake" ]] || fail "Qt built but bin/qt-cmake is missing"
  mark_done qtbase "$v"
fi

# --- The compiler's run-time DLLs, gathered for the program's folder -------
mkdir -p "$prefix/runtime"
for dll in /usr/lib/gcc/${triple}/12-posix/libstdc++-6.dll /usr/lib/gcc/${triple}/12-posix/libgcc_s_seh-1.dll \
           /usr/${triple}/lib/libwinpthread-1.dll; do
  [[ -f "$dll" ]] || fail "missing run-time DLL $dll"
  cp -u "$dll" "$prefix/runtime/"
done

say "ready: $prefix (Qt: $prefix/bin/qt-cmake, toolchain: $toolchain)"
