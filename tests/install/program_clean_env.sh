#!/usr/bin/env bash
# program_clean_env.sh PREFIX WORK_DIR READBACK
# Runs the installed zolvar-datamatrix from its prefix with an empty environment (no
# LD_LIBRARY_PATH, no Qt variables) and reads back the image it wrote.
set -euo pipefail
prefix=$1 work=$2 readback=$3
rm -rf "$work" && mkdir -p "$work"
env -i "$prefix/bin/zolvar-datamatrix" --size 200 --outputfile "$work/installed.png" -- "INSTALLED 13"
"$readback" DataMatrix "$work/installed.png" "INSTALLED 13"
