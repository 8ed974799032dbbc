#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the programs and the whole test suite for another Debian
# architecture with its cross compiler, warnings as errors, and runs the
# suite under qemu-user; then the target's programs must write the same
# bytes as this machine's, the dev preset's build: on every example, and on
# the differential runner's random inputs for each program it has inputs
# for, given to both programs the same way (the target's program as FAST,
# this machine's as REFERENCE). Fails on a test that fails, on one that is
# skipped unless the section [qemu] of .ci/allowed_skips allows it
# (.ci/skips.sh), and on any difference; where qemu-user, binfmt_misc or the
# cross compiler is missing and cannot be had, it fails and says which.
#   .ci/cross.sh arm64|armhf|s390x|ppc64el [COUNT]
# COUNT is the number of random inputs of each program, 4000 unless given.
# The build is build/cross-<arch>; its tests run again, once it is built,
# with QEMU_LD_PREFIX=/usr/<triplet> ctest --test-dir build/cross-<arch>.
# Installs what is missing with tests/deps.sh; mounting binfmt_misc and
# registering the emulator, where they are not done yet, need root.
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
cd "$(dirname "$0")/.."

usage="usage: .ci/cross.sh arm64|armhf|s390x|ppc64el [COUNT]"
case ${1:-} in
arm64) triplet=aarch64-linux-gnu qemu=aarch64 ;;
armhf) triplet=arm-linux-gnueabihf qemu=arm ;;
s390x) triplet=s390x-linux-gnu qemu=s390x ;;
ppc64el) triplet=powerpc64le-linux-gnu qemu=ppc64le ;;
*) echo "$usage" >&2; exit 2 ;;
esac
arch=$1
count=${2:-4000}
if ! [[ $count =~ ^[1-9][0-9]*$ ]]; then
    echo "$usage" >&2
    exit 2
fi

fail() {
    echo ".ci/cross.sh $arch: $*" >&2
    exit 1
}

tests/deps.sh "g++-$triplet" qemu-user-static binfmt-support googletest
command -v "qemu-$qemu-static" >/dev/null || fail "qemu-$qemu-static is not installed (qemu-user-static)"

# The kernel hands a program of the target to qemu through binfmt_misc, so
# that the tests can start the programs as they start them natively.
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/status" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" ||
        fail "binfmt_misc is not mounted on $binfmt and could not be mounted (as root:" \
            "mount -t binfmt_misc binfmt_misc $binfmt)"
fi
if [ ! -e "$binfmt/qemu-$qemu" ]; then
    update-binfmts --enable "qemu-$qemu" ||
        fail "qemu-$qemu is not registered with binfmt_misc and could not be (update-binfmts --enable qemu-$qemu)"
fi
if [ "$(head -n 1 "$binfmt/qemu-$qemu")" != enabled ]; then
    echo 1 >"$binfmt/qemu-$qemu" || fail "the binfmt_misc handler qemu-$qemu is disabled and could not be enabled"
fi

build=build/cross-$arch
cmake -S . -B "$build" -G Ninja --toolchain "$PWD/cmake/cross/$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_TESTING=ON \
    -DTEST_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build"

export QEMU_LD_PREFIX=/usr/$triplet
machine=$(readelf -h "$build/bin/swap_demo" | sed -n 's/^ *Machine: *//p')
if [ "$machine" = "$(readelf -h "$(command -v cmake)" | sed -n 's/^ *Machine: *//p')" ]; then
    fail "$build/bin/swap_demo is built for this machine ($machine), not for $arch"
fi
if ! "$build/bin/swap_demo" >/dev/null 2>"$build/emulator.err"; then
    fail "a program built for $arch ($machine) does not run here:" "$(cat "$build/emulator.err")"
fi

rm -f "$build/Testing/junit.xml"
ctest --test-dir "$build" -j "$(nproc)" --no-tests=error --output-on-failure \
    --output-junit "$PWD/$build/Testing/junit.xml"
.ci/skips.sh qemu "$build" ||
    fail "under qemu-$qemu-static tests did not run that .ci/allowed_skips does not allow (above)"

# This machine's build, to compare with.
cmake --preset dev
cmake --build --preset dev
native=build/dev

echo "comparing the $arch programs with this machine's on every example"
compared=0
differ=0
for program in $(tests/programs.sh); do
    input=/dev/null
    if [ -e "examples/$program.txt" ]; then
        input=examples/$program.txt
    fi
    for side in "$native" "$build"; do
        status=0
        "$side/bin/$program" <"$input" >"$side/example.out" 2>"$side/example.err" || status=$?
        echo "$status" >"$side/example.status"
    done
    for stream in out err status; do
        if ! cmp -s "$native/example.$stream" "$build/example.$stream"; then
            case $stream in
            out) what="standard output" ;;
            err) what="standard error" ;;
            *) what="exit code" ;;
            esac
            echo "$program: on its example the $what differs (lines end in \$):" >&2
            diff -u --label "$(uname -m)" --label "$arch" <(cat -A "$native/example.$stream") \
                <(cat -A "$build/example.$stream") | head -n 40 >&2 || true
            differ=1
        fi
    done
    compared=$((compared + 1))
done
if ((compared == 0)); then
    fail "tests/programs.sh gave no program to compare"
fi
if ((differ)); then
    fail "the $arch programs differ from this machine's on the examples"
fi
echo "$compared examples, the same standard output, standard error and exit code"

# The runner is this machine's; the target's program runs under the fork
# server built with it. The programs are those of the differential tests,
# differential_<program> (tests/reference/CMakeLists.txt lists them).
server=$PWD/$build/tests/differential/libdifferential_server.so
fast=$(ctest --test-dir "$native" -N -R '^differential_' | sed -n 's/^ *Test *#[0-9]*: differential_//p')
[ -n "$fast" ] || fail "the $native build has no differential test to take the programs from"
for program in $fast; do
    "$native/tests/differential/differential" -s "$server" "$PWD/$build/bin/$program" \
        "$PWD/$native/bin/$program" "$count" 1 ||
        fail "$program: the $arch program ($build/bin/$program) and this machine's ($native/bin/$program)" \
            "did not give the same on every random input (above)"
done
