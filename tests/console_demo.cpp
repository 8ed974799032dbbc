#include "harness.h"

#include <vector>

namespace {

using namespace std::string_literals;

const std::string greeting =
    "Hello kdx!\n"
    "Hodnota pi =              3.14159\n";

const std::string not_read = "nebyla nactena promenna\n";

std::string first_read(const std::string& value)
{
    return "Byla nactena hodnota do promenne a = " + value + "\n";
}

std::string echo(const std::string& second, const std::string& third)
{
    return "nactene hodnoty: " + second + ", " + third + "\n";
}

// A read that stores nothing shows 0: the ints start at 0.
std::vector<Case> cases()
{
    return {
        {"three_numbers", "7 8 9\n", greeting + first_read("7") + echo("8", "9"), "", 0},
        {"numbers_on_lines", "7\n8\n9\n", greeting + first_read("7") + echo("8", "9"), "", 0},
        {"third_ends_at_end_of_input", "7 8 9", greeting + first_read("7") + echo("8", "9"), "", 0},
        {"signs_and_leading_zero", "-7 +8 -09\n", greeting + first_read("-7") + echo("8", "-9"), "",
         0},
        {"first_ends_at_end_of_input", "7", greeting + echo("0", "0"), "", 0},
        {"third_missing", "7 8\n", greeting + first_read("7") + echo("8", "0"), "", 0},
        {"first_not_a_number", "x 8 9\n", greeting + echo("0", "0"), not_read, 0},
        {"first_beyond_int", "2147483648 8 9\n", greeting + echo("0", "0"), not_read, 0},
        {"empty_input", "", greeting + echo("0", "0"), not_read, 0},
        {"second_beyond_int_is_clamped", "1 99999999999 9\n",
         greeting + first_read("1") + echo("2147483647", "0"), "", 0},

        // Hostile input: line ends, NUL and high bytes, numbers past 64 bits.
        {"crlf_lines", "7\r\n8\r\n9\r\n", greeting + first_read("7") + echo("8", "9"), "", 0},
        // A NUL is no white space: the second read stops at it.
        {"nul_after_first", "7\0 8 9"s, greeting + first_read("7") + echo("0", "0"), "", 0},
        {"high_byte_first", "\xff 8 9\n", greeting + echo("0", "0"), not_read, 0},
        {"third_past_64_bits_is_clamped", "1 2 -99999999999999999999\n",
         greeting + first_read("1") + echo("2", "-2147483648"), "", 0},
        {"first_past_64_bits", "18446744073709551616 8 9\n", greeting + echo("0", "0"), not_read, 0},
        // A read that fails ends the input as its end does.
        with_input({"input_a_directory", "", greeting + echo("0", "0"), not_read, 0}, Stdin::directory),
        with_input({"input_closed", "", greeting + echo("0", "0"), not_read, 0}, Stdin::closed),
        with_input({"terminal_hangs_up_after_two_numbers", "7\n8\n", greeting + first_read("7") + echo("8", "0"), "",
                    0}, Stdin::hangup),
        with_input({"terminal_hangs_up_after_number_without_newline", "7\n8",
                    greeting + first_read("7") + echo("8", "0"), "", 0}, Stdin::hangup),
        // The first number meets the end of the input; the next two must not
        // be read for, where the terminal would wait.
        with_input({"terminal_ends_after_a_number_and_two_ctrl_d", "7\x04\x04", greeting + echo("0", "0"), "", 0},
                   Stdin::terminal),
        with_input({"numbers_read_while_input_stays_open", "7 8 9\n", greeting + first_read("7") + echo("8", "9"), "",
                    0}, Stdin::open_pipe),
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(console_demo, Program, testing::ValuesIn(cases()), case_name);
