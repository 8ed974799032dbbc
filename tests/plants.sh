#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plants each fault of tests/plants.list, one at a time, in a copy of the
# tracked files of the work tree, and fails unless the tests named for it
# catch it. A plant is a line of five fields separated by tabs: the file,
# the exact text to find in it (once, neither missing nor repeated), the
# text put in its place, the tests that must catch it (ctest -R patterns,
# separated by blanks) and what the fault is. The copy is built with the dev
# preset in build/plants; first every plant must apply to the pristine copy,
# and every pattern must name at least one test, all of which pass there.
# Then for each plant its file is changed, the build brought up to date and
# each pattern run with ctest --no-tests=error: each must see a test fail.
# The file is put back before the next plant; the work tree is never
# changed. Fails on a plant that does not apply, a pattern that names no
# test or fails unplanted, and a plant not caught; prints each plant's
# outcome and the count. A text that spans lines writes its newline as \n.
#   tests/plants.sh [PATTERN]
# With PATTERN (grep -E), only the plants whose line matches it.
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
-*) echo "usage: tests/plants.sh [PATTERN]" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "usage: tests/plants.sh [PATTERN]" >&2; exit 2; }
filter=${1:-}
cd "$(dirname "$0")/.."

fail() {
    echo "tests/plants.sh: $*" >&2
    exit 1
}

files=() finds=() replacements=() patterns=() whats=() lines=()
number=0
while IFS= read -r row; do
    number=$((number + 1))
    [[ -n $row && $row != \#* ]] || continue
    [ -z "$filter" ] || grep -qE -- "$filter" <<<"$row" || continue
    mapfile -t fields < <(tr '\t' '\n' <<<"$row")
    [ ${#fields[@]} = 5 ] || fail "tests/plants.list:$number: not five fields separated by tabs"
    [[ -n ${fields[1]} && -n ${fields[3]} ]] ||
        fail "tests/plants.list:$number: a plant needs the text to find and the tests that catch it"
    files+=("${fields[0]}") finds+=("${fields[1]//\\n/$'\n'}") replacements+=("${fields[2]//\\n/$'\n'}")
    patterns+=("${fields[3]}") whats+=("${fields[4]}") lines+=("tests/plants.list:$number")
done <tests/plants.list
((${#files[@]} > 0)) || fail "no plant in tests/plants.list${filter:+ matches $filter}"

work=$PWD/build/plants
src=$work/src
build=$src/build/dev
mkdir -p "$src"
# The tracked files as they are in the work tree, in place of the last
# copy but beside its build, which is brought up to date rather than made
# anew (tar keeps the files' times).
find "$src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git ls-files -z | while IFS= read -r -d '' file; do
    [ ! -e "$file" ] || printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$src"

# plant FILE FIND REPLACEMENT: FIND, found exactly once in FILE of the copy,
# made REPLACEMENT; with DRY set, only counted.
plant() {
    FIND=$2 REPLACEMENT=$3 perl -0777 -i -pe '
        $n = () = /\Q$ENV{FIND}\E/g;
        $n == 1 or die "found $n times\n";
        s/\Q$ENV{FIND}\E/$ENV{REPLACEMENT}/ unless $ENV{DRY};
    ' "$src/$1"
}

bad=0
for i in "${!files[@]}"; do
    if [ ! -f "$src/${files[i]}" ]; then
        echo "${lines[i]} (${whats[i]}): ${files[i]} is no tracked file" >&2
        bad=1
    elif ! message=$(DRY=1 plant "${files[i]}" "${finds[i]}" "" 2>&1); then
        echo "${lines[i]} (${whats[i]}): '${finds[i]}' in ${files[i]}: $message" >&2
        bad=1
    fi
done
((bad == 0)) || fail "plants that do not apply (above): the code they were on has changed; plant them anew"

echo "building the copy in $build"
(cd "$src" && cmake --preset dev >/dev/null && cmake --build --preset dev >/dev/null) ||
    fail "the copy of the work tree does not build (cd $src && cmake --build --preset dev)"

# count PATTERN: the number of tests the pattern names.
count() { ctest --test-dir "$build" -N -R "$1" | sed -n 's/^Total Tests: //p'; }
run() { ctest --test-dir "$build" -j 4 --timeout 300 --no-tests=error -R "$1" >"$work/ctest.log" 2>&1; }

mapfile -t distinct < <(printf '%s\n' "${patterns[@]}" | tr ' ' '\n' | grep . | sort -u)
for pattern in "${distinct[@]}"; do
    n=$(count "$pattern")
    [ "${n:-0}" -gt 0 ] || fail "the pattern '$pattern' names no test"
    run "$pattern" || fail "unplanted, a test of '$pattern' fails: $(grep -E 'Failed|\*\*\*' "$work/ctest.log" | head -n 5)"
done
echo "${#distinct[@]} patterns, each of at least one test, all passing unplanted"

caught=0 missed=0
for i in "${!files[@]}"; do
    file=${files[i]}
    cp "$src/$file" "$work/original"
    plant "$file" "${finds[i]}" "${replacements[i]}"
    outcome=
    if ! (cd "$src" && cmake --build --preset dev >"$work/build.log" 2>&1); then
        outcome="the planted build failed (see $work/build.log)"
    else
        for pattern in ${patterns[i]}; do
            if run "$pattern"; then
                outcome+=" '$pattern' passed;"
            elif ! grep -q 'tests failed out of' "$work/ctest.log"; then
                outcome+=" '$pattern' ran no test;"
            fi
        done
    fi
    cp "$work/original" "$src/$file"
    if [ -z "$outcome" ]; then
        caught=$((caught + 1))
        echo "caught: ${lines[i]}, ${whats[i]} ($file): ${patterns[i]}"
    else
        missed=$((missed + 1))
        echo "NOT CAUGHT: ${lines[i]}, ${whats[i]} ($file):$outcome" >&2
    fi
done
(cd "$src" && cmake --build --preset dev >/dev/null) || fail "the copy does not build again once its files are put back"
echo "$caught of ${#files[@]} plants caught"
((missed == 0)) || exit 1
