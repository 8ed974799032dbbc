// SPDX-License-Identifier: MIT
// fixed_table, written plainly: the definition the fast program is compared
// with (tests/differential). Lines and cells are read with std::getline,
// numbers with std::stoi, sums with sscanf, fields are written with
// std::setw and every line ends with std::endl.

#include "finish.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// The largest int the table may compute with: the widest field (the column
// width + 2) and the number of border segments (columns + 1) must not pass
// it. Built a second time with the small limit of the program's second
// build.
#ifdef FIXED_TABLE_LIMIT
const long long limit = FIXED_TABLE_LIMIT;
#else
const long long limit = std::numeric_limits<int>::max();
#endif

struct setting {
    int min = -9999999;
    int max = 98888999;
    int width = 3;
    std::string align = "left";
    int stretch = 1;
    int header = 1;
    std::vector<std::vector<int>> rows;
    int columns = 0;
    int extra_width = 0;
};

[[noreturn]] void get_error_100(setting&)
{
    std::cout << "Out of Range" << std::endl;
    exit(100);
}

[[noreturn]] void get_error_101(setting&)
{
    std::cerr << "Invalid input" << std::endl;
    exit(101);
}

int column_width(const setting& s)
{
    return s.width + s.extra_width;
}

// check_num_of_lettersb4 -- widen the columns by the excess of a value
// longer than the base width; a widening past the limit is refused
void check_num_of_lettersb4(setting& s, const int& value)
{
    int length = static_cast<int>(std::to_string(value).size());
    if (length > s.width && s.stretch == 1) {
        int excess = length - s.width;
        if (static_cast<long long>(column_width(s)) + excess + 2 > limit)
            get_error_101(s);
        s.extra_width += excess;
    }
}

// get_sum -- the exact sum of the first count values
long long get_sum(std::vector<int> row, int count)
{
    long long total = 0;
    for (int i = 0; i < count; ++i)
        total += row[i];
    return total;
}

int get_numbers(setting& s, std::string line)
{
    std::istringstream cells(line);
    std::string cell;
    std::vector<int> row;
    while (std::getline(cells, cell, ';')) {
        // A cell more would carry columns + 1 past the limit.
        if (static_cast<long long>(row.size()) + 2 > limit)
            get_error_101(s);
        if (cell.compare(0, 4, "SUM(") == 0) {
            char x = 0;
            char y = 0;
            if (std::sscanf(cell.c_str(), "SUM(%c:%c)", &x, &y) != 2)
                get_error_101(s);
            int count = static_cast<signed char>(y) - static_cast<signed char>(x) + 1;
            if (count > static_cast<int>(row.size()))
                get_error_101(s);
            long long sum = get_sum(row, count);
            if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
                get_error_101(s);
            row.push_back(static_cast<int>(sum));
        } else {
            try {
                int value = std::stoi(cell);
                check_num_of_lettersb4(s, value);
                if (value > s.max || value < s.min)
                    get_error_100(s);
                row.push_back(value);
            } catch (const std::exception&) {
                get_error_101(s);
            }
        }
    }
    if (static_cast<int>(row.size()) > s.columns)
        s.columns = static_cast<int>(row.size());
    s.rows.push_back(row);
    return 0;
}

// get_line -- the prompt, then every non-empty line as a row; a failed read
// ends the input as its end does
void get_line(setting& s)
{
    std::cout << "zadejte cislo" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty())
            get_numbers(s, line);
    }
}

void set_adjustment(setting& s)
{
    if (s.align == "left")
        std::cout << std::left;
    else
        std::cout << std::right;
}

void print_roof(setting& s)
{
    std::cout << "+";
    // Once a write has failed nothing more is written, but a column widened
    // near the int limit would still be built for every segment.
    for (int i = 0; i < s.columns + 1 && std::cout; ++i)
        std::cout << std::string(column_width(s) + 2, '-') << "+";
    std::cout << std::endl;
}

void print_ABC(setting& s)
{
    std::cout << "| " << std::setw(column_width(s) + 2) << " |";
    set_adjustment(s);
    for (int k = 0; k < s.columns; ++k)
        std::cout << " " << std::setw(column_width(s)) << static_cast<char>('A' + k) << " |";
    std::cout << std::endl;
    print_roof(s);
}

void print_all_vectors(setting& s)
{
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const std::vector<int>& row = s.rows[i];
        std::cout << "| " << std::setw(column_width(s)) << i + 1 << " |";
        set_adjustment(s);
        for (size_t k = 0; k < static_cast<size_t>(s.columns); ++k) {
            if (k < row.size())
                std::cout << " " << std::setw(column_width(s)) << row[k] << " |";
            else
                std::cout << " " << std::setw(column_width(s)) << " " << " |";
        }
        std::cout << std::endl;
        print_roof(s);
    }
}

int main()
{
    setting s;
    get_line(s);
    print_roof(s);
    print_ABC(s);
    print_all_vectors(s);
    return finish(0);
}
