#!/usr/bin/env bash
# Builds the Debian package into a temporary folder, checks its fields and its files, and has
# lintian check it: no error and no warning.
#   check_package.sh <build-folder> <version> <with-cli: 0 or 1>
set -euo pipefail
build="$1"
version="$2"
with_cli="${3:-0}"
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
for dep in libqt6core6 libqt6widgets6 libqt6svg6 libcups2 \
           fonts-liberation2 libc6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

files="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort)"
expected="./usr/bin/ombrelix
./usr/share/applications/$id.desktop
./usr/share/doc/ombrelix/changelog.gz
./usr/share/doc/ombrelix/copyright
./usr/share/doc/ombrelix/guide/index.html
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/icons/hicolor/scalable/mimetypes/application-x-ombrelix-site.svg
./usr/share/man/man1/ombrelix.1.gz
./usr/share/metainfo/$id.metainfo.xml
./usr/share/mime/packages/$id.xml"
if [ "$with_cli" = 1 ]; then
  expected+=$'\n./usr/bin/ombrelix-cli\n./usr/share/man/man1/ombrelix-cli.1.gz'
fi
[ "$files" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "package files differ:"$'\n'"$files"
# Every folder and file readable by all, nothing writable by others.
if dpkg-deb -c "$deb" | awk '{print $1}' | grep -Ev '^[-d]rwxr-xr-x$|^-rw-r--r--$' | grep -q .; then
  fail "unusual modes: $(dpkg-deb -c "$deb" | awk '{print $1, $6}')"
fi

# Every tag is shown, down to the pedantic ones; an error or a warning fails.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup installs it)"
status=0
lintian --fail-on error,warning --info --pedantic --display-experimental "$deb" \
  >"$out/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$out/lintian.log" >&2 || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
echo "$(basename "$deb") is fine: Depends: $depends; lintian: $(grep -c '^[A-Z]: ' "$out/lintian.log" || true) tags"
