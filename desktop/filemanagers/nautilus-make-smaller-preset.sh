#!/bin/sh
# Installed once for each preset, under the preset's name, in the Scripts menu's
# "Make Smaller with Fennick" folder: the name says which preset saves the chosen
# files, each beside its original. After "--" a chosen name that begins with "-" is
# a file, not an option.
exec fennick --preset "$(basename "$0")" -- "$@"
