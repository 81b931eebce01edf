#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks its fields and its files.
#   check_package.sh <build-folder> <version>
set -euo pipefail
build="$1"
version="$2"
id=org.ombrelix.Ombrelix
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack"; }
deb="$out/ombrelix_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ombrelix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends="$(field Depends)"
# The program links these itself; the rest come in through them.
for dep in libqt6core6 libqt6widgets6 libqt6svg6 \
           fonts-liberation2 libc6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

files="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort)"
expected="./usr/bin/ombrelix
./usr/bin/ombrelix-cli
./usr/share/applications/$id.desktop
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/metainfo/$id.metainfo.xml"
[ "$files" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "package files differ:"$'\n'"$files"
# Every folder and file readable by all, nothing writable by others.
if dpkg-deb -c "$deb" | awk '{print $1}' | grep -Ev '^[-d]rwxr-xr-x$|^-rw-r--r--$' | grep -q .; then
  fail "unusual modes: $(dpkg-deb -c "$deb" | awk '{print $1, $6}')"
fi
echo "$(basename "$deb") is fine: Depends: $depends"
