// SPDX-License-Identifier: MIT
// config_table, written plainly: the definition the fast program is
// compared with (tests/differential). Lines and cells are read with
// std::getline, numbers with std::stoi, sums with sscanf, fields are
// written with std::setw and every line ends with std::endl.

#include "finish.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

struct setting {
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    int width = 3;
    std::string align = "left";
    int stretch = -1;
    int header = -1;
    std::vector<std::vector<int>> rows;
    int columns = 0;
    int extra_width = 0;
};

[[noreturn]] void get_error_100(setting&)
{
    std::cerr << "Out of range" << std::endl;
    exit(100);
}

[[noreturn]] void get_error_101(setting&)
{
    std::cerr << "Invalid input" << std::endl;
    exit(101);
}

[[noreturn]] void get_error_102(setting&)
{
    std::cerr << "Invalid configuration" << std::endl;
    exit(102);
}

[[noreturn]] void get_error_103(setting&)
{
    std::cerr << "Cell is too short" << std::endl;
    exit(103);
}

// The widest field drawn is width + 2; it must stay an int.
const int widest = std::numeric_limits<int>::max() - 2;

void get_config(setting& s)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "=")
            return;
        std::istringstream value(line);
        std::string key;
        std::getline(value, key, '=');
        if (key == "config.min") {
            value >> s.min;
        } else if (key == "config.max") {
            value >> s.max;
            if (s.min > s.max)
                get_error_102(s);
        } else if (key == "config.width") {
            value >> s.width;
            if (s.width < 0 || s.width > widest)
                get_error_102(s);
        } else if (key == "config.align") {
            value >> s.align;
        } else if (key == "config.stretch") {
            value >> s.stretch;
            if (s.stretch == 1) {
                if (s.width >= widest)
                    get_error_102(s);
                ++s.width;
            }
        } else if (key == "config.header") {
            value >> s.header;
        }
    }
    std::cerr << "No input of end symbol '='" << std::endl;
    exit(105);
}

int length_of(int value)
{
    return static_cast<int>(std::to_string(value).size());
}

void check_num_of_lettersb4(setting& s, const int& value)
{
    if (length_of(value) > s.width && (s.stretch == -1 || s.stretch == 1))
        get_error_103(s);
}

bool check_num_of_letters(setting& s, int value)
{
    return length_of(value) > s.width && (s.stretch == 0 || s.stretch == 1);
}

// get_sum -- the exact sum of the first count values; one outside int is
// refused
int get_sum(std::vector<int> row, int count, setting& s)
{
    long long total = 0;
    for (int i = 0; i < count; ++i)
        total += row[i];
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        get_error_101(s);
    int sum = static_cast<int>(total);
    check_num_of_lettersb4(s, sum);
    return sum;
}

int get_numbers(setting& s, std::string line)
{
    std::istringstream cells(line);
    std::string cell;
    std::vector<int> row;
    while (std::getline(cells, cell, ';')) {
        if (cell.compare(0, 4, "SUM(") == 0) {
            char x = 0;
            char y = 0;
            if (std::sscanf(cell.c_str(), "SUM(%c:%c)", &x, &y) != 2)
                get_error_101(s);
            int count = static_cast<signed char>(y) - static_cast<signed char>(x) + 1;
            if (count > static_cast<int>(row.size()))
                get_error_101(s);
            row.push_back(get_sum(row, count, s));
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

// get_line -- every further non-empty line is a row; a failed read ends the
// input as its end does
void get_line(setting& s)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty())
            get_numbers(s, line);
    }
}

void print_config(const setting& s)
{
    std::cout << "config.min=" << s.min << std::endl;
    std::cout << "config.max=" << s.max << std::endl;
    std::cout << "config.width=" << s.width << std::endl;
    std::cout << "config.align=" << s.align << std::endl;
    if (s.stretch != -1)
        std::cout << "config.stretch=" << s.stretch << std::endl;
    if (s.header != -1)
        std::cout << "config.header=" << s.header << std::endl;
    std::cout << std::endl;
}

void set_adjustment(setting& s)
{
    if (s.align == "left")
        std::cout << std::left;
    else
        std::cout << std::right;
}

// put_run -- count times the character c, in pieces: at a width near the
// int limit a run is gigabytes, more than a string may hold on a 32-bit
// machine; nothing once a write has failed
void put_run(char c, long count)
{
    const std::string piece(4096, c);
    for (; count > 0 && std::cout; count -= static_cast<long>(piece.size()))
        std::cout.write(piece.data(), std::min(count, static_cast<long>(piece.size())));
}

void print_roof(setting& s)
{
    int segments = s.header != 0 ? s.columns + 1 : s.columns;
    std::cout << "+";
    // Once a write has failed nothing more is written.
    for (int i = 0; i < segments && std::cout; ++i) {
        put_run('-', static_cast<long>(s.width) + 2);
        std::cout << "+";
    }
    std::cout << std::endl;
}

void print_ABC(setting& s)
{
    std::cout << "| " << std::setw(s.width + 2) << " |";
    set_adjustment(s);
    for (int k = 0; k < s.columns; ++k)
        std::cout << " " << std::setw(s.width) << static_cast<char>('A' + k) << " |";
    std::cout << std::endl;
    print_roof(s);
}

// The C++ library pads a number on the stack, as wide as its field: a field
// of megabytes would overflow the stack, so numbers are padded as strings.
void print_all_vectors(setting& s)
{
    // As in print_roof: nothing is built once a write has failed.
    for (size_t i = 0; i < s.rows.size() && std::cout; ++i) {
        const std::vector<int>& row = s.rows[i];
        if (s.header != 0)
            std::cout << "| " << std::setw(s.width) << std::to_string(i + 1) << " |";
        else
            std::cout << "|";
        set_adjustment(s);
        for (size_t j = 0; j < static_cast<size_t>(s.columns) && std::cout; ++j) {
            if (j >= row.size()) {
                std::cout << " " << std::setw(s.width) << " " << " |";
            } else if (check_num_of_letters(s, row[j])) {
                std::cout << " ";
                put_run('#', s.width);
                std::cout << " |";
            } else {
                std::cout << " " << std::setw(s.width) << std::to_string(row[j]) << " |";
            }
        }
        std::cout << std::endl;
        print_roof(s);
    }
}

int main()
{
    setting s;
    get_config(s);
    get_line(s);
    print_config(s);
    print_roof(s);
    if (s.header != 0)
        print_ABC(s);
    print_all_vectors(s);
    return finish(0);
}
