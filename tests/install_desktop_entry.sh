#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it,
# that fennick-batch is installed beside fennick, and the right-click menus and manuals with them.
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
# The file managers' right-click menus, where each file manager, or the README, looks.
test -s "$prefix/share/kio/servicemenus/fennick-make-smaller.desktop"
test -s "$prefix/share/nemo/actions/fennick-make-smaller.nemo_action"
test -s "$prefix/share/fennick/thunar/thunar-action.xml"
test -x "$prefix/share/fennick/nautilus/Make Smaller with Fennick"
test -s "$prefix/share/bash-completion/completions/fennick-batch"
test -s "$prefix/share/man/man1/fennick-batch.1.gz"
appstreamcli validate --no-net "$metainfo"
grep -q '<launchable type="desktop-id">fennick.desktop</launchable>' "$metainfo"
echo "installed and valid: 1 passed, 0 failed"
