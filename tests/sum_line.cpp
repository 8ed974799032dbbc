// SPDX-License-Identifier: MIT
#include "harness.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string prompt = "zadejte cisla: ";
const std::string out_of_range = "Out of range\n";

// One input line built cell by cell together with the output it should give,
// for totals too large to work out by hand.
struct Line {
    std::string cells;
    std::string out = prompt;
    std::vector<std::int64_t> values;

    void number(int value)
    {
        cells += std::to_string(value) + ";";
        values.push_back(value);
    }

    // A sum cell adding the first count values; count stays below 63.
    void sum(int count)
    {
        cells += std::string("SUM(A:") + static_cast<char>('A' + count) + ");";
        out += std::to_string(count) + "\n";
        std::int64_t total = 0;
        for (int i = 0; i < count; ++i)
            total += values[i];
        values.push_back(total);
    }

    void sum_all() { sum(static_cast<int>(values.size())); }

    std::string listing() const
    {
        std::string all;
        for (std::int64_t value : values)
            all += std::to_string(value) + " ";
        return all + "\n";
    }
};

// A line whose values add up to target: 50 (or -50) doubled by sum cells,
// then sums of the doubled prefixes for the binary digits of the rest, then
// the remainder as a number.
Line reaching(std::int64_t target)
{
    const int unit = target < 0 ? -50 : 50;
    Line line;
    line.number(unit);
    for (int count = 1; count <= 25; ++count)
        line.sum(count);
    // The prefix of the first count values now adds up to unit * 2^(count-1).
    std::int64_t rest = target - unit * (std::int64_t{1} << 25);
    for (int bit = 24; bit >= 0; --bit) {
        std::int64_t part = unit * (std::int64_t{1} << bit);
        if (rest / part >= 1) {
            line.sum(bit + 1);
            rest -= part;
        }
    }
    if (rest != 0)
        line.number(static_cast<int>(rest));
    return line;
}

Case accepted_total(const std::string& name, std::int64_t target)
{
    Line line = reaching(target);
    line.sum_all();
    return {name, line.cells + "\n", line.out + line.listing(), "", 0};
}

Case refused_total(const std::string& name, std::int64_t target)
{
    Line line = reaching(target);
    line.sum_all();
    return {name, line.cells + "\n", line.out + invalid_input, "", 2};
}

// The values pass above the int range and come back before the last one.
Case total_back_within_range()
{
    Line line = reaching(std::int64_t{std::numeric_limits<int>::max()} + 3);
    line.number(-50);
    line.sum_all();
    return {"partial_sum_beyond_int_is_not_refused", line.cells + "\n", line.out + line.listing(), "", 0};
}

std::vector<Case> cases()
{
    const std::int64_t int_max = std::numeric_limits<int>::max();
    const std::int64_t int_min = std::numeric_limits<int>::min();
    std::vector<Case> all = {
        // Worked examples.
        {"sum_adds_one_less_than_span", "10;20;SUM(A:C);5\n", prompt + "2\n10 20 30 5 \n", "", 0},
        {"sum_includes_earlier_total", "50;SUM(A:B);SUM(A:C)\n", prompt + "1\n2\n50 50 100 \n", "", 0},
        {"sum_starts_at_first_value", "1;2;4;SUM(B:D)\n", prompt + "2\n1 2 4 3 \n", "", 0},
        {"sum_of_same_letters_is_zero", "7;SUM(A:A)\n", prompt + "0\n7 0 \n", "", 0},
        {"sum_backwards_is_zero", "7;SUM(C:A)\n", prompt + "-2\n7 0 \n", "", 0},
        {"sum_on_empty_line_start", "SUM(A:A)\n", prompt + "0\n0 \n", "", 0},
        {"sum_without_closing_parenthesis", "1;2;SUM(A:C;3\n", prompt + "2\n1 2 3 3 \n", "", 0},
        {"sum_text_after_letters_is_ignored", "1;2;SUM(A:C)xyz\n", prompt + "2\n1 2 3 \n", "", 0},
        {"sum_letters_may_be_any_character", "4;SUM( :!)\n", prompt + "1\n4 4 \n", "", 0},

        // The line and its cells.
        {"empty_input", "", prompt + "\n", "", 0},
        {"empty_line", "\n", prompt + "\n", "", 0},
        {"trailing_semicolon_makes_no_cell", "1;2;\n", prompt + "1 2 \n", "", 0},
        {"only_first_line_is_read", "1\n2\n99\n", prompt + "1 \n", "", 0},
        {"line_without_newline", "3;4", prompt + "3 4 \n", "", 0},
        {"number_conversion", "12abc;3.7; 5;+6;-0\n", prompt + "12 3 5 6 0 \n", "", 0},

        // The range of numbers, not of totals.
        {"range_bounds_accepted", "50;-50\n", prompt + "50 -50 \n", "", 0},
        {"above_range", "51\n", prompt + out_of_range, "", 2},
        {"below_range", "-51\n", prompt + out_of_range, "", 2},
        {"int_max_is_out_of_range", "2147483647\n", prompt + out_of_range, "", 2},
        {"out_of_range_keeps_earlier_counts", "1;SUM(A:B);99;SUM(A:B)\n", prompt + "1\n" + out_of_range, "",
         2},
        {"total_beyond_range_is_accepted", "50;50;SUM(A:C)\n", prompt + "2\n50 50 100 \n", "", 0},

        // Cells that do not convert.
        {"empty_first_cell", ";1\n", prompt + invalid_input, "", 2},
        {"empty_cell_between", "1;;2\n", prompt + invalid_input, "", 2},
        {"only_semicolon", ";\n", prompt + invalid_input, "", 2},
        {"text_cell", "1;abc\n", prompt + invalid_input, "", 2},
        {"blank_cell", " \n", prompt + invalid_input, "", 2},
        {"lower_case_sum", "1;sum(A:B)\n", prompt + invalid_input, "", 2},
        {"blank_before_sum", "1; SUM(A:B)\n", prompt + invalid_input, "", 2},
        {"number_beyond_int", "1;2147483648\n", prompt + invalid_input, "", 2},
        {"number_below_int", "1;-2147483649\n", prompt + invalid_input, "", 2},
        {"invalid_cell_after_count", "1;SUM(A:B);x\n", prompt + "1\n" + invalid_input, "", 2},

        // Sum cells without two letters, or asking for more values than there are.
        {"sum_two_letters_before_colon", "1;2;SUM(AB:C)\n", prompt + invalid_input, "", 2},
        {"sum_ends_after_first_letter", "1;2;SUM(A\n", prompt + invalid_input, "", 2},
        {"sum_ends_after_colon", "1;2;SUM(A:\n", prompt + invalid_input, "", 2},
        {"sum_without_letters", "1;SUM(\n", prompt + invalid_input, "", 2},
        {"count_beyond_values", "1;2;3;SUM(A:Z)\n", prompt + invalid_input, "", 2},
        {"count_one_beyond_values", "1;SUM(A:C)\n", prompt + invalid_input, "", 2},
        {"count_beyond_keeps_earlier_counts", "50;SUM(A:B);SUM(A:Z)\n", prompt + "1\n" + invalid_input, "",
         2},

        // Hostile input: line ends, NUL and high bytes, numbers past 64 bits.
        {"crlf_line", "1;SUM(A:B)\r\n2\r\n", prompt + "1\n1 1 \n", "", 0},
        {"cr_alone_in_last_cell", "1;\r\n", prompt + invalid_input, "", 2},
        // A NUL ends a cell's number as it ends a C string.
        {"nul_and_high_bytes_after_numbers", "1\0x;2\xff;SUM(A:C)\n"s, prompt + "2\n1 2 3 \n", "", 0},
        {"nul_before_digits", "1;\0" "1\n"s, prompt + invalid_input, "", 2},
        {"high_bytes_only", "\xc3\xa9\n", prompt + invalid_input, "", 2},
        {"nul_inside_sum", "1;SUM(A:\0)\n"s, prompt + invalid_input, "", 2},
        {"high_byte_sum_letter", "1;SUM(\x80:A)\n", prompt + invalid_input, "", 2},
        {"past_64_bits", "18446744073709551616\n", prompt + invalid_input, "", 2},
        {"past_64_bits_negative", "-99999999999999999999\n", prompt + invalid_input, "", 2},
        // A read that fails ends the input as its end does.
        with_input({"input_a_directory", "", prompt + "\n", "", 0}, Stdin::directory),
        with_input({"input_closed", "", prompt + "\n", "", 0}, Stdin::closed),
        with_input({"terminal_hangs_up_after_a_line", "1;2\n", prompt + "1 2 \n", "", 0}, Stdin::hangup),
        with_input({"terminal_hangs_up_after_line_without_newline", "1;2", prompt + "1 2 \n", "", 0}, Stdin::hangup),
        with_input({"line_read_while_input_stays_open", "10;20;SUM(A:C);5\n", prompt + "2\n10 20 30 5 \n", "", 0},
                   Stdin::open_pipe),
        {"out_of_range_keeps_its_code_when_output_unwritable", "51\n", "", "", 2, Output::full},
    };
    // Totals at and past the int limits.
    all.push_back(accepted_total("total_at_int_max", int_max));
    all.push_back(refused_total("total_beyond_int_max", int_max + 1));
    all.push_back(accepted_total("total_at_int_min", int_min));
    all.push_back(refused_total("total_below_int_min", int_min - 1));
    all.push_back(total_back_within_range());
    return all;
}

// One line of a million cells: numbers, and sums of the first value.
Case million_cells()
{
    Line line;
    for (int k = 0; k < 1000000; ++k) {
        if (k % 2 == 1)
            line.sum(1);
        else
            line.number(k % 101 - 50);
    }
    line.cells.pop_back();
    return {"million_cells", line.cells + "\n", line.out + line.listing(), "", 0};
}

// A cell that memory cannot hold ends the run: its 5 is never dropped.
Case cell_beyond_memory()
{
    return with_address_space(
        {"cell_beyond_memory", "1;" + too_many_digits() + "5\n7;8\n", prompt, out_of_memory, 1},
        small_address_space);
}

// A long line under a limit of address space that holds the line and its
// values, about three times the line, but not a second copy of the line and
// a vector of values that doubles as it grows, which hold the old array and
// the new one at once.
Case long_line_within_memory()
{
    const int count = 2000000;
    return with_address_space(
        {"long_line_within_memory", repeat("1;", count) + "\n", prompt + repeat("1 ", count) + "\n", "", 0},
        small_address_space);
}

// A line of empty cells, refused at its first: room for a value of each of
// its cells is more than the limit gives, and the line is answered without it.
Case refused_line_within_memory()
{
    return with_address_space(
        {"refused_line_within_memory", std::string(6 << 20, ';') + "\n", prompt + invalid_input, "", 2},
        small_address_space);
}

std::vector<LargeCase> large_cases()
{
    return {
        {"million_cells", million_cells},
        {"cell_beyond_memory", cell_beyond_memory},
        {"long_line_within_memory", long_line_within_memory},
        {"refused_line_within_memory", refused_line_within_memory},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(sum_line, Program, testing::ValuesIn(cases()), case_name);
INSTANTIATE_TEST_SUITE_P(sum_line, LargeProgram, testing::ValuesIn(large_cases()), large_case_name);
