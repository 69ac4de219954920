#!/usr/bin/env bash
# side_by_side.sh QT5_BUILD_DIR QT6_BUILD_DIR PREFIX WORK_DIR SOURCE_DIR LIBDIR [CXX]
# Installs a Qt 5 and a Qt 6 build into one prefix, as Debian has both generations of Qt in
# /usr, and checks that they do not clash: no file is installed by both (nor is in both Debian
# packages made from the two trees), and a consumer of each
# generation, through its CMake package and through its pkg-config file, builds against the
# shared prefix with the same include forms (<Zolvar/zolvar.h>, <zolvar.h>), takes its own
# generation's headers, runs, and loads its own generation of Qt and of the library only; the
# other Qt given a generation's flags is told which package is its own.
set -uo pipefail
qt5_build=$1 qt6_build=$2 prefix=$3 work=$4 source_dir=$5 libdir=$6 cxx=${7:-c++}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
rm -rf "$prefix" "$work" && mkdir -p "$work"

for build in "$qt5_build" "$qt6_build"; do
    if ! cmake --install "$build" --prefix "$prefix" >"$work/install-$(basename "$build").log" 2>&1; then
        cat "$work/install-$(basename "$build").log"
        echo "FAIL: installing $build into $prefix failed"
        exit 1
    fi
    # The manifest of this install, before the next one rewrites nothing of it.
    sort -u "$build/install_manifest.txt" >"$work/manifest-$(basename "$build").txt"
done
manifest5="$work/manifest-$(basename "$qt5_build").txt"
manifest6="$work/manifest-$(basename "$qt6_build").txt"
if [ ! -s "$manifest5" ] || [ ! -s "$manifest6" ]; then
    fail "an install left no manifest"
fi
while read -r file; do
    fail "installed by both generations: ${file#"$prefix"/}"
done < <(comm -12 "$manifest5" "$manifest6")

# The two Debian packages, made from the two build trees, share no file either, so that dpkg
# installs both.
for build in "$qt5_build" "$qt6_build"; do
    name=$(basename "$build")
    if ! (cd "$build" && cpack -G DEB -B "$work/deb-$name" >"$work/cpack-$name.log" 2>&1); then
        fail "cpack in $build failed: $(tail -n 20 "$work/cpack-$name.log")"
        continue
    fi
    for deb in "$work/deb-$name"/*.deb; do
        dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sort >"$work/deb-$name.txt"
    done
done
while read -r file; do
    fail "in both Debian packages: $file"
done < <(comm -12 "$work/deb-$(basename "$qt5_build").txt" "$work/deb-$(basename "$qt6_build").txt" 2>/dev/null)
for build in "$qt5_build" "$qt6_build"; do
    [ -s "$work/deb-$(basename "$build").txt" ] || fail "no Debian package from $build"
done

# check_generation NAME OWN OTHER FILE [ARGS...]: FILE loads libraries of the generation OWN
# (5 or 6) and none of OTHER, Qt's and Zolvar's, and runs with ARGS in WORK_DIR.
check_generation() {
    local name=$1 own=$2 other=$3 file=$4 loaded
    shift 4
    loaded=$(LD_LIBRARY_PATH="$prefix/$libdir" ldd "$file")
    grep -q "libQt${own}Core\.so" <<<"$loaded" || fail "$name does not load Qt $own"
    if grep -q "libQt${other}" <<<"$loaded"; then
        fail "$name loads Qt $other: $(grep "libQt${other}" <<<"$loaded" | tr -s ' \t\n' ' ')"
    fi
    local own_library=libVamoZolvarQt6.so other_library=libVamoZolvar.so
    if [ "$own" = 5 ]; then
        own_library=libVamoZolvar.so other_library=libVamoZolvarQt6.so
    fi
    grep -qF "$own_library.0 => $prefix/$libdir/" <<<"$loaded" ||
        fail "$name does not load $own_library from the prefix"
    if grep -qF "$other_library" <<<"$loaded"; then
        fail "$name loads $other_library"
    fi
    if ! output=$(cd "$work" && env -i LD_LIBRARY_PATH="$prefix/$libdir" QT_QPA_PLATFORM=offscreen "$file" "$@" 2>&1); then
        fail "$name failed: $output"
    fi
}

for generation in 5 6; do
    package=VamoZolvar suffix="" other=6
    if [ "$generation" = 6 ]; then
        package=VamoZolvarQt6 suffix=Qt6 other=5
    fi
    dir="$work/cmake-$generation"
    if ! cmake -S "$source_dir/tests/consumer" -B "$dir" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" -DPACKAGE=$package >"$work/cmake-$generation.log" 2>&1 ||
        ! cmake --build "$dir" >>"$work/cmake-$generation.log" 2>&1; then
        fail "the CMake consumer of $package did not build: $(tail -n 20 "$work/cmake-$generation.log")"
    else
        check_generation "the CMake consumer of $package" $generation $other "$dir/consumer"
    fi

    if ! flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs "VamoZolvar$suffix"); then
        fail "pkg-config does not know VamoZolvar$suffix"
        continue
    fi
    grep -q "Qt${other}" <<<"$flags" && fail "pkg-config VamoZolvar$suffix names Qt $other: $flags"
    # Word splitting of pkg-config's output is what the README's command line does too.
    # shellcheck disable=SC2086
    if ! "$cxx" -std=c++17 -o "$work/pkgconfig-$generation" \
        "$source_dir/tests/install/pkgconfig_consumer.cpp" $flags >"$work/pkgconfig-$generation.log" 2>&1; then
        fail "the pkg-config consumer of VamoZolvar$suffix did not build: $(head -n 20 "$work/pkgconfig-$generation.log")"
        continue
    fi
    version=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --modversion "VamoZolvar$suffix")
    check_generation "the pkg-config consumer of VamoZolvar$suffix" $generation $other \
        "$work/pkgconfig-$generation" "$version"

    # A program of the other Qt given this generation's flags stops at the headers, with a
    # message that names the package of its Qt.
    other_package=VamoZolvarQt6
    [ "$generation" = 6 ] && other_package=VamoZolvar
    # shellcheck disable=SC2046,SC2086
    if "$cxx" -std=c++17 -fsyntax-only $(pkg-config --cflags "Qt${other}Core") $flags \
        "$source_dir/tests/install/pkgconfig_consumer.cpp" >"$work/mixed-$generation.log" 2>&1; then
        fail "Qt $other's headers with VamoZolvar$suffix's compiled"
    elif ! grep -qF "a program built with Qt $other takes $other_package" "$work/mixed-$generation.log"; then
        fail "Qt $other's headers with VamoZolvar$suffix's: no message naming $other_package: $(head -n 5 "$work/mixed-$generation.log")"
    fi
done

if ((failures)); then
    echo "$failures problems with both generations in $prefix"
    exit 1
fi
echo "Qt 5 and Qt 6 builds installed side by side in $prefix: $(wc -l <"$manifest5") and $(wc -l <"$manifest6") files, none shared"
