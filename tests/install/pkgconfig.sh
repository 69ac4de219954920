#!/usr/bin/env bash
# pkgconfig.sh PREFIX LIBDIR WORK_DIR READBACK [CXX]
# Builds one-file programs against the installed pkg-config files alone (no include path or
# library of the build tree), runs them and reads back what they drew. PACKAGE and NAME_SUFFIX
# (the environment) give the generation's names: VamoZolvarQt6, include/ZolvarQt6 for Qt 6.
set -euo pipefail
prefix=$1 libdir=$2 work=$3 readback=$4 cxx=${5:-c++}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
suffix=${NAME_SUFFIX:-}
rm -rf "$work" && mkdir -p "$work" && cd "$work"

version=$(pkg-config --modversion "VamoZolvar$suffix")
# Word splitting of pkg-config's output is what the README's command line does too.
# shellcheck disable=SC2046
"$cxx" -std=c++17 -o pkgconfig_consumer "$here/pkgconfig_consumer.cpp" \
    "-DNAMESPACED_HEADER=<Zolvar$suffix/zolvar.h>" $(pkg-config --cflags --libs "VamoZolvar$suffix")
LD_LIBRARY_PATH="$prefix/$libdir" ./pkgconfig_consumer "$version"
"$readback" DataMatrix pkgconfig.png pkg-config

if [ -n "${SCANNER:-}" ]; then
    [ "$(pkg-config --modversion "VamoZolvarScanner$suffix")" = "$version" ]
    # shellcheck disable=SC2046
    "$cxx" -std=c++17 -o pkgconfig_scanner "$here/pkgconfig_scanner.cpp" \
        "-DNAMESPACED_HEADER=<ZolvarScanner$suffix/videoscanner.h>" \
        $(pkg-config --cflags --libs "VamoZolvarScanner$suffix")
    LD_LIBRARY_PATH="$prefix/$libdir" ./pkgconfig_scanner
fi
echo "pkg-config consumers of version $version built and ran"
