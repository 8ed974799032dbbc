#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package with apt-get, uses it as a person would, and
# removes it again: man finds and shows the config_table page and whatis
# knows every program, each program runs its example from /usr/bin (the
# output files installed in /usr/share/doc/cell-tables/examples, with their
# input files where the program reads any), and after dpkg -r none of the
# package's files or directories is left, no page of it in the man cache,
# and whatis knows none of its programs. Needs root, and a machine where the
# package is not installed.
#   .ci/debian_install.sh <cell-tables_*.deb>
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
if [ "$(id -u)" != 0 ]; then
    echo ".ci/debian_install.sh installs and removes the package: run it as root" >&2
    exit 1
fi
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
programs=$(dpkg-deb -c "$deb" | sed -n 's|.* \./usr/bin/||p')
[ -n "$programs" ] || { echo "$deb holds no program" >&2; exit 1; }

# Formatted pages that man keeps in its cache, under any locale's directory.
cached_pages() {
    for program in $programs; do
        find /var/cache/man -name "$program.1*" 2>/dev/null
    done
}

if [ "$(dpkg-query -W -f '${db:Status-Status}' cell-tables 2>/dev/null)" = installed ]; then
    echo "cell-tables is installed already; remove it first (dpkg -r cell-tables)" >&2
    exit 1
fi
if [ -n "$(cached_pages)" ]; then
    echo "the man cache holds pages of cell-tables already: $(cached_pages)" >&2
    exit 1
fi
trap 'dpkg -r cell-tables >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb"
files=$(dpkg -L cell-tables)

failed=0
fail() {
    echo "$1" >&2
    failed=1
}

# The NAME line of the installed page, however man breaks it. man -l shows
# the page that man -w finds without keeping it formatted in the cache,
# which would outlast the package.
summary=$(sed -n 's/^\.Nd //p' config_table/config_table.1)
path=$(man -w config_table) || fail "man -w finds no config_table page"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat -l "$path" 2>&1) || fail "man config_table failed: $page"
[[ $(tr -s '\n ' ' ' <<<"$page") == *"config_table — $summary"* ]] ||
    fail "man config_table does not show the NAME line of the page: $page"
# Every page found by man -w and whatis, and every program's example, as
# the package's own tests check them.
debian/tests/manual-pages || fail "the installed pages fail debian/tests/manual-pages"
debian/tests/examples || fail "the installed programs fail debian/tests/examples"

dpkg -r cell-tables
trap - EXIT
# The removal's trigger updates the whatis index without purging what is
# gone; man-db's daily run does that, as mandb does here.
mandb -q
[ -z "$(dpkg-query -W -f '${db:Status-Abbrev}' cell-tables 2>/dev/null | grep -v '^un')" ] ||
    fail "dpkg still knows cell-tables: $(dpkg-query -W -f '${db:Status-Abbrev}' cell-tables)"
while IFS= read -r path; do
    [ "$path" != /. ] && [ -e "$path" ] || continue
    # A directory that another package holds stays.
    if [ -d "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
        continue
    fi
    fail "left behind: $path"
done <<<"$files"
for page in $(cached_pages); do
    fail "left behind in the man cache: $page"
done
for program in $programs; do
    if answer=$(whatis "$program" 2>&1); then
        fail "whatis still knows $program: $answer"
    fi
done

if ((failed)); then
    exit 1
fi
echo "$deb: installed, each program ran its example, removed without a trace"
