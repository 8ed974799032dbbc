#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, removes, installs again and purges the Debian package in a clean
# bookworm chroot with piuparts, from the archive apt fetches bookworm from,
# and fails on anything piuparts finds: an error, a failure, and every
# warning too (with --warn-on-leftovers-after-purge, files left after the
# purge are a warning, and count here all the same). The chroot
# and the log are made in <directory>. Needs root, piuparts and network
# access to the archive.
#   .ci/debian_piuparts.sh <cell-tables_*.deb> <directory>
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
deb=$(realpath "$1")
mkdir -p "$2"
out=$(cd "$2" && pwd)
cd "$(dirname "$0")/.."

suite=bookworm
log=$out/piuparts.log

[ "$(id -u)" = 0 ] || { echo "piuparts needs root" >&2; exit 1; }
command -v piuparts >/dev/null || { echo "piuparts is not installed" >&2; exit 1; }
mirror=$(.ci/debian_mirror.sh "$suite")

rm -f "$log"
echo "piuparts -d $suite on $deb from $mirror (log: $log)"
started=$SECONDS
status=0
piuparts -d "$suite" -m "$mirror" -t "$out" -l "$log" \
    --install-remove-install --pedantic-purge-test --warn-on-leftovers-after-purge \
    "$deb" >/dev/null 2>&1 || status=$?
echo "piuparts: $((SECONDS - started)) s"

[ -s "$log" ] || { echo "piuparts wrote no log (exit $status)" >&2; exit 1; }
# A finding is logged at level ERROR or WARN, or as a line that starts with
# "Warning:", "WARN:" or "FAIL:" at any level (files left after the purge are
# only "INFO: Warning:" with --warn-on-leftovers-after-purge).
findings=$(grep -E '^[0-9]+m[0-9.]+s (ERROR|WARN[A-Z]*|[A-Z]+: (Warning|WARN|FAIL)):' "$log" || true)
if [ "$status" != 0 ] || [ -n "$findings" ] || ! grep -q 'PASS: All tests\.' "$log"; then
    tail -n 50 "$log" >&2
    [ -z "$findings" ] || printf 'findings:\n%s\n' "$findings" >&2
    echo "piuparts did not pass the package cleanly (exit $status, log: $log)" >&2
    exit 1
fi
echo "$deb: installed, removed, installed again and purged by piuparts, nothing found"
