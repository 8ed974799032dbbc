// fixed_table: reads rows of integer cells under built-in settings, widens
// the columns for long values, and prints the rows as a bordered text table.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// The largest int the table may compute with: the widest field drawn (the
// column width + 2) and the number of border segments (columns + 1) must not
// pass it. The case table builds a second copy of this file with a small
// limit, so that the refusals at the limit can be reached with a short input.
#ifdef FIXED_TABLE_LIMIT
constexpr int limit = FIXED_TABLE_LIMIT;
#else
constexpr int limit = std::numeric_limits<int>::max();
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

// check_num_of_lettersb4 -- widen the columns by the excess of a value
// longer than the base width
void check_num_of_lettersb4(setting& s, const int& value)
{
    int length = static_cast<int>(std::to_string(value).size());
    if (length > s.width && s.stretch == 1) {
        int excess = length - s.width;
        // A widening that would carry the widest field past the limit is
        // refused rather than wrapped.
        if (excess > limit - 2 - s.width - s.extra_width)
            get_error_101(s);
        s.extra_width += excess;
    }
}

// get_sum -- the exact sum of the first count values of the row
std::int64_t get_sum(std::vector<int> row, int count)
{
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += row[i];
    return total;
}

// get_numbers -- turn one line of ';'-separated cells into a row
int get_numbers(setting& s, std::string line)
{
    std::istringstream cells(line);
    std::vector<int> row;
    std::string cell;
    int handled = 0;
    while (std::getline(cells, cell, ';')) {
        // One more cell would carry columns + 1 past the limit.
        if (handled == limit - 1)
            get_error_101(s);
        if (cell.compare(0, 4, "SUM(") == 0) {
            char x = 0;
            char y = 0;
            if (std::sscanf(cell.c_str(), "SUM(%c:%c)", &x, &y) != 2)
                get_error_101(s);
            int count = static_cast<signed char>(y) - static_cast<signed char>(x) + 1;
            if (count > handled)
                get_error_101(s);
            std::int64_t total = get_sum(row, count);
            if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
                get_error_101(s);
            row.push_back(static_cast<int>(total));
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
        ++handled;
    }
    s.rows.push_back(row);
    if (handled > s.columns)
        s.columns = handled;
    return 0;
}

// get_line -- prompt, then read every non-empty line as a row
void get_line(setting& s)
{
    std::cout << "zadejte cislo" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty())
            get_numbers(s, line);
    }
}

// column_width -- the display width of every column, widening included
int column_width(const setting& s)
{
    return s.width + s.extra_width;
}

// Widths may be far larger than any buffer worth building, so runs of one
// character go straight to the stream.
void put_run(char c, int count)
{
    std::fill_n(std::ostreambuf_iterator<char>(std::cout), count, c);
}

void set_adjustment(setting& s)
{
    std::cout << (s.align == "left" ? std::left : std::right);
}

// print_roof -- one border line, the row-number column included
void print_roof(setting& s)
{
    std::cout << "+";
    for (int i = 0; i < s.columns + 1; ++i) {
        put_run('-', column_width(s) + 2);
        std::cout << "+";
    }
    std::cout << std::endl;
}

// print_ABC -- the header row of column letters and the border under it
void print_ABC(setting& s)
{
    int cw = column_width(s);
    std::cout << "| " << std::setw(cw + 2) << " |";
    set_adjustment(s);
    for (int k = 0; k < s.columns; ++k) {
        char letter = static_cast<char>((65 + k % 256) % 256);
        std::cout << " " << std::setw(cw) << letter << " |";
    }
    std::cout << std::endl;
    print_roof(s);
}

// print_all_vectors -- every row, each followed by a border
void print_all_vectors(setting& s)
{
    // Numbers are padded as text: the stream's own integer padding would
    // build the whole field on the stack, which a huge width overflows.
    int cw = column_width(s);
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const std::vector<int>& row = s.rows[i];
        std::cout << "| " << std::setw(cw) << std::to_string(i + 1) << " |";
        set_adjustment(s);
        for (size_t j = 0; j < static_cast<size_t>(s.columns); ++j) {
            std::cout << " ";
            if (j < row.size())
                std::cout << std::setw(cw) << std::to_string(row[j]);
            else
                std::cout << std::setw(cw) << " ";
            std::cout << " |";
        }
        std::cout << std::endl;
        print_roof(s);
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
    setting s;
    get_line(s);
    print_roof(s);
    print_ABC(s);
    print_all_vectors(s);
    return finish(0);
}
