#!/usr/bin/env bash
# fennick-batch's bash completion: each row is a command line typed so far and the
# words a Tab offers for its last word.
set -euo pipefail
completion="$1"
batch="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/files/album"
ln -s "$batch" "$scratch/bin/fennick-batch"
touch "$scratch/files/photo.jpg" "$scratch/files/SCAN.PNG" "$scratch/files/notes.txt"

# The presets are the shipped ones alone.
export XDG_CONFIG_HOME="$scratch/config"

failures=0
check() {
    local typed="$1" expected="$2" offered
    offered="$(cd "$scratch/files" && PATH="$scratch/bin:$PATH" bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        read -ra COMP_WORDS <<<"$2"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="$2"
        COMP_POINT=${#COMP_LINE}
        _fennick_batch fennick-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "' _ "$completion" "$typed")"
    if [ "$offered" != "$expected" ]; then
        echo "FAIL: \"$typed\" offers \"$offered\", not \"$expected\""
        failures=$((failures + 1))
    fi
}

check "fennick-batch --on-" "--on-clash"
check "fennick-batch --qu" "--quality --quality-as-is --quiet"
check "fennick-batch --si" "--size"
check "fennick-batch --bes" "--beside"
check "fennick-batch -f " "avif jpeg jxl png webp"
check "fennick-batch -q " ""
check "fennick-batch -w " ""
check "fennick-batch -l " ""
check "fennick-batch --size " ""
check "fennick-batch --js" "--json"
check "fennick-batch --dr" "--dry-run"
check "fennick-batch --sha" "--shape --shard"
check "fennick-batch --shard " ""
check "fennick-batch --jobs " ""
check "fennick-batch --files" "--files-from"
check "fennick-batch --files-from " "SCAN.PNG album notes.txt photo.jpg"
check "fennick-batch --nu" "--null"
check "fennick-batch --date" "--date-now"
check "fennick-batch --ver" "--verbose --version"
check "fennick-batch --format " "avif jpeg jxl png webp"
check "fennick-batch --format j" "jpeg jxl"
check "fennick-batch --on-clash " "number replace skip"
check "fennick-batch --if-larger " "copy save skip"
check "fennick-batch --col" "--colours"
check "fennick-batch --anchor top" "top top-left top-right"
check "fennick-batch --rotate " "180 270 90"
check "fennick-batch --flip " "h v"
check "fennick-batch --shape 1" "16:9 1:1"
check "fennick-batch --fl" "--flip"
check "fennick-batch --pre" "--preset"
check "fennick-batch --list" "--list-presets"
check "fennick-batch --preset " 'Archive Chat E-mail Square\ post Web\ page'
check "fennick-batch --preset W" 'Web\ page'
check "fennick-batch --colours " ""
check "fennick-batch --quality " ""
check "fennick-batch --max" "--max-memory"
check "fennick-batch --max-memory " ""
check "fennick-batch -o " "album"
check "fennick-batch --width 800 -o out " "SCAN.PNG album photo.jpg"
check "fennick-batch p" "photo.jpg"
[ "$failures" -eq 0 ] || exit 1
echo "completion: 35 passed, 0 failed"
