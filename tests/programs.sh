#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the names of the programs, one a line, from the list program_dirs
# in the top-level CMakeLists.txt (a program is named after its directory).
# Fails when the list is not found or names a directory without the
# program's CMakeLists.txt and manual page. With --fast, only the fast
# programs: those with a reference tests/reference/<program>.cpp, the plain
# program their fast paths are checked against; it fails when there is
# none, or when a file there is the reference of no program.
#   tests/programs.sh [--fast]
set -euo pipefail
cd "$(dirname "$0")/.."

fast=false
case ${1:-} in
'') ;;
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
--fast) fast=true ;;
*) echo "usage: tests/programs.sh [--fast | --help]" >&2; exit 2 ;;
esac

dirs=$(awk '
    /^set\(program_dirs/ { inside = 1; sub(/^set\(program_dirs/, "") }
    inside { sub(/#.*/, ""); done = sub(/\).*/, ""); gsub(/[ \t]+/, "\n"); print; if (done) exit }
' CMakeLists.txt | grep . || true)
if [ -z "$dirs" ]; then
    echo "tests/programs.sh: no list set(program_dirs ...) in CMakeLists.txt" >&2
    exit 1
fi
programs=()
while IFS= read -r dir; do
    program=${dir##*/}
    if [ ! -e "$dir/CMakeLists.txt" ] || [ ! -e "$dir/$program.1" ]; then
        echo "tests/programs.sh: program_dirs names $dir, which has no CMakeLists.txt and $program.1" >&2
        exit 1
    fi
    programs+=("$program")
done <<<"$dirs"
if ! $fast; then
    printf '%s\n' "${programs[@]}"
    exit 0
fi
found=0
for source in tests/reference/*.cpp; do
    [ -e "$source" ] || break
    program=${source##*/}
    program=${program%.cpp}
    if [[ " ${programs[*]} " != *" $program "* ]]; then
        echo "tests/programs.sh: $source is the reference of no program of program_dirs" >&2
        exit 1
    fi
    found=$((found + 1))
done
if ((found == 0)); then
    echo "tests/programs.sh: tests/reference holds no reference of a program" >&2
    exit 1
fi
for program in "${programs[@]}"; do
    [ ! -e "tests/reference/$program.cpp" ] || echo "$program"
done
