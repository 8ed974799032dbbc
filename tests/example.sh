#!/usr/bin/env bash
# Runs a program on its example input and compares what it writes with the
# example's output, byte for byte; the run must end with 0 and leave standard
# error empty. The README must show that output as an indented block.
#   tests/example.sh <program> <examples/program> <README.md>
set -euo pipefail
program=$1
example=$2
readme=$3

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

status=0
"$program" <"$example.txt" >"$out" 2>"$err" || status=$?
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
block=$(sed 's/^./    &/' "$example.out")
if [[ $(<"$readme") != *"$block"* ]]; then
    echo "$readme does not show $example.out" >&2
    failed=1
fi
exit "$failed"
