// SPDX-License-Identifier: MIT
#include "harness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string prompt = "zadejte cislo\n";
const std::string out_of_range = "Out of Range\n";

// text left-aligned in a field of width, never cut
std::string field(const std::string& text, int width)
{
    int fill = width - static_cast<int>(text.size());
    return fill > 0 ? text + std::string(fill, ' ') : text;
}

// The table part of the output for cells of column width cw, built row by
// row; the column letters run on past 'Z' through every byte.
struct Table {
    int cw;
    size_t columns;
    std::string border;
    std::string text;
    size_t rows = 0;

    Table(int cw, size_t columns) : cw(cw), columns(columns)
    {
        border = "+" + repeat(std::string(cw + 2, '-') + "+", static_cast<int>(columns) + 1) + "\n";
        text = border + "|" + std::string(cw + 2, ' ') + "|";
        for (size_t k = 0; k < columns; ++k)
            text += " " + field(std::string(1, static_cast<char>((65 + k) % 256)), cw) + " |";
        text += "\n" + border;
    }

    void row(const std::vector<std::string>& cells)
    {
        text += "| " + field(std::to_string(++rows), cw) + " |";
        for (size_t k = 0; k < columns; ++k)
            text += " " + field(k < cells.size() ? cells[k] : " ", cw) + " |";
        text += "\n" + border;
    }
};

// The prompt and the table, for cells of column width cw.
std::string table(int cw, const std::vector<std::vector<std::string>>& rows)
{
    size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    Table all(cw, columns);
    for (const auto& row : rows)
        all.row(row);
    return prompt + all.text;
}

Case widening_accumulates_over_lines()
{
    std::vector<std::vector<std::string>> rows(200, {"-9999999"});
    return {"widening_accumulates_over_lines", repeat("-9999999\n", 200), table(3 + 5 * 200, rows), "", 0};
}

// A standard output that fails past its first bytes, after the prompt went
// through: the bytes up to the limit, then the complaint and 1.
Case output_fails_past_a_limit()
{
    std::vector<std::vector<std::string>> rows(100, {"1"});
    return {"output_fails_past_a_limit", repeat("1\n", 100), table(3, rows).substr(0, output_limit), unwritable, 1,
            Output::limited};
}

Case row_number_wider_than_column()
{
    std::vector<std::vector<std::string>> rows(1000, {"1"});
    return {"row_number_wider_than_column", repeat("1\n", 1000), table(3, rows), "", 0};
}

// Column letters run on past 'Z' through the following codes.
Case column_27_is_bracket()
{
    std::string out = table(3, {std::vector<std::string>(27, "0")});
    return {"column_27_is_bracket", "0" + repeat(";0", 26) + "\n", out, "", 0};
}

// Sums of sums double: v, v, 2v, 4v, ... after the cells of head.
std::string doubling(const std::string& head, int sums)
{
    std::string line = head;
    for (int i = 0; i < sums; ++i)
        line += ";SUM(A:" + std::string(1, static_cast<char>('A' + i)) + ")";
    return line;
}

// -9999999 doubled to a prefix of -2559999744, below the int range, then
// positive cells, then the sum of them all.
Case exact_sum_counts(const std::string& name, int positives, const std::string& total)
{
    std::string line = doubling("-9999999", 8) + repeat(";98888999", positives) + ";SUM(A:" +
                       std::string(1, static_cast<char>('A' + 8 + positives)) + ")";
    if (total.empty())
        return {name, line + "\n", prompt, invalid_input, 101};
    std::vector<std::string> row = {"-9999999", "-9999999", "-19999998", "-39999996", "-79999992",
                                    "-159999984", "-319999968", "-639999936", "-1279999872"};
    for (int i = 0; i < positives; ++i)
        row.push_back("98888999");
    row.push_back(total);
    return {name, line + "\n", table(3 + 5 + 5 * positives, {row}), "", 0};
}

// One line of a million cells; with sums, every other cell adds the first.
Case million_cells(const std::string& name, bool sums)
{
    const size_t count = 1000000;
    std::string line;
    std::vector<std::string> cells;
    for (size_t k = 0; k < count; ++k) {
        bool sum = sums && k % 2 == 1;
        std::string cell = sum ? "SUM(A:A)" : std::to_string(static_cast<int>(k % 1099) - 99);
        line += cell + (k + 1 < count ? ";" : "\n");
        cells.push_back(sum ? "-99" : cell);
    }
    Table all(3, count);
    all.row(cells);
    return {name, line, prompt + all.text, "", 0};
}

// A million rows of one to three cells; the row numbers outgrow the cells.
Case million_rows()
{
    const int count = 1000000;
    std::string input;
    Table all(3, 3);
    for (int i = 0; i < count; ++i) {
        std::string a = std::to_string(i % 1000 - 99);
        switch (i % 3) {
        case 0:
            input += a + "\n";
            all.row({a});
            break;
        case 1:
            input += a + ";SUM(A:A)\n";
            all.row({a, a});
            break;
        default:
            input += a + ";7;SUM(A:B)\n";
            all.row({a, "7", std::to_string(i % 1000 - 92)});
        }
    }
    return {"million_rows", input, prompt + all.text, "", 0};
}

// 2,000 columns in a long and a short row.
Case two_thousand_columns()
{
    std::string line = "1";
    std::vector<std::string> cells = {"1"};
    for (int k = 1; k < 2000; ++k) {
        line.append(";").append(std::to_string(k % 100));
        cells.push_back(std::to_string(k % 100));
    }
    return {"two_thousand_columns", line + "\n7\n", table(3, {cells, {"7"}}), "", 0};
}

// A cell that memory cannot hold ends the run, though its line is whole and
// another follows: no table is printed.
Case cell_beyond_memory()
{
    return with_address_space(
        {"cell_beyond_memory", "1;" + too_many_digits() + "5\n7;8\n", prompt, out_of_memory, 1},
        small_address_space);
}

// Rows that memory holds, though not six times their file's size: the
// table grows as it goes, and is printed whole.
Case rows_within_memory()
{
    const int count = 200000;
    std::string input;
    Table all(3, 9);
    for (int i = 0; i < count; ++i) {
        input += "1;2;3;4;5;6;7;8;9\n";
        all.row({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    }
    return with_address_space({"rows_within_memory", input, prompt + all.text, "", 0}, small_address_space);
}

// Long cells of few values, where a store sized by the file's bytes would
// ask for room for millions of values that memory does not give: the values
// are stored as they come.
Case long_cells_within_memory()
{
    const int count = 2000;
    std::string input;
    Table all(3, 1);
    for (int i = 0; i < count; ++i) {
        input += "1" + std::string(8000, 'x') + "\n";
        all.row({"1"});
    }
    return with_address_space({"long_cells_within_memory", input, prompt + all.text, "", 0}, small_address_space);
}

std::vector<LargeCase> large_cases()
{
    return {
        {"long_cells_within_memory", long_cells_within_memory},
        {"rows_within_memory", rows_within_memory},
        {"cell_beyond_memory", cell_beyond_memory},
        {"million_cells", [] { return million_cells("million_cells", false); }},
        {"million_cells_with_sums", [] { return million_cells("million_cells_with_sums", true); }},
        {"million_rows", million_rows},
    };
}

std::vector<Case> cases()
{
    std::vector<Case> all = {
        // The examples.
        {"empty_input", "", prompt + "+-----+\n|     |\n+-----+\n", "", 0},
        {"empty_lines_only", "\n\n\n", prompt + "+-----+\n|     |\n+-----+\n", "", 0},
        {"sum_of_first_two",
         "1;2;SUM(A:B)\n",
         prompt +
             "+-----+-----+-----+-----+\n"
             "|     | A   | B   | C   |\n"
             "+-----+-----+-----+-----+\n"
             "| 1   | 1   | 2   | 3   |\n"
             "+-----+-----+-----+-----+\n",
         "", 0},
        {"excesses_add_up",
         "12345;123456\n",
         prompt +
             "+----------+----------+----------+\n"
             "|          | A        | B        |\n"
             "+----------+----------+----------+\n"
             "| 1        | 12345    | 123456   |\n"
             "+----------+----------+----------+\n",
         "", 0},
        {"sum_overruns_and_short_row_is_blank",
         "999;999;SUM(A:B)\n7\n",
         prompt +
             "+-----+-----+-----+-----+\n"
             "|     | A   | B   | C   |\n"
             "+-----+-----+-----+-----+\n"
             "| 1   | 999 | 999 | 1998 |\n"
             "+-----+-----+-----+-----+\n"
             "| 2   | 7   |     |     |\n"
             "+-----+-----+-----+-----+\n",
         "", 0},

        // A sum wider than its column late in a row pushes the rest of the
        // row to the right; a shorter row after it keeps its blank cells.
        {"sum_overruns_late_in_a_row",
         "1;2;3;4;5;6;7;8;9;999;999;SUM(A:K);0\n7\n",
         table(3, {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "999", "999", "2043", "0"}, {"7"}}), "", 0},

        // Widening: every over-long plain value adds its excess over 3.
        {"same_excess_three_times", "12345;12345;12345\n", table(9, {{"12345", "12345", "12345"}}), "", 0},
        {"bounds_are_accepted", "-9999999\n98888999\n", table(13, {{"-9999999"}, {"98888999"}}), "", 0},
        {"every_leading_blank", "\t\v\f\r +7;\t-00012\n", table(3, {{"7", "-12"}}), "", 0},
        {"value_is_measured_not_cell_text",
         "+1234;0005;-0;  7;12abc;999\n", table(4, {{"1234", "5", "0", "7", "12", "999"}}), "", 0},
        {"sum_is_neither_measured_nor_range_tested",
         "98888999;98888999;SUM(A:B)\n", table(13, {{"98888999", "98888999", "197777998"}}), "", 0},

        // Splitting lines into cells.
        {"trailing_semicolon_and_cr_make_no_cell",
         "1;2;\n3\r\n4;5", table(3, {{"1", "2"}, {"3"}, {"4", "5"}}), "", 0},

        // SUM cells add the first cells of the row, whatever the letters.
        {"sum_forms",
         "5;SUM(B:B)\n1;2;SUM(C:A)\n1;SUM(A:A);SUM(A:B)\n1;2;SUM(A:B\n1;2;SUM(A:B)xyz\n"
         "1;2;SUM(A: B)\n1;2;SUM(A:)\n",
         table(3, {{"5", "5"}, {"1", "2", "0"}, {"1", "1", "2"}, {"1", "2", "3"}, {"1", "2", "3"},
                   {"1", "2", "0"}, {"1", "2", "0"}}),
         "", 0},
        {"sum_just_inside_int",
         doubling("98888999", 4) + ";SUM(A:E)\n",
         table(8, {{"98888999", "98888999", "197777998", "395555996", "791111992", "1582223984"}}), "", 0},
        {"sum_beyond_int", doubling("98888999", 5) + ";SUM(A:F)\n", prompt, invalid_input, 101},
        exact_sum_counts("sum_below_int", 4, ""),
        exact_sum_counts("only_the_exact_sum_counts", 5, "-2065554749"),
        // Sums of sums reach either int limit exactly: 2^26 - 1 doubled five
        // times is 2^31 - 32, and -2^23 doubled eight times is -2^31. One
        // past either is refused.
        {"sum_at_int_max", doubling("67108863", 5) + ";31;SUM(A:G)\n",
         table(8, {{"67108863", "67108863", "134217726", "268435452", "536870904", "1073741808", "31",
                    "2147483647"}}),
         "", 0},
        {"sum_one_beyond_int_max", doubling("67108863", 5) + ";32;SUM(A:G)\n", prompt, invalid_input, 101},
        {"sum_at_int_min", doubling("-8388608", 8) + ";SUM(A:I)\n",
         table(8, {{"-8388608", "-8388608", "-16777216", "-33554432", "-67108864", "-134217728", "-268435456",
                    "-536870912", "-1073741824", "-2147483648"}}),
         "", 0},
        {"sum_one_below_int_min", doubling("-8388608", 8) + ";-1;SUM(A:J)\n", prompt, invalid_input, 101},

        // Out of Range goes to standard output after the prompt.
        {"below_min", "-10000000\n", prompt + out_of_range, "", 100},
        {"above_max", "98889000\n", prompt + out_of_range, "", 100},
        {"eight_nines", "99999999\n", prompt + out_of_range, "", 100},
        {"int_max_is_out_of_range", "2147483647\n", prompt + out_of_range, "", 100},
        {"no_table_after_accepted_lines", "1\n2\n3;98889000;x\n", prompt + out_of_range, "", 100},

        // Hostile input: line ends, NUL and high bytes, numbers past 32 and 64 bits.
        {"crlf_rows", "1;SUM(A:A)\r\n2\r\n", table(3, {{"1", "1"}, {"2"}}), "", 0},
        // A NUL ends a cell's number as it ends a C string.
        {"nul_and_high_bytes_after_numbers", "1\0x;2\xff;SUM(A:\xff)\n"s, table(3, {{"1", "2", "0"}}), "",
         0},
        {"int_min_is_out_of_range", "-2147483648\n", prompt + out_of_range, "", 100},

        // Standard output: on /dev/full a refusal keeps its code; a regular
        // file gets what a pipe gets.
        {"out_of_range_keeps_its_code_when_output_unwritable", "99999999\n", "", "", 100, Output::full},
        {"output_to_a_file", "1\n", table(3, {{"1"}}), "", 0, Output::file},

        // A refusal ends the run at once, while the input is still open.
        with_input({"invalid_input_while_input_stays_open", "abc\n", prompt, invalid_input, 101}, Stdin::open_pipe),
        with_input({"out_of_range_while_input_stays_open", "1\n-10000000\n", prompt + out_of_range, "", 100},
                   Stdin::open_pipe),
        with_input({"sum_too_far_while_input_stays_open", "1;SUM(A:C)\n", prompt, invalid_input, 101},
                   Stdin::open_pipe),
        with_input({"refusal_after_many_rows_while_input_stays_open", repeat("1;2;SUM(A:B)\n", 20000) + "1;x\n", prompt,
                    invalid_input, 101}, Stdin::open_pipe),

        // A read that fails ends the input as its end does.
        with_input({"input_a_directory", "", table(3, {}), "", 0}, Stdin::directory),
        with_input({"input_closed", "", table(3, {}), "", 0}, Stdin::closed),
        with_input({"terminal_hangs_up_after_rows", "12345;1\n\n7\n", table(5, {{"12345", "1"}, {"7"}}), "", 0},
                   Stdin::hangup),
        with_input({"terminal_hangs_up_after_row_without_newline", "1;2", table(3, {{"1", "2"}}), "", 0},
                   Stdin::hangup),
        with_input({"terminal_hangs_up_after_a_refusal", "1\n98889000\n2\n", prompt + out_of_range, "", 100},
                   Stdin::hangup),
    };

    // Invalid input goes to standard error after the prompt.
    const std::vector<std::vector<std::string>> invalid = {
        {"sum_as_first_cell", "SUM(A:A)"},
        {"sum_past_handled_cells", "1;2;SUM(A:C)"},
        {"sum_open_only", "1;2;SUM("},
        {"sum_one_letter", "1;2;SUM(A"},
        {"sum_without_colon", "1;2;SUM(AB)"},
        {"sum_ends_at_colon", "1;2;SUM(A:"},
        {"empty_cell", "1;;2"},
        {"leading_semicolon", ";1"},
        {"spaces_only", "  "},
        {"cr_only", "\r"},
        {"lower_case_sum", "1;sum(A:A)"},
        {"space_before_sum", "1; SUM(A:A)"},
        {"lone_minus", "-"},
        // Read from an eight-byte word, as a cell with 8 bytes after its start is.
        {"lone_minus_among_cells", "1;-;22222;33333"},
        {"plus_then_minus", "+-5"},
        {"minus_then_plus", "-+5"},
        {"two_plus_signs", "++5"},
        {"lone_plus", "+"},
        {"blank_after_sign", "+ 5"},
        {"beyond_int", "3000000000"},
        {"below_int", "-2147483649"},
        {"refused_line_after_accepted_ones", "1\n2\nx"},
        {"nul_before_digits", "1;\0" "1"s},
        {"high_bytes_only", "\xc3\xa9"},
        {"nul_inside_sum", "1;SUM(A\0:A)"s},
        {"nul_first_sum_letter", "SUM(\0:\xff)"s},
        {"nul_last_sum_letter", "1;SUM(A:\0)"s},
        {"high_byte_sum_letter_counts_negative", "1;SUM(\xff:A)"},
        {"past_64_bits", "18446744073709551616"},
        {"past_64_bits_negative", "-99999999999999999999"},
    };
    for (const auto& c : invalid)
        all.push_back({c[0], c[1] + "\n", prompt, invalid_input, 101});

    all.push_back(widening_accumulates_over_lines());
    all.push_back(row_number_wider_than_column());
    all.push_back(output_fails_past_a_limit());
    all.push_back(column_27_is_bracket());
    all.push_back(two_thousand_columns());
    return all;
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
    const std::string tiny = "1;2;SUM(A:B)\n";
    return {
        // 1,049,000 values, past 2^20.
        {"short_cells_within_memory", [] { return repeat(repeat("1;", 999) + "1\n", 1049); }, 3, tiny, prompt},
        // 1,000,000 values, where a store that doubles uses most of its room.
        {"square_of_short_cells_within_memory",
         [] { return repeat(repeat("1;", 999) + "1\n", 1000); }, 3, tiny, prompt},
        // 66,536 rows, past 2^16.
        {"one_cell_rows_within_memory", [] { return repeat("7\n", (1 << 16) + 1000); }, 8, tiny, prompt},
        // 525,289 values, past 2^19, in a line of 1,050,577 bytes, past 2^20.
        {"one_long_row_within_memory", [] { return repeat("1;", (1 << 19) + 1000) + "1\n"; }, 4.3, tiny, prompt},
        // A line of 2,100,004 bytes, past 2^21.
        {"few_long_cells_within_memory",
         [] { return repeat("1" + std::string(699999, 'x') + ";", 3) + "1\n"; }, 2.3, tiny, prompt},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(fixed_table, Program, testing::ValuesIn(cases()), case_name);
INSTANTIATE_TEST_SUITE_P(fixed_table, LargeProgram, testing::ValuesIn(large_cases()), large_case_name);
INSTANTIATE_TEST_SUITE_P(fixed_table, AddressSpaceLadder, testing::ValuesIn(ladder_shapes()), shape_name);
