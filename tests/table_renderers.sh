#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# config_table and fixed_table share no code, and their renderers, the text
# between the lines "// The renderer, from here ..." and "// The end of the
# renderer." of each, are meant to be the same but for what the programs do
# differently: fixed_table's columns widen, config_table masks a value too
# wide for its cell, and config_table copies the texts of its small numbers
# from a table, which pays there and not in fixed_table (docs/performance.md
# has the figures). This diffs the two renderers and fails unless the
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
< void put_value(line_buffer& line, setting& s, const std::vector<int>& row, size_t j, int cw, bool left)
---
> // put_value -- the cell of column j of a row: its value, or blank past the
> // row's end. The setting goes unused here; it is there so that the call is
> // the same as in config_table, whose cells may be masked.
> void put_value(line_buffer& line, setting&, const std::vector<int>& row, size_t j, int cw, bool left)
@ c
<     if (j >= row.size()) {
---
>     if (j >= row.size())
@ c
<     } else if (check_num_of_letters(s, row[j])) {
<         put_text(line, " ");
<         put_run(line, '#', cw);
<         put_text(line, " |");
<     } else {
---
>     else
@ d
<     }
@ d
< // The small numbers, whose texts are kept in a table: each entry is the
< // text, of at most small_entry - 1 characters, and a space.
< constexpr int smallest_small = -99;
< constexpr int largest_small = 999;
< constexpr int small_entry = 4;
< 
< // small_texts -- for every small number, the small_entry bytes written
< // from where its text begins in a field of at least small_entry - 1
< // characters: the text padded with spaces to small_entry - 1 characters on
< // the side away from the alignment, and a space, which is the field's next
< // character or the one after the field
< std::vector<char> small_texts(bool left)
< {
<     std::vector<char> texts(small_entry * (largest_small - smallest_small + 1), ' ');
<     for (int number = smallest_small; number <= largest_small; ++number) {
<         char text[small_entry - 1];
<         size_t length = static_cast<size_t>(std::to_chars(text, text + sizeof text, number).ptr - text);
<         std::memcpy(&texts[small_entry * static_cast<size_t>(number - smallest_small)] +
<                         (left ? 0 : sizeof text - length),
<                     text, length);
<     }
<     return texts;
< }
< 
< // small_number_into_field -- a small number copied from texts into a
< // blank field of at least small_entry - 1 characters; false for any other
< // number or field
< bool small_number_into_field(char* field, std::int64_t number, int width, bool left, const std::vector<char>& texts)
< {
<     // This stands for number_into_field on the numbers most tables hold:
<     // the text is one copy of small_entry bytes, where std::to_chars
<     // branches on the sign and the length of every number, which the
<     // processor cannot foresee in a table of numbers of mixed lengths.
<     if (width < small_entry - 1 || number < smallest_small || number > largest_small)
<         return false;
<     std::memcpy(field + (left ? 0 : width - (small_entry - 1)),
<                 &texts[small_entry * static_cast<size_t>(number - smallest_small)], small_entry);
<     return true;
< }
< 
@ c
< // the table has columns, the small numbers' texts taken from
< // small_number_texts; returns how many were written, and the line ends
---
> // the table has columns; returns how many were written, and the line ends
@ c
< size_t put_fitting_cells(line_buffer& line, const line_buffer& blank_cells, const std::vector<char>& small_number_texts,
<                          const std::vector<int>& row, int width, bool left)
---
> size_t put_fitting_cells(line_buffer& line, const line_buffer& blank_cells, const std::vector<int>& row, int width,
>                          bool left)
@ c
<     while (j < row.size() &&
<            (small_number_into_field(start + j * cell + 1, row[j], width, left, small_number_texts) ||
<             number_into_field(start + j * cell + 1, row[j], width, left)))
---
>     while (j < row.size() && number_into_field(start + j * cell + 1, row[j], width, left))
@ c
<     // blank cells of a row and the texts of the small numbers, and the rows
<     // are written over the blank cells; else they go cell by cell. No
---
>     // blank cells of a row, and the rows are written over the blank cells;
>     // else they go cell by cell. No
@ d
<     std::vector<char> small_number_texts;
@ d
<         small_number_texts = small_texts(left);
@ c
<         size_t j = lines_fit ? put_fitting_cells(line, blank_cells, small_number_texts, row, cw, left) : 0;
---
>         size_t j = lines_fit ? put_fitting_cells(line, blank_cells, row, cw, left) : 0;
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
