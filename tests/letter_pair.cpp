/*
 * Pairs inputs with the exact text expected on standard output and hands the table to the shared
 * Program suite. Each row goes through distance(), which adds the fixed prompt, and with_input()
 * then changes how standard input is supplied.
 */
#include "harness.h"

#include <vector>

namespace {

using namespace std::string_literals;

Case distance(const std::string& name, const std::string& input, const std::string& result)
{
    // The last 0 is the expected exit code, so missing characters and failed reads still count as
    // success.
    return {name, input, "zadejte dve pismeno\n" + result + "\n", "", 0};
}

// The second character's code minus the first's; one that is never stored
// counts as 0.
std::vector<Case> cases()
{
    // Bytes count as signed: \xc3 is -61 and \xa9 is -87, giving -26. White space is skipped
    // before the second character only, so " a" gives 97 - 32 = 65. The s suffix keeps a NUL that
    // would otherwise end the literal.
    return {
        distance("forward", "a c\n", "2"),
        distance("backward", "c a\n", "-2"),
        distance("no_space_between", "ab\n", "1"),
        distance("newline_between", "a\nc\n", "2"),
        distance("mixed_white_space_between", "a \n\t c\n", "2"),
        distance("first_may_be_a_space", " a\n", "65"),
        distance("upper_and_lower", "A z\n", "57"),
        distance("utf8_bytes_are_negative", "\xc3\xa9\n", "-26"),
        distance("lowest", "\x7f\x80", "-255"),
        distance("highest", "\x80\x7f", "255"),
        distance("empty_input", "", "0"),
        distance("single_character", "a", "-97"),
        distance("single_character_then_white_space", "a \n", "-97"),
        distance("white_space_only", "  \n", "-32"),

        // Hostile input: line ends, NUL bytes.
        distance("crlf_between", "a\r\nc\r\n", "2"),
        distance("nul_first", "\0a"s, "97"),
        distance("nul_second", "\xff\0"s, "1"),
        // A read that fails ends the input as its end does.
        with_input(distance("input_a_directory", "", "0"), Stdin::directory),
        with_input(distance("input_closed", "", "0"), Stdin::closed),
        with_input(distance("terminal_hangs_up_after_one_character", "a\n", "-97"), Stdin::hangup),
        with_input(distance("terminal_hangs_up_after_line_without_newline", "a c", "2"), Stdin::hangup),
        with_input(distance("characters_read_while_input_stays_open", "a c\n", "2"), Stdin::open_pipe),
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(letter_pair, Program, testing::ValuesIn(cases()), case_name);
