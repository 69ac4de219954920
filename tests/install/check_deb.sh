#!/usr/bin/env bash
# check_deb.sh BUILD_DIR WORK_DIR
# Makes the Debian package with `cpack -G DEB` as the README says, and checks its name, its
# control fields and its contents; the files inside are checked like an installed tree, with
# the environment of check_layout.sh (LIBDIR, QMLDIR, VERSION, LIBRARIES, ...).
set -euo pipefail
build_dir=$1 work=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$work" && mkdir -p "$work"

(cd "$build_dir" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
}
deb="$work/${DEB_PACKAGE}_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || {
    echo "FAIL: no $deb; the package directory has:"
    ls "$work"
    exit 1
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$DEB_PACKAGE" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# The libraries the binaries link, found by dpkg-shlibdeps, and nothing to build with. Debian 13
# renamed some for its 64-bit time_t (libqt5core5a, libdmtx0b and libzbar0 end in t64 there).
for package in $RUNTIME_PACKAGES; do
    t64=${package%[ab]}t64
    [[ "$depends" =~ (^|, )($package|$t64)( |,|$) ]] || fail "Depends lacks $package: $depends"
done
if grep -qE -- '-dev\b|\b(g\+\+|gcc|cmake|pkg-config|pkgconf)\b' <<<"$depends"; then
    fail "Depends names build packages: $depends"
fi
# What some files need and apt installs by default (RECOMMENDED_PACKAGES): GStreamer's libav
# plugin for H.264 in MP4.
recommends=$(field Recommends)
for package in ${RECOMMENDED_PACKAGES:-}; do
    [[ "$recommends" =~ (^|, )$package( |,|$) ]] || fail "Recommends lacks $package: $recommends"
done
# Building against the package needs Qt's development packages alone: the libraries link the
# others privately.
suggests=$(field Suggests)
if grep -qE -- '\blib[a-z0-9.+-]*-dev\b' <<<"$suggests"; then
    fail "Suggests names development packages beyond Qt's: $suggests"
fi

# Debian's own rules: ldconfig runs by trigger, not by maintainer scripts; manual pages and the
# changelog are compressed; lintian finds no error (its overrides in the package say why).
dpkg-deb --control "$deb" "$work/control"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" 2>/dev/null || fail "no ldconfig trigger"
for script in preinst postinst prerm postrm; do
    [ ! -e "$work/control/$script" ] || fail "maintainer script $script: $(tr '\n' ' ' <"$work/control/$script")"
done
dpkg-deb --extract "$deb" "$work/root"
# The programs and their manual pages are in one generation's package only (PROGRAMS).
if [ -n "$PROGRAMS" ]; then
    [ -d "$work/root/usr/share/man" ] || fail "no manual pages"
elif [ -e "$work/root/usr/bin" ] || [ -e "$work/root/usr/share/man" ]; then
    fail "programs or manual pages in a package that does not ship the programs"
fi
while read -r page; do
    fail "manual page not compressed: ${page#"$work/root"}"
done < <(find "$work/root/usr/share/man" -type f ! -name '*.gz' 2>/dev/null)
[ "$(zcat "$work/root/usr/share/doc/$DEB_PACKAGE/changelog.gz" 2>/dev/null | head -n 1)" = \
    "$DEB_PACKAGE ($VERSION) unstable; urgency=medium" ] || fail "no changelog.gz for $VERSION"
if command -v lintian >/dev/null 2>&1; then
    lintian --no-cfg --allow-root "$deb" >"$work/lintian.txt" 2>&1 || true
    if grep -q '^E:' "$work/lintian.txt"; then
        fail "lintian: $(grep '^E:' "$work/lintian.txt" | tr '\n' ' ')"
    fi
else
    echo "lintian is not installed (scripts/setup installs it): the package is not linted"
fi
PC_PREFIX=/usr "$here/check_layout.sh" "$work/root/usr" || failures=$((failures + 1))

if ((failures)); then
    exit 1
fi
echo "$(basename "$deb"): Depends: $depends"
