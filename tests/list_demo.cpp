/*
 * Checks one run on empty input against a fixed listing, whose heading keeps a space before its
 * line end.
 */
#include "harness.h"

#include <vector>

namespace {

std::vector<Case> cases()
{
    return {
        {"fixed_output", "",
         "obsah list: \n"
         "[0] = 1\n"
         "[1] = 2\n"
         "[2] = 3\n"
         "[3] = 4\n"
         "[4] = 5\n",
         "", 0},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(list_demo, Program, testing::ValuesIn(cases()), case_name);
