#!/usr/bin/env bash
# cmake_package.sh PREFIX VERSION WORK_DIR
# What find_package(PACKAGE) answers for versions and components, against the installed
# package: a newer minor or another major version is refused, an unknown component fails with a
# message that names it and the components there are; a project that has found the other Qt
# generation is told which package is its own. The exported targets link Qt alone, so that
# nothing but Qt's development files is needed. PACKAGE (the environment) is VamoZolvar for
# Qt 5, VamoZolvarQt6 for Qt 6; QT_MAJOR_VERSION is 5 or 6.
set -uo pipefail
prefix=$1 version=$2 work=$3
major=${version%%.*} rest=${version#*.}
minor=${rest%%.*}
package=${PACKAGE:-VamoZolvar}
failures=0
rm -rf "$work"

# configure NAME EXPECTED_RESULT FIND_PACKAGE_ARGUMENTS...: a project that calls find_package,
# with BEFORE and AFTER (the environment) as its lines before and after the call.
configure() {
    local name=$1 expected=$2
    shift 2
    mkdir -p "$work/$name"
    cat >"$work/$name/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project($name LANGUAGES CXX)
${BEFORE:-}
find_package($package $*)
message(STATUS "found: \${${package}_FOUND} \${${package}_VERSION}")
${AFTER:-}
CMAKE
    output=$(cmake -S "$work/$name" -B "$work/$name/build" -DCMAKE_PREFIX_PATH="$prefix" 2>&1)
    result=$?
    if { [ "$expected" = ok ] && [ $result -ne 0 ]; } || { [ "$expected" = fails ] && [ $result -eq 0 ]; }; then
        echo "FAIL: find_package($package $*) should have $( [ "$expected" = ok ] && echo succeeded || echo failed):"
        echo "$output"
        failures=$((failures + 1))
    fi
}

configure same_version ok "$major.$minor REQUIRED"
configure exact_version ok "$version EXACT REQUIRED"
configure next_minor fails "$major.$((minor + 1)) REQUIRED"
configure next_major fails "$((major + 1)).0 REQUIRED"
configure unknown_component fails "REQUIRED COMPONENTS Bogus"
if ! grep -q "$package has no component \"Bogus\"; its components are: Scanner" <<<"$output"; then
    echo "FAIL: the unknown component is not named clearly:"
    echo "$output"
    failures=$((failures + 1))
fi
configure optional_unknown_component ok "REQUIRED OPTIONAL_COMPONENTS Bogus"
if [ -n "${SCANNER:-}" ]; then
    configure scanner ok "REQUIRED COMPONENTS Scanner"
else
    configure scanner_not_built fails "REQUIRED COMPONENTS Scanner"
fi

# The other generation's Qt, found by the project before the package or after it. Only where
# that Qt is installed too (scripts/setup installs both).
own=${QT_MAJOR_VERSION:-5}
other=6 other_package=VamoZolvarQt6
if [ "$own" = 6 ]; then
    other=5 other_package=VamoZolvar
fi
mkdir -p "$work/probe_qt$other"
echo "cmake_minimum_required(VERSION 3.16)
project(probe LANGUAGES CXX)
find_package(Qt${other} REQUIRED COMPONENTS Core)" >"$work/probe_qt$other/CMakeLists.txt"
if cmake -S "$work/probe_qt$other" -B "$work/probe_qt$other/build" >/dev/null 2>&1; then
    BEFORE="find_package(Qt${other} REQUIRED COMPONENTS Core)" configure other_qt_first fails "REQUIRED"
    expected="$package is Zolvar for Qt $own, and this project has found Qt $other: use find_package($other_package), Zolvar for Qt $other"
    if ! grep -qF "$expected" <<<"$(tr -s ' \n' ' ' <<<"$output")"; then
        echo "FAIL: a project with Qt $other is not told to use $other_package:"
        echo "$output"
        failures=$((failures + 1))
    fi
    # Qt 5 found after Qt 6 configures and fails only at the generate step, with Qt's error, so the
    # Qt 6 package warns of it at the end of the directory. (Qt 6 found after Qt 5 fails in Qt's
    # own files already: there is nothing to add to that.)
    if [ "$own" = 6 ]; then
        AFTER="find_package(Qt5 REQUIRED COMPONENTS Core)" configure other_qt_after ok "REQUIRED"
        if ! grep -qF "A Qt 5 program uses find_package(VamoZolvar)" <<<"$(tr -s ' \n' ' ' <<<"$output")"; then
            echo "FAIL: a project that finds Qt 5 after $package is not warned:"
            echo "$output"
            failures=$((failures + 1))
        fi
    fi
    # Both Qts found, in the one order that configures: a project of both generations, which
    # the package leaves alone.
    BEFORE="find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(Qt5 REQUIRED COMPONENTS Core)" configure both_qts ok "REQUIRED"
else
    echo "Qt $other is not installed: the other generation's message is not checked"
fi

# The exported targets link Qt's targets and nothing else: ZXing, zbar, libdmtx, libqrencode,
# FreeType and Fontconfig are the libraries' private business.
config=$(find "$prefix" -path "*/cmake/$package/${package}Config.cmake" | head -n 1)
if grep -qiE 'find_dependency\((ZXing|PkgConfig)' "$config"; then
    echo "FAIL: ${package}Config.cmake looks for a library the applications do not use"
    failures=$((failures + 1))
fi
checked=0
while read -r file; do
    checked=$((checked + 1))
    while read -r libraries; do
        IFS=';' read -r -a items <<<"$libraries"
        for item in "${items[@]}"; do
            [[ "$item" == Qt"$own"::* ]] ||
                { echo "FAIL: ${file##*/} links $item, which is not Qt $own"; failures=$((failures + 1)); }
        done
    done < <(sed -n 's/^ *INTERFACE_LINK_LIBRARIES "\(.*\)"$/\1/p' "$file")
done < <(find "$prefix" -path "*/cmake/$package/*Targets.cmake")
if ((checked == 0)); then
    echo "FAIL: no exported targets of $package under $prefix"
    failures=$((failures + 1))
fi

if ((failures)); then
    exit 1
fi
echo "find_package($package) answers versions and components as expected"
