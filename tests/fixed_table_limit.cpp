// SPDX-License-Identifier: MIT
// fixed_table built with an int limit of 20 in place of the int maximum: the
// widest field (column width + 2) and the border's columns + 1 segments may
// reach 20 and not pass it.
#include "harness.h"

#include <string>
#include <vector>

namespace {

const std::string prompt = "zadejte cislo\n";

// 19 cells: columns + 1 is 20.
Case most_cells()
{
    std::string border = "+" + repeat("-----+", 20) + "\n";
    std::string header = "|     |";
    for (char c = 'A'; c < 'A' + 19; ++c)
        header += std::string(" ") + c + "   |";
    return {"most_cells", "0" + repeat(";0", 18) + "\n",
            prompt + border + header + "\n" + border + "| 1   |" + repeat(" 0   |", 19) + "\n" + border, "",
            0};
}

// The limit bounds widths and cells, not sums: a sum of sums at the int
// maximum is drawn, at a column width of 8.
Case sum_at_int_max()
{
    std::string border = "+" + repeat(std::string(10, '-') + "+", 9) + "\n";
    std::string header = "|          |";
    for (char c = 'A'; c < 'A' + 8; ++c)
        header += std::string(" ") + c + "        |";
    return {"sum_at_int_max", "67108863;SUM(A:A);SUM(A:B);SUM(A:C);SUM(A:D);SUM(A:E);31;SUM(A:G)\n",
            prompt + border + header + "\n" + border +
                "| 1        | 67108863 | 67108863 | 134217726 | 268435452 | 536870904 | 1073741808 | 31       "
                "| 2147483647 |\n" +
                border,
            "", 0};
}

std::vector<Case> cases()
{
    const std::string border = "+" + repeat(std::string(20, '-') + "+", 4) + "\n";
    return {
        // Three excesses of 5: column width 18, fields of 20.
        {"widest_columns",
         "98888999;98888999;98888999\n",
         prompt + border + "|" + std::string(20, ' ') + "|" + " A                  |" +
             " B                  |" + " C                  |\n" + border +
             "| 1                  | 98888999           | 98888999           | 98888999           |\n" + border,
         "", 0},
        {"one_more_character", "98888999;98888999;98888999;1000\n", prompt, invalid_input, 101},
        {"one_more_character_on_a_later_line", "98888999;98888999\n98888999\n1000\n", prompt,
         invalid_input, 101},
        // The widening is taken before the range test.
        {"widening_refused_before_range_test", "98888999;98888999;1000000000\n", prompt, invalid_input, 101},
        {"range_test_after_widening_within_limit", "98888999;1000000000\n", prompt + "Out of Range\n", "",
         100},
        most_cells(),
        sum_at_int_max(),
        {"one_cell_too_many", "0" + repeat(";0", 19) + "\n", prompt, invalid_input, 101},
        // The twentieth cell read from an eight-byte word.
        {"one_cell_too_many_among_short_cells", repeat("0;", 20) + "0000000\n", prompt, invalid_input, 101},
        {"sum_cell_counts_toward_cell_limit", "0" + repeat(";0", 18) + ";SUM(A:A)\n", prompt, invalid_input,
         101},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(fixed_table_limit, Program, testing::ValuesIn(cases()), case_name);
