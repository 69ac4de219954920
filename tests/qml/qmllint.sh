#!/bin/bash
# qmllint.sh QMLLINT IMPORT_DIR WORK_DIR README [SCANNER] CHECK...
# Runs Qt 6's qmllint over QML files with the modules of the build tree (IMPORT_DIR) and fails
# on any warning, whatever its exit status: qmllint exits with 0 after some of its warnings.
#   CHECK is FILE.qml, linted, or FILE.qml=TYPES.qmltypes: linted, and it must use every property
#   (by name) and every signal (by its handler, onNameChanged) that TYPES describes.
#   README's QML blocks for Qt 6 are linted too, each as a file of WORK_DIR; a block without
#   imports is put into an Item that imports QtQuick and org.orvane.zolvar. Qt 5's blocks (they
#   import QtMultimedia 5) are left out, and so are the scanner's without SCANNER (the word, as
#   the fifth argument, when the scanner's module is built).
set -u
qmllint=$1 import_dir=$2 work_dir=$3 readme=$4
shift 4
scanner=0
if [ "${1:-}" = SCANNER ]; then
    scanner=1
    shift
fi
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Whether qmllint's OUTPUT holds more than notes: every message but an "Info:" one (later Qt
# notes an import of QtQuick that a file names no type of) counts, with the lines quoted under it.
beyond_notes() {
    printf '%s\n' "$1" | awk '
        /^[A-Z][a-z]+: / { kind = $1 }
        NF > 0 && kind != "Info:" { found = 1 }
        END { exit found ? 0 : 1 }
    '
}

lint() {
    local output status
    output=$("$qmllint" -I "$import_dir" "$1" 2>&1)
    status=$?
    if [ $status -ne 0 ] || beyond_notes "$output"; then
        fail "qmllint $1 (exit status $status):"
        printf '%s\n' "$output"
    elif [ -n "$output" ]; then
        echo "ok, with notes: $1"
        printf '%s\n' "$output"
    else
        echo "ok: $1"
    fi
}

# The names of the properties and signals of TYPES, as "property NAME" and "signal NAME" lines.
members() {
    awk '
        /^ *Property *\{/ { kind = "property" }
        /^ *Signal *\{/ { kind = "signal" }
        kind != "" && match($0, /name: *"[^"]*"/) {
            name = substr($0, RSTART, RLENGTH)
            sub(/name: *"/, "", name)
            sub(/"$/, "", name)
            print kind, name
            kind = ""
        }
        /^ *(Method|Enum|Component|Parameter) *\{/ { kind = "" }
    ' "$1"
}

covers() {
    local qml=$1 types=$2 kind name handler
    [ -f "$types" ] || { fail "no type description $types"; return; }
    while read -r kind name; do
        if [ "$kind" = property ]; then
            grep -qw -- "$name" "$qml" || fail "$qml does not use the property $name of $types"
        else
            handler="on${name^}"
            grep -qw -- "$handler" "$qml" || fail "$qml has no handler $handler for $types"
        fi
    done < <(members "$types")
}

for check in "$@"; do
    qml=${check%%=*}
    lint "$qml"
    if [ "$qml" != "$check" ]; then
        covers "$qml" "${check#*=}"
    fi
done

rm -rf "$work_dir"
mkdir -p "$work_dir"
awk -v dir="$work_dir" '
    /^```qml$/ { inside = 1; n++; text = ""; next }
    /^```$/ && inside {
        inside = 0
        file = sprintf("%s/readme-%02d.qml", dir, n)
        if (text !~ /(^|\n)import /) {
            text = "import QtQuick\nimport org.orvane.zolvar 1.0\n\nItem {\n" text "}\n"
        }
        printf "%s", text > file
        close(file)
        next
    }
    inside { text = text $0 "\n" }
' "$readme"
blocks=0
for qml in "$work_dir"/readme-*.qml; do
    [ -f "$qml" ] || continue
    if grep -q '^import QtMultimedia 5' "$qml"; then
        echo "skipped (Qt 5): $qml"
        continue
    fi
    if [ $scanner -eq 0 ] && grep -q '^import org.orvane.zolvar.scanner' "$qml"; then
        echo "skipped (no scanner module): $qml"
        continue
    fi
    lint "$qml"
    blocks=$((blocks + 1))
done
[ $blocks -gt 0 ] || fail "no QML block of $readme was linted"

if [ $failures -gt 0 ]; then
    echo "$failures problems"
    exit 1
fi
