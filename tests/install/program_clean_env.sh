#!/usr/bin/env bash
# program_clean_env.sh PREFIX WORK_DIR READBACK
# Runs the installed zolvar-datamatrix from its prefix with an empty environment (no
# LD_LIBRARY_PATH, no Qt variables) and reads back the image it wrote.
set -euo pipefail
prefix=$1 work=$2 readback=$3
rm -rf "$work" && mkdir -p "$work"
env -i "$prefix/bin/zolvar-datamatrix" --size 200 --outputfile "$work/installed.png" -- "INSTALLED 13"
"$readback" DataMatrix "$work/installed.png" "INSTALLED 13"
# The installed reader, also with an empty environment, finds what the installed writer drew.
if [ -x "$prefix/bin/zolvar-scan" ]; then
    read=$(env -i "$prefix/bin/zolvar-scan" --raw "$work/installed.png") || true
    [ "$read" = "INSTALLED 13" ] || { echo "installed zolvar-scan read '$read'"; exit 1; }
fi
