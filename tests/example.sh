#!/usr/bin/env bash
# Runs a program on its example input (no input when the example has no .txt
# file) and compares what it writes with the example's output, byte for byte;
# the run must end with 0 and leave standard error empty. When a document is
# given, it must show the input and the output, each as an indented block.
#   tests/example.sh <program> <examples/program> [<document>]
set -euo pipefail
program=$1
example=$2
document=${3:-}

if [ ! -e "$example.out" ]; then
    echo "$example.out is missing" >&2
    exit 1
fi
input=/dev/null
if [ -e "$example.txt" ]; then
    input=$example.txt
fi

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

status=0
"$program" <"$input" >"$out" 2>"$err" || status=$?
failed=0
if ! cmp -s "$example.out" "$out"; then
    echo "standard output differs from $example.out (lines end in \$):" >&2
    diff -u --label "$example.out" --label "standard output" "$example.out" "$out" | cat -A >&2 || true
    failed=1
fi
if [ "$status" != 0 ]; then
    echo "exit status $status" >&2
    failed=1
fi
if [ -s "$err" ]; then
    echo "standard error:" >&2
    cat "$err" >&2
    failed=1
fi
if [ -n "$document" ]; then
    for file in "$input" "$example.out"; do
        [ "$file" != /dev/null ] || continue
        block=$(sed 's/^./    &/' "$file")
        if [[ $(<"$document") != *"$block"* ]]; then
            echo "$document does not show $file as an indented block" >&2
            failed=1
        fi
    done
fi
exit "$failed"
