#!/usr/bin/env bash
# Prints the names of the programs, one a line, from the list program_dirs
# in the top-level CMakeLists.txt (a program is named after its directory).
# Fails when the list is not found or names a directory without the
# program's CMakeLists.txt and manual page.
#   tests/programs.sh
set -euo pipefail
cd "$(dirname "$0")/.."

dirs=$(awk '
    /^set\(program_dirs/ { inside = 1; sub(/^set\(program_dirs/, "") }
    inside { sub(/#.*/, ""); done = sub(/\).*/, ""); gsub(/[ \t]+/, "\n"); print; if (done) exit }
' CMakeLists.txt | grep . || true)
if [ -z "$dirs" ]; then
    echo "tests/programs.sh: no list set(program_dirs ...) in CMakeLists.txt" >&2
    exit 1
fi
while IFS= read -r dir; do
    program=${dir##*/}
    if [ ! -e "$dir/CMakeLists.txt" ] || [ ! -e "$dir/$program.1" ]; then
        echo "tests/programs.sh: program_dirs names $dir, which has no CMakeLists.txt and $program.1" >&2
        exit 1
    fi
    echo "$program"
done <<<"$dirs"
