#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what a build's last ctest run left out: it fails, naming them, on
# the tests that were skipped and that no line of the section [KIND] of
# .ci/allowed_skips names, and on every test that did not run for another
# reason (disabled, its program or a required file missing). The allowed
# skips that were taken are printed with their reasons.
# It reads ctest's JUnit report, <build directory>/Testing/junit.xml, which
# the test presets of CMakePresets.json write (elsewhere: ctest
# --output-junit Testing/junit.xml); Testing/Temporary/LastTest.log logs a
# skipped test as passed, so it cannot tell. It fails too when there is no
# report, when the report holds no test or is cut short, and when
# .ci/allowed_skips has no section [KIND].
#   .ci/skips.sh KIND <build directory>
set -euo pipefail

usage="usage: .ci/skips.sh KIND <build directory>"
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
-*) echo "$usage" >&2; exit 2 ;;
esac
[ $# = 2 ] || { echo "$usage" >&2; exit 2; }
kind=$1
report=$2/Testing/junit.xml
allowed=$(dirname "$0")/allowed_skips

fail() {
    echo ".ci/skips.sh: $1" >&2
    exit 1
}
[ -s "$allowed" ] || fail "$allowed is missing or empty"
[ -s "$report" ] || fail "no test report $report: no test ran there, or ctest wrote no JUnit report"

awk -v kind="$kind" -v allowed="$allowed" -v build="$2" -v report="$report" '
function unescape(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "'\''", s); gsub(/&amp;/, "\\&", s)
    return s
}
# attribute -- the value of the attribute KEY on LINE
function attribute(line, key) {
    if (!match(line, "(^|[ \t])" key "=\"[^\"]*\""))
        return ""
    line = substr(line, RSTART, RLENGTH)
    sub(/^[ \t]*[a-z]*="/, "", line)
    return unescape(substr(line, 1, length(line) - 1))
}
# finish -- sorts the test case that ends here
function finish(   i) {
    if (name == "" || (status != "notrun" && status != "disabled"))
        return
    if (status == "notrun" && message ~ /^SKIP_/) {
        skipped++
        for (i = 1; i <= patterns; i++)
            if (name ~ ("^(" pattern[i] ")$")) {
                taken[i]++
                return
            }
        unlisted[++unlisted_count] = name (why == "" ? "" : ": " why)
    } else {
        not_run[++not_run_count] = name ": " (message != "" ? message : status)
    }
}
FNR == 1 { file++ }
file == 1 {
    if ($0 ~ /^[ \t]*(#|$)/)
        next
    if ($0 ~ /^\[.*\][ \t]*$/) {
        section = $0
        gsub(/^\[|\][ \t]*$/, "", section)
        if (section == kind)
            found = 1
        next
    }
    if (section == "") {
        error = allowed ":" FNR ": a line before the first section"
        exit
    }
    if (section != kind)
        next
    if (NF < 2) {
        error = allowed ":" FNR ": a pattern without its reason"
        exit
    }
    pattern[++patterns] = $1
    # An invalid pattern fails here, skipped or not.
    "" ~ ("^(" $1 ")$")
    reason[patterns] = $0
    sub(/^[ \t]*[^ \t]+[ \t]+/, "", reason[patterns])
    next
}
/^<testsuite[ >]/ { suite = 1 }
suite && declared == "" && /^[ \t]*tests="/ { declared = attribute($0, "tests") }
/^\t<testcase / {
    finish()
    cases++
    name = attribute($0, "name")
    status = attribute($0, "status")
    message = why = ""
    reason_next = 0
    next
}
/^\t\t<skipped / { message = attribute($0, "message"); next }
/^<\/testsuite>/ { finish(); name = ""; closed = 1; next }
name != "" && why == "" {
    # Why the test skipped: the line after GoogleTest'"'"'s "Skipped", or a
    # script'"'"'s own "skipped: ..." line.
    line = $0
    sub(/^\t\t<system-out>/, "", line)
    sub(/<\/system-out>$/, "", line)
    if (reason_next)
        why = unescape(line)
    else if (line ~ /: Skipped$/)
        reason_next = 1
    else if (line ~ /^skipped: /)
        why = unescape(substr(line, 10))
}
END {
    if (error != "") {
        print error > "/dev/stderr"
        exit 1
    }
    if (!found) {
        print allowed " has no section [" kind "]" > "/dev/stderr"
        exit 1
    }
    if (!closed) {
        print report " is cut short or is no ctest JUnit report" > "/dev/stderr"
        exit 1
    }
    if (cases == 0) {
        print report " holds no test" > "/dev/stderr"
        exit 1
    }
    if (declared != cases) {
        print report " says it holds " declared " tests but holds " cases > "/dev/stderr"
        exit 1
    }
    for (i = 1; i <= patterns; i++)
        if (taken[i])
            print taken[i] " skipped, as " allowed " allows for " kind ": " pattern[i] " (" reason[i] ")"
    if (unlisted_count) {
        print "skipped, and not allowed for " kind " by " allowed ":" > "/dev/stderr"
        for (i = 1; i <= unlisted_count; i++)
            print "    " unlisted[i] > "/dev/stderr"
    }
    if (not_run_count) {
        print "did not run:" > "/dev/stderr"
        for (i = 1; i <= not_run_count; i++)
            print "    " not_run[i] > "/dev/stderr"
    }
    if (unlisted_count || not_run_count) {
        print "(their whole output: " build "/Testing/Temporary/LastTest.log)" > "/dev/stderr"
        exit 1
    }
    if (skipped)
        print report ": " cases " tests, " skipped " skipped, each as " allowed " allows for " kind
    else
        print report ": " cases " tests, none skipped"
}' "$allowed" "$report"
