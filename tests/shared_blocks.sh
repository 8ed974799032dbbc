#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programs share no code, so what several of them do alike is written
# out in each. tests/shared_blocks.list names every such block once: how it
# is found in a source and the sources it stands in, with the differences
# meant between its copies. This compares each copy, byte for byte, with
# the copy in the first source the list names, and fails unless they differ
# exactly as listed: a change made to one copy only, a listed difference
# that is no longer there, a block not found once where the list says it
# stands, a copy in a listed source the list does not name, a list that
# compares nothing. Each failure names the block and the file and line.
#   tests/shared_blocks.sh [ROOT]
#       checks the tree at ROOT (by default the one this script is in)
#       against ROOT/tests/shared_blocks.list
#   tests/shared_blocks.sh --print BLOCK [ROOT]
#       prints that list with BLOCK's differences as they are in ROOT now,
#       the rest of it as it is; writes no file
# Exits 0 when every block compares as listed, 1 when one does not or the
# list is wrong, 2 on a wrong call.
#
# The list, one item a line; blank lines and lines starting with '#' are
# left out, but not inside a difference:
#   block NAME function FUNCTION   from the comment lines right above the
#                                  definition of FUNCTION (a line at the
#                                  start of a line, not ending in ';') to the
#                                  first line '}' after it
#   block NAME class CLASS         likewise from the class or struct CLASS to
#                                  the first line '};' after it
#   block NAME file                the whole file
#   in PATH                        a source the block stands in, from ROOT;
#                                  the first is the one the others are
#                                  compared with
#   differ PATH                    the differences meant between the first
#                                  copy and PATH's, as diff's lines below it
#                                  with "@ c" (or a, d) for each hunk's line
#                                  numbers: what --print writes
#
# A change meant for one program only, or a rewrite of a block in all of
# them, fails here first and shows the new differences. When they are as
# meant, write the block's differences anew, check that the list changed as
# meant and nowhere else, and commit it with the change:
#   tests/shared_blocks.sh --print BLOCK >new.list &&
#       mv new.list tests/shared_blocks.list && git diff tests/shared_blocks.list
# (never with '>' into the list itself: the shell empties it before it is
# read). A block that comes into a program or leaves one gets or loses its
# 'in' line by hand.
set -euo pipefail
export LC_ALL=C

usage() {
    awk 'NR <= 2 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$0"
}

print_block=
case ${1:-} in
--help | -h) usage; exit 0 ;;
--print)
    if [ $# -lt 2 ]; then
        usage >&2
        exit 2
    fi
    print_block=$2
    shift 2
    ;;
-*) usage >&2; exit 2 ;;
esac
if [ $# -gt 1 ]; then
    usage >&2
    exit 2
fi
root=${1:-$(dirname "$0")/..}
list_name=tests/shared_blocks.list
list=$root/$list_name
me=tests/shared_blocks.sh
if [ ! -f "$list" ]; then
    echo "$me: there is no $list" >&2
    exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

list_error() {
    echo "$me: $list_name:$1: $2" >&2
    exit 1
}

# The list, read whole. Block i is b_name[i], b_kind[i], b_what[i], its
# places b_places[i] (space-separated) and its entry's line b_line[i]; the
# differences listed for its place PATH are in the file expected[i:PATH].
mapfile -t lines <"$list"
declare -a b_name=() b_kind=() b_what=() b_places=() b_line=() b_last_in=()
declare -A expected=() differ_line=()
diff_line='^(@ [acd]|[<>]( .*)?|---|\\ .*)$'
cur=-1
section=
for ((n = 1; n <= ${#lines[@]}; n++)); do
    line=${lines[n - 1]}
    if [ -n "$section" ]; then
        if [[ $line =~ $diff_line ]]; then
            printf '%s\n' "$line" >>"$section"
            continue
        fi
        section=
    fi
    case $line in
    '' | '#'*) continue ;;
    esac
    read -r word name kind what rest <<<"$line" || true
    case $word in
    block)
        [[ $name =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || list_error "$n" "a block needs a name of letters, digits and '_'"
        for ((i = 0; i <= cur; i++)); do
            [ "${b_name[i]}" != "$name" ] || list_error "$n" "block $name is named already on line ${b_line[i]}"
        done
        case $kind in
        function | class)
            if [[ ! ${what:-} =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || [ -n "${rest:-}" ]; then
                list_error "$n" "block $name $kind needs the name of one $kind"
            fi
            ;;
        file)
            [ -z "${what:-}" ] || list_error "$n" "block $name file takes nothing after 'file'"
            ;;
        *) list_error "$n" "block $name is found by 'function NAME', 'class NAME' or 'file', not '${kind:-}'" ;;
        esac
        cur=$((cur + 1))
        b_name[cur]=$name
        b_kind[cur]=$kind
        b_what[cur]=${what:-}
        b_places[cur]=
        b_line[cur]=$n
        b_last_in[cur]=$n
        ;;
    in | differ)
        ((cur >= 0)) || list_error "$n" "'$word' before any block"
        if [ -z "$name" ] || [ -n "${kind:-}" ]; then
            list_error "$n" "'$word' takes one path"
        fi
        places=" ${b_places[cur]} "
        if [ "$word" = in ]; then
            [ -z "${differ_line[$cur]:-}" ] || list_error "$n" "'in' after the differences of block ${b_name[cur]}"
            [[ $places != *" $name "* ]] || list_error "$n" "block ${b_name[cur]} names $name twice"
            b_places[cur]=${b_places[cur]:+${b_places[cur]} }$name
            b_last_in[cur]=$n
        else
            read -r first _ <<<"${b_places[cur]}" || true
            [[ $places == *" $name "* ]] || list_error "$n" "block ${b_name[cur]} does not stand in $name"
            [ "$name" != "$first" ] || list_error "$n" "$name is the first place of block ${b_name[cur]}, which the others are compared with"
            [ -z "${expected[$cur:$name]:-}" ] || list_error "$n" "the differences of $name in block ${b_name[cur]} are listed twice"
            section=$tmp/expected.$cur.${#expected[@]}
            : >"$section"
            expected[$cur:$name]=$section
            differ_line[$cur]=${differ_line[$cur]:-$n}
        fi
        ;;
    *) list_error "$n" "not a line of the list: $line" ;;
    esac
done
for key in "${!expected[@]}"; do
    [ -s "${expected[$key]}" ] || list_error "${b_line[${key%%:*}]}" "block ${b_name[${key%%:*}]} lists no difference under 'differ ${key#*:}'"
done
((cur >= 0)) || list_error "${#lines[@]}" "the list names no block"
for ((i = 0; i <= cur; i++)); do
    read -ra places <<<"${b_places[i]}"
    ((${#places[@]} >= 2)) || list_error "${b_line[i]}" "block ${b_name[i]} stands in fewer than two places, so nothing is compared"
done

# find_block KIND NAME FILE -- "START END", the lines of the block in FILE;
# otherwise a message, and fails
find_block() {
    awk -v kind="$1" -v name="$2" '
        { line[NR] = $0 }
        function is_definition(text) {
            if (kind == "class")
                return text ~ ("^(class|struct)[ \t]+" name "([ \t{:]|$)") && text !~ /;[ \t]*$/
            return text !~ /^[ \t\/#}]/ && text ~ ("(^|[^A-Za-z0-9_:])" name "\\(") && text !~ /;[ \t]*$/
        }
        END {
            found = 0
            for (i = 1; i <= NR; i++)
                if (is_definition(line[i]))
                    at[++found] = i
            if (found == 0) {
                print "is not there"
                exit 1
            }
            if (found > 1) {
                places = at[1]
                for (k = 2; k <= found; k++)
                    places = places ", " at[k]
                print "is there " found " times, on lines " places
                exit 1
            }
            d = at[1]
            start = d
            if (start > 1 && line[start - 1] ~ /^template[ \t]*</)
                start--
            while (start > 1 && line[start - 1] ~ /^\/\//)
                start--
            closing = kind == "class" ? "};" : "}"
            end = 0
            if (kind == "function" && line[d] ~ /\{/ && line[d] ~ /}[ \t]*$/)
                end = d
            for (i = d + 1; i <= NR && end == 0; i++) {
                if (line[i] == closing)
                    end = i
                else if (line[i] !~ /^([ \t#]|$)/ && line[i] != "{" &&
                         !(kind == "class" && line[i] ~ /^(public|protected|private):/)) {
                    print "at line " d " has no " closing " before line " i ", which is outside it"
                    exit 1
                }
            }
            if (end == 0) {
                print "at line " d " has no line " closing " after it"
                exit 1
            }
            print start, end
        }' "$3"
}

# The comparison of one copy with the first: the diff of the two (the file
# actual, its hunks with their line numbers) against the listed differences
# (expected). Prints each hunk listed but not there and each one there but
# not listed, with where it stands in both files; exits 0 when they are the
# same, 4 when a hunk is there unlisted, 5 when listed hunks only are
# missing.
# shellcheck disable=SC2016
compare='
function side(range, which,    n, a) {
    n = split(range, a, ",")
    first[which] = a[1] + 0
    last[which] = n > 1 ? a[2] + 0 : a[1] + 0
}
function add_hunk(kind, header,    op, at) {
    if (kind == "a") {
        na++
        match(header, /[acd]/)
        op = substr(header, RSTART, 1)
        side(substr(header, 1, RSTART - 1), "r")
        side(substr(header, RSTART + 1), "p")
        # The side a hunk takes nothing from is the line after which it goes.
        if (op == "a") { first["r"]++; last["r"] = first["r"] - 1 }
        if (op == "d") { first["p"]++; last["p"] = first["p"] - 1 }
        a_r1[na] = first["r"]; a_r2[na] = last["r"]; a_p1[na] = first["p"]; a_p2[na] = last["p"]
        a_text[na] = "@ " op
    } else {
        ne++
        e_text[ne] = header
    }
}
FILENAME == actual {
    if ($0 ~ /^[0-9]+(,[0-9]+)?[acd][0-9]+(,[0-9]+)?$/)
        add_hunk("a", $0)
    else if (na > 0)
        a_text[na] = a_text[na] "\n" $0
    else
        bad = 1
    next
}
FILENAME == listed {
    if ($0 ~ /^@ [acd]$/)
        add_hunk("e", $0)
    else if (ne > 0)
        e_text[ne] = e_text[ne] "\n" $0
    else
        bad = 1
    next
}
FILENAME == first_text { r[++nr] = $0; next }
FILENAME == other_text { p[++np] = $0; next }
# map(k, from) -- the line of the other copy that line k of copy from ("r"
# or "p") stands beside, by the hunks of the diff
function map(k, from,    h, off, f1, f2, t1, t2) {
    off = 0
    for (h = 1; h <= na; h++) {
        f1 = from == "r" ? a_r1[h] : a_p1[h]; f2 = from == "r" ? a_r2[h] : a_p2[h]
        t1 = from == "r" ? a_p1[h] : a_r1[h]; t2 = from == "r" ? a_p2[h] : a_r2[h]
        if (f1 > k)
            break
        if (k <= f2)
            return t1
        off += (t2 - t1) - (f2 - f1)
    }
    return k + off
}
# where(file, start, f, l) -- file and line of lines f to l of a copy that
# starts at line start of file; f > l is the place after line f - 1
function where(file, start, f, l) {
    if (f > l)
        return f == 1 ? "before " file ":" start : "after " file ":" (start + f - 2)
    return file ":" (start + f - 1) (l > f ? "-" (start + l - 1) : "")
}
function show(text,    n, t, i) {
    n = split(text, t, "\n")
    for (i = 1; i <= n; i++)
        print "        " t[i]
}
# find_lines(text, mark, copy, lo, hi) -- the first line from lo to hi of
# copy ("r" or "p") where the lines of text that start with mark begin, or 0
function find_lines(text, mark, copy, lo, hi,    n, t, want, w, i, j, ok, line) {
    n = split(text, t, "\n")
    w = 0
    for (i = 2; i <= n; i++)
        if (substr(t[i], 1, 1) == mark)
            want[++w] = substr(t[i], 3)
    if (w == 0)
        return 0
    for (i = lo; i + w - 1 <= hi; i++) {
        ok = 1
        for (j = 1; j <= w && ok; j++) {
            line = copy == "r" ? r[i + j - 1] : p[i + j - 1]
            ok = line == want[j]
        }
        if (ok)
            return i
    }
    return 0
}
# missing(j, before, after) -- listed hunk j, not there, looked for between
# the hunks before and after, the nearest that are there as listed
function missing(j, before, after,    lo_r, hi_r, lo_p, hi_p, k, at) {
    lo_r = before >= 1 ? a_r2[before] + 1 : 1; hi_r = after <= na ? a_r1[after] - 1 : nr
    lo_p = before >= 1 ? a_p2[before] + 1 : 1; hi_p = after <= na ? a_p1[after] - 1 : np
    if ((k = find_lines(e_text[j], "<", "r", lo_r, hi_r)) || (k = find_lines(e_text[j], ">", "r", lo_r, hi_r)))
        at = where(first_file, first_start, k, k) " against " where(other_file, other_start, map(k, "r"), map(k, "r"))
    else if ((k = find_lines(e_text[j], ">", "p", lo_p, hi_p)) || (k = find_lines(e_text[j], "<", "p", lo_p, hi_p)))
        at = where(first_file, first_start, map(k, "p"), map(k, "p")) " against " where(other_file, other_start, k, k)
    else
        at = "somewhere in " where(first_file, first_start, lo_r, hi_r) " against " where(other_file, other_start, lo_p, hi_p)
    print "    listed, but no longer there: " at ":"
    show(e_text[j])
    gone++
}
function unlisted(i) {
    print "    there, but not listed: " where(first_file, first_start, a_r1[i], a_r2[i]) " against " \
        where(other_file, other_start, a_p1[i], a_p2[i]) ":"
    show(a_text[i])
    extra++
}
END {
    if (bad) {
        print "    the diff or the listed differences do not start with a hunk"
        exit 2
    }
    for (i = na + 1; i >= 1; i--)
        for (j = ne + 1; j >= 1; j--)
            if (i > na || j > ne)
                L[i, j] = 0
            else if (a_text[i] == e_text[j])
                L[i, j] = L[i + 1, j + 1] + 1
            else
                L[i, j] = L[i + 1, j] >= L[i, j + 1] ? L[i + 1, j] : L[i, j + 1]
    # The hunks in the order of the files: each there as listed, there but
    # not listed (u), or listed but not there (m).
    i = 1; j = 1; n = 0
    while (i <= na || j <= ne) {
        if (i <= na && j <= ne && a_text[i] == e_text[j]) {
            matched[i] = 1
            i++; j++
        } else if (j > ne || (i <= na && L[i + 1, j] >= L[i, j + 1])) {
            event[++n] = "u"; which[n] = i++
        } else {
            event[++n] = "m"; which[n] = j++; next_actual[n] = i
        }
    }
    for (k = 1; k <= n; k++) {
        if (event[k] == "u") {
            unlisted(which[k])
            continue
        }
        for (before = next_actual[k] - 1; before >= 1 && !matched[before]; before--)
            ;
        for (after = next_actual[k]; after <= na && !matched[after]; after++)
            ;
        missing(which[k], before, after)
    }
    exit extra ? 4 : gone ? 5 : 0
}'

# The copies: text.i.k is block i as it stands in its place k, from line
# start[i:k] of its file.
declare -A start=() end=()
failed=0
fail() {
    echo "$me: $*" >&2
    failed=1
}
locate() {
    local i=$1 k=$2 path=$3 found from to
    if [ ! -f "$root/$path" ]; then
        fail "block ${b_name[i]}: $path is not there ($list_name:${b_line[i]})"
        return 1
    fi
    if [ "${b_kind[i]}" = file ]; then
        cp "$root/$path" "$tmp/text.$i.$k"
        start[$i:$k]=1
        return 0
    fi
    if ! found=$(find_block "${b_kind[i]}" "${b_what[i]}" "$root/$path"); then
        fail "block ${b_name[i]}: ${b_kind[i]} ${b_what[i]} in $path $found ($list_name:${b_line[i]})"
        return 1
    fi
    read -r from to <<<"$found"
    start[$i:$k]=$from
    end[$i:$k]=$to
    sed -n "${from},${to}p" "$root/$path" >"$tmp/text.$i.$k"
}
span() {
    local i=$1 k=$2 path=$3
    if [ "${b_kind[i]}" = file ]; then
        echo "$path"
    else
        echo "$path:${start[$i:$k]}-${end[$i:$k]}"
    fi
}
# differences I K -- the diff of copy K of block I with its first copy, its
# line numbers kept
differences() {
    local status=0
    diff --suppress-blank-empty "$tmp/text.$1.0" "$tmp/text.$1.$2" || status=$?
    if ((status > 1)); then
        echo "$me: diff failed on block ${b_name[$1]}" >&2
        return 2
    fi
}
# The form of the list: each hunk's line numbers left out.
listed_form() {
    sed -E 's/^[0-9]+(,[0-9]+)?([acd])[0-9]+(,[0-9]+)?$/@ \2/'
}

if [ -n "$print_block" ]; then
    i=-1
    for ((b = 0; b <= cur; b++)); do
        [ "${b_name[b]}" != "$print_block" ] || i=$b
    done
    if ((i < 0)); then
        echo "$me: $list_name names no block $print_block" >&2
        exit 1
    fi
    read -ra places <<<"${b_places[i]}"
    for k in "${!places[@]}"; do
        locate "$i" "$k" "${places[k]}" || true
    done
    if ((failed)); then
        exit 1
    fi
    for ((k = 1; k < ${#places[@]}; k++)); do
        differences "$i" "$k" >"$tmp/now.$k"
        if [ -s "$tmp/now.$k" ]; then
            echo "differ ${places[k]}"
            listed_form <"$tmp/now.$k"
        fi
    done >"$tmp/sections"
    # The old sections are left out and the new ones go where the first of
    # them was, or after the block's last 'in' line.
    at=${differ_line[$i]:-$((b_last_in[i] + 1))}
    next_block=$((${#lines[@]} + 1))
    for ((b = i + 1; b <= cur; b++)); do
        next_block=${b_line[b]}
        break
    done
    {
        for ((n = 1; n <= ${#lines[@]}; n++)); do
            ((n != at)) || cat "$tmp/sections"
            line=${lines[n - 1]}
            if ((n > b_line[i] && n < next_block)); then
                if [[ $line == 'differ '* ]]; then
                    skipping=1
                    continue
                fi
                if ((${skipping:-0})) && [[ $line =~ $diff_line ]]; then
                    continue
                fi
                skipping=0
            fi
            printf '%s\n' "$line"
        done
        ((at <= ${#lines[@]})) || cat "$tmp/sections"
    } >"$tmp/list"
    cat "$tmp/list"
    exit 0
fi

compared=0
for ((i = 0; i <= cur; i++)); do
    read -ra places <<<"${b_places[i]}"
    for k in "${!places[@]}"; do
        locate "$i" "$k" "${places[k]}" || true
    done
    # A copy in a listed source that the block does not name.
    if [ "${b_kind[i]}" != file ]; then
        declare -A seen=()
        for ((b = 0; b <= cur; b++)); do
            for path in ${b_places[b]}; do
                if [[ " ${b_places[i]} " == *" $path "* ]] || [ -n "${seen[$path]:-}" ] || [ ! -f "$root/$path" ]; then
                    continue
                fi
                seen[$path]=1
                if found=$(find_block "${b_kind[i]}" "${b_what[i]}" "$root/$path"); then
                    fail "block ${b_name[i]}: ${b_kind[i]} ${b_what[i]} stands in $path at line ${found%% *} too," \
                        "which the list does not name ($list_name:${b_line[i]})"
                fi
            done
        done
        unset seen
    fi
    [ -e "$tmp/text.$i.0" ] || continue
    first_span=$(span "$i" 0 "${places[0]}")
    drifted=0
    for ((k = 1; k < ${#places[@]}; k++)); do
        [ -e "$tmp/text.$i.$k" ] || continue
        differences "$i" "$k" >"$tmp/actual"
        listed=${expected[$i:${places[k]}]:-$tmp/none}
        [ -e "$listed" ] || : >"$listed"
        status=0
        awk -v actual="$tmp/actual" -v listed="$listed" -v first_text="$tmp/text.$i.0" \
            -v other_text="$tmp/text.$i.$k" -v first_file="${places[0]}" -v first_start="${start[$i:0]}" \
            -v other_file="${places[k]}" -v other_start="${start[$i:$k]}" \
            "$compare" "$tmp/actual" "$listed" "$tmp/text.$i.0" "$tmp/text.$i.$k" >"$tmp/report" || status=$?
        case $status in
        0) compared=$((compared + 1)) ;;
        4 | 5)
            fail "block ${b_name[i]}: $(span "$i" "$k" "${places[k]}") differs from $first_span" \
                "otherwise than $list_name lists (block on line ${b_line[i]}):"
            cat "$tmp/report" >&2
            ((status != 4)) || drifted=$((drifted + 1))
            ;;
        *)
            cat "$tmp/report" >&2
            echo "$me: the comparison of block ${b_name[i]} in ${places[k]} failed" >&2
            exit 1
            ;;
        esac
    done
    if ((${#places[@]} > 2 && drifted == ${#places[@]} - 1)); then
        fail "block ${b_name[i]}: every other place differs from its first, $first_span, so the change is likely there"
    fi
done
if ((failed)); then
    exit 1
fi
if ((compared == 0)); then
    echo "$me: nothing was compared" >&2
    exit 1
fi
echo "$((cur + 1)) blocks, $compared copies each the same as its block's first but for the differences listed"
