// SPDX-License-Identifier: MIT
#include "harness.h"

#include <utility>
#include <vector>

namespace {

// What every program does alike: when its standard output cannot be
// written, on /dev/full or closed, it says so on standard error and ends
// with 1. Each program gets an input that it would answer on standard
// output.
std::vector<Case> cases()
{
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"config_table", "=\n1\n"}, {"fixed_table", "1\n"},       {"config_line", ""},
        {"sum_line", "1\n"},        {"range_lines", "1\n"},       {"swap_demo", ""},
        {"list_demo", ""},          {"class_demo", "5\n"},        {"console_demo", "7 8 9\n"},
        {"word_range", "abcdefgh\n"}, {"letter_pair", "a c\n"},
    };
    std::vector<Case> all;
    for (const auto& [program, input] : inputs) {
        all.push_back({program + "_output_unwritable", input, "", unwritable, 1, Output::full, Stdin::pipe, program});
        all.push_back({program + "_output_closed", input, "", unwritable, 1, Output::closed, Stdin::pipe, program});
    }
    // When standard error cannot be written, only the message is lost:
    // standard output and the exit code are those of a run that can write it.
    const std::vector<Case> complaints = {
        {"config_table_refusal", "=\n1000\n", "", "Cell is too short\n", 103},
        {"fixed_table_refusal", "1;x\n", "zadejte cislo\n", invalid_input, 101, Output::pipe, Stdin::pipe,
         "fixed_table"},
        {"sum_line_refusal", "1;x\n", "zadejte cisla: Invalid input\n", "", 2, Output::pipe, Stdin::pipe, "sum_line"},
        {"console_demo_failed_read", "x 8 9\n", "Hello kdx!\nHodnota pi =              3.14159\nnactene hodnoty: 0, 0\n",
         "nebyla nactena promenna\n", 0, Output::pipe, Stdin::pipe, "console_demo"},
        {"config_table_output_unwritable", "=\n1\n", "", unwritable, 1, Output::full},
    };
    for (const Case& c : complaints) {
        for (Output error : {Output::full, Output::closed}) {
            Case lost = with_error(c, error);
            lost.name += error == Output::full ? "_error_unwritable" : "_error_closed";
            all.push_back(lost);
        }
    }
    return all;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(every_program, Program, testing::ValuesIn(cases()), case_name);
