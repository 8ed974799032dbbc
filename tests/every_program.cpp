// SPDX-License-Identifier: MIT
#include "harness.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// The example input of a program, examples/<program>.txt, or none when it
// has no such file: an input it answers on standard output.
std::string example_input(const std::string& program)
{
    std::ifstream file(std::string(EXAMPLES_DIR) + "/" + program + ".txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What every program does alike: when its standard output cannot be
// written, on /dev/full or closed, it says so on standard error and ends
// with 1. Each program of program_dirs (PROGRAMS, from the build) is given
// its example input.
std::vector<Case> cases()
{
    std::istringstream programs(PROGRAMS);
    std::vector<Case> all;
    std::string program;
    while (programs >> program) {
        std::string input = example_input(program);
        all.push_back({program + "_output_unwritable", input, "", unwritable, 1, Output::full, Stdin::pipe, program});
        all.push_back({program + "_output_closed", input, "", unwritable, 1, Output::closed, Stdin::pipe, program});
    }
    return all;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(every_program, Program, testing::ValuesIn(cases()), case_name);
