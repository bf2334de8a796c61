#!/bin/sh
# Nautilus's Scripts menu runs this in the folder shown, with the chosen files as its
# arguments, by their names there; Fennick opens one file, and saves several, or a
# folder, together. After "--" a name that begins with "-" is a file, not an option.
exec fennick -- "$@"
