#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs with apt-get what the build and the tests need and the machine
# lacks: the Build-Depends of debian/control (all but debhelper, which only
# the package build needs), and the Debian dependencies given as arguments.
# With everything present it changes nothing and needs no network. The
# build profiles in DEB_BUILD_PROFILES (none by default) decide which of the
# restricted dependencies count: with nocheck, those of the tests do not.
#   tests/deps.sh [dependency...]
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
cd "$(dirname "$0")/.."

needed=$(awk '
    /^Build-Depends:/ { inside = 1; sub(/^Build-Depends:/, ""); print; next }
    inside && /^[ \t]/ { print; next }
    { inside = 0 }
' debian/control | tr '\n' ' ' | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^debhelper' | grep . || true)
for dependency in "$@"; do
    needed+=$'\n'$dependency
done
needed=$(paste -sd, - <<<"$needed" | sed 's/,/, /g')

profiles=(-P "$(tr ' ' , <<<"${DEB_BUILD_PROFILES:-}")")
if missing=$(dpkg-checkbuilddeps "${profiles[@]}" -d "$needed" 2>&1); then
    exit 0
fi
echo "installing what is missing: ${missing##*Unmet build dependencies: }"

sudo=()
if [ "$(id -u)" != 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get satisfy -y -q --no-install-recommends "${profiles[@]}" "$needed"
