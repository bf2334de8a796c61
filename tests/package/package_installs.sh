#!/usr/bin/env bash
# Makes the Debian package from the build as it is (nothing is compiled again), unpacks
# it into a scratch root and checks its files, its Depends: and the programs in it.
set -euo pipefail
build="$1"
version="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb="$scratch/out/fennick_${version}_amd64.deb"
test -s "$deb" || { echo "no $deb"; ls "$scratch/out"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = fennick ]
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ]
# dpkg-shlibdeps names the libraries' packages; the plugins loaded at run time are named by hand.
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libc6 libstdc++6 libvips42 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libglib2.0-0 libexif12; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        { echo "Depends: lacks $package: $depends"; exit 1; }
done

# Exactly these files, no more, no fewer.
expected="./usr/bin/fennick
./usr/bin/fennick-batch
./usr/share/applications/fennick.desktop
./usr/share/bash-completion/completions/fennick-batch
./usr/share/fennick/nautilus/Make Smaller with Fennick/Archive
./usr/share/fennick/nautilus/Make Smaller with Fennick/Chat
./usr/share/fennick/nautilus/Make Smaller with Fennick/E-mail
./usr/share/fennick/nautilus/Make Smaller with Fennick/Open or Save Many
./usr/share/fennick/nautilus/Make Smaller with Fennick/Square post
./usr/share/fennick/nautilus/Make Smaller with Fennick/Web page
./usr/share/fennick/thunar/thunar-action.xml
./usr/share/icons/hicolor/scalable/apps/fennick.svg
./usr/share/kio/servicemenus/fennick-make-smaller.desktop
./usr/share/man/man1/fennick-batch.1.gz
./usr/share/man/man1/fennick.1.gz
./usr/share/metainfo/org.quillbay.fennick.metainfo.xml
./usr/share/nemo/actions/fennick-make-smaller.nemo_action
./usr/share/nemo/actions/fennick-preset-archive.nemo_action
./usr/share/nemo/actions/fennick-preset-chat.nemo_action
./usr/share/nemo/actions/fennick-preset-email.nemo_action
./usr/share/nemo/actions/fennick-preset-square-post.nemo_action
./usr/share/nemo/actions/fennick-preset-web-page.nemo_action"
files="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)"
[ "$files" = "$expected" ] || { diff <(echo "$expected") <(echo "$files"); exit 1; }

root="$scratch/root"
dpkg -x "$deb" "$root"
test -x "$root/usr/bin/fennick"
test -x "$root/usr/share/fennick/nautilus/Make Smaller with Fennick/Open or Save Many"
test -x "$root/usr/share/fennick/nautilus/Make Smaller with Fennick/Web page"
# The programs carry no debugging information into the package.
! file "$root/usr/bin/fennick-batch" | grep -q 'not stripped'
[ "$("$root/usr/bin/fennick-batch" --version)" = "fennick-batch $version" ]
[ "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/fennick" --version 2>/dev/null)" = "Fennick $version" ]
# The manuals are the programs' own help.
zcat "$root/usr/share/man/man1/fennick-batch.1.gz" | grep -q -- 'under\\-kb'
zcat "$root/usr/share/man/man1/fennick.1.gz" | grep -q '^\.TH FENNICK "1"'
desktop-file-validate "$root/usr/share/applications/fennick.desktop"
echo "package made and unpacked: 1 passed, 0 failed"
