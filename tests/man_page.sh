#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a manual page: mandoc has nothing to say about it, and the literal
# displays of EXAMPLES show its program's example in examples/: the first is
# the input and the second the output, or the first is the output when the
# program reads no input (the example has no .txt file).
#   tests/man_page.sh <page> <examples/program>
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
page=$1
example=$2

if ! command -v mandoc >/dev/null; then
    echo "mandoc is not installed (tests/deps.sh installs it)" >&2
    exit 1
fi

# The pages refer to each other, and are not installed while they are checked.
# An empty manual path keeps the machine's own pages out of it: their
# database can look outdated to mandoc (under faketime, for one).
manpath=$(mktemp -d)
trap 'rmdir "$manpath"' EXIT
status=0
messages=$(MANPATH=$manpath mandoc -T lint -W style "$page" 2>&1) || status=$?
messages=$(grep -v 'STYLE: referenced manual not found: Xr ' <<<"$messages" || true)
if [ -n "$messages" ] || [ "$status" -gt 1 ]; then
    echo "$messages" >&2
    exit 1
fi

if [ ! -e "$example.out" ]; then
    echo "$example.out is missing" >&2
    exit 1
fi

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

shown=1
if [ -e "$example.txt" ]; then
    diff -u --label "$example.txt" --label "$page, first display of EXAMPLES" "$example.txt" <(display 1)
    shown=2
fi
diff -u --label "$example.out" --label "$page, display $shown of EXAMPLES" "$example.out" <(display "$shown")
