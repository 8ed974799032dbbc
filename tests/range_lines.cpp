// SPDX-License-Identifier: MIT
#include "harness.h"

#include <vector>

namespace {

using namespace std::string_literals;

const std::string prompt = "入力してください (SUM(A:C) 形式も可):\n";
const std::string bad_range = "範囲が不正です\n";
const std::string invalid = "無効な入力です\n";

std::string numbers(const std::string& values)
{
    return "受け取った数値: " + values + "\n";
}

// A line of the values 0 .. count-1 followed by SUM(a:b), which names the
// columns 32 and 33.
Case lower_case_columns(const std::string& name, int count)
{
    std::string line;
    std::string values;
    for (int i = 0; i < count; ++i) {
        line += std::to_string(i) + ";";
        values += std::to_string(i) + " ";
    }
    std::string sum = count >= 34 ? "SUM(a:b) = 65\n" : bad_range;
    return {name, line + "SUM(a:b)\n", prompt + sum + numbers(values), "", 0};
}

// A range ends at column 62 ('\x7f') at most, so its sums lie within 63
// times the bounds of a value, far inside the int: the widest ranges of the
// largest and the smallest values.
Case widest_ranges()
{
    return {"widest_ranges", repeat("100;", 63) + "SUM(A:\x7f)\n" + repeat("-99;", 63) + "SUM(A:\x7f)\n",
            prompt + "SUM(A:\x7f) = 6300\n" + numbers(repeat("100 ", 63)) + "SUM(A:\x7f) = -6237\n" +
                numbers(repeat("-99 ", 63)),
            "", 0};
}

std::vector<Case> cases()
{
    std::vector<Case> all = {
        // Worked examples.
        {"worked_example", "1;2;3;SUM(A:C)\n\nSUM(A:B);5\n7;200;SUM(A:A)\n",
         prompt + "SUM(A:C) = 6\n" + numbers("1 2 3 ") + bad_range + numbers("5 ") + "Out of Range: 200\n",
         "", 0},
        {"sum_of_one_column", "5;SUM(A:A)\n", prompt + "SUM(A:A) = 5\n" + numbers("5 "), "", 0},
        {"ranges_over_two_values", "3;4;SUM(B:A);SUM(A:C);SUM(A:B);SUM(B:B)\n",
         prompt + bad_range + bad_range + "SUM(A:B) = 7\n" + "SUM(B:B) = 4\n" + numbers("3 4 "), "", 0},
        {"sum_sees_only_cells_to_its_left", "SUM(A:A);1;SUM(A:A)\n",
         prompt + bad_range + "SUM(A:A) = 1\n" + numbers("1 "), "", 0},
        {"only_sum_cells", "SUM(A:A);SUM(B:C)\n", prompt + bad_range + bad_range, "", 0},
        {"lines_are_independent", "1;2\nSUM(A:B)\n", prompt + numbers("1 2 ") + bad_range, "", 0},

        // Reading the sum cells.
        {"sum_without_closing_parenthesis", "1;2;SUM(A:B\n", prompt + "SUM(A:B) = 3\n" + numbers("1 2 "), "",
         0},
        {"sum_text_after_letters_is_ignored", "1;2;SUM(A:B)xyz\n", prompt + "SUM(A:B) = 3\n" + numbers("1 2 "),
         "", 0},
        {"sum_cells_without_two_letters_are_skipped", "1;SUM(AB);SUM(AB:C);SUM(A;SUM(A:;SUM(\n",
         prompt + numbers("1 "), "", 0},
        {"columns_below_A_are_invalid", "1;2;SUM(0:A);SUM( :A);SUM(A:@)\n",
         prompt + bad_range + bad_range + bad_range + numbers("1 2 "), "", 0},
        {"high_bytes_are_negative_columns", "1;SUM(\x80:A)\n", prompt + bad_range + numbers("1 "), "", 0},

        // The range of a number cell.
        {"range_bounds_accepted", "-99;100\n", prompt + numbers("-99 100 "), "", 0},
        {"below_range", "-100\n", prompt + "Out of Range: -100\n", "", 0},
        {"above_range", "101\n", prompt + "Out of Range: 101\n", "", 0},
        {"out_of_range_drops_rest_of_line", "1;SUM(A:A);500;SUM(A:A)\n2\n",
         prompt + "SUM(A:A) = 1\n" + "Out of Range: 500\n" + numbers("2 "), "", 0},

        // Lines and cells.
        {"no_input", "", prompt, "", 0},
        {"empty_lines_are_skipped", "\n\n1\n\n", prompt + numbers("1 "), "", 0},
        {"trailing_semicolon_makes_no_cell", "1;2;\n", prompt + numbers("1 2 "), "", 0},
        {"last_line_without_newline", "1\n2;3", prompt + numbers("1 ") + numbers("2 3 "), "", 0},
        {"number_conversion", "12abc;3.7; 5 ;+6\n", prompt + numbers("12 3 5 6 "), "", 0},
        {"every_leading_blank", "\t\v\f\r +7;\t-00012\n", prompt + numbers("7 -12 "), "", 0},
        // One sign at most, and digits right after it, as std::stoi takes them.
        {"second_sign_or_blank_after_sign", "+-5\n-+5\n++5\n+\n+ 5\n1;-\n",
         prompt + invalid + invalid + invalid + invalid + invalid + invalid, "", 0},

        // Cells that do not convert drop the rest of their line only.
        {"empty_first_cell", ";1\n2\n", prompt + invalid + numbers("2 "), "", 0},
        {"empty_cell_between", "1;;2\n", prompt + invalid, "", 0},
        {"only_semicolon", ";\n", prompt + invalid, "", 0},
        {"blanks_only_line", "   \n", prompt + invalid, "", 0},
        {"text_cell_after_sum", "1;SUM(A:A);abc;SUM(A:A)\n", prompt + "SUM(A:A) = 1\n" + invalid, "", 0},
        {"lower_case_sum", "1;sum(A:A)\n", prompt + invalid, "", 0},
        {"blank_before_sum", "1; SUM(A:A)\n", prompt + invalid, "", 0},
        {"number_beyond_int", "2147483648\n", prompt + invalid, "", 0},
        {"number_below_int", "-2147483649\n", prompt + invalid, "", 0},
        {"int_max_is_out_of_range", "2147483647\n", prompt + "Out of Range: 2147483647\n", "", 0},
        {"int_min_is_out_of_range", "-2147483648\n", prompt + "Out of Range: -2147483648\n", "", 0},

        // Cells read eight bytes at a time where eight bytes of the line are
        // left: numbers of one to nine characters, a ';' at every byte of
        // the word, and SUM cells cut short at each of their first bytes, at
        // and away from the line's end.
        {"numbers_of_every_length", "-000001;0000100;-99;00000007;000000005;-0000099;1\n-0;0;1;2;3;4;5;6;7\n",
         prompt + numbers("-1 100 -99 7 5 -99 1 ") + numbers("0 0 1 2 3 4 5 6 7 "), "", 0},
        {"number_with_a_byte_past_its_digits", "12x;5;6;7;8\n-5-;1;2;3;4\n",
         prompt + numbers("12 5 6 7 8 ") + numbers("-5 1 2 3 4 "), "", 0},
        {"sum_cut_at_each_byte", "1;SUM;2\n1;SUM(;2;3;4\n1;SUM(A;2;3;4\n1;SUM(A:;2;3;4\n1;SUM(A:A;2;3\n1;SUM(A:A\n",
         prompt + invalid + numbers("1 2 3 4 ") + numbers("1 2 3 4 ") + numbers("1 2 3 4 ") + "SUM(A:A) = 1\n" +
             numbers("1 2 3 ") + "SUM(A:A) = 1\n" + numbers("1 "),
         "", 0},
        {"sum_letter_a_semicolon_or_nul", "1;SUM(;:A);2;3;4\n1;SUM(\0:A);2;3;4\n1;SUM(A:\0);2;3;4\n"s,
         prompt + invalid + numbers("1 2 3 4 ") + numbers("1 2 3 4 "), "", 0},

        // Sums at the ends of the small values, whose texts are kept, and
        // past them.
        {"sums_at_the_ends_of_the_small_values", "-99;SUM(A:A);-1;SUM(A:B)\n" + repeat("100;", 9) + "99;SUM(A:J);1;SUM(A:K)\n",
         prompt + "SUM(A:A) = -99\nSUM(A:B) = -100\n" + numbers("-99 -1 ") + "SUM(A:J) = 999\nSUM(A:K) = 1000\n" +
             numbers(repeat("100 ", 9) + "99 1 "),
         "", 0},

        // Hostile input: line ends, NUL and high bytes, numbers past 64 bits.
        {"crlf_lines", "1;2;SUM(A:B)\r\n\r\n3\r\n", prompt + "SUM(A:B) = 3\n" + numbers("1 2 ") + invalid + numbers("3 "),
         "", 0},
        // A NUL ends a cell's number as it ends a C string.
        {"nul_and_high_bytes", "5\0x;6\xff;SUM(\0:A);SUM(A:\xff)\n\xc3\xa9\n7;\0" "1\n"s,
         prompt + bad_range + numbers("5 6 ") + invalid + invalid, "", 0},
        // A NUL for the last letter ends the cell before the scan stores it:
        // no sum and no complaint.
        {"nul_last_sum_letter", "1;SUM(A:\0)\n"s, prompt + numbers("1 "), "", 0},
        {"past_64_bits", "18446744073709551616\n-99999999999999999999\n", prompt + invalid + invalid, "", 0},
        // A read that fails ends the input as its end does.
        with_input({"input_a_directory", "", prompt, "", 0}, Stdin::directory),
        with_input({"input_closed", "", prompt, "", 0}, Stdin::closed),
        with_input({"terminal_hangs_up_after_lines", "1;2;SUM(A:B)\n\n5\n",
                    prompt + "SUM(A:B) = 3\n" + numbers("1 2 ") + numbers("5 "), "", 0}, Stdin::hangup),
        with_input({"terminal_hangs_up_after_line_without_newline", "4;5", prompt + numbers("4 5 "), "", 0},
                   Stdin::hangup),
    };
    // A standard output that fails past its first bytes, after the prompt
    // went through: the bytes up to the limit, then the complaint and 1.
    all.push_back({"output_fails_past_a_limit", repeat("1;SUM(A:A)\n", 100),
                   (prompt + repeat("SUM(A:A) = 1\n" + numbers("1 "), 100)).substr(0, output_limit), unwritable, 1,
                   Output::limited});
    all.push_back(lower_case_columns("lower_case_columns_beyond_row", 33));
    all.push_back(lower_case_columns("lower_case_columns_within_row", 34));
    all.push_back(widest_ranges());
    return all;
}

// One line of a million cells: numbers, and sums of the first one.
Case million_cells()
{
    std::string line;
    std::string out = prompt;
    std::string values;
    for (int k = 0; k < 1000000; ++k) {
        if (k % 2 == 1) {
            line += "SUM(A:A);";
            out += "SUM(A:A) = -99\n";
        } else {
            std::string number = std::to_string(k % 200 - 99);
            line += number + ";";
            values += number + " ";
        }
    }
    return {"million_cells", line + "\n", out + numbers(values), "", 0};
}

// A million lines, some of them refused.
Case million_lines()
{
    std::string input;
    std::string out = prompt;
    for (int i = 0; i < 1000000; ++i) {
        std::string number = std::to_string(i % 300 - 99);
        input += number + ";SUM(A:A)\n";
        if (i % 300 <= 199)
            out += "SUM(A:A) = " + number + "\n" + numbers(number + " ");
        else
            out += "Out of Range: " + number + "\n";
    }
    return {"million_lines", input, out, "", 0};
}

// A cell that memory cannot hold ends the run, though its line is whole and
// another follows; with standard error closed the message is lost, and the
// exit code says it all the same.
Case cell_beyond_memory(const std::string& name, Output error)
{
    Case c = with_address_space(
        {name, "1;" + too_many_digits() + "5\n7;8\n", prompt, out_of_memory, 1}, small_address_space);
    return error == Output::pipe ? c : with_error(c, error);
}

// A long number line under a limit of address space that holds the line and
// its row a few times over, but not twelve bytes a value for its output.
Case number_line_within_memory()
{
    const int count = 1750000;
    return with_address_space({"number_line_within_memory", repeat("1;", count) + "\n",
                               prompt + numbers(repeat("1 ", count)), "", 0},
                              small_address_space);
}

std::vector<LargeCase> large_cases()
{
    return {
        {"million_cells", million_cells},
        {"million_lines", million_lines},
        {"number_line_within_memory", number_line_within_memory},
        {"cell_beyond_memory", [] { return cell_beyond_memory("cell_beyond_memory", Output::pipe); }},
        {"cell_beyond_memory_error_closed",
         [] { return cell_beyond_memory("cell_beyond_memory_error_closed", Output::closed); }},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(range_lines, Program, testing::ValuesIn(cases()), case_name);
INSTANTIATE_TEST_SUITE_P(range_lines, LargeProgram, testing::ValuesIn(large_cases()), large_case_name);
