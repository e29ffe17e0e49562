#!/usr/bin/env bash
# Installs what is missing, builds the program for installation with Debian's
# hardening flags, and makes the Debian package with CPack. Prints the
# package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PENTARIX_PACKAGE_DIR:-${PENTARIX_BUILD_DIR:-$root/build}/package}
"$root/scripts/install-deps.sh"
# Debian's hardening flags, all of them; CMake reads no CPPFLAGS, so the
# preprocessor's (fortified functions) go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# Build type None: the optimisation and debugging flags are Debian's own.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
  -DPENTARIX_BENCHMARKS=OFF -DPENTARIX_WERROR=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/pentarix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/pentarix_*.deb
