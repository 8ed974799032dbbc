#!/usr/bin/env bash
# Installs the Debian package with apt-get, uses it as a person would, and
# removes it again: man config_table shows the page, each program runs its
# example from /usr/bin (the output files installed in
# /usr/share/doc/cell-tables/examples, with their input files where the
# program reads any), and dpkg -r leaves none of the package's files or
# directories behind. Needs root, and a machine where the package
# is not installed.
#   tests/debian_install.sh <cell-tables_*.deb>
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."

if [ "$(dpkg-query -W -f '${db:Status-Status}' cell-tables 2>/dev/null)" = installed ]; then
    echo "cell-tables is installed already; remove it first (dpkg -r cell-tables)" >&2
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

# The NAME line of the installed page, however man breaks it.
summary=$(sed -n 's/^\.Nd //p' config_table/config_table.1)
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat config_table 2>&1) || fail "man config_table failed: $page"
[[ $(tr -s '\n ' ' ' <<<"$page") == *"config_table — $summary"* ]] ||
    fail "man config_table does not show the NAME line of the page: $page"

examples=/usr/share/doc/cell-tables/examples
shown=0
for out in "$examples"/*.out; do
    [ -e "$out" ] || continue
    program=$(basename "$out" .out)
    input=/dev/null
    [ ! -e "$examples/$program.txt" ] || input=$examples/$program.txt
    "/usr/bin/$program" <"$input" | cmp -s - "$out" || fail "/usr/bin/$program does not give $out"
    shown=$((shown + 1))
done
((shown > 0)) || fail "no example in $examples"

dpkg -r cell-tables
trap - EXIT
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

if ((failed)); then
    exit 1
fi
echo "$deb: installed, each program ran its example, removed without a trace"
