// range_lines: reads lines of ';'-separated cells; number cells are collected
// per line, a SUM(X:Y) cell prints the sum of columns X to Y collected so far.
// Prints the numbers of every line.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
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

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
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
    // std::from_chars takes a '-' but neither white space nor a '+'.
    if (p < end && *p == '+')
        ++p;
    if (p == end || (*p != '-' && !is_digit(*p)))
        return false;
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

// write_line -- a line of output, gathered in text, and its end
void write_line(const std::string& text)
{
    // One write of the whole line instead of one stream insertion per
    // piece; std::endl still ends it.
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout << std::endl;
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
    // values come.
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
    // Room for the widest values at once.
    text.reserve(text.size() + 12 * row.size());
    for (int value : row) {
        put_number(text, value);
        text += ' ';
    }
    write_line(text);
}

// read_block -- the bytes that standard input holds now, at most size of
// them, waiting only while it holds none; 0 at its end, and also when it
// cannot be read, which ends it the same way
std::streamsize read_block(std::streambuf* input, char* block, std::streamsize size)
{
    // sgetc waits for one read of the input, and a read returns what has
    // arrived: a part of a file, a line typed at a terminal, what a pipe
    // holds. Only that much is taken, so that every line is answered as
    // soon as it is complete, instead of waiting for a whole block to fill.
    // The stream buffer is read past std::cin, which would flush the
    // output tied to it first; that is done here.
    std::cout.flush();
    try {
        if (input->sgetc() == std::char_traits<char>::eof())
            return 0;
        return input->sgetn(block, std::min(input->in_avail(), size));
    } catch (const std::exception&) {
        // The stream buffer throws when a read fails: a directory, a closed
        // descriptor, a terminal that has hung up.
        return 0;
    }
}

void process_input(setting& s)
{
    std::cout << "入力してください (SUM(A:C) 形式も可):\n";
    // The lines are cut out of the blocks the input arrives in, which costs
    // far less than reading them one by one with std::getline.
    std::streambuf* input = std::cin.rdbuf();
    std::vector<char> block(1 << 16);
    std::string line;
    bool begun = false;
    std::streamsize got = 0;
    while ((got = read_block(input, block.data(), static_cast<std::streamsize>(block.size()))) > 0) {
        const char* p = block.data();
        const char* end = p + got;
        for (;;) {
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (newline == nullptr) {
                if (begun)
                    line.append(p, end);
                else
                    line.assign(p, end);
                begun = true;
                break;
            }
            if (begun)
                line.append(p, newline);
            else
                line.assign(p, newline);
            begun = false;
            if (!line.empty())
                print_vector(parse_line(line, s));
            p = newline + 1;
        }
    }
    if (begun && !line.empty())
        print_vector(parse_line(line, s));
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
