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
    return all;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(every_program, Program, testing::ValuesIn(cases()), case_name);
