#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# config_table and fixed_table share no code, and their renderers, the text
# between the lines "// The renderer, from here ..." and "// The end of the
# renderer." of each, are meant to be the same but for what the programs do
# differently: fixed_table's columns widen and config_table masks a value too
# wide for its cell. This diffs the two renderers and fails unless the
# differences are exactly those below (the line numbers of diff's hunks left
# out), so that a change made to one twin only shows here. A change meant
# for one of them goes into the expected differences with it.
#   tests/table_renderers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

first=config_table/main.cpp
second=fixed_table/print_get.cpp

expected=$(cat <<'EOF'
@ c
< // column_width -- the display width of every column: s.width, as a
< // function so that the renderer reads as fixed_table's, whose columns widen
---
> // column_width -- the display width of every column, widening included
@ c
<     return s.width;
---
>     return s.width + s.extra_width;
@ c
< // put_value -- the cell of column j of a row: its value, as many '#' as
< // the width when the value is drawn masked, or blank past the row's end
< void put_value(line_buffer& line, setting& s, row_view row, size_t j, int cw, bool left)
---
> // put_value -- the cell of column j of a row: its value, or blank past the
> // row's end. The setting goes unused here; it is there so that the call is
> // the same as in config_table, whose cells may be masked.
> void put_value(line_buffer& line, setting&, row_view row, size_t j, int cw, bool left)
@ c
<     if (j >= row.size) {
---
>     if (j >= row.size)
@ c
<     } else if (check_num_of_letters(s, row.values[j])) {
<         put_text(line, " ");
<         put_run(line, '#', cw);
<         put_text(line, " |");
<     } else {
---
>     else
@ d
<     }
EOF
)

# renderer FILE -- the renderer's lines, its two marker lines included;
# fails unless each marker is there once, the start before the end
renderer() {
    local starts ends
    starts=$(grep -c '^// The renderer, from here' "$1" || true)
    ends=$(grep -c '^// The end of the renderer\.$' "$1" || true)
    if [ "$starts" != 1 ] || [ "$ends" != 1 ]; then
        echo "tests/table_renderers.sh: $1 has $starts lines '// The renderer, from here ...' and $ends lines" \
            "'// The end of the renderer.', where it must have one of each" >&2
        return 1
    fi
    sed -n '/^\/\/ The renderer, from here/,/^\/\/ The end of the renderer\.$/p' "$1"
}

a=$(renderer "$first")
b=$(renderer "$second")
if [ "$(tail -n 1 <<<"$a")" != "// The end of the renderer." ] ||
        [ "$(tail -n 1 <<<"$b")" != "// The end of the renderer." ]; then
    echo "tests/table_renderers.sh: a renderer's end marker comes before its start" >&2
    exit 1
fi
actual=$(diff <(echo "$a") <(echo "$b") | sed -E 's/^[0-9]+(,[0-9]+)?([acd])[0-9]+(,[0-9]+)?$/@ \2/' || true)
if [ "$actual" != "$expected" ]; then
    echo "tests/table_renderers.sh: the renderers of $first and $second differ otherwise than expected;" \
        "the differences as expected (-) and as they are (+):" >&2
    diff -u --label expected --label actual <(echo "$expected") <(echo "$actual") >&2 || true
    exit 1
fi
echo "the renderers of $first and $second ($(wc -l <<<"$a") and $(wc -l <<<"$b") lines) differ only as expected"
