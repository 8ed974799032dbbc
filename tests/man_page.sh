#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a manual page against its program:
# - mandoc has nothing to say about it, and its footer (.Os) names VERSION;
# - the literal displays of EXAMPLES show the program's example in
#   examples/: the first is the input and the second the output, or the
#   first is the output when the program reads no input (no .txt file);
#   the program, given the input shown, writes the output shown and ends
#   with the status of the first "ends with exit status N" after it;
# - each sentence of EXAMPLES that says what another input would do is run.
#   It must read (the page's .Ql quotes are the backquotes)
#     A last row `LINE` added to this input | The input `LINE` in place of
#     this one  would instead write  OUT  on standard output,  nothing |
#     `MESSAGE`  on standard error, and end with exit status N.
#   where OUT is nothing, `LINE1` and `LINE2` ... (the whole lines), or
#   the output above up to `TEXT` (the example's output cut after TEXT);
# - every message of EXIT STATUS, given as `MESSAGE` on standard error (or
#   output) under the status it ends with, is provoked by the cases of
#   tests/man_page/<program> and comes, as the page says, with that status:
#   on standard error as its one line, standard output holding the case's
#   output; on standard output as its last line after the case's output.
#   The case file says how each is provoked, and it fails on a message that
#   the page does not list, and the page on a message without a case.
# With --memory, only the cases run under a small address space.
#   tests/man_page.sh [--memory] <page> <examples/program> <program> VERSION
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
memory=false
if [ "${1:-}" = --memory ]; then
    memory=true
    shift
fi
if [ $# != 4 ]; then
    echo "usage: tests/man_page.sh [--memory] <page> <examples/program> <program> VERSION" >&2
    exit 2
fi
page=$1
example=$2
program=$3
version=$4
name=${page##*/}
name=${name%.1}
cases=$(dirname "$0")/man_page/$name

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "$page: $*" >&2
    failed=1
}

# The page's text, section by section as "@Sh NAME@" and each item of a list
# as "@It WORD@", with each .Ql quote in backquotes, other macros' names
# left out and the escapes undone that the pages use in running text.
# shellcheck disable=SC2016
text() {
    awk '
        /^\.\\"/ { next }
        /^\.Sh / { sub(/^\.Sh /, ""); printf " @Sh %s@ ", $0; next }
        /^\.It / { sub(/^\.It /, ""); printf " @It %s@ ", $0; next }
        /^\.Ql "/ { sub(/^\.Ql "/, ""); i = index($0, "\""); printf " `%s`%s ", substr($0, 1, i - 1), substr($0, i + 1); next }
        /^\.Ql / { sub(/^\.Ql /, ""); i = index($0 " ", " "); printf " `%s`%s ", substr($0, 1, i - 1), substr($0, i); next }
        /^\./ { sub(/^\.[A-Za-z]+ ?/, ""); printf " %s ", $0; next }
        { printf " %s ", $0 }
    ' "$page" | sed -e 's/\\&//g' -e 's/\\e/\\/g' -e 's/\\-/-/g' -e 's/\\~/ /g' -e 's/\\ / /g' |
        tr -s ' \n' '  ' | sed -e 's/ \([,.:;]\)/\1/g' -e 's/` \([,.:;]\)/`\1/g'
}

# section NAME: the text of one section of the page.
section() {
    local all rest
    all=$(text)
    rest=${all#*"@Sh $1@"}
    [ "$rest" != "$all" ] || return 0
    printf '%s\n' "${rest%%@Sh *}"
}

# run WHAT INPUT: runs the program on the file INPUT with standard output
# to $work/out (or /dev/full when WHAT is full) and standard error to
# $work/err, under a small address space when WHAT is memory; sets status.
run() {
    local how=$1 input=$2 out=$work/out
    local -a limit=()
    [ "$how" != full ] || out=/dev/full
    [ "$how" != memory ] || limit=(prlimit --as=$((24 << 20)) --core=0 --)
    : >"$work/out"
    status=0
    "${limit[@]}" "$program" <"$input" >"$out" 2>"$work/err" || status=$?
}

# shows WHAT: the expected and the written bytes of the last run.
shows() {
    echo "  expected $1; the program ended with $status and wrote" >&2
    echo "  standard output (lines end in \$):" >&2
    cat -A "$work/out" | head -n 20 | sed 's/^/    /' >&2
    echo "  standard error (lines end in \$):" >&2
    cat -A "$work/err" | head -n 20 | sed 's/^/    /' >&2
}

if ! $memory; then
    if ! command -v mandoc >/dev/null; then
        echo "mandoc is not installed (tests/deps.sh installs it)" >&2
        exit 1
    fi
    # The pages refer to each other, and are not installed while they are
    # checked. An empty manual path keeps the machine's own pages out of it:
    # their database can look outdated to mandoc (under faketime, for one).
    mkdir "$work/manpath"
    status=0
    messages=$(MANPATH=$work/manpath mandoc -T lint -W style "$page" 2>&1) || status=$?
    messages=$(grep -v 'STYLE: referenced manual not found: Xr ' <<<"$messages" || true)
    if [ -n "$messages" ] || [ "$status" -gt 1 ]; then
        echo "$messages" >&2
        exit 1
    fi

    os=$(sed -n 's/^\.Os //p' "$page")
    [ "$os" = "cell-tables $version" ] || fail "its footer is .Os $os, not cell-tables $version (debian/changelog)"

    if [ ! -e "$example.out" ]; then
        echo "$example.out is missing" >&2
        exit 1
    fi

    # The text of literal display number $1 of EXAMPLES, with the escapes
    # that the page needs for trailing blanks and backslashes undone.
    display() {
        awk -v want="$1" '
            /^\.Sh / { examples = ($0 == ".Sh EXAMPLES") }
            examples && /^\.Bd -literal/ { number++; inside = 1; next }
            inside && /^\.Ed/ { inside = 0; next }
            inside && number == want { print }
        ' "$page" | sed -e 's/\\&//g' -e 's/\\e/\\/g'
    }
    shown=1
    input=/dev/null
    if [ -e "$example.txt" ]; then
        display 1 >"$work/input"
        diff -u --label "$example.txt" --label "$page, first display of EXAMPLES" "$example.txt" "$work/input" ||
            failed=1
        input=$work/input
        shown=2
    fi
    display "$shown" >"$work/output"
    diff -u --label "$example.out" --label "$page, display $shown of EXAMPLES" "$example.out" "$work/output" ||
        failed=1

    examples=$(section EXAMPLES)
    if [[ $examples =~ ends\ with\ exit\ status\ ([0-9]+) ]]; then
        code=${BASH_REMATCH[1]}
        run pipe "$input"
        if ! cmp -s "$work/out" "$work/output" || [ -s "$work/err" ] || [ "$status" != "$code" ]; then
            fail "the program on the input of EXAMPLES does not do what the page shows"
            shows "the output shown, nothing on standard error and exit status $code"
        fi
    else
        fail "EXAMPLES does not say the exit status of the example (\"ends with exit status N\")"
    fi

    # shellcheck disable=SC2016
    q='`[^`]*`'
    sentence="(A last row|The input) \`([^\`]*)\` (added to this input|in place of this one) would instead write"
    sentence+=" (nothing|the output above up to $q|$q( and $q)*) on standard output,"
    sentence+=" (nothing|\`([^\`]*)\`) on standard error, and end with exit status ([0-9]+)\."
    rest=$examples
    said=0
    while [[ $rest == *"would instead"* ]]; do
        said=$((said + 1))
        if [[ ! $rest =~ $sentence ]]; then
            fail "EXAMPLES says what another input would do in words that are not the form this test runs" \
                "(tests/man_page.sh --help): ...${rest#*"would instead"}"
            break
        fi
        rest=${rest#*"${BASH_REMATCH[0]}"}
        whole=${BASH_REMATCH[0]} line=${BASH_REMATCH[2]} out=${BASH_REMATCH[4]}
        message=${BASH_REMATCH[7]} code=${BASH_REMATCH[8]}
        if [ "${BASH_REMATCH[1]}" = "A last row" ]; then
            { cat "$input"; printf '%s\n' "$line"; } >"$work/other"
        else
            printf '%s\n' "$line" >"$work/other"
        fi
        case $out in
        nothing) : >"$work/expected" ;;
        "the output above up to "*)
            upto=${out#the output above up to \`}
            upto=${upto%\`}
            shown_output=$(<"$work/output")
            if [[ $shown_output != *"$upto"* ]]; then
                fail "the output of EXAMPLES does not hold '$upto': $whole"
            fi
            printf '%s' "${shown_output%%"$upto"*}$upto" >"$work/expected"
            ;;
        *)
            out=${out//\` and \`/$'\n'}
            out=${out#\`}
            printf '%s\n' "${out%\`}" >"$work/expected"
            ;;
        esac
        if [ -n "$message" ]; then
            printf '%s\n' "$message" >"$work/message"
        else
            : >"$work/message"
        fi
        run pipe "$work/other"
        if ! cmp -s "$work/out" "$work/expected" || ! cmp -s "$work/err" "$work/message" || [ "$status" != "$code" ]; then
            fail "the program does not do what EXAMPLES says: $whole"
            shows "what the sentence says"
        fi
    done
    echo "$page: the example run, and the sentences of EXAMPLES on other inputs: $said"
fi

# The messages of EXIT STATUS: a line "CODE STREAM MESSAGE" each.
exits=$(section 'EXIT STATUS')
listed=$(awk '
    BEGIN { RS = "@It "; FS = "@" }
    NR > 1 {
        code = $1; rest = substr($0, length($1) + 2)
        while (match(rest, /`[^`]*` on standard (error|output)/)) {
            found = substr(rest, RSTART + 1, RLENGTH - 1)
            message = substr(found, 1, index(found, "`") - 1)
            stream = found; sub(/.* on standard /, "", stream)
            print code " " stream " " message
            rest = substr(rest, RSTART + RLENGTH)
        }
    }
' <<<"$exits")
if [ -z "$listed" ]; then
    fail "EXIT STATUS gives no message as \`MESSAGE\` on standard error (or output) under its status"
fi
if [ ! -e "$cases" ]; then
    echo "$cases is missing: the cases that provoke each message of $page" >&2
    exit 1
fi

# The cases: MESSAGE, WHAT, INPUT and OUTPUT, separated by tabs; the input
# and the output written as printf's %b reads them.
ran=0
while IFS= read -r row; do
    [[ -n $row && $row != \#* ]] || continue
    mapfile -t fields < <(tr '\t' '\n' <<<"$row")
    if [ ${#fields[@]} != 4 ]; then
        fail "$cases: a case is four fields separated by tabs: $row"
        continue
    fi
    message=${fields[0]} how=${fields[1]} input=${fields[2]} before=${fields[3]}
    entry=$(awk -v m="$message" '{ c = $1; s = $2; sub(/^[^ ]+ [^ ]+ /, "") } $0 == m { print c " " s; exit }' <<<"$listed")
    if [ -z "$entry" ]; then
        fail "$cases provokes '$message', which its EXIT STATUS does not list"
        continue
    fi
    code=${entry% *} stream=${entry#* }
    case $how in
    pipe | full | memory) ;;
    elsewhere)
        $memory || echo "$page: '$message' is shown by $input"
        continue
        ;;
    *)
        fail "$cases: '$how' is no way of running a case (pipe, full, memory or elsewhere)"
        continue
        ;;
    esac
    if { [ "$how" = memory ] && ! $memory; } || { [ "$how" != memory ] && $memory; }; then
        continue
    fi
    if [ "$how" = memory ]; then
        if [[ $input != *@LONG@* ]]; then
            fail "$cases: the input of a case under a small address space holds no @LONG@: $input"
            continue
        fi
        # @LONG@ is a run of digits longer than the address space can hold.
        { printf '%b' "${input%%@LONG@*}"; head -c $((32 << 20)) /dev/zero | tr '\0' 0; printf '%b' "${input#*@LONG@}"; } \
            >"$work/input"
    else
        printf '%b' "$input" >"$work/input"
    fi
    printf '%b' "$before" >"$work/expected"
    if [ "$stream" = output ]; then
        printf '%s\n' "$message" >>"$work/expected"
        : >"$work/message"
    else
        printf '%s\n' "$message" >"$work/message"
    fi
    run "$how" "$work/input"
    if [ "$how" = full ]; then
        cp "$work/expected" "$work/out"
    fi
    ran=$((ran + 1))
    if ! cmp -s "$work/out" "$work/expected" || ! cmp -s "$work/err" "$work/message" || [ "$status" != "$code" ]; then
        fail "EXIT STATUS says '$message' on standard $stream with status $code, which the case '$input'" \
            "($how) of $cases does not give"
        shows "$(printf %q "$(<"$work/expected")") on standard output"
    fi
done <"$cases"
if ! $memory; then
    while IFS= read -r entry; do
        code=${entry%% *} entry=${entry#* }
        stream=${entry%% *} message=${entry#* }
        if ! awk -F '\t' -v m="$message" '$1 == m { found = 1 } END { exit !found }' "$cases"; then
            fail "'$message' (exit status $code) has no case in $cases"
        fi
    done <<<"$listed"
fi
if ((ran == 0)); then
    fail "no case of $cases ran$($memory && echo ' under a small address space')"
fi
echo "$page: the cases of its exit statuses run$($memory && echo ' under a small address space'): $ran"
exit "$failed"
