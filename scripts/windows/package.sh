#!/usr/bin/env bash
# Makes the Windows installer and the portable zip, after the cross build:
#
#   scripts/windows/package.sh
#
# build-windows/package/pentarix-setup-VERSION.exe   per-user installer (NSIS)
# build-windows/package/pentarix-portable-VERSION.zip  the data beside the program
#
# The installed folder holds the program, its libraries, fonts and booklet
# pictures, and the launcher the menu starts; share\ holds what each
# account's data folder receives (the delivered database, skins, booklet).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${PENTARIX_WINDOWS_BUILD_DIR:-$root/build-windows}

say() { printf '[windows] %s\n' "$*" >&2; }
fail() { printf '[windows] FAILED: %s\n' "$*" >&2; exit 1; }

if ! command -v makensis >/dev/null; then
  say "installing nsis"
  if [[ $(id -u) -eq 0 ]]; then apt-get install -y nsis >/dev/null || fail "apt-get install nsis"
  else sudo apt-get install -y nsis >/dev/null || fail "apt-get install nsis"; fi
fi
command -v zip >/dev/null || fail "zip is missing: apt-get install zip"

"$root/scripts/windows/build.sh"

app=$out/windows/app
delivered=$out/windows/delivered/Pentarix.mdb
[[ -f "$delivered" ]] || fail "no delivered database at $delivered"
version=$(sed -n 's/^project(Pentarix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n "$version" ]] || fail "no version in CMakeLists.txt"
package=$out/package
rm -rf "$package"
mkdir -p "$package"

# What runs: the programs, Qt and the compiler's libraries, the plugins,
# fonts, Qt's Persian words, the booklet's pictures.
program_files() {
  local to=$1
  mkdir -p "$to"
  cp "$app"/pentarix.exe "$app"/*.dll "$app"/qt.conf "$to/"
  cp -r "$app"/platforms "$app"/styles "$app"/imageformats "$app"/fonts "$app"/translations "$app"/booklet "$to/"
  cp "$root/LICENSE" "$to/LICENSE.txt"
}
# What an account's data folder starts from.
shared_files() {
  local to=$1
  mkdir -p "$to/Pentarix"
  cp "$app"/*.skn "$app/Big five 50 Persian.pdf" "$to/"
  cp "$delivered" "$to/Pentarix/Pentarix.mdb"
}

# --- The installer -------------------------------------------------------------
stage=$package/stage
program_files "$stage"
cp "$app"/pentarix-launcher.exe "$stage/"
shared_files "$stage/share"
# The uninstaller removes exactly these files, then the folders, deepest first.
{
  (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while IFS= read -r f; do
    printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
  done
  (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while IFS= read -r d; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
  done
} >"$package/uninstall-files.nsh"
setup=$package/pentarix-setup-$version.exe
say "making $setup"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" \
  -DUNINSTALL_LIST="$package/uninstall-files.nsh" \
  "$root/scripts/windows/installer.nsi" >"$package/makensis.log" 2>&1 \
  || { tail -n 30 "$package/makensis.log" >&2; fail "makensis (see $package/makensis.log)"; }

# --- The portable zip ---------------------------------------------------------
# The program started from its own folder finds its data there, as the
# original system kept it; no launcher, nothing under the account's folders.
portable=$package/portable/Pentarix
program_files "$portable"
shared_files "$portable"
mkdir -p "$portable/Back"
zipfile=$package/pentarix-portable-$version.zip
(cd "$package/portable" && zip -qr -X "$zipfile" Pentarix) || fail "zip"

say "done: $setup"
say "done: $zipfile"
echo "$setup"
