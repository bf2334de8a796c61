#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it,
# and that fennick-batch is installed beside fennick.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/fennick.desktop"
test -x "$prefix/bin/fennick"
[[ "$("$prefix/bin/fennick-batch" --help)" == *--under-kb* ]]
test -s "$prefix/share/icons/hicolor/scalable/apps/fennick.svg"
desktop-file-validate "$entry"
grep -qx 'Name=Fennick' "$entry"
grep -qx 'Exec=fennick' "$entry"
grep -qx 'Icon=fennick' "$entry"
grep -qx 'Categories=Graphics;2DGraphics;' "$entry"
echo "installed and valid: 1 passed, 0 failed"
