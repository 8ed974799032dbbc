#!/usr/bin/env bash
# Checks a manual page: mandoc has nothing to say about it, and when its
# program has an example in examples/, the first two literal displays of
# EXAMPLES are that example's input and its output.
#   tests/man_page.sh <page> <examples/program>
set -euo pipefail
page=$1
example=$2

if ! command -v mandoc >/dev/null; then
    echo "mandoc is not installed (tests/deps.sh installs it)" >&2
    exit 1
fi

# The pages refer to each other, and are not looked up while they are
# checked: an empty MANPATH keeps installed copies out of the lookup too.
nowhere=$(mktemp -d)
trap 'rmdir "$nowhere"' EXIT
status=0
messages=$(MANPATH=$nowhere mandoc -T lint -W style "$page" 2>&1) || status=$?
messages=$(grep -v 'STYLE: referenced manual not found: Xr ' <<<"$messages" || true)
if [ -n "$messages" ] || [ "$status" -gt 1 ]; then
    echo "$messages" >&2
    exit 1
fi

[ -e "$example.txt" ] || exit 0

# The text of literal display number $1 of EXAMPLES, with the escapes that the
# page needs for trailing blanks and backslashes undone.
display() {
    awk -v want="$1" '
        /^\.Sh / { examples = ($0 == ".Sh EXAMPLES") }
        examples && /^\.Bd -literal/ { number++; inside = 1; next }
        inside && /^\.Ed/ { inside = 0; next }
        inside && number == want { print }
    ' "$page" | sed -e 's/\\&//g' -e 's/\\e/\\/g'
}

diff -u --label "$example.txt" --label "$page, first display of EXAMPLES" "$example.txt" <(display 1)
diff -u --label "$example.out" --label "$page, second display of EXAMPLES" "$example.out" <(display 2)
