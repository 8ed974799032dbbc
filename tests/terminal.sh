#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the programs that read lines on a real terminal: each in a tmux pane
# of 80x30 characters, typed into with send-keys as a person would and read
# back with capture-pane. Every prompt must be on the screen while its
# program waits for input, range_lines must answer each line before the next
# one is typed, a table program must answer a refused row at once, and one
# Ctrl-D at the start of a line ends the input, and nothing is read after
# it. Last, range_lines must answer each line from a pipe that stays open as
# it does at a terminal.
#   tests/terminal.sh <directory of the programs> <read_call>
# read_call prints the number of read(2) as /proc/PID/syscall shows it; under
# an emulator, where the programs are run by qemu-user through binfmt_misc,
# that is the host's number. The test ends with 77, skipped, where
# /proc/PID/syscall does not show a process blocked in read(2).
set -euo pipefail
case ${1:-} in
-h | --help) sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
bin=$(cd "$1" && pwd)
read_call=$2

tmux=$(command -v tmux) || {
    echo "tmux is not installed (tests/deps.sh installs it)" >&2
    exit 1
}

export LC_ALL=C.UTF-8
read_number=$("$read_call")
# head is in read(2) while it reads its own /proc/self/syscall.
seen=$(head -c 40 /proc/self/syscall 2>/dev/null) || seen=
if [ "${seen%% *}" != "$read_number" ]; then
    echo "skipped: /proc/PID/syscall does not show read(2) ($read_number) for a process in it" \
        "(it showed '${seen%% *}'), so a program waiting for input cannot be seen" >&2
    exit 77
fi

# The tmux server is private to this run: its socket is in a directory of
# its own, and it starts from a clean environment, whatever HOME, TMPDIR,
# locale or time zone the caller has. A socket's path is at most about a
# hundred bytes, so a long TMPDIR gives way to /tmp for it.
work=$(mktemp -d)
sockets=$work
if [ ${#sockets} -gt 80 ]; then
    sockets=$(mktemp -d /tmp/cell-tables-terminal-XXXXXX)
fi
socket=$sockets/tmux
trap 'term kill-server 2>/dev/null || true; rm -rf "$work" "$sockets"' EXIT
# What an emulator takes from the environment (QEMU_LD_PREFIX, where the
# target's libraries are) passes to the programs in the panes.
emulator=()
for name in $(compgen -e); do
    if [[ $name == QEMU_* ]]; then
        emulator+=("$name=${!name}")
    fi
done
term() {
    env -i PATH=/usr/bin:/bin HOME="$work" TERM=xterm LC_ALL=C.UTF-8 TMUX_TMPDIR="$sockets" "${emulator[@]}" \
        "$tmux" -S "$socket" -f /dev/null "$@"
}

# The session keeps an idle window; a program's pane stays, without a
# message, after the program has ended, so that its screen can still be read.
term new-session -d -s test -x 80 -y 30 -n idle 'exec cat' \; \
    set-option -g remain-on-exit on \; set-option -g remain-on-exit-format '' \; \
    set-option -g default-shell /bin/sh

# Each program runs in a window of its own, named after it or as given,
# under a shell of the pane that writes its exit status to <window>.status in
# $work: tmux does not always learn the status of a pane.
program= window=
start() {
    program=$1 window=${2:-$1}
    term new-window -d -t test: -n "$window" \
        "$(printf %q "$bin/$program"); echo \$? >$(printf %q "$work/$window.status")"
}

type_line() {
    if [ -n "$1" ]; then
        term send-keys -t "test:$window" -l -- "$1"
    fi
    term send-keys -t "test:$window" Enter
}

end_input() { term send-keys -t "test:$window" C-d; }

# The lines given, one per argument, as capture-pane shows them.
lines() { printf '%s\n' "$@"; }

# The whole transcript of the pane without its trailing empty lines; the
# terminal drops the blanks at the ends of lines.
screen() { term capture-pane -p -S - -t "test:$window"; }

# True while the program, the child of the pane's shell, is blocked in
# read(2) on its standard input.
reading() {
    local shell pid call fd
    shell=$(term display-message -p -t "test:$window" '#{pane_pid}')
    pid=$(<"/proc/$shell/task/$shell/children") || return 1
    pid=${pid%% *}
    [ -n "$pid" ] || return 1
    read -r call fd _ <"/proc/$pid/syscall" || return 1
    [ "$call $fd" = "$read_number 0x0" ]
}

ended() { [ -s "$work/$window.status" ]; }

# Polls until the command succeeds, for at most ten seconds.
poll() {
    local deadline=$((SECONDS + 10))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.02
    done
}

fail() {
    local state=
    if reading; then
        state=" (it waits for input)"
    fi
    echo "$program: $1$state; the screen, expected and seen:" >&2
    diff -u --label expected --label seen <(echo "$expected") <(echo "$(screen)") >&2 || true
    exit 1
}

# Nothing more can appear while the program waits, so a screen seen during
# the wait was written before it.
waiting_with() { reading && [ "$(screen)" = "$expected" ]; }
expect_waiting() {
    expected=$1
    poll waiting_with || fail "not waiting for input with the expected screen"
}

ended_with() { ended && [ "$(screen)" = "$expected" ]; }
expect_end() {
    local status
    expected=$2
    poll ended_with || fail "not ended with the expected screen"
    status=$(<"$work/$window.status")
    [ "$status" = "$1" ] || fail "ended with status '$status' instead of $1"
}

start range_lines
shown=$(lines '入力してください (SUM(A:C) 形式も可):')
expect_waiting "$shown"
type_line '1;2;3;SUM(A:C)'
shown=$(lines "$shown" '1;2;3;SUM(A:C)' 'SUM(A:C) = 6' '受け取った数値: 1 2 3')
expect_waiting "$shown"
type_line ''
type_line 'SUM(A:B);5'
shown=$(lines "$shown" '' 'SUM(A:B);5' '範囲が不正です' '受け取った数値: 5')
expect_waiting "$shown"
type_line '7;200;SUM(A:A)'
shown=$(lines "$shown" '7;200;SUM(A:A)' 'Out of Range: 200')
expect_waiting "$shown"
end_input
expect_end 0 "$shown"

start fixed_table
expect_waiting 'zadejte cislo'
type_line '12345;123456'
expect_waiting "$(lines 'zadejte cislo' '12345;123456')"
type_line '1;2;SUM(A:B)'
type_line '7'
expect_waiting "$(lines 'zadejte cislo' '12345;123456' '1;2;SUM(A:B)' '7')"
end_input
expect_end 0 "$(lines 'zadejte cislo' '12345;123456' '1;2;SUM(A:B)' '7' \
    '+----------+----------+----------+----------+' \
    '|          | A        | B        | C        |' \
    '+----------+----------+----------+----------+' \
    '| 1        | 12345    | 123456   |          |' \
    '+----------+----------+----------+----------+' \
    '| 2        | 1        | 2        | 3        |' \
    '+----------+----------+----------+----------+' \
    '| 3        | 7        |          |          |' \
    '+----------+----------+----------+----------+')"

# config_table writes nothing before it has read all of its input.
start config_table
expect_waiting ''
type_line 'config.max=500'
type_line '='
type_line '1;2;SUM(A:B)'
expect_waiting "$(lines 'config.max=500' '=' '1;2;SUM(A:B)')"
end_input
expect_end 0 "$(lines 'config.max=500' '=' '1;2;SUM(A:B)' \
    'config.min=-2147483648' 'config.max=500' 'config.width=3' 'config.align=left' '' \
    '+-----+-----+-----+-----+' \
    '|     | A   | B   | C   |' \
    '+-----+-----+-----+-----+' \
    '| 1   | 1   | 2   | 3   |' \
    '+-----+-----+-----+-----+')"

start sum_line
expect_waiting 'zadejte cisla:'
type_line '10;20;SUM(A:C);5'
expect_end 0 "$(lines 'zadejte cisla: 10;20;SUM(A:C);5' '2' '10 20 30 5')"

start config_line
expect_waiting 'start configration'
type_line 'config.min=-5 config.max=100 config.width=4 config.align=right'
shown=$(lines 'start configration' 'config.min=-5 config.max=100 config.width=4 config.align=right' \
    'zadejte cisla')
expect_waiting "$shown"
type_line '1 2 x 3 SUM(A:C) 4'
expect_end 0 "$(lines "$shown" '1 2 x 3 SUM(A:C) 4' '-5 100 4 right' '1 2 3')"

start class_demo
shown=$(lines 'Hodnota a = 7' 'Hodnota f = 9.15' 'zavolan destruktor' 'Hello KDX')
expect_waiting "$(lines "$shown" 'zadej promenno a =')"
type_line '5'
expect_end 0 "$(lines "$shown" 'zadej promenno a = 5' 'okey' 'prommena a = 5' \
    '-------T1---------' 'Hodnota a = 60' 'Hodnota f = 0' \
    '-------T2---------' 'Hodnota a = 14' 'Hodnota f = 0' \
    '-------T3---------' 'Hodnota a = 0' 'Hodnota f = 3.14' \
    '-------T4---------' 'Hodnota a = 22' 'Hodnota f = 3.14' \
    'zavolan destruktor' 'zavolan destruktor' 'zavolan destruktor' 'zavolan destruktor')"

# "=" handed over by Ctrl-D without Enter, and a second Ctrl-D ends the
# input: the rows are not read for, which would wait for a third.
start config_table config_table_ctrl_d
expect_waiting ''
term send-keys -t "test:$window" -l -- '='
end_input
end_input
expect_end 0 "$(lines '=config.min=-2147483648' 'config.max=2147483647' 'config.width=3' 'config.align=left' '' \
    '+-----+' '|     |' '+-----+')"

# A refused row is answered at once: its message is on the screen and the
# program has ended before anything more is typed.
start config_table config_table_refused
type_line '='
type_line '1;2'
type_line '1000'
expect_end 103 "$(lines '=' '1;2' '1000' 'Cell is too short')"

start fixed_table fixed_table_refused
expect_waiting 'zadejte cislo'
type_line '1;2'
type_line '-10000000'
expect_end 100 "$(lines 'zadejte cislo' '1;2' '-10000000' 'Out of Range')"

# From a pipe that stays open, range_lines answers each line before the next
# one is written, as at a terminal.
mkfifo "$work/lines"
"$bin/range_lines" < "$work/lines" > "$work/lines.out" &
reader=$!
exec {feed}>"$work/lines"
answered() { grep -qxF -- "$1" "$work/lines.out"; }
for line in '5;SUM(A:A)' '7;200' '6'; do
    printf '%s\n' "$line" >&"$feed"
    case $line in
        5*) answer='受け取った数値: 5 ' ;;
        7*) answer='Out of Range: 200' ;;
        *) answer='受け取った数値: 6 ' ;;
    esac
    poll answered "$answer" || {
        echo "range_lines: '$line' not answered from a pipe that stays open; seen:" >&2
        cat "$work/lines.out" >&2
        exit 1
    }
done
exec {feed}>&-
wait "$reader"
