// SPDX-License-Identifier: MIT
#include "harness.h"

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The configuration echo of a run that changes nothing.
const std::string echo =
    "config.min=-2147483648\n"
    "config.max=2147483647\n"
    "config.width=3\n"
    "config.align=left\n"
    "\n";

// With no rows there are no value columns either, so what is left is the header row holding just
// the corner above the row numbers. At the default width 3 its segment is 3 + 2 = 5 dashes: the
// field and one blank on both sides.
const std::string empty_table =
    "+-----+\n"
    "|     |\n"
    "+-----+\n";

// The table of the one row 1;2.
const std::string one_two =
    "+-----+-----+-----+\n"
    "|     | A   | B   |\n"
    "+-----+-----+-----+\n"
    "| 1   | 1   | 2   |\n"
    "+-----+-----+-----+\n";

// Goes with exit code 100: a number cell that lies outside config.min to config.max. A sum is not
// held to that range: with config.max=5 the row 4;4;SUM(A:B) is accepted and shows 8.
const std::string out_of_range = "Out of range\n";
// Goes with exit code 102. The cases expect it for a config.max line met while min is above max,
// for a negative width and for a width over 2147483645, the largest for which width + 2 is still
// an int.
const std::string invalid_configuration = "Invalid configuration\n";
// Goes with exit code 103: without a stretch setting, or under stretch 1, the text of a value has
// more characters than the width. The sign counts, so -100 is refused at width 3; leading zeros do
// not, so 0005 passes at width 1.
const std::string too_short = "Cell is too short\n";
// Goes with exit code 105. The line has to be exactly "=": with a blank or a carriage return
// behind it, it is passed over and the search goes on to the end of the input.
const std::string no_end = "No input of end symbol '='\n";

// Echo of a run that sets only the width.
std::string echo_width(const std::string& width)
{
    // The width is taken as text and set in as it stands, so callers pass what the program should
    // print, "0" for config.width=abc for instance. There are no header and stretch lines, since a
    // run that leaves those settings alone does not echo them.
    return "config.min=-2147483648\n"
           "config.max=2147483647\n"
           "config.width=" + width + "\n"
           "config.align=left\n"
           "\n";
}

// Ten rows at width 1: the tenth row number is wider than its cell.
Case row_number_wider_than_width()
{
    // At width 1 a segment has 1 + 2 = 3 dashes, one for the row numbers and one for column A.
    std::string table = "+---+---+\n|   | A |\n+---+---+\n";
    // Row numbers 1 to 9 have one digit and fill their field exactly, so these lines are as long
    // as the border.
    for (int i = 1; i <= 9; ++i)
        table += "| " + std::to_string(i) + " | 1 |\n+---+---+\n";
    // Row number 10 is drawn whole and pushes its line one character past the border. Row numbers
    // are not held to the width as cells are.
    table += "| 10 | 1 |\n+---+---+\n";
    // The cells are the single digit 1 and fit the width, so the wide row number is the one thing
    // that could be refused; exit code 0 shows that it is not.
    return {"row_number_wider_than_width", "config.width=1\n=\n" + repeat("1\n", 10),
            echo_width("1") + table, "", 0};
}

// Column letters run on past 'Z' through the following codes.
Case column_27_is_bracket()
{
    // 28 segments: one for the row numbers and 27 for the columns. Five dashes are the default
    // width 3 and a blank on both sides.
    std::string border = "+" + repeat("-----+", 28) + "\n";
    // The blank corner above the row numbers; the column letters are appended to it.
    std::string header = "|     |";
    // Covers the first 26 columns. Letter, two blanks of padding and the closing blank make up the
    // five characters between the bars.
    for (char c = 'A'; c <= 'Z'; ++c)
        header += std::string(" ") + c + "   |";
    // Column 27 has the index 26, and 65 + 26 = 91 is the code of '['.
    header += " [   |\n";
    // One row, numbered 1, with 27 cells that all hold 0.
    std::string row = "| 1   |" + repeat(" 0   |", 27) + "\n";
    // The line is one 0 followed by 26 times ";0", which makes the 27 cells without a trailing
    // ';'.
    return {"column_27_is_bracket", "=\n0" + repeat(";0", 26) + "\n",
            echo + border + header + border + row + border, "", 0};
}

// The letter of column k: the codes run on past 'Z' through every byte.
char letter(size_t k)
{
    // 65 is the code of 'A'. Index 26 gives 91, '['; index 190 gives 255; index 191 gives 256 %
    // 256 = 0, a NUL; index 256 is back at 'A'. The tables with 2,000 and a million columns go
    // through the whole cycle.
    return static_cast<char>((65 + k) % 256);
}

// text in a field of width, padded behind it (left) or in front (right),
// never cut
std::string field(const std::string& text, int width, bool left = true)
{
    // The comparison has to come before the subtraction, which is unsigned: "1234" in a width of 3
    // would give 3 - 4, a huge count, instead of no padding. The width must not be negative, as
    // the cast would turn it into a huge one.
    size_t fill = text.size() < static_cast<size_t>(width) ? width - text.size() : 0;
    // Text wider than the field has a fill of 0 and comes back unchanged on either side.
    return left ? text + std::string(fill, ' ') : std::string(fill, ' ') + text;
}

// The table part of the output, with header row and row numbers, built row
// by row with plain string operations.
struct Table {
    // Width of one field, without the blanks that row() and the constructor put around it.
    int width;
    // The number of value columns; the column of row numbers is not counted. It is fixed before
    // the first row, because the header is written first, so a caller passes the length of its
    // longest row.
    size_t columns;
    // True pads behind the text, false in front of it; it holds for the letters and row numbers as
    // well as for the cells.
    bool left;
    // One border line with its newline, built once and appended again after the header and after
    // each row.
    std::string border;
    // The expected table so far. It ends with a border after the constructor and after each call
    // of row(), so it is a complete table at those points and can be compared as it is.
    std::string text;
    // Rows added so far, which is also the number of the last one.
    size_t rows = 0;

    // Draws everything above the first row. The parameters hide the members of the same names in
    // the body, but the initializers have made both equal, so either would give the same text.
    Table(int width, size_t columns, bool left = true) : width(width), columns(columns), left(left)
    {
        border = "+";
        // Runs to columns inclusive, since the row numbers need a segment too: Table(3, 1) gets
        // "+-----+-----+".
        for (size_t k = 0; k <= columns; ++k)
            border += std::string(width + 2, '-') + "+";
        border += "\n";
        // The corner above the row numbers is blank over its full width + 2 characters.
        text = border + "|" + std::string(width + 2, ' ') + "|";
        // The letter goes in as a string of length one, built from a count and a character, so
        // that the NUL of column index 191 is kept; a C string would end before it.
        for (size_t k = 0; k < columns; ++k)
            text += " " + field(std::string(1, letter(k)), width, left) + " |";
        // Closes the header row and puts the border under it that the first row starts from.
        text += "\n" + border;
    }

    // Appends one row and its lower border. A row shorter than the table is filled up with blank
    // cells; cells past the column count would be left out.
    void row(const std::vector<std::string>& cells)
    {
        // Counted up before use, so the first row is number 1. A number wider than the field is
        // kept whole, as field() does not cut.
        text += "| " + field(std::to_string(++rows), width, left) + " |";
        // A missing cell is one blank, not an empty text. From width 1 on both look the same, but
        // at width 0 they differ: a masked value leaves "|  |" and a missing cell "|   |", as the
        // case width_zero_masks_everything spells out.
        for (size_t k = 0; k < columns; ++k)
            text += " " + field(k < cells.size() ? cells[k] : " ", width, left) + " |";
        text += "\n" + border;
    }
};

// A standard output that fails past its first bytes, after the echo of
// the configuration went through: the bytes up to the limit, then the
// complaint and 1.
Case output_fails_past_a_limit()
{
    // One column at the default width, so that all the rows have the same length and the size of
    // the whole output is easy to work out.
    Table all(3, 1);
    for (int i = 0; i < 100; ++i)
        all.row({"1"});
    // The echo has 79 bytes, the header with its two borders 42, and each of the 100 rows with its
    // border 28, which makes 2921. The limit has to lie between 79 and 2921 for this case: from
    // 2921 on substr would return the whole text, and there would be no lost output to complain
    // about.
    return {"output_fails_past_a_limit", "=\n" + repeat("1\n", 100), (echo + all.text).substr(0, output_limit),
            unwritable, 1, Output::limited};
}

// One line of a million cells: numbers, and sums of the first cell between
// them.
Case million_cells()
{
    const size_t count = 1000000;
    std::string line;
    std::vector<std::string> cells;
    for (size_t k = 0; k < count; ++k) {
        // An even index gives a number from 0 - 99 = -99 to 1098 - 99 = 999, the range that fits
        // width 3 with nothing to spare. The cast to int comes before the subtraction, which on
        // the unsigned k would wrap round for small indexes.
        std::string cell = k % 2 == 0 ? std::to_string(static_cast<int>(k % 1099) - 99) : "SUM(A:A)";
        // The last cell is followed by the newline instead of a ';'.
        line += cell + (k + 1 < count ? ";" : "\n");
        // A:A names the first cell of the line, which is -99 from index 0, so each sum cell has
        // that value and fits the width as well.
        cells.push_back(k % 2 == 0 ? cell : "-99");
    }
    // The header has a million letters, so their codes run through the cycle of 256 thousands of
    // times, NUL included.
    Table table(3, count);
    table.row(cells);
    return {"million_cells", "=\n" + line, echo + table.text, "", 0};
}

// A million rows of two or three cells; the row numbers outgrow the cells.
Case million_rows()
{
    const int count = 1000000;
    std::string input = "=\n";
    // Three columns, the length of the longer rows. The first of them comes at i = 0, and the
    // two-cell rows get a blank third field.
    Table table(3, 3);
    for (int i = 0; i < count; ++i) {
        // At most 999, three digits.
        std::string a = std::to_string(i % 1000);
        // From 0 down to -99, so the minus sign still fits into the three characters.
        std::string b = std::to_string(-(i % 100));
        if (i % 3 == 0) {
            input += a + ";" + b + ";SUM(A:B)\n";
            // The expected sum is a + b worked out from i: for i = 345 the cells are 345 and -45
            // and the sum is 300. It is a multiple of 100 from 0 to 900 and so never too wide.
            table.row({a, b, std::to_string(i % 1000 - i % 100)});
        } else {
            input += a + ";" + b + "\n";
            table.row({a, b});
        }
    }
    // From row 1000 on the row numbers have more than three digits, and their lines grow past the
    // border without a refusal.
    return {"million_rows", input, echo + table.text, "", 0};
}

// 2,000 columns, right-aligned, in a long and a short row.
Case two_thousand_columns()
{
    const size_t count = 2000;
    // The line starts with its first cell, and the loop adds a ';' before each further one, so
    // that none is left over at the end.
    std::string line = "1";
    for (size_t k = 1; k < count; ++k)
        line += ";" + std::to_string(k % 100);
    // The width 2 is just enough for the remainders 0 to 99.
    Table table(2, count, false);
    // Built by the same steps as the line, so that cell k of the table is cell k of the input.
    std::vector<std::string> cells = {"1"};
    for (size_t k = 1; k < count; ++k)
        cells.push_back(std::to_string(k % 100));
    table.row(cells);
    // The short row has one value and 1,999 blank fields, which must still be padded and closed
    // with their bars.
    table.row({"7"});
    return {"two_thousand_columns",
            "config.width=2\nconfig.align=right\n=\n" + line + "\n7\n",
            "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=2\nconfig.align=right\n\n" +
                table.text,
            "", 0};
}

// A width of millions: the fields are written out in full.
Case width_of_millions()
{
    // Three segments of 3,000,002 characters and their bars make a line of about nine million
    // bytes, and the table has five such lines, about 45 million bytes in all.
    Table table(3000000, 2);
    // The two int limits are the longest texts a number cell can have; here they are nearly all
    // padding.
    table.row({"-2147483648", "2147483647"});
    return {"width_of_millions",
            "config.width=3000000\n=\n-2147483648;2147483647\n",
            echo_width("3000000") + table.text, "", 0};
}

// The input the fuzzer reported as a hang, with its config.width of
// 2147483645 cut to 1000: a few bytes that ask for gigabytes of table.
Case fuzzer_wide_table()
{
    // The literal carries the s suffix and the pieces are joined as std::string, so the NUL bytes
    // inside stay part of the input. An octal escape takes three digits at most: in "\0321" the
    // last 1 is a character of its own. The line that begins with "coconfig" is no known key, and
    // the echo keeps align=left.
    std::string input = "config.width=1000\ncoconfig.align=Left\n=\n9=\n"
                        "1\0321;2;SUM(A: B):::CQ2\000\377\177\000\000B:C)\n5;7;SUM(A:A)\n1;2"s +
                        std::string(16, '\2') + "\000\001\000\000"s + std::string(6, '\2') +
                        ":B)N(C\n2;2;SUM(A:B\n1;2;SUM(A:\265)xy";
    // No line has more than three cells, whatever bytes stand between the ';'.
    Table table(1000, 3);
    // "9=" counts as 9, since what follows the digits is ignored. The sums of the second and the
    // last row are 0: a blank or a high byte as the second letter lies before 'A', which makes the
    // range empty. "SUM(A:B" without its closing bracket still gives 2 + 2 = 4.
    for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{
             {"9"}, {"1", "2", "0"}, {"5", "7", "5"}, {"1", "2"}, {"2", "2", "4"}, {"1", "2", "0"}})
        table.row(row);
    return {"fuzzer_wide_table", input, echo_width("1000") + table.text, "", 0};
}

// Every form and length of number, short and wide ones mixed in a row, and
// in reverse, so that each form also ends a line; the expected cells come
// from std::stoi. Under stretch 2
// a wide number is drawn whole, under stretch 0 it is masked.
Case cell_forms(int width, bool left, int stretch)
{
    // The last form is two cells in one string, so the 20 forms make 21 cells. The first three, 0,
    // -0 and 7, are the ones SUM(A:C) adds up; a change to them changes the 7 expected below.
    const std::vector<std::string> forms = {
        "0", "-0", "7", "-7", "+7", " 42", "\t-42", "007", "123abc", "9999", "-9999", "1234567",
        "-1234567", "12345678", "-12345678", "123456789", "2147483647", "-2147483648",
        "0000000000012", "99;5"};
    std::string row;
    for (const std::string& form : forms)
        row += form + ";";
    // Ends the row with the sum and a plain number, 23 cells in all.
    row += "SUM(A:C);-3";
    std::string reversed;
    // Reverses the order of the forms, not of the cells: "99;5" stays as it is and leads the
    // second row.
    for (auto form = forms.rbegin(); form != forms.rend(); ++form)
        reversed += *form + ";";
    // Closes the row without a trailing ';', which makes 22 cells, one fewer than in the first
    // row.
    reversed += "1";

    // Turns an input line into the texts its cells should show: split at ';', convert, write out
    // again, and mask where the stretch asks for it. The width and the stretch are taken from the
    // enclosing call.
    auto drawn = [&](const std::string& line) {
        std::vector<std::string> cells;
        size_t start = 0;
        // Takes the cells that end in a ';', and moves start to the character after it.
        for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
            cells.push_back(line.substr(start, end - start));
        // The text after the last ';' is the last cell. A line that ended in ';' would leave an
        // empty text here, on which std::stoi throws, so the lines passed in must not end that
        // way.
        cells.push_back(line.substr(start));
        std::vector<std::string> texts;
        for (const std::string& cell : cells) {
            // Writing the converted number gives the form the table shows: "+7" becomes 7, "007"
            // becomes 7, "123abc" becomes 123 and "-0" becomes 0. The sum is not a number
            // std::stoi could read, so its value 0 + 0 + 7 is given directly.
            std::string text = cell == "SUM(A:C)" ? "7" : std::to_string(std::stoi(cell));
            // The length of the converted text decides, not that of the input: "0000000000012" is
            // shown as 12 at width 3, while "9999" becomes "###". At width 0 the mask is an empty
            // text, which is still a cell and differs from a missing one.
            if (stretch == 0 && text.size() > static_cast<size_t>(width))
                text = std::string(width, '#');
            texts.push_back(text);
        }
        return texts;
    };
    std::vector<std::string> first = drawn(row);
    std::vector<std::string> second = drawn(reversed);
    // The first row is the longest with 23 cells and sets the number of columns.
    Table table(width, first.size(), left);
    table.row(first);
    // Has 22 cells, so its last field is blank.
    table.row(second);
    // A single short value after two full rows: the other 22 fields must come out blank, with
    // nothing of the rows before.
    table.row(drawn("5"));
    // Used twice, as the input and as the expected echo. This works because the lines are spelled
    // and ordered as the echo prints them, width, align, stretch; another order here would break
    // the comparison and not the table.
    std::string settings = "config.width=" + std::to_string(width) + "\nconfig.align=" +
                           (left ? "left" : "right") + "\nconfig.stretch=" + std::to_string(stretch) + "\n";
    // The three parameters go into the name, so that the 32 combinations made in cases() can be
    // told apart.
    return {"cell_forms_width_" + std::to_string(width) + (left ? "_left" : "_right") + "_stretch_" +
                std::to_string(stretch),
            settings + "=\n" + row + "\n" + reversed + "\n5\n",
            "config.min=-2147483648\nconfig.max=2147483647\n" + settings + "\n" + table.text, "", 0};
}

std::vector<Case> cases()
{
    std::vector<Case> all = {
        // The configuration section and its end marker.
        {"empty_input", "", "", no_end, 105},
        {"no_end_marker", "config.min=1\n", "", no_end, 105},
        {"marker_with_trailing_space_is_ignored", "= \n", "", no_end, 105},
        {"marker_with_cr_is_ignored", "=\r\n", "", no_end, 105},
        {"marker_only", "=\n", echo + empty_table, "", 0},
        {"marker_without_newline", "=", echo + empty_table, "", 0},
        {"line_after_ignored_marker_is_read", "= \n=\n", echo + empty_table, "", 0},
        {"header_zero_without_rows",
         "config.header=0\n=\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=3\n"
         "config.align=left\nconfig.header=0\n\n+\n",
         "", 0},
        {"min_above_max", "config.min=5\nconfig.max=3\n=\n", "", invalid_configuration, 102},
        {"min_after_max_is_not_tested", "config.max=3\nconfig.min=5\n=\n4\n", "", out_of_range, 100},
        {"min_equal_to_max",
         "config.min=5\nconfig.max=5\n=\n5\n",
         "config.min=5\nconfig.max=5\nconfig.width=3\nconfig.align=left\n\n"
         "+-----+-----+\n|     | A   |\n+-----+-----+\n| 1   | 5   |\n+-----+-----+\n",
         "", 0},
        {"key_without_value_runs_its_test", "config.max=3\nconfig.min=5\nconfig.max\n=\n", "",
         invalid_configuration, 102},
        {"negative_width", "config.width=-1\n=\n", "", invalid_configuration, 102},
        {"width_zero", "config.width=0\n=\n", echo_width("0") + "+--+\n|  |\n+--+\n", "", 0},
        {"width_not_a_number_is_zero", "config.width=abc\n=\n", echo_width("0") + "+--+\n|  |\n+--+\n",
         "", 0},
        {"width_kept_without_value", "config.width=5\nconfig.width=\n=\n",
         echo_width("5") + "+-------+\n|       |\n+-------+\n", "", 0},
        {"width_followed_by_text", "config.width=1 cells\n=\n", echo_width("1") + "+---+\n|   |\n+---+\n",
         "", 0},
        {"max_beyond_int_is_clamped",
         "config.max=5\nconfig.max=99999999999\n=\n", echo + empty_table, "", 0},
        {"spaces_around_equals_are_ignored", "config.min = 5\n=\n", echo + empty_table, "", 0},
        {"header_minus_one_is_default", "config.header=-1\n=\n", echo + empty_table, "", 0},
        {"stretch_one_raises_width",
         "config.stretch=1\n=\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=4\n"
         "config.align=left\nconfig.stretch=1\n\n+------+\n|      |\n+------+\n",
         "", 0},
        {"width_after_stretch_drops_raise",
         "config.stretch=1\nconfig.width=3\n=\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=3\n"
         "config.align=left\nconfig.stretch=1\n\n" + empty_table,
         "", 0},
        {"every_stretch_line_raises_again",
         "config.width=3\nconfig.stretch=1\nconfig.stretch=\n=\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=5\n"
         "config.align=left\nconfig.stretch=1\n\n+-------+\n|       |\n+-------+\n",
         "", 0},
        {"align_other_word_is_right",
         "config.align=Left\n=\n1;2\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=3\nconfig.align=Left\n\n"
         "+-----+-----+-----+\n|     |   A |   B |\n+-----+-----+-----+\n"
         "|   1 |   1 |   2 |\n+-----+-----+-----+\n",
         "", 0},
        {"align_takes_one_word",
         "config.align=left right\n=\n7\n",
         echo + "+-----+-----+\n|     | A   |\n+-----+-----+\n| 1   | 7   |\n+-----+-----+\n", "", 0},
        {"second_marker_is_a_data_line", "=\n=\n", "", invalid_input, 101},

        // Widths that would carry width + 2 past the int range.
        {"width_beyond_limit", "config.width=2147483646\n=\n", "", invalid_configuration, 102},
        {"width_beyond_int", "config.width=99999999999\n=\n", "", invalid_configuration, 102},
        {"width_at_limit_is_accepted", "config.width=2147483645\n=\nabc\n", "", invalid_input, 101},
        {"stretch_raise_to_limit_is_accepted", "config.width=2147483644\nconfig.stretch=1\n=\nx\n", "",
         invalid_input, 101},
        {"stretch_raise_beyond_limit", "config.width=2147483645\nconfig.stretch=1\n=\n", "",
         invalid_configuration, 102},
        // Found by the fuzzer: the widest width without a border segment to draw.
        {"width_at_limit_without_segments",
         "config.width=2147483645\nconfig.header=0\n=\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=2147483645\n"
         "config.align=left\nconfig.header=0\n\n+\n",
         "", 0},

        // Worked examples of the table.
        // The README's example with 1000 in a row, past its config.max.
        {"readme_example_with_1000",
         "config.width=4\nconfig.max=500\n=\n1;2;SUM(A:B)\n10;-5\n1000\n120;SUM(A:A);7;SUM(A:C)\n", "",
         out_of_range, 100},
        {"sum_and_short_row",
         "config.width=3\n=\n1;2;SUM(A:B)\n10;-5\n",
         echo +
             "+-----+-----+-----+-----+\n"
             "|     | A   | B   | C   |\n"
             "+-----+-----+-----+-----+\n"
             "| 1   | 1   | 2   | 3   |\n"
             "+-----+-----+-----+-----+\n"
             "| 2   | 10  | -5  |     |\n"
             "+-----+-----+-----+-----+\n",
         "", 0},
        {"right_without_header",
         "config.align=right\nconfig.header=0\n=\n7;-12\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=3\nconfig.align=right\n"
         "config.header=0\n\n+-----+-----+\n|   7 | -12 |\n+-----+-----+\n",
         "", 0},

        // Splitting a line into cells and converting them.
        {"trailing_semicolon_makes_no_cell",
         "=\n1;2;\n",
         echo + "+-----+-----+-----+\n|     | A   | B   |\n+-----+-----+-----+\n"
                "| 1   | 1   | 2   |\n+-----+-----+-----+\n",
         "", 0},
        {"empty_lines_are_skipped",
         "=\n\n1\n\n",
         echo + "+-----+-----+\n|     | A   |\n+-----+-----+\n| 1   | 1   |\n+-----+-----+\n", "", 0},
        {"number_forms",
         "=\n+5; 7;12abc;-0;0x1F\n",
         echo + "+-----+-----+-----+-----+-----+-----+\n"
                "|     | A   | B   | C   | D   | E   |\n"
                "+-----+-----+-----+-----+-----+-----+\n"
                "| 1   | 5   | 7   | 12  | 0   | 0   |\n"
                "+-----+-----+-----+-----+-----+-----+\n",
         "", 0},
        {"cr_after_last_number_is_ignored",
         "=\n1;2\r\n",
         echo + "+-----+-----+-----+\n|     | A   | B   |\n+-----+-----+-----+\n"
                "| 1   | 1   | 2   |\n+-----+-----+-----+\n",
         "", 0},
        {"cr_alone_in_last_cell", "=\n1;\r\n", "", invalid_input, 101},
        {"empty_cell", "=\n1;;2\n", "", invalid_input, 101},
        {"semicolon_only", "=\n;\n", "", invalid_input, 101},
        {"spaces_only", "=\n  \n", "", invalid_input, 101},
        {"lower_case_sum", "=\n1;sum(A:A)\n", "", invalid_input, 101},
        {"space_before_sum", "=\n1; SUM(A:A)\n", "", invalid_input, 101},
        {"lone_minus", "=\n-\n", "", invalid_input, 101},
        // Read from an eight-byte word, as a cell with 8 bytes after its start is.
        {"lone_minus_among_cells", "=\n1;-;22222;33333\n", "", invalid_input, 101},
        // One sign at most, and digits right after it, as std::stoi takes them.
        {"plus_then_minus", "=\n+-5\n", "", invalid_input, 101},
        {"minus_then_plus", "=\n-+5\n", "", invalid_input, 101},
        {"two_plus_signs", "=\n++5\n", "", invalid_input, 101},
        {"lone_plus", "=\n+\n", "", invalid_input, 101},
        {"blank_after_sign", "=\n+ 5\n", "", invalid_input, 101},
        {"every_leading_blank",
         "=\n\t\v\f\r +7;\t-00012\n",
         echo + "+-----+-----+-----+\n|     | A   | B   |\n+-----+-----+-----+\n"
                "| 1   | 7   | -12 |\n+-----+-----+-----+\n",
         "", 0},
        {"beyond_int_is_invalid_not_too_short", "=\n3000000000\n", "", invalid_input, 101},
        {"refused_line_after_accepted_ones", "=\n1\n2\n3\nx\n", "", invalid_input, 101},

        // Range and width of number cells.
        {"four_characters_too_wide", "=\n1000\n", "", too_short, 103},
        {"minus_sign_counts", "=\n-100\n", "", too_short, 103},
        {"widest_accepted",
         "=\n999;-99\n",
         echo + "+-----+-----+-----+\n|     | A   | B   |\n+-----+-----+-----+\n"
                "| 1   | 999 | -99 |\n+-----+-----+-----+\n",
         "", 0},
        {"width_is_tested_before_range", "config.max=100\n=\n1000\n", "", too_short, 103},
        {"range_is_tested_when_width_masks", "config.max=100\nconfig.stretch=0\n=\n1000\n", "",
         out_of_range, 100},
        {"below_min", "config.min=-5\n=\n-6\n", "", out_of_range, 100},
        {"leading_zeros_do_not_count",
         "config.width=1\n=\n0005\n",
         echo_width("1") + "+---+---+\n|   | A |\n+---+---+\n| 1 | 5 |\n+---+---+\n", "", 0},
        {"width_zero_refuses_everything", "config.width=0\n=\n0\n", "", too_short, 103},

        // SUM cells.
        {"sum_as_first_cell", "=\nSUM(A:B)\n", "", invalid_input, 101},
        {"sum_past_handled_cells", "=\n1;2;SUM(A:C)\n", "", invalid_input, 101},
        {"sum_forms",
         "=\n1;2;SUM(B:C)\n5;7;SUM(A:A)\n1;2;SUM(C:A)\n1;SUM(A:A);SUM(A:B)\n"
         "1;2;SUM(A:B\n1;2;SUM(A:B)xyz\n1;2;SUM(A: B)\n1;2;SUM(A:)\n",
         echo +
             "+-----+-----+-----+-----+\n"
             "|     | A   | B   | C   |\n"
             "+-----+-----+-----+-----+\n"
             "| 1   | 1   | 2   | 3   |\n+-----+-----+-----+-----+\n"
             "| 2   | 5   | 7   | 5   |\n+-----+-----+-----+-----+\n"
             "| 3   | 1   | 2   | 0   |\n+-----+-----+-----+-----+\n"
             "| 4   | 1   | 1   | 2   |\n+-----+-----+-----+-----+\n"
             "| 5   | 1   | 2   | 3   |\n+-----+-----+-----+-----+\n"
             "| 6   | 1   | 2   | 3   |\n+-----+-----+-----+-----+\n"
             "| 7   | 1   | 2   | 0   |\n+-----+-----+-----+-----+\n"
             "| 8   | 1   | 2   | 0   |\n+-----+-----+-----+-----+\n",
         "", 0},
        {"sum_open_only", "=\n1;2;SUM(\n", "", invalid_input, 101},
        {"sum_one_letter", "=\n1;2;SUM(A\n", "", invalid_input, 101},
        {"sum_without_colon", "=\n1;2;SUM(AB)\n", "", invalid_input, 101},
        {"sum_ends_at_colon", "=\n1;2;SUM(A:\n", "", invalid_input, 101},
        {"sum_too_wide", "=\n600;600;SUM(A:B)\n", "", too_short, 103},
        {"sum_above_max_is_stored",
         "config.max=5\n=\n4;4;SUM(A:B)\n",
         "config.min=-2147483648\nconfig.max=5\nconfig.width=3\nconfig.align=left\n\n"
         "+-----+-----+-----+-----+\n|     | A   | B   | C   |\n+-----+-----+-----+-----+\n"
         "| 1   | 4   | 4   | 8   |\n+-----+-----+-----+-----+\n",
         "", 0},
        // A sum at either int limit is drawn; one past it is refused.
        {"sum_at_int_max",
         "config.width=10\n=\n2147483646;1;SUM(A:B)\n",
         echo_width("10") +
             "+------------+------------+------------+------------+\n"
             "|            | A          | B          | C          |\n"
             "+------------+------------+------------+------------+\n"
             "| 1          | 2147483646 | 1          | 2147483647 |\n"
             "+------------+------------+------------+------------+\n",
         "", 0},
        {"sum_beyond_int", "config.width=10\n=\n2147483647;1;SUM(A:B)\n", "", invalid_input, 101},
        {"sum_at_int_min",
         "config.width=11\n=\n-2147483647;-1;SUM(A:B)\n",
         echo_width("11") +
             "+-------------+-------------+-------------+-------------+\n"
             "|             | A           | B           | C           |\n"
             "+-------------+-------------+-------------+-------------+\n"
             "| 1           | -2147483647 | -1          | -2147483648 |\n"
             "+-------------+-------------+-------------+-------------+\n",
         "", 0},
        {"sum_below_int", "config.width=11\n=\n-2147483648;-1;SUM(A:B)\n", "", invalid_input, 101},
        {"sum_range_is_tested_before_width",
         "config.width=10\n=\n-999999999;-999999999;-999999999;SUM(A:C)\n", "", invalid_input, 101},
        {"only_the_exact_sum_counts",
         "config.width=10\n=\n2147483647;1;-2;SUM(A:C)\n",
         echo_width("10") +
             "+------------+------------+------------+------------+------------+\n"
             "|            | A          | B          | C          | D          |\n"
             "+------------+------------+------------+------------+------------+\n"
             "| 1          | 2147483647 | 1          | -2         | 2147483646 |\n"
             "+------------+------------+------------+------------+------------+\n",
         "", 0},

        // The overflow policies.
        {"stretch_zero_masks",
         "config.stretch=0\n=\n600;600;SUM(A:B)\n1234;-100;999\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=3\nconfig.align=left\n"
         "config.stretch=0\n\n"
         "+-----+-----+-----+-----+\n|     | A   | B   | C   |\n+-----+-----+-----+-----+\n"
         "| 1   | 600 | 600 | ### |\n+-----+-----+-----+-----+\n"
         "| 2   | ### | ### | 999 |\n+-----+-----+-----+-----+\n",
         "", 0},
        {"stretch_two_draws_whole",
         "config.stretch=2\n=\n1234;5\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=3\nconfig.align=left\n"
         "config.stretch=2\n\n"
         "+-----+-----+-----+\n|     | A   | B   |\n+-----+-----+-----+\n"
         "| 1   | 1234 | 5   |\n+-----+-----+-----+\n",
         "", 0},
        {"stretch_one_accepts_raised_width",
         "config.stretch=1\n=\n9999\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=4\nconfig.align=left\n"
         "config.stretch=1\n\n+------+------+\n|      | A    |\n+------+------+\n"
         "| 1    | 9999 |\n+------+------+\n",
         "", 0},
        {"stretch_one_refuses_too_wide", "config.stretch=1\n=\n10000\n", "", too_short, 103},
        {"stretch_one_refuses_too_wide_sum", "config.stretch=1\n=\n5000;5000;SUM(A:B)\n", "", too_short,
         103},
        {"width_zero_masks_everything",
         "config.width=0\nconfig.stretch=0\n=\n5\n1;2\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=0\nconfig.align=left\n"
         "config.stretch=0\n\n"
         "+--+--+--+\n|  | A | B |\n+--+--+--+\n"
         "| 1 |  |   |\n+--+--+--+\n"
         "| 2 |  |  |\n+--+--+--+\n",
         "", 0},

        // Hostile input: line ends, NUL and high bytes, numbers past 32 and 64 bits.
        {"data_line_without_newline",
         "=\n1;2",
         echo + "+-----+-----+-----+\n|     | A   | B   |\n+-----+-----+-----+\n"
                "| 1   | 1   | 2   |\n+-----+-----+-----+\n",
         "", 0},
        {"crlf_values_and_rows",
         "config.width=4\r\nconfig.align=right\r\n=\n5;SUM(A:A)\r\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=4\nconfig.align=right\n\n"
         "+------+------+------+\n|      |    A |    B |\n+------+------+------+\n"
         "|    1 |    5 |    5 |\n+------+------+------+\n",
         "", 0},
        {"crlf_everywhere_hides_the_marker", "config.width=4\r\n=\r\n1\r\n", "", no_end, 105},
        // A NUL ends a value as it ends a C string; a word keeps it.
        {"nul_and_high_bytes_in_values",
         "config.align=\xc3\xa9\0x\nconfig.width=2\0 9\nconfig.min\0=5\n=\n1\0x;2\xff;SUM(A:\xff)\n"s,
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=2\nconfig.align=\xc3\xa9\0x\n\n"
         "+----+----+----+----+\n|    |  A |  B |  C |\n+----+----+----+----+\n"
         "|  1 |  1 |  2 |  0 |\n+----+----+----+----+\n"s,
         "", 0},
        {"nul_before_digits", "=\n1;\0" "1\n"s, "", invalid_input, 101},
        {"high_bytes_only", "=\n\xc3\xa9\n", "", invalid_input, 101},
        {"nul_inside_sum", "=\n1;SUM(A\0:A)\n"s, "", invalid_input, 101},
        // A NUL for either letter ends the cell before the scan stores it.
        {"nul_first_sum_letter", "=\nSUM(\0:\xff)\n"s, "", invalid_input, 101},
        {"nul_last_sum_letter", "=\n1;SUM(A:\0)\n"s, "", invalid_input, 101},
        {"high_byte_sum_letter_counts_negative", "=\n1;SUM(\xff:A)\n", "", invalid_input, 101},
        {"int_limits_accepted",
         "config.width=11\n=\n-2147483648;2147483647\n",
         echo_width("11") +
             "+-------------+-------------+-------------+\n"
             "|             | A           | B           |\n"
             "+-------------+-------------+-------------+\n"
             "| 1           | -2147483648 | 2147483647  |\n"
             "+-------------+-------------+-------------+\n",
         "", 0},
        {"just_past_int_max", "config.width=11\n=\n2147483648\n", "", invalid_input, 101},
        {"just_past_int_min", "config.width=11\n=\n-2147483649\n", "", invalid_input, 101},
        {"past_64_bits", "config.width=11\n=\n18446744073709551616\n", "", invalid_input, 101},
        {"past_64_bits_negative", "config.width=11\n=\n-99999999999999999999\n", "", invalid_input, 101},
        {"configuration_past_64_bits_is_clamped",
         "config.max=99999999999999999999\nconfig.min=-99999999999999999999\n"
         "config.stretch=99999999999999999999\nconfig.header=-99999999999999999999\n=\n1234\n",
         "config.min=-2147483648\nconfig.max=2147483647\nconfig.width=3\nconfig.align=left\n"
         "config.stretch=2147483647\nconfig.header=-2147483648\n\n"
         "+-----+-----+\n|     | A   |\n+-----+-----+\n| 1   | 1234 |\n+-----+-----+\n",
         "", 0},
        {"width_past_64_bits", "config.width=18446744073709551617\n=\n", "", invalid_configuration, 102},
        {"sum_chain_past_int_max", "config.width=11\n=\n1073741824;SUM(A:A);SUM(A:B)\n", "", invalid_input,
         101},
        {"sum_chain_to_int_min",
         "config.width=11\n=\n-1073741824;SUM(A:A);SUM(A:B)\n",
         echo_width("11") +
             "+-------------+-------------+-------------+-------------+\n"
             "|             | A           | B           | C           |\n"
             "+-------------+-------------+-------------+-------------+\n"
             "| 1           | -1073741824 | -1073741824 | -2147483648 |\n"
             "+-------------+-------------+-------------+-------------+\n",
         "", 0},
        {"sum_chain_past_int_min", "config.width=11\n=\n-1073741824;SUM(A:A);SUM(A:B);SUM(A:A)\n"
         "-1073741825;SUM(A:A);SUM(A:B)\n", "", invalid_input, 101},

        // Standard output: on /dev/full a refusal keeps its code; a regular
        // file gets what a pipe gets.
        {"refusal_keeps_its_code_when_output_unwritable", "=\nx\n", "", invalid_input, 101, Output::full},
        // Once the output has failed, no more of the table is built: lines
        // of gigabytes, one for each row, would take minutes.
        {"lost_output_builds_no_more_rows", "config.width=2147483645\n=\n" + repeat("1;2;3\n", 400), "", unwritable,
         1, Output::full},
        {"output_to_a_file", "=\n1\n",
         echo + "+-----+-----+\n|     | A   |\n+-----+-----+\n| 1   | 1   |\n+-----+-----+\n", "", 0,
         Output::file},

        // A refusal ends the run at once, while the input is still open.
        with_input({"out_of_range_while_input_stays_open", "config.max=5\n=\n1\n6\n", "", out_of_range, 100},
                   Stdin::open_pipe),
        with_input({"invalid_input_while_input_stays_open", "=\nabc\n", "", invalid_input, 101}, Stdin::open_pipe),
        with_input({"sum_too_far_while_input_stays_open", "=\n1;SUM(A:C)\n", "", invalid_input, 101}, Stdin::open_pipe),
        with_input({"too_short_while_input_stays_open", "=\n1000\n", "", too_short, 103}, Stdin::open_pipe),
        with_input({"invalid_configuration_while_input_stays_open", "config.width=-1\n", "", invalid_configuration,
                    102}, Stdin::open_pipe),
        with_input({"refusal_after_many_rows_while_input_stays_open", "=\n" + repeat("1;2;SUM(A:B)\n", 20000) + "1;x\n",
                    "", invalid_input, 101}, Stdin::open_pipe),

        // A read that fails ends the input as its end does.
        with_input({"input_a_directory", "", "", no_end, 105}, Stdin::directory),
        with_input({"input_closed", "", "", no_end, 105}, Stdin::closed),
        with_input({"terminal_hangs_up_in_configuration", "config.width=4\n", "", no_end, 105}, Stdin::hangup),
        with_input({"terminal_hangs_up_after_rows", "config.width=4\n=\n1;2\n\n30\n",
                    echo_width("4") +
                        "+------+------+------+\n|      | A    | B    |\n+------+------+------+\n"
                        "| 1    | 1    | 2    |\n+------+------+------+\n"
                        "| 2    | 30   |      |\n+------+------+------+\n",
                    "", 0}, Stdin::hangup),
        with_input({"terminal_hangs_up_after_a_refusal", "=\n1\n-\n2\n", "", invalid_input, 101}, Stdin::hangup),
        // A last line without a newline, handed over by Ctrl-D before the
        // hang-up, is a line all the same.
        with_input({"terminal_hangs_up_after_end_marker_without_newline", "=", echo + empty_table, "", 0},
                   Stdin::hangup),
        with_input({"terminal_hangs_up_after_configuration_line_without_newline", "config.min=1\nconfig.max=0", "",
                    invalid_configuration, 102}, Stdin::hangup),
        with_input({"terminal_hangs_up_after_row_without_newline", "=\n1;2", echo + one_two, "", 0}, Stdin::hangup),
        // Ctrl-D hands over "=", a second one ends the input: no reader may
        // read again, where the terminal would wait.
        with_input({"terminal_ends_after_end_marker_and_two_ctrl_d", "=\x04\x04", echo + empty_table, "", 0},
                   Stdin::terminal),
        with_input({"terminal_ends_after_a_row_and_two_ctrl_d", "=\n1;2\x04\x04", echo + one_two, "", 0},
                   Stdin::terminal),
    };
    all.push_back(row_number_wider_than_width());
    all.push_back(output_fails_past_a_limit());
    all.push_back(column_27_is_bracket());
    all.push_back(two_thousand_columns());
    all.push_back(fuzzer_wide_table());
    for (int width : {0, 1, 3, 7, 8, 11, 29, 30})
        for (bool left : {true, false})
            for (int stretch : {0, 2})
                all.push_back(cell_forms(width, left, stretch));
    return all;
}

// A cell or a configuration value that memory cannot hold ends the run,
// though its line is whole and another follows: no table is printed.
Case cell_beyond_memory()
{
    return with_address_space({"cell_beyond_memory", "=\n1;" + too_many_digits() + "5\n7;8\n", "", out_of_memory, 1},
                              small_address_space);
}

// The same for the part before the end marker. The value belongs to config.align, which keeps its
// word as text, so its length cannot be clamped away as that of a number is.
Case configuration_value_beyond_memory()
{
    // The marker and a valid row follow, so a run that dropped the long line and went on would
    // print the echo and a table, and the empty expected output would not match.
    return with_address_space({"configuration_value_beyond_memory",
                               "config.align=" + too_many_digits() + "\n=\n1\n", "", out_of_memory, 1},
                              small_address_space);
}

// Rows that memory holds, though not six times their file's size: the
// table grows as it goes, and is printed whole.
Case rows_within_memory()
{
    const int count = 200000;
    std::string input = "=\n";
    Table table(3, 9);
    for (int i = 0; i < count; ++i) {
        input += "1;2;3;4;5;6;7;8;9\n";
        table.row({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    }
    return with_address_space({"rows_within_memory", input, echo + table.text, "", 0}, small_address_space);
}

// Long cells of few values, where a store sized by the file's bytes would
// ask for room for millions of values that memory does not give: the values
// are stored as they come.
Case long_cells_within_memory()
{
    const int count = 2000;
    std::string input = "=\n";
    Table table(3, 1);
    for (int i = 0; i < count; ++i) {
        input += "1" + std::string(8000, 'x') + "\n";
        table.row({"1"});
    }
    return with_address_space({"long_cells_within_memory", input, echo + table.text, "", 0}, small_address_space);
}

std::vector<LargeCase> large_cases()
{
    return {
        {"long_cells_within_memory", long_cells_within_memory},
        {"rows_within_memory", rows_within_memory},
        {"million_cells", million_cells},
        {"million_rows", million_rows},
        {"width_of_millions", width_of_millions},
        {"cell_beyond_memory", cell_beyond_memory},
        {"configuration_value_beyond_memory", configuration_value_beyond_memory},
    };
}

// The shapes of input that the table is held in, with the bound of the
// ladder of limits of address space of each: rows of 1,000 short cells, rows
// of one cell, one long row, and one row of a few very long cells. Each holds
// a little more than a power of two of values or of bytes in a line, where a
// store or a string that doubles holds nearly twice what it uses; the rows
// of short cells come a second time in a round number. Each is as large as
// lets all its rungs run in a second or so.
std::vector<LadderShape> ladder_shapes()
{
    const std::string tiny = "=\n1;2;SUM(A:B)\n";
    return {
        // 1,049,000 values, past 2^20.
        {"short_cells_within_memory", [] { return "=\n" + repeat(repeat("1;", 999) + "1\n", 1049); }, 3, tiny},
        // 1,000,000 values, where a store that doubles uses most of its room.
        {"square_of_short_cells_within_memory",
         [] { return "=\n" + repeat(repeat("1;", 999) + "1\n", 1000); }, 3, tiny},
        // 66,536 rows, past 2^16.
        {"one_cell_rows_within_memory", [] { return "=\n" + repeat("7\n", (1 << 16) + 1000); }, 8, tiny},
        // 525,289 values, past 2^19, in a line of 1,050,577 bytes, past 2^20.
        {"one_long_row_within_memory", [] { return "=\n" + repeat("1;", (1 << 19) + 1000) + "1\n"; }, 4.3, tiny},
        // A line of 2,100,004 bytes, past 2^21.
        {"few_long_cells_within_memory",
         [] { return "=\n" + repeat("1" + std::string(699999, 'x') + ";", 3) + "1\n"; }, 2.3, tiny},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(config_table, Program, testing::ValuesIn(cases()), case_name);
INSTANTIATE_TEST_SUITE_P(config_table, LargeProgram, testing::ValuesIn(large_cases()), large_case_name);
INSTANTIATE_TEST_SUITE_P(config_table, AddressSpaceLadder, testing::ValuesIn(ladder_shapes()), shape_name);
