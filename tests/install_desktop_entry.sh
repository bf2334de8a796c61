#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it,
# and that fennick-batch is installed beside fennick.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/fennick.desktop"
metainfo="$prefix/share/metainfo/org.quillbay.fennick.metainfo.xml"
test -x "$prefix/bin/fennick"
[[ "$("$prefix/bin/fennick-batch" --help)" == *--under-kb* ]]
test -s "$prefix/share/icons/hicolor/scalable/apps/fennick.svg"
desktop-file-validate "$entry"
grep -qx 'Name=Fennick' "$entry"
# File managers pass the chosen files; it offers itself for every type it reads.
grep -qx 'Exec=fennick %F' "$entry"
grep -qx 'Icon=fennick' "$entry"
grep -qx 'Categories=Graphics;2DGraphics;' "$entry"
for type in image/jpeg image/png image/gif image/webp image/tiff image/heic image/avif image/jxl image/bmp; do
    grep -q "^MimeType=.*\b${type};" "$entry" || { echo "MimeType lacks $type"; exit 1; }
done
appstreamcli validate --no-net "$metainfo"
grep -q '<launchable type="desktop-id">fennick.desktop</launchable>' "$metainfo"
echo "installed and valid: 1 passed, 0 failed"
