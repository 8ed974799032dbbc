#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every tracked file that can hold a comment names its licence in a line
# "SPDX-License-Identifier: MIT" among its first five, and licensecheck
# finds the Expat (MIT) licence in it; LICENSE and debian/copyright hold the
# whole text. Files that cannot hold a comment are left out: the example
# inputs and outputs and the fuzz seeds (data compared byte for byte),
# CMakePresets.json (JSON), debian/changelog and debian/source/format.
#   .ci/licence.sh
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
cd "$(dirname "$0")/.."

if ! command -v licensecheck >/dev/null; then
    echo "licensecheck is not installed (tests/deps.sh licensecheck installs it)" >&2
    exit 1
fi
no_comment='^(examples/|fuzz/corpus/)|^(CMakePresets\.json|debian/changelog|debian/source/format)$'
mapfile -t files < <(git ls-files | grep -vE "$no_comment" |
                     while IFS= read -r file; do [ ! -e "$file" ] || echo "$file"; done)
if [ "${#files[@]}" = 0 ]; then
    echo "git ls-files lists no file to check" >&2
    exit 1
fi

failed=0
for file in "${files[@]}"; do
    if ! head -n 5 "$file" | grep -q 'SPDX-License-Identifier: MIT' &&
            [ "$file" != LICENSE ] && [ "$file" != debian/copyright ]; then
        echo "$file: no SPDX-License-Identifier line" >&2
        failed=1
    fi
done
unknown=$(licensecheck --machine --check '.*' -- "${files[@]}" | awk -F '\t' '$2 != "MIT License"')
if [ -n "$unknown" ]; then
    echo "licensecheck finds no Expat licence in:" >&2
    echo "$unknown" >&2
    failed=1
fi
if ((failed)); then
    exit 1
fi
echo "${#files[@]} files: each names the Expat licence"
