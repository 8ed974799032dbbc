/*
 * Checks one run's fixed output, in which the printed pairs trade values after the SWAP lines.
 */
#include "harness.h"

#include <vector>

namespace {

std::vector<Case> cases()
{
    // Empty input; nothing on standard error, exit code 0.
    return {
        {"fixed_output", "",
         "x = 10; y = 20\n"
         "dx = 10; dy = 20\n"
         "SWAP: i\n"
         "SWAP: d\n"
         "x = 20; y = 10\n"
         "dx = 20; dy = 10\n"
         "v = [ 10 20 30 40 50 ]\n",
         "", 0},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(swap_demo, Program, testing::ValuesIn(cases()), case_name);
