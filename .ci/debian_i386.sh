#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package for i386, with its whole test suite, in a clean
# chroot, so that the tests are known to hold on a second architecture. The
# chroot is made in <directory>/root by debootstrap --variant=buildd from the
# archive apt fetches this machine's release from; the Build-Depends of
# debian/control are installed there, the tracked files of the work tree are
# copied in, and a normal user runs dpkg-buildpackage -us -uc -b. The .deb
# and the build log land in <directory>. Each stage says how long it took.
# Needs root, debootstrap, network access to the archive, and a kernel that
# runs i386 programs.
#   .ci/debian_i386.sh <directory>
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

arch=i386
root=$out/root
user=builder
log=$out/build.log

fail() {
    echo "$1" >&2
    exit 1
}

[ "$(id -u)" = 0 ] || fail "debootstrap and chroot need root"
command -v debootstrap >/dev/null || fail "debootstrap is not installed"

# A program of 96 bytes that makes one i386 system call, exit(42): the kernel
# runs it only with IA32 emulation, without which nothing in the chroot runs.
probe=$out/i386-probe
printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$probe"
chmod +x "$probe"
status=0
why=$("$probe" 2>&1) || status=$?
rm -f "$probe"
[ "$status" = 42 ] ||
    fail "this kernel does not run i386 programs (IA32 emulation is off or missing; exit $status${why:+: $why}): cannot build for $arch"

. /etc/os-release
[ -n "${VERSION_CODENAME:-}" ] || fail "/etc/os-release names no release (VERSION_CODENAME)"
suite=$VERSION_CODENAME
mirror=$(.ci/debian_mirror.sh "$suite")
. .ci/chroot.sh

version=$(dpkg-parsechangelog -S Version)
src=/home/$user/cell-tables-$version
deb=$out/cell-tables_${version}_$arch.deb

[ -z "$(mounted)" ] || fail "something is still mounted in $root: $(mounted)"
rm -rf --one-file-system "$root" "$log" "$out"/cell-tables[_-]*
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

bootstrap --arch="$arch" --variant=buildd

mount -t proc proc "$root/proc"
# A terminal instance of the chroot's own, for the tests that run tmux.
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"

chroot "$root" useradd --create-home "$user"
copy_tracked "$user" "$src"

apt=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive apt-get -q)
if ! { "${apt[@]}" update && "${apt[@]}" build-dep -y --no-install-recommends "$src"; } \
        >"$out/build-dep.log" 2>&1; then
    tail -n 30 "$out/build-dep.log" >&2
    fail "the Build-Depends could not be installed in the chroot (log: $out/build-dep.log)"
fi
stage "Build-Depends installed"

# The environment is the chroot's own: nothing of the caller's (nocheck among
# DEB_BUILD_OPTIONS, a preloaded library, a locale) reaches the build.
jobs=$(nproc)
((jobs <= 4)) || jobs=4
echo "dpkg-buildpackage -us -uc -b as $user in $src (log: $log)"
if ! chroot --userspec="$user:$user" "$root" \
        env -i HOME="/home/$user" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
        DEB_BUILD_OPTIONS="parallel=$jobs" \
        sh -c 'cd "$1" && dpkg-buildpackage -us -uc -b' sh "$src" >"$log" 2>&1; then
    grep -E 'tests passed|tests failed|\*\*\*Failed|\*\*\*Timeout' "$log" >&2 || tail -n 100 "$log" >&2
    stage "dpkg-buildpackage failed"
    fail "the $arch package did not build (log: $log)"
fi
stage "dpkg-buildpackage"

# A test that skips here has not been run on this architecture, and a
# warning here may be one that only a 32-bit build gives: either fails.
grep -E 'tests passed' "$log" || fail "the $arch build ran no tests (log: $log)"
failed=0
skipped=$(awk '/^The following tests did not run:/ { on = 1; print; next }
                on && /^\t/ { print; next } { on = 0 }' "$log")
if [ -n "$skipped" ]; then
    echo "$skipped" >&2
    echo "tests were skipped in the $arch build (log: $log)" >&2
    failed=1
fi
if grep -E ': warning: ' "$log" >&2; then
    echo "the $arch build wrote warnings (log: $log)" >&2
    failed=1
fi
((failed == 0)) || exit 1
cp "$root/home/$user/cell-tables_${version}_$arch.deb" "$deb"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$deb is not built for $arch"

trap - EXIT HUP INT TERM
cleanup
rm -rf --one-file-system "$root"
echo "$deb: built and tested in a clean $arch chroot"
