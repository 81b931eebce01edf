#!/usr/bin/env bash
# Installs the build into a temporary root as the package would, checks that exactly the
# desktop program's files land there, and validates its menu entry and AppStream data.
#   check_install.sh <build-folder>
set -euo pipefail
build="$1"
id=org.ombrelix.Ombrelix
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expected="usr/bin/ombrelix
usr/bin/ombrelix-cli
usr/share/applications/$id.desktop
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/metainfo/$id.metainfo.xml"

DESTDIR="$root/component" cmake --install "$build" --prefix /usr --component ombrelix >/dev/null
# The package takes every component: it must hold the same files and nothing else.
DESTDIR="$root/all" cmake --install "$build" --prefix /usr >/dev/null
for tree in component all; do
  actual="$(cd "$root/$tree" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
  [ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] ||
    fail "installed files ($tree) differ:"$'\n'"$actual"
done

usr="$root/component/usr"
[ -x "$usr/bin/ombrelix" ] || fail "bin/ombrelix is not executable"
[ -x "$usr/bin/ombrelix-cli" ] || fail "bin/ombrelix-cli is not executable"
# Bytes 16 to 23 of a PNG hold its width and height.
[ "$(head -c 8 "$usr/share/icons/hicolor/32x32/apps/$id.png" | od -An -tx1 | tr -d ' \n')" = \
  89504e470d0a1a0a ] || fail "the 32x32 icon is not a PNG"
[ "$(od -An -j16 -N8 -tu1 "$usr/share/icons/hicolor/32x32/apps/$id.png" | tr -s ' ')" = \
  " 0 0 0 32 0 0 0 32" ] || fail "the 32x32 icon is not 32 x 32"
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not SVG"

desktop="$usr/share/applications/$id.desktop"
grep -qx 'Exec=ombrelix' "$desktop" || fail "the menu entry does not start bin/ombrelix"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the installed icon"
grep -qx 'Categories=Science;Education;' "$desktop" || fail "the menu entry's categories"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"
echo "installed files and both validators are fine"
