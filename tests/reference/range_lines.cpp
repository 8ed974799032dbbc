// SPDX-License-Identifier: MIT
// range_lines, written plainly: the definition the fast program is compared
// with (tests/differential). Lines and cells are read with std::getline,
// numbers with std::stoi, sums with sscanf.

#include "finish.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

struct setting {
    int min;
    int max;
};

bool check_range(int value, const setting& s)
{
    return s.min <= value && value <= s.max;
}

void sum_range(const std::vector<int>& row, char first, char last)
{
    int start = static_cast<signed char>(first) - 'A';
    int end = static_cast<signed char>(last) - 'A';
    if (start < 0 || start > end || end >= static_cast<int>(row.size())) {
        std::cout << "範囲が不正です" << std::endl;
        return;
    }
    int sum = 0;
    for (int i = start; i <= end; ++i)
        sum += row[i];
    std::cout << "SUM(" << first << ":" << last << ") = " << sum << std::endl;
}

// parse_line -- the values of one line; empty when a cell is refused, which
// drops the rest of the line
std::vector<int> parse_line(const std::string& line, const setting& s)
{
    std::istringstream cells(line);
    std::string cell;
    std::vector<int> row;
    while (std::getline(cells, cell, ';')) {
        if (cell.compare(0, 4, "SUM(") == 0) {
            char first = 0;
            char last = 0;
            if (std::sscanf(cell.c_str(), "SUM(%c:%c)", &first, &last) == 2)
                sum_range(row, first, last);
            continue;
        }
        int value = 0;
        try {
            value = std::stoi(cell);
        } catch (const std::exception&) {
            std::cout << "無効な入力です" << std::endl;
            return {};
        }
        if (!check_range(value, s)) {
            std::cout << "Out of Range: " << value << std::endl;
            return {};
        }
        row.push_back(value);
    }
    return row;
}

void print_vector(const std::vector<int>& row)
{
    if (row.empty())
        return;
    std::cout << "受け取った数値: ";
    for (int value : row)
        std::cout << value << " ";
    std::cout << std::endl;
}

void process_input(setting& s)
{
    std::cout << "入力してください (SUM(A:C) 形式も可):\n";
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty())
            print_vector(parse_line(line, s));
    }
}

int main()
{
    setting s{-99, 100};
    process_input(s);
    return finish(0);
}
