#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package as a maintainer does and checks it. The tracked
# files of the work tree are copied to <directory>/cell-tables-<version>
# (the version of debian/changelog), so that nothing built before is used,
# and dpkg-buildpackage -us -uc -b builds there, running the whole test
# suite; the package and its .changes land in <directory>, beside the
# source package that dpkg-source -b makes of the same copy before the
# build. Then:
# - the build ran the test suite, or under the nocheck profile built no test;
# - the build wrote no compiler warning;
# - the package holds exactly the programs (tests/programs.sh) in /usr/bin,
#   their compressed pages in /usr/share/man/man1, and the README, the examples,
#   the copyright and the changelog in /usr/share/doc/cell-tables;
# - lintian --pedantic -E -I reports nothing that is not overridden, for the
#   package, the .changes and the source package;
# - hardening-check finds every protection in every program.
#   .ci/debian_package.sh <directory>
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

programs=$(tests/programs.sh)
mapfile -t programs <<<"$programs"
doc=./usr/share/doc/cell-tables

version=$(dpkg-parsechangelog -S Version)
src=$out/cell-tables-$version
rm -rf "$src" "$out"/cell-tables_"$version"[._]* "$out"/cell-tables-dbgsym_"$version"_*
mkdir -p "$src"
git ls-files -z | while IFS= read -r -d '' file; do
    [ ! -e "$file" ] || printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$src"

log=$out/build.log
(cd "$out" && dpkg-source -b "cell-tables-$version") >"$log" 2>&1 || {
    cat "$log" >&2
    exit 1
}
echo "dpkg-buildpackage -us -uc -b in $src (log: $log)"
if ! (cd "$src" && DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=4} \
        dpkg-buildpackage -us -uc -b) >>"$log" 2>&1; then
    tail -n 100 "$log" >&2
    echo "dpkg-buildpackage failed (log: $log)" >&2
    exit 1
fi
# Under the nocheck profile the tests are not even built; otherwise the log
# must hold CTest's summary of the suite that ran.
if [[ " ${DEB_BUILD_PROFILES:-} " == *" nocheck "* ]]; then
    if grep -E 'tests passed|tests failed|tests/CMakeFiles/' "$log" >&2; then
        echo "the tests were built or run under the nocheck profile (log: $log)" >&2
        exit 1
    fi
    echo "nocheck profile: the tests were neither built nor run"
elif ! grep -E 'tests passed|tests failed' "$log"; then
    echo "the build log holds no summary of the tests (log: $log)" >&2
    exit 1
fi
if grep -E ': warning: ' "$log" >&2; then
    echo "the package build wrote warnings (log: $log)" >&2
    exit 1
fi

arch=$(dpkg --print-architecture)
deb=$out/cell-tables_${version}_$arch.deb
changes=$out/cell-tables_${version}_$arch.changes
dsc=$out/cell-tables_${version}.dsc

expected=$(
    for program in "${programs[@]}"; do
        echo "-rwxr-xr-x ./usr/bin/$program"
        echo "-rw-r--r-- ./usr/share/man/man1/$program.1.gz"
    done
    echo "-rw-r--r-- $doc/README.md.gz"
    echo "-rw-r--r-- $doc/changelog.gz"
    echo "-rw-r--r-- $doc/copyright"
    for file in examples/*; do
        echo "-rw-r--r-- $doc/$file"
    done
    echo "-rw-r--r-- ./usr/share/lintian/overrides/cell-tables"
)
if ! diff -u --label expected --label "$deb" <(sort <<<"$expected") \
        <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort); then
    echo "the package does not hold the files it should" >&2
    exit 1
fi
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

# Every tag that lintian shows fails the check; the overridden ones are not
# shown.
if ! lintian --pedantic -E -I --fail-on error,warning,info,pedantic,experimental \
        "$deb" "$changes" "$dsc"; then
    echo "lintian has something to say about the package" >&2
    exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# hardening-check says "no" for Fortify Source when it finds memcpy, memmove
# or memset and no fortified function. The programs call these on buffers
# whose size is known only at run time, and libstdc++ calls them as compiler
# builtins, so no fortify level can check them: lintian leaves them out of
# its list of fortifiable functions for that reason, and so does this check.
# read and poll are called only on buffers whose size the compiler knows:
# _FORTIFY_SOURCE checks those calls as it compiles them and calls the plain
# functions, which hardening-check counts as unprotected.
# A program is marked for control flow protection only when every object
# linked into it is, the C library's start files among them; where those are
# not, no program of the system can be, and the check is left out.
skip=()
if ! readelf -n "$(g++ -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK'; then
    echo "the start files of the C library have no control flow protection: not checked"
    skip=(--nocfprotection)
fi
failed=0
for program in "${programs[@]}"; do
    report=$(hardening-check -v "${skip[@]}" "$root/usr/bin/$program") || true
    missing=$(grep ': no' <<<"$report" | grep -v '(ignored)$' |
              grep -v 'Fortify Source functions: no, only unprotected functions found!' || true)
    if grep -q 'Fortify Source functions: no' <<<"$report"; then
        missing+=$(sed -n 's/^\tunprotected: //p' <<<"$report" | grep -vxE 'w?mem(cpy|move|set)|read|poll' || true)
    fi
    if [ -n "$missing" ]; then
        echo "$report" >&2
        failed=1
    fi
done
if ((failed)); then
    echo "hardening-check misses a protection" >&2
    exit 1
fi

echo "$deb: ${#programs[@]} programs and their pages; nothing from lintian, every protection found"
