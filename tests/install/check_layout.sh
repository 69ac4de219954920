#!/usr/bin/env bash
# check_layout.sh PREFIX
# Checks the tree that `cmake --install` made in PREFIX against what users of an installed
# library rely on. Told by the environment what the build made:
#   LIBDIR, QMLDIR    the library and QML directories, relative to PREFIX
#   VERSION           the project's version, MAJOR.MINOR.PATCH
#   LIBRARIES         the shared libraries, such as "VamoZolvar VamoZolvarScanner"
#   HEADERS           per library, "Zolvar:zolvar.h,abstractbarcode.h ZolvarScanner:..."
#                     (relative to include/: ZolvarQt6/Zolvar for Qt 6)
#   NAME_SUFFIX       the generation's suffix of names, Qt6 for Qt 6 and empty for Qt 5
#   PROGRAMS          the programs expected in bin/
#   QML_MODULES       the QML modules, such as "org/orvane/zolvar"
#   QML_DEPENDS       Qt 6: each module's dependency, "org/orvane/zolvar=QtQuick ..."; empty on Qt 5
#   FOREIGN_PATHS     directories of the build machine no installed file may name
#   PACKAGE           the CMake package, VamoZolvar (Qt 5) or VamoZolvarQt6
#   DEB_PACKAGE       the Debian package, whose name the documentation directory has
#   QT_LIBRARY_DIR    where Qt Core's library is, whose directory under Qt's prefix is LIBDIR
#   PC_PREFIX         the prefix the pkg-config files name, when not PREFIX (a package's /usr)
set -uo pipefail
shopt -s nullglob
export LC_ALL=C

prefix=$(realpath "$1")
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }
dynamic() { readelf -d "$1" | sed -n "s/.*($2).*\[\(.*\)\]/\1/p"; }

libdir="$prefix/$LIBDIR"
major=${VERSION%%.*}

# The libraries go where Qt's own are, relative to the prefix (lib/<triplet> on Debian), also on
# Qt 6, whose CMake files put GNUInstallDirs' plain "lib" in the cache.
if [ -n "${QT_LIBRARY_DIR:-}" ] && [[ "$(realpath -m "$QT_LIBRARY_DIR")" != */"$LIBDIR" ]]; then
    fail "the libdir $LIBDIR is not Qt's library directory $QT_LIBRARY_DIR under its prefix"
fi

for library in $LIBRARIES; do
    real="$libdir/lib$library.so.$VERSION"
    if [ ! -f "$real" ] || [ -L "$real" ]; then
        fail "no library file $real"
        continue
    fi
    [ "$(readlink "$libdir/lib$library.so.$major")" = "lib$library.so.$VERSION" ] ||
        fail "lib$library.so.$major is not a link to lib$library.so.$VERSION"
    [ "$(readlink "$libdir/lib$library.so")" = "lib$library.so.$major" ] ||
        fail "lib$library.so is not a link to lib$library.so.$major"
    [ "$(dynamic "$real" SONAME)" = "lib$library.so.$major" ] ||
        fail "lib$library: soname '$(dynamic "$real" SONAME)', expected lib$library.so.$major"
    [ -z "$(dynamic "$real" RUNPATH)$(dynamic "$real" RPATH)" ] ||
        fail "lib$library has a search path of its own: $(dynamic "$real" RUNPATH)$(dynamic "$real" RPATH)"
done

# Each library's headers in a directory of its own, complete: every header they include in
# quotes is installed beside them, and none is private.
for entry in $HEADERS; do
    dir="$prefix/include/${entry%%:*}"
    IFS=, read -r -a headers <<<"${entry#*:}"
    for header in "${headers[@]}"; do
        [ -f "$dir/$header" ] || fail "header $dir/$header is not installed"
    done
    for file in "$dir"/*; do
        name=${file##*/}
        [[ " ${headers[*]} " == *" $name "* ]] || fail "unexpected file in include/${entry%%:*}: $name"
        while read -r included; do
            [ -f "$dir/$included" ] || fail "$name includes \"$included\", which is not installed beside it"
        done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$file")
    done
done
while read -r private; do
    fail "private header installed: $private"
done < <(find "$prefix/include" -name '*_p.h')
# Qt 6's headers are all under include/ZolvarQt6, in the same directories as Qt 5's at the top, so
# that one include form serves both and a shared prefix keeps them apart.
if [ -n "${NAME_SUFFIX:-}" ]; then
    while read -r outside; do
        fail "installed outside include/Zolvar$NAME_SUFFIX: ${outside#"$prefix"/}"
    done < <(find "$prefix/include" -mindepth 1 -maxdepth 1 ! -name "Zolvar$NAME_SUFFIX")
fi

for program in $PROGRAMS; do
    [ -x "$prefix/bin/$program" ] || fail "program bin/$program is not installed"
done
# Every program finds the libraries of its own prefix, wherever the prefix is.
for program in "$prefix"/bin/*; do
    if is_elf "$program"; then
        runpath=$(dynamic "$program" RUNPATH)
        [ "$runpath" = "\$ORIGIN/../$LIBDIR" ] ||
            fail "${program#"$prefix"/}: RUNPATH '$runpath', expected '\$ORIGIN/../$LIBDIR'"
        [ -z "$(dynamic "$program" RPATH)" ] || fail "${program#"$prefix"/}: has an RPATH"
    fi
done

# A QML module: its qmldir, its type description and the plugin the qmldir names, which finds
# the libraries by a path relative to itself.
for module in $QML_MODULES; do
    dir="$prefix/$QMLDIR/$module"
    uri=${module//\//.}
    grep -qx "module $uri" "$dir/qmldir" 2>/dev/null || fail "$dir/qmldir does not declare module $uri"
    [ -f "$dir/plugins.qmltypes" ] || fail "$module: no plugins.qmltypes"
    grep -qx "typeinfo plugins.qmltypes" "$dir/qmldir" 2>/dev/null ||
        fail "$module: qmldir does not name plugins.qmltypes"
    plugin=$(sed -n 's/^plugin \([^ ]*\).*/\1/p' "$dir/qmldir" 2>/dev/null)
    if [ ! -f "$dir/lib$plugin.so" ]; then
        fail "$module: no plugin lib$plugin.so"
        continue
    fi
    runpath=$(dynamic "$dir/lib$plugin.so" RUNPATH)
    if [[ "$runpath" != \$ORIGIN/* ]]; then
        fail "$module: plugin RUNPATH '$runpath' is not relative to the plugin"
    elif [ "$(realpath -m "$dir/${runpath#\$ORIGIN/}")" != "$(realpath "$libdir")" ]; then
        fail "$module: plugin RUNPATH '$runpath' does not lead to $LIBDIR"
    fi
done

# Qt 6's modules are described by Qt's type registrar, and their qmldir names the modules whose
# types theirs use (QML_DEPENDS: module=dependency ...), for qmllint and Qt Creator to find them.
for entry in ${QML_DEPENDS:-}; do
    module=${entry%%=*}
    dir="$prefix/$QMLDIR/$module"
    grep -qx "depends ${entry#*=}" "$dir/qmldir" 2>/dev/null ||
        fail "$module: qmldir does not depend on ${entry#*=}"
    grep -q "auto-generated by qmltyperegistrar" "$dir/plugins.qmltypes" 2>/dev/null ||
        fail "$module: plugins.qmltypes is not written by Qt's type registrar"
done

for file in "$libdir/cmake/$PACKAGE/${PACKAGE}Config.cmake" \
    "$libdir/cmake/$PACKAGE/${PACKAGE}ConfigVersion.cmake"; do
    [ -f "$file" ] || fail "${file#"$prefix"/} is not installed"
done
for library in $LIBRARIES; do
    pc="$libdir/pkgconfig/$library.pc"
    if [ ! -f "$pc" ]; then
        fail "no pkg-config file $pc"
        continue
    fi
    grep -qx "prefix=${PC_PREFIX:-$prefix}" "$pc" || fail "$library.pc does not name the prefix it is installed into"
    grep -qx "Version: $VERSION" "$pc" || fail "$library.pc does not give the version $VERSION"
done
doc=share/doc/$DEB_PACKAGE
grep -qx 'License: MIT' "$prefix/$doc/copyright" 2>/dev/null ||
    fail "$doc/copyright does not give the licence as MIT"
[ -f "$prefix/$doc/LICENSE" ] || fail "$doc/LICENSE is not installed"

# Nothing installed names the machine's source or build tree, in text or in binaries (search
# paths, debug information, __FILE__), apart from the prefix itself where a file must name it.
# A path counts where it stands whole: not the tail of a longer one (a tree checked out at /src
# leaves the relative "../../src/scanner" of the debug information alone) and not the head of a
# longer name; after -I or -L it still counts.
while IFS= read -r -d '' file; do
    for path in $FOREIGN_PATHS; do
        # grep reads all of its input: with -q it would stop sed by SIGPIPE, a failed pipeline.
        if sed "s|$prefix|PREFIX|g" "$file" |
            grep -aP "(?:(?<![\\w.~/-])|(?<=-I)|(?<=-L))\\Q$path\\E(?![\\w.~-])" >/dev/null; then
            fail "${file#"$prefix"/} names $path"
        fi
    done
done < <(find "$prefix" -type f -print0)

if ((failures)); then
    echo "$failures problems in the installed tree $prefix"
    exit 1
fi
echo "the installed tree $prefix is laid out as expected"
