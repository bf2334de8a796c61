#!/bin/sh
# Installed once for each preset, under the preset's name, in the Scripts menu's
# "Make Smaller with Fennick" folder: the name says which preset saves the chosen
# files, each beside its original.
exec fennick --preset "$(basename "$0")" "$@"
