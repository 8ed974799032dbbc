// SPDX-License-Identifier: MIT
#include "harness.h"

#include <vector>

namespace {

using namespace std::string_literals;

const std::string prompt = "zedejte slovo\n";

Case range(const std::string& name, const std::string& input, const std::string& result)
{
    return {name, input, prompt + "range is" + result + "\n", "", 0};
}

// The result is the code at position 6 minus the code at position 4; a
// position at or past the end of the word reads as 0.
std::vector<Case> cases()
{
    return {
        range("eight_letters", "abcdefgh\n", "2"),
        range("negative_distance", "program\n", "-5"),
        range("only_first_word_counts", "  abcdefg hij\n", "2"),
        range("six_bytes_end_reads_zero", "kocour\n", "-117"),
        range("utf8_byte_is_negative", "abcdef\xc3\xa9\n", "-162"),
        range("utf8_byte_subtracted", "abcd\xc3\xa9g\n", "164"),
        range("five_bytes_past_end_reads_zero", "abcde\n", "-101"),
        range("short_word", "abc\n", "0"),
        range("empty_input", "", "0"),
        range("white_space_only", " \t\n", "0"),

        // Hostile input: line ends, NUL and high bytes.
        range("no_final_newline", "abcdefgh", "2"),
        range("crlf", "abcdefgh\r\n", "2"),
        // A NUL is no white space: it is a byte of the word.
        range("nul_and_high_bytes_in_word", "abcd\0f\xff"s, "-1"),
        range("high_bytes_both", "abcd\x80z\xff", "127"),
        // A read that fails ends the input as its end does.
        with_input(range("input_a_directory", "", "0"), Stdin::directory),
        with_input(range("input_closed", "", "0"), Stdin::closed),
        with_input(range("terminal_hangs_up_before_a_word", "\n", "0"), Stdin::hangup),
        with_input(range("terminal_hangs_up_after_word_without_newline", "abcdefgh", "2"), Stdin::hangup),
        with_input(range("word_read_while_input_stays_open", "program\n", "-5"), Stdin::open_pipe),
    };
}

// A word that memory cannot hold ends the run.
Case word_beyond_memory()
{
    return with_address_space({"word_beyond_memory", "abcd" + too_many_digits() + " x\n", "zedejte slovo\n",
                               out_of_memory, 1},
                              small_address_space);
}

std::vector<LargeCase> large_cases()
{
    return {{"word_beyond_memory", word_beyond_memory}};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(word_range, Program, testing::ValuesIn(cases()), case_name);
INSTANTIATE_TEST_SUITE_P(word_range, LargeProgram, testing::ValuesIn(large_cases()), large_case_name);
