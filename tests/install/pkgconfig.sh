#!/usr/bin/env bash
# pkgconfig.sh PREFIX LIBDIR WORK_DIR READBACK [CXX]
# Builds one-file programs against the installed pkg-config files alone (no include path or
# library of the build tree), runs them and reads back what they drew. pkg-config sees only the
# installed files and Qt's own, as on a machine with Qt's development packages and no other:
# the libraries link ZXing, zbar, libdmtx, libqrencode, FreeType and Fontconfig privately, so
# their .pc files must not be needed, not even for --cflags. PACKAGE, NAME_SUFFIX and
# QT_MAJOR_VERSION (the environment) give the generation: VamoZolvarQt6, Qt6 and 6 for Qt 6.
set -euo pipefail
prefix=$1 libdir=$2 work=$3 readback=$4 cxx=${5:-c++}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
suffix=${NAME_SUFFIX:-}
qt=${QT_MAJOR_VERSION:-5}
rm -rf "$work" && mkdir -p "$work/qt-only" && cd "$work"

# Qt's .pc files, and nothing else of the system's.
qt_pc_dir=$(pkg-config --variable=pcfiledir "Qt${qt}Core")
for pc in "$qt_pc_dir"/Qt"$qt"*.pc; do
    ln -s "$pc" "$work/qt-only/"
done
export PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig:$work/qt-only"
unset PKG_CONFIG_PATH

# flags MODULE: its compiler and linker flags, or a failure that says what is missing.
flags() {
    local output
    if ! output=$(pkg-config --cflags --libs "$1" 2>&1); then
        echo "FAIL: pkg-config $1 needs more than Qt's .pc files: $output" >&2
        return 1
    fi
    echo "$output"
}

version=$(pkg-config --modversion "VamoZolvar$suffix")
library_flags=$(flags "VamoZolvar$suffix")
# Word splitting of pkg-config's output is what the README's command line does too.
# shellcheck disable=SC2086
"$cxx" -std=c++17 -o pkgconfig_consumer "$here/pkgconfig_consumer.cpp" $library_flags
LD_LIBRARY_PATH="$prefix/$libdir" ./pkgconfig_consumer "$version"
"$readback" DataMatrix pkgconfig.png pkg-config

if [ -n "${SCANNER:-}" ]; then
    [ "$(pkg-config --modversion "VamoZolvarScanner$suffix")" = "$version" ]
    scanner_flags=$(flags "VamoZolvarScanner$suffix")
    # shellcheck disable=SC2086
    "$cxx" -std=c++17 -o pkgconfig_scanner "$here/pkgconfig_scanner.cpp" $scanner_flags
    LD_LIBRARY_PATH="$prefix/$libdir" ./pkgconfig_scanner
fi
echo "pkg-config consumers of version $version built and ran with Qt's .pc files alone"
