#!/usr/bin/env bash
# examples_consumer.sh PREFIX SOURCE_DIR BUILD_DIR WORK_DIR READBACK
# Builds examples/consumer as a project of its own against the installed package only, runs it
# with an empty environment and reads every image it drew back with ZXing's reader.
set -euo pipefail
prefix=$1 source_dir=$2 build_dir=$3 work=$4 readback=$5
rm -rf "$work" && mkdir -p "$work/images"

cmake -S "$source_dir/examples/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DZOLVAR_PACKAGE="${PACKAGE:-VamoZolvar}" \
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

# Each image of examples/consumer, read back with ZXing's reader.
while read -r file format text; do
    [[ "$file" == \#* ]] && continue
    "$readback" "$format" "$work/images/$file" "$text"
done <"$(dirname "${BASH_SOURCE[0]}")/consumer_images.txt"
