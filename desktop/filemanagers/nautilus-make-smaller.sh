#!/bin/sh
# Nautilus's Scripts menu runs this in the folder shown, with the chosen files as its
# arguments; Fennick opens one file, and saves several, or a folder, together.
exec fennick "$@"
