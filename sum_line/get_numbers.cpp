// SPDX-License-Identifier: MIT
// sum_line: reads one line of ';'-separated cells; a SUM(X:Y) cell adds the
// first Y - X values collected so far and joins them as a value of its own.
// Prints the count of every sum cell, then all values.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// refuse -- the message of a refused line; its result is the exit code
int refuse(const char* message)
{
    std::cout << message << std::endl;
    return 2;
}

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

// sum -- write the count, then append the total of the first count values;
// false when the count reaches past the values or the total is no int
bool sum(std::vector<int>& values, int count)
{
    if (count > static_cast<int>(values.size()))
        return false;
    std::cout << count << std::endl;
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += values[i];
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        return false;
    values.push_back(static_cast<int>(total));
    return true;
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
    const int lowest = -50;
    const int highest = 50;
    std::cout << "zadejte cisla: ";
    std::string line;
    std::getline(std::cin, line);
    std::istringstream cells(line);
    std::vector<int> values;
    std::string cell;
    while (std::getline(cells, cell, ';')) {
        if (cell.compare(0, 4, "SUM(") == 0) {
            char x = 0;
            char y = 0;
            if (std::sscanf(cell.c_str(), "SUM(%c:%c)", &x, &y) != 2)
                return refuse("Invalid input");
            if (!sum(values, static_cast<signed char>(y) - static_cast<signed char>(x)))
                return refuse("Invalid input");
            continue;
        }
        int value = 0;
        if (!to_number(cell, value))
            return refuse("Invalid input");
        if (value > highest || value < lowest)
            return refuse("Out of range");
        values.push_back(value);
    }
    for (int value : values)
        std::cout << value << " ";
    std::cout << std::endl;
    return finish(0);
}
