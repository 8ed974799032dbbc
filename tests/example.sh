#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a program on its example input (no input when the example has no .txt
# file) and compares what it writes with the example's output, byte for byte;
# the run must end with 0 and leave standard error empty. When a document is
# given, it must show the input and the output, each as an indented block,
# and say what the program does with one more line at the end of that input,
# in a sentence (its lines joined) that holds:
#   ... a last row `LINE` added ... writes nothing on standard output,
#   `MESSAGE` on standard error, and ends with CODE
# The program, given the input and LINE, must write nothing on standard
# output, MESSAGE and a newline on standard error, and end with CODE.
#   tests/example.sh <program> <examples/program> [<document>]
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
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

    text=$(tr -s ' \n' '  ' <"$document")
    sentence='a last row `([^`]+)` added[^`]* writes nothing on standard output, `([^`]+)` on standard error, and ends with ([0-9]+)'
    if [[ $text =~ $sentence ]]; then
        line=${BASH_REMATCH[1]}
        message=${BASH_REMATCH[2]}
        code=${BASH_REMATCH[3]}
        status=0
        { cat "$input"; printf '%s\n' "$line"; } | "$program" >"$out" 2>"$err" || status=$?
        if [ -s "$out" ] || ! printf '%s\n' "$message" | cmp -s - "$err" || [ "$status" != "$code" ]; then
            echo "$document says that $input with a last row '$line' writes nothing on standard output," \
                "'$message' on standard error and ends with $code; the program ended with $status and wrote" >&2
            echo "standard output (lines end in \$):" >&2
            cat -A "$out" >&2
            echo "standard error (lines end in \$):" >&2
            cat -A "$err" >&2
            failed=1
        fi
    else
        echo "$document does not say what a last row added to $input does (\"a last row \`LINE\` added ..." \
            "writes nothing on standard output, \`MESSAGE\` on standard error, and ends with CODE\")" >&2
        failed=1
    fi
fi
exit "$failed"
