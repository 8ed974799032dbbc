// SPDX-License-Identifier: MIT
// sum_line: reads one line of ';'-separated cells; a SUM(X:Y) cell adds the
// first Y - X values collected so far and joins them as a value of its own.
// Prints the count of every sum cell, then all values.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// wait_for_input -- wait until standard input has something to read or has
// ended; false when it cannot be waited on
bool wait_for_input()
{
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&in, 1, -1)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

// input -- standard input read with read(2) into a buffer of its own. A
// descriptor left non-blocking is waited on and an interrupted read is made
// again: neither is the end of the input, as they are to the standard
// library's own buffers.
class input : public std::streambuf {
public:
    input() { setg(buffer, buffer, buffer); }

private:
    int_type underflow() override
    {
        ssize_t got = 0;
        while ((got = read(STDIN_FILENO, buffer, sizeof buffer)) < 0 &&
               (errno == EINTR || (errno == EAGAIN && wait_for_input()))) {
        }
        if (got <= 0)
            return traits_type::eof();
        setg(buffer, buffer, buffer + got);
        return traits_type::to_int_type(buffer[0]);
    }

    char buffer[1 << 16];
};

// text_buffer -- a stream buffer over text that lies elsewhere, so that the
// stream's extraction reads a value where it stands in its line
class text_buffer : public std::streambuf {
public:
    explicit text_buffer(std::string_view text)
    {
        char* start = const_cast<char*>(text.data());
        setg(start, start, start + text.size());
    }
};

// reserve_cells -- room for a value of every cell of line, which a line
// that is answered fills: a vector that grew as they came would hold its old
// array and the new one at once while it moved. A line refused early may
// ask for more room than memory gives; its values then grow as they come.
void reserve_cells(std::vector<int>& values, const std::string& line)
{
    try {
        values.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), ';')) + 1);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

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
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const std::out_of_range&) {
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

// out_of_memory -- the exit code of a run that could not allocate what it
// needed
int out_of_memory()
{
    std::cerr << "Out of memory" << std::endl;
    return 1;
}

int main()
{
    input in;
    std::cin.rdbuf(&in);
    std::cin.exceptions(std::ios::badbit);
    try {
        const int lowest = -50;
        const int highest = 50;
        std::cout << "zadejte cisla: ";
        std::string line;
        std::getline(std::cin, line);
        text_buffer buffer(line);
        std::istream cells(&buffer);
        cells.exceptions(std::ios::badbit);
        std::vector<int> values;
        reserve_cells(values, line);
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
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
