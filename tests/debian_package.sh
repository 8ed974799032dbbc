#!/usr/bin/env bash
# Builds the Debian package in a build directory and checks it: it holds
# exactly the eleven programs in /usr/bin, their pages in
# /usr/share/man/man1, and the README and the examples in
# /usr/share/doc/cell-tables, and its config_table gives the output of its
# example.
#   tests/debian_package.sh <build directory>
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

programs=(class_demo config_line config_table console_demo fixed_table letter_pair
          list_demo range_lines sum_line swap_demo word_range)
doc=./usr/share/doc/cell-tables

rm -f "$build"/cell-tables_*.deb
(cd "$build" && cpack -G DEB)
deb=("$build"/cell-tables_*.deb)

expected=$(
    for program in "${programs[@]}"; do
        echo "-rwxr-xr-x ./usr/bin/$program"
        echo "-rw-r--r-- ./usr/share/man/man1/$program.1"
    done
    echo "-rw-r--r-- $doc/README.md"
    for file in examples/*; do
        echo "-rw-r--r-- $doc/$file"
    done
)
if ! diff -u --label expected --label "${deb[0]}" <(sort <<<"$expected") \
        <(dpkg-deb -c "${deb[0]}" | awk '$1 !~ /^d/ { print $1, $6 }' | sort); then
    echo "the package does not hold the files it should" >&2
    exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "${deb[0]}" "$root"
"$root/usr/bin/config_table" <examples/config_table.txt | cmp - examples/config_table.out
echo "${deb[0]}: ${#programs[@]} programs and their pages"
