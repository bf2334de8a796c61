# Shared by scripts/run and scripts/test: Debian packages, configure, build.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

# Installs the Debian packages that are missing, when run as root; otherwise
# prints the one command that would install them and exits 1.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# libqt6svg6 draws the window icon; libexif-dev rebuilds the EXIF block of JPEG XL files.
# qt6-tools-dev and qt6-l10n-tools build the translations,
# qt6-translations-l10n holds Qt's own (its dialogs' buttons). help2man writes the manuals
# from the programs' help; dpkg-dev's dpkg-shlibdeps fills the package's Depends:.
# libjpeg-turbo and libjxl recode JPEGs without decoding them, and lcms2 reads their
# colour profile before libjxl does; libimagequant chooses
# a palette of at most a given number of colours; libwebp's muxer mends WebP files'
# EXIF chunk. liborc compiles libvips' vector code, whose compiles the program serialises.
# lld links the programs faster than the default linker. zlib inflates a PNG's
# compressed text to count it before the decoder does, and compresses a PNG's rows
# with each of its strategies.
build_packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libqt6svg6 libvips-dev libexif-dev libjpeg62-turbo-dev libjxl-dev liblcms2-dev libimagequant-dev libwebp-dev liborc-0.4-dev zlib1g-dev lld qt6-tools-dev qt6-l10n-tools qt6-translations-l10n help2man dpkg-dev)
# mate-backgrounds: real photos; icc-profiles-free: a wide-gamut colour profile; zlib1g-dev
# compresses the hostile-file tests' SVGZ; bash-completion runs fennick-batch's completion;
# file tells a stripped program in the package; xclip is another program on the clipboard;
# libjxl-tools' djxl rebuilds JPEGs from JPEG XL; optipng is the reference a lossless PNG must
# not be larger than; libxcb1-dev lets a test send what a
# window manager sends when the window's close button is pressed.
test_packages=(xvfb xdotool libxcb1-dev x11-utils desktop-file-utils appstream mate-backgrounds icc-profiles-free zlib1g-dev bash-completion file xclip libjxl-tools optipng)

configure_and_build() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$build" -j2
}
