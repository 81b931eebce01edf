#!/usr/bin/env bash
# Installs the build into a temporary root as the package would, checks that exactly the
# desktop program's files land there, and validates its menu entry, AppStream data, site-file
# type, manual pages, licence and changelog.
#   check_install.sh <build-folder> <version> <release-date> <with-cli: 0 or 1> <LICENSE>
set -euo pipefail
build="$1"
version="$2"
released="$3"
with_cli="$4"
license="$5"
id=org.ombrelix.Ombrelix
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expected="usr/bin/ombrelix
usr/share/applications/$id.desktop
usr/share/doc/ombrelix/changelog.gz
usr/share/doc/ombrelix/copyright
usr/share/doc/ombrelix/guide/index.html
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/icons/hicolor/scalable/mimetypes/application-x-ombrelix-site.svg
usr/share/man/man1/ombrelix.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/mime/packages/$id.xml"
pages=(ombrelix)
if [ "$with_cli" = 1 ]; then
  expected+=$'\nusr/bin/ombrelix-cli\nusr/share/man/man1/ombrelix-cli.1.gz'
  pages+=(ombrelix-cli)
fi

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
[ "$with_cli" != 1 ] || [ -x "$usr/bin/ombrelix-cli" ] || fail "bin/ombrelix-cli is not executable"
# Bytes 16 to 23 of a PNG hold its width and height.
[ "$(head -c 8 "$usr/share/icons/hicolor/32x32/apps/$id.png" | od -An -tx1 | tr -d ' \n')" = \
  89504e470d0a1a0a ] || fail "the 32x32 icon is not a PNG"
[ "$(od -An -j16 -N8 -tu1 "$usr/share/icons/hicolor/32x32/apps/$id.png" | tr -s ' ')" = \
  " 0 0 0 32 0 0 0 32" ] || fail "the 32x32 icon is not 32 x 32"
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not SVG"

desktop="$usr/share/applications/$id.desktop"
grep -qx 'Exec=ombrelix %f' "$desktop" || fail "the menu entry does not start bin/ombrelix on a file"
grep -qx 'MimeType=application/x-ombrelix-site;' "$desktop" || fail "the menu entry's file type"
# Qt's WM_CLASS class is the application name the program sets.
grep -qx 'StartupWMClass=Ombrelix' "$desktop" || fail "the menu entry's window class"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the installed icon"
grep -qx 'Categories=Science;Education;' "$desktop" || fail "the menu entry's categories"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"
metainfo="$usr/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\" date=\"$released\"" "$metainfo" ||
  fail "the AppStream data has no release $version of $released"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the AppStream licence"

# The site-file type: the database built from it maps *.ombrelix to the type and its own icon.
update-mime-database "$usr/share/mime" >"$root/mime.log" 2>&1 ||
  { cat "$root/mime.log" >&2; fail "update-mime-database"; }
grep -qx '50:application/x-ombrelix-site:\*\.ombrelix' "$usr/share/mime/globs2" ||
  fail "no *.ombrelix in the MIME database: $(cat "$usr/share/mime/globs2")"
icon="$(sed -n 's|^application/x-ombrelix-site:||p' "$usr/share/mime/icons")"
[ -n "$icon" ] && grep -q '<svg' "$usr/share/icons/hicolor/scalable/mimetypes/$icon.svg" ||
  fail "the site-file type's icon '$icon' is not installed"

# The manual pages format without a warning and carry the release.
for page in "${pages[@]}"; do
  file="$usr/share/man/man1/$page.1.gz"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)" ||
    fail "man $page"
  [ -z "$warnings" ] || fail "man $page: $warnings"
  zcat "$file" | grep -q "^\.TH .* \"$released\" \"Ombrelix $version\"" ||
    fail "$page.1 does not name release $version of $released"
done

# The copyright file holds the repository's licence word for word.
copyright="$usr/share/doc/ombrelix/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
holder="$(sed -n 's/^Copyright (c) //p' "$license")"
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file's holder"
# The text is the last paragraph's body: every line after its License: line, one blank less.
awk '/^License: Expat$/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print line[i] }' \
  "$copyright" | sed 's/^ //; s/^\.$//' >"$root/text"
sed '1,/^Copyright (c)/d' "$license" | sed '1{/^$/d}' | diff - "$root/text" >&2 ||
  fail "the copyright file's licence text differs from LICENSE"

zcat "$usr/share/doc/ombrelix/changelog.gz" >"$root/changelog"
[ "$(dpkg-parsechangelog -l "$root/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's version: $(head -n 1 "$root/changelog")"
[ "$(date -u -d "@$(dpkg-parsechangelog -l "$root/changelog" -S Timestamp)" +%F)" = "$released" ] ||
  fail "the changelog's date: $(grep '^ -- ' "$root/changelog")"
echo "installed files, both validators, the file type, the manual pages and the licence are fine"
