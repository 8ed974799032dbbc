// SPDX-License-Identifier: MIT
#include "harness.h"

#include <vector>

namespace {

using namespace std::string_literals;

const std::string prompts = "start configration\nzadejte cisla\n";

// A run whose configuration line is config and whose number line is numbers,
// expected to echo settings and kept.
Case run(const std::string& name, const std::string& config, const std::string& numbers,
         const std::string& settings, const std::string& kept)
{
    return {name, config + "\n" + numbers + "\n", prompts + settings + "\n" + kept + "\n", "", 0};
}

std::vector<Case> cases()
{
    return {
        // Missing lines leave the record as it is.
        {"empty_input", "", prompts + "0 0 2 left\n\n", "", 0},
        {"config_line_only", "config.width=9\n", prompts + "0 0 9 left\n\n", "", 0},
        {"config_line_without_newline", "config.width=9", prompts + "0 0 9 left\n\n", "", 0},
        {"only_two_lines_are_read", "\n1\n2\n", prompts + "0 0 2 left\n1 \n", "", 0},
        {"numbers_on_first_line_are_config_tokens", "1 2 3\n4\n", prompts + "0 0 2 left\n4 \n", "", 0},

        // Worked example.
        run("all_keys_and_end_mark", "config.min=-5 config.max=100 config.width=4 config.align=right",
            "1 2 x 3 SUM(A:C) 4", "-5 100 4 right", "1 2 3 "),

        // Values of the configuration keys.
        run("width_not_a_number_is_zero", "config.width=abc", "", "0 0 0 left", ""),
        run("width_empty_value_is_kept", "config.width=", "", "0 0 2 left", ""),
        run("width_without_equals_is_kept", "config.width", "", "0 0 2 left", ""),
        run("width_reads_leading_digits", "config.width=7x", "", "0 0 7 left", ""),
        run("negative_width", "config.width=-3", "", "0 0 -3 left", ""),
        run("values_beyond_int_are_clamped", "config.min=99999999999 config.max=-99999999999", "",
            "2147483647 -2147483648 2 left", ""),
        run("min_above_max_is_accepted", "config.min=5 config.max=1", "", "5 1 2 left", ""),
        run("later_key_wins", "config.min=1 config.min=2", "", "2 0 2 left", ""),
        run("align_keeps_further_equals", "config.align=a=b", "", "0 0 2 a=b", ""),
        run("align_empty_value_is_kept", "config.align=right config.align=", "", "0 0 2 right", ""),
        run("other_keys_are_ignored", "CONFIG.MIN=3 config.stretch=1 config.min3 =4", "",
            "0 0 2 left", ""),
        run("blank_after_equals_ends_token", "config.width= 5", "", "0 0 2 left", ""),
        run("tabs_and_runs_of_blanks", "\t config.width=5\t\tconfig.min=1  ", "  7\t8  ",
            "1 0 5 left", "7 8 "),

        // Tokens of the number line.
        run("number_tokens", "", "12abc +4 99999999999 - abc SUM(A:B) -7 2147483647 -2147483648 2147483648",
            "0 0 2 left", "12 4 -7 2147483647 -2147483648 "),
        run("only_exact_sum_token_ends_numbers", "", "1 SUM(A:C)x 2 SUM(A:C) 3", "0 0 2 left", "1 2 "),
        run("sum_token_first", "", "SUM(A:C) 1", "0 0 2 left", ""),

        // Hostile input: line ends, NUL and high bytes, numbers past 64 bits.
        run("crlf_lines", "config.width=5\r", "1 2\r", "0 0 5 left", "1 2 "),
        // A NUL is no white space: it stays in a word and ends a number.
        run("nul_and_high_bytes", "config.align=\xc3\xa9\0x config.width=4\0 9"s, "1\0 \xff" "5 7\xc3\xa9 \0" "8"s,
            "0 0 4 \xc3\xa9\0x"s, "1 7 "),
        run("past_64_bits", "config.max=99999999999999999999 config.min=-99999999999999999999",
            "18446744073709551616 -99999999999999999999 5", "-2147483648 2147483647 2 left", "5 "),
        // A read that fails ends the input as its end does.
        with_input({"input_a_directory", "", prompts + "0 0 2 left\n\n", "", 0}, Stdin::directory),
        with_input({"input_closed", "", prompts + "0 0 2 left\n\n", "", 0}, Stdin::closed),
        with_input({"terminal_hangs_up_after_configuration", "config.width=4\n", prompts + "0 0 4 left\n\n", "", 0},
                   Stdin::hangup),
        with_input({"terminal_hangs_up_after_numbers_without_newline", "config.min=1\n5 6",
                    prompts + "1 0 2 left\n5 6 \n", "", 0}, Stdin::hangup),
        // The configuration meets the end of the input; the numbers must not
        // be read for, where the terminal would wait.
        with_input({"terminal_ends_after_configuration_and_two_ctrl_d", "config.min=1\x04\x04",
                    prompts + "1 0 2 left\n\n", "", 0}, Stdin::terminal),
        with_input({"two_lines_read_while_input_stays_open", "config.min=1\n1 2\n", prompts + "1 0 2 left\n1 2 \n", "",
                    0}, Stdin::open_pipe),
    };
}

// A number line of a million tokens.
Case million_tokens()
{
    std::string line;
    std::string kept;
    for (int k = 0; k < 1000000; ++k) {
        std::string number = std::to_string(k % 2001 - 1000);
        line += number + (k % 7 == 0 ? "\t" : " ");
        kept += number + " ";
    }
    return run("million_tokens", "config.width=5", line, "0 0 5 left", kept);
}

// A line that memory cannot hold ends the run, configuration line or number
// line: neither is taken for a line cut short.
Case configuration_beyond_memory()
{
    return with_address_space({"configuration_beyond_memory", "config.min=" + too_many_digits() + "5\n1 2\n",
                               "start configration\n", out_of_memory, 1},
                              small_address_space);
}

Case numbers_beyond_memory()
{
    return with_address_space({"numbers_beyond_memory", "config.min=1\n1 " + too_many_digits() + "5 7\n",
                               "start configration\nzadejte cisla\n", out_of_memory, 1},
                              small_address_space);
}

// A long token is held once beside its line, so that a limit of address
// space that holds the line a few times over still gives the whole answer.
Case long_alignment_within_memory()
{
    const std::string align(4 << 20, 'a');
    return with_address_space(
        run("long_alignment_within_memory", "config.align=" + align, "1 2", "0 0 2 " + align, "1 2 "),
        small_address_space);
}

Case long_number_within_memory()
{
    return with_address_space(run("long_number_within_memory", "config.min=1",
                                  "1 " + std::string(5 << 20, '1') + " 7", "1 0 2 left", "1 7 "),
                              small_address_space);
}

// A long number line under a limit of address space that holds the line and
// its numbers, but not a vector of numbers that doubles as it grows past
// 2^21 of them, which holds the old array and the new one at once: 24 MiB of
// them beside the line.
Case long_number_line_within_memory()
{
    const int count = 2200000;
    return with_address_space(
        run("long_number_line_within_memory", "config.min=1", repeat("1 ", count), "1 0 2 left", repeat("1 ", count)),
        30L << 20);
}

std::vector<LargeCase> large_cases()
{
    return {
        {"million_tokens", million_tokens},
        {"long_number_line_within_memory", long_number_line_within_memory},
        {"configuration_beyond_memory", configuration_beyond_memory},
        {"numbers_beyond_memory", numbers_beyond_memory},
        {"long_alignment_within_memory", long_alignment_within_memory},
        {"long_number_within_memory", long_number_within_memory},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(config_line, Program, testing::ValuesIn(cases()), case_name);
INSTANTIATE_TEST_SUITE_P(config_line, LargeProgram, testing::ValuesIn(large_cases()), large_case_name);
