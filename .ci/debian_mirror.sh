#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the address of the package archive that apt fetches <suite> from, as
# apt itself reads its sources (sources.list and sources.list.d, one-line and
# deb822 alike), so that a chroot comes from the same archive as the machine
# and no address is written into the project.
#   .ci/debian_mirror.sh <suite>
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
uri=$(apt-get indextargets --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' |
      awk -v suite="$1" '$1 == "deb" && $2 == suite && !found { print $3; found = 1 }')
if [ -z "$uri" ]; then
    echo "apt has no archive for $1 in its sources" >&2
    exit 1
fi
echo "${uri%/}"
