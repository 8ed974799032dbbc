// range_lines: reads lines of ';'-separated cells; number cells are collected
// per line, a SUM(X:Y) cell prints the sum of columns X to Y collected so far.
// Prints the numbers of every line.

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct setting {
    int min;
    int max;
};

// to_number -- convert a number cell; false when it holds no int
bool to_number(const std::string& cell, int& value)
{
    try {
        value = std::stoi(cell);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool check_range(int value, const setting& s)
{
    return s.min <= value && value <= s.max;
}

// sum_range -- print the sum of the columns first to last, or refuse them
// unless 0 <= first <= last < the number of values so far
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
    std::vector<int> row;
    std::string cell;
    while (std::getline(cells, cell, ';')) {
        if (cell.compare(0, 4, "SUM(") == 0) {
            char first = 0;
            char last = 0;
            if (std::sscanf(cell.c_str(), "SUM(%c:%c)", &first, &last) == 2)
                sum_range(row, first, last);
            continue;
        }
        int value = 0;
        if (!to_number(cell, value)) {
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

// finish -- the exit code of a run, unless its output could not be written
int finish(int code)
{
    std::cout.flush();
    if (std::cout)
        return code;
    std::cerr << "Output could not be written" << std::endl;
    return 1;
}

int main()
{
    setting s{-99, 100};
    process_input(s);
    return finish(0);
}
