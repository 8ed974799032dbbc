#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the README's first command, word for word, as a newcomer would: in a
# fresh copy of the tracked files, in a clean chroot that holds only what the
# README says the command needs (Debian's g++, cmake and ninja-build on a
# minimal system, and none of the test dependencies, which debian/control
# marks <!nocheck>, brought in with them), as a normal user; the command
# must end with 0 and its standard output with examples/config_table.out,
# the table the README shows. The chroot is made in <directory>/root by
# debootstrap --variant=minbase from the archive apt fetches this machine's
# release from, and removed again after a run that passed. Needs root,
# debootstrap and network access to the archive.
#   .ci/readme_command.sh <directory>
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

root=$out/root
user=newcomer
src=/home/$user/cell-tables
packages=(g++ cmake ninja-build)

fail() {
    echo ".ci/readme_command.sh: $1" >&2
    exit 1
}

# What the tests need and the first command must not, the Build-Depends
# that debian/control marks <!nocheck>, each alternative: were any of it
# brought into the chroot with the packages, the check could not see the
# command depend on it.
mapfile -t absent < <(
    awk '/^Build-Depends:/ { inside = 1; sub(/^Build-Depends:/, ""); print; next }
         inside && /^[ \t]/ { print; next } { inside = 0 }' debian/control |
        tr ',|' '\n\n' | grep '<!nocheck>' | sed 's/^ *//; s/[ (<\[].*//')
((${#absent[@]})) || fail "debian/control marks no Build-Depends <!nocheck>: what the tests need is unknown"

# The README's first command is its first indented line; the packages it
# needs are named in the README's words too.
command=$(awk '/^    [^ ]/ { sub(/^    /, ""); print; exit }' README.md)
[ -n "$command" ] || fail "README.md has no indented line, so no first command"
for package in "${packages[@]}"; do
    grep -qF "\`$package\`" README.md ||
        fail "README.md does not name the package \`$package\`, which this check installs for its first command"
done
expected=examples/config_table.out
[ -s "$expected" ] || fail "$expected is missing or empty"

[ "$(id -u)" = 0 ] || fail "debootstrap and chroot need root; cannot run the README's first command in a clean chroot"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (tests/deps.sh debootstrap installs it)"
. /etc/os-release
[ -n "${VERSION_CODENAME:-}" ] || fail "/etc/os-release names no release (VERSION_CODENAME)"
suite=$VERSION_CODENAME
mirror=$(.ci/debian_mirror.sh "$suite") || fail "no archive for $suite in apt's sources"
. .ci/chroot.sh

[ -z "$(mounted)" ] || fail "something is still mounted in $root: $(mounted)"
rm -rf --one-file-system "$root" "$out"/*.log
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

bootstrap --variant=minbase
# What the minimal system holds already (an awk among it), before the packages.
minimal=$(chroot "$root" dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')

mount -t proc proc "$root/proc"
apt=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive apt-get -q)
if ! { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${packages[@]}"; } \
        >"$out/install.log" 2>&1; then
    tail -n 30 "$out/install.log" >&2
    fail "${packages[*]} could not be installed in the chroot (log: $out/install.log)"
fi
for package in "${absent[@]}"; do
    if ! grep -qxF "$package" <<<"$minimal" &&
            chroot "$root" dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
        fail "$package came into the chroot with ${packages[*]}: the check cannot show that the command does without it"
    fi
done
stage "${packages[*]} installed"

chroot "$root" useradd --create-home "$user"
copy_tracked "$user" "$src"

echo "in $src as $user: $command"
status=0
chroot --userspec="$user:$user" "$root" \
    env -i HOME="/home/$user" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
    bash -c 'cd "$1" && eval "$2"' bash "$src" "$command" >"$out/stdout.log" 2>"$out/stderr.log" || status=$?
stage "the first command"
if [ "$status" != 0 ]; then
    tail -n 30 "$out/stdout.log" "$out/stderr.log" >&2
    fail "the README's first command ended with $status in a chroot of only ${packages[*]} (logs: $out/stdout.log, $out/stderr.log)"
fi
bytes=$(stat -c %s "$expected")
if ! cmp -s "$expected" <(tail -c "$bytes" "$out/stdout.log"); then
    echo "the end of its standard output (lines end in \$):" >&2
    tail -c "$bytes" "$out/stdout.log" | cat -A >&2
    fail "the README's first command did not end its output with $expected (log: $out/stdout.log)"
fi

trap - EXIT HUP INT TERM
cleanup
rm -rf --one-file-system "$root"
echo "the README's first command shows the example table in a clean chroot of ${packages[*]}"
