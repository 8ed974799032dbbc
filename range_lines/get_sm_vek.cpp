// range_lines: reads lines of ';'-separated cells; number cells are collected
// per line, a SUM(X:Y) cell prints the sum of columns X to Y collected so far.
// Prints the numbers of every line.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

struct setting {
    int min;
    int max;
};

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// to_number -- convert a number cell as std::stoi does in base 10: white
// space skipped, one optional sign, digits, the rest ignored; false when it
// holds no int. A NUL ends the text, as it ends a C string: it is neither
// space nor sign nor digit.
bool to_number(std::string_view cell, int& value)
{
    const char* p = cell.data();
    const char* end = p + cell.size();
    while (p < end && is_space(*p))
        ++p;
    // std::from_chars takes no white space and no '+'; what it takes after
    // them must not be a second sign.
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-')
            return false;
    }
    return std::from_chars(p, end, value).ec == std::errc();
}

// sum_letters -- the two characters of SUM(X:Y), as the scan format
// "SUM(%c:%c)" takes them from the cell read as a C string; false unless it
// would store both
bool sum_letters(std::string_view cell, char& first, char& last)
{
    if (cell.size() < 7 || cell[4] == '\0' || cell[5] != ':' || cell[6] == '\0')
        return false;
    first = cell[4];
    last = cell[6];
    return true;
}

bool check_range(int value, const setting& s)
{
    return s.min <= value && value <= s.max;
}

void put_number(std::string& text, int value)
{
    char digits[16];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// write_line -- a line of output, gathered in text, and its end, with one
// write(2)
void write_line(std::string& text)
{
    // This stands for std::cout.write and std::endl, whose layers cost as
    // much per line as ...; the line still reaches the output at the moment
    // std::endl would flush it. Every other write to std::cout ends with
    // std::endl or is flushed by the read that follows it, so nothing waits
    // in its buffer to come before the line, and a failure is kept in
    // std::cout's state, where finish looks for it.
    text += '\n';
    const char* rest = text.data();
    size_t size = text.size();
    while (size > 0 && std::cout) {
        ssize_t written = write(STDOUT_FILENO, rest, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            std::cout.setstate(std::ios::badbit);
            return;
        }
        rest += written;
        size -= static_cast<size_t>(written);
    }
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
    std::string text = "SUM(";
    text += first;
    text += ':';
    text += last;
    text += ") = ";
    put_number(text, sum);
    write_line(text);
}

// parse_line -- the values of one line; empty when a cell is refused, which
// drops the rest of the line
std::vector<int> parse_line(const std::string& line, const setting& s)
{
    // Room for a value per cell at once, rather than growing the row as the
    // values come; with the room for the printed line in print_vector, 2.5 %
    // of the benchmark's time.
    std::vector<int> row;
    row.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), ';')) + 1);
    std::string_view rest = line;
    // A ';' ends a cell; the text after the last one is a cell only when it
    // is not empty.
    while (!rest.empty()) {
        size_t end = std::min(rest.find(';'), rest.size());
        std::string_view cell = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (cell.substr(0, 4) == "SUM(") {
            char first = 0;
            char last = 0;
            if (sum_letters(cell, first, last))
                sum_range(row, first, last);
            continue;
        }
        int value = 0;
        if (!to_number(cell, value)) {
            std::cout << "無効な入力です" << std::endl;
            return {};
        }
        if (!check_range(value, s)) {
            std::string text = "Out of Range: ";
            put_number(text, value);
            write_line(text);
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
    std::string text = "受け取った数値: ";
    // Room for the widest values at once, as for the row in parse_line.
    text.reserve(text.size() + 12 * row.size());
    for (int value : row) {
        put_number(text, value);
        text += ' ';
    }
    write_line(text);
}

// read_line -- the next line of standard input; false at its end. A last
// line cut short by a failed read is a line as well; nothing is read once
// the end has been met.
bool read_line(std::string& line)
{
    if (!std::cin.good())
        return false;
    std::getline(std::cin, line);
    return !std::cin.fail() || !line.empty();
}

void process_input(setting& s)
{
    std::cout << "入力してください (SUM(A:C) 形式も可):\n";
    std::string line;
    while (read_line(line)) {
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
    // Nothing here mixes the C and C++ streams, and unsynchronised streams
    // read and write in large blocks.
    std::ios::sync_with_stdio(false);
    setting s{-99, 100};
    process_input(s);
    return finish(0);
}
