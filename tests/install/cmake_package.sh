#!/usr/bin/env bash
# cmake_package.sh PREFIX VERSION WORK_DIR
# What find_package(PACKAGE) answers for versions and components, against the installed
# package: a newer minor or another major version is refused, an unknown component fails with a
# message that names it and the components there are. PACKAGE (the environment) is VamoZolvar
# for Qt 5, VamoZolvarQt6 for Qt 6.
set -uo pipefail
prefix=$1 version=$2 work=$3
major=${version%%.*} rest=${version#*.}
minor=${rest%%.*}
package=${PACKAGE:-VamoZolvar}
failures=0
rm -rf "$work"

# configure NAME EXPECTED_RESULT FIND_PACKAGE_ARGUMENTS...: a project that calls find_package.
configure() {
    local name=$1 expected=$2
    shift 2
    mkdir -p "$work/$name"
    cat >"$work/$name/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project($name LANGUAGES CXX)
find_package($package $*)
message(STATUS "found: \${${package}_FOUND} \${${package}_VERSION}")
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

if ((failures)); then
    exit 1
fi
echo "find_package($package) answers versions and components as expected"
