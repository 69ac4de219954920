#!/usr/bin/env bash
# examples_consumer.sh PREFIX SOURCE_DIR BUILD_DIR WORK_DIR READBACK
# Builds examples/consumer as a project of its own against the installed package only, runs it
# with an empty environment and reads every image it drew back with ZXing's reader.
set -euo pipefail
prefix=$1 source_dir=$2 build_dir=$3 work=$4 readback=$5
rm -rf "$work" && mkdir -p "$work/images"

cmake -S "$source_dir/examples/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/configure.log"
cmake --build "$work/build" >"$work/build.log"
# Headers come from the prefix alone, never from the source or build tree.
if grep -oE -- "-(I|isystem ?)[^ \"]*" "$work/build/compile_commands.json" |
    grep -F -e "$source_dir" -e "$build_dir" | grep -vF -e "$prefix" -e "$work"; then
    echo "FAIL: the consumer was compiled with an include path of the source or build tree"
    exit 1
fi

env -i "$work/build/zolvar-consumer" "$work/images" | tee "$work/output.txt"
grep -qx "scanned qrcode.png: https://example.org/zolvar" "$work/output.txt"

# file, ZXing's name of the format, the text a reader finds (EAN-13 with its check digit)
while read -r file format text; do
    "$readback" "$format" "$work/images/$file" "$text"
done <<'TABLE'
qrcode.png QRCode https://example.org/zolvar
datamatrix.png DataMatrix Zolvar Data Matrix
aztec.png Aztec Zolvar Aztec
code39.png Code39 ZOLVAR-39
code93.png Code93 ZOLVAR-93
code128.png Code128 Zolvar 128
pdf417.png PDF417 Zolvar PDF417
ean13.png EAN-13 4006381333931
TABLE
