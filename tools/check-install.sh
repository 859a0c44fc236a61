#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the installed tree of the release build in build/: installs it into a temporary prefix,
# validates the desktop entry and the AppStream data, checks that the icon sizes and the
# keyboard guide are in place and that the installed program finds its guide, then builds the
# Debian package and lists it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
id=com.tamblin.OrvoImageBrowser2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/usr"

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "check-install: $*" >&2
    exit 1
}

entry="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
guide="$prefix/share/orvo-image-browser-2/keyboard_guide.html"
expected=(
    "$prefix/bin/Pixdeck2" "$entry" "$metainfo" "$guide"
    "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -s "$file" ] || fail "missing $file"
done

echo "== desktop-file-validate"
desktop-file-validate "$entry"
grep -qx 'Exec=Pixdeck2 %F' "$entry" || fail "the entry does not run Pixdeck2 %F"
grep -qx 'Icon='"$id" "$entry" || fail "the entry does not name the program's icon"
for type in image/jpeg image/bmp image/vnd.microsoft.icon image/png image/wmf image/emf \
    image/gif image/vnd.zbrush.pcx; do
    grep -q "^MimeType=.*$type;" "$entry" || fail "the entry lacks $type"
done

echo "== appstreamcli validate"
appstreamcli validate --no-net "$metainfo"

echo "== the installed program"
export QT_QPA_PLATFORM=offscreen
"$prefix/bin/Pixdeck2" --version
help="$("$prefix/bin/Pixdeck2" --help)"
grep -qF "Keyboard guide: $guide" <<<"$help" || fail "the installed program does not find $guide"
if grep -qF "$prefix/bin/orvotemp" <<<"$help"; then
    fail "the installed program would put its temporary folder into $prefix/bin"
fi

echo "== Debian package"
rm -f "$build"/orvo-image-browser-2_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/orvo-image-browser-2_*.deb)"
dpkg-deb -I "$deb"
contents="$(dpkg-deb -c "$deb")"
echo "$contents"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in xdg-utils breeze-icon-theme libqt6widgets6; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q "\./usr/bin/Pixdeck2$" <<<"$contents" || fail "the package lacks /usr/bin/Pixdeck2"
echo "check-install: all good ($deb)"
