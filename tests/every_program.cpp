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
