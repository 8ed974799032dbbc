// config_table: reads a configuration section and rows of integer cells,
// then prints the configuration and the rows as a bordered text table.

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

// get_config -- read key=value lines up to the line "="
void get_config(setting& s)
{
    // The widest field drawn is width + 2; it must stay an int.
    const int widest = std::numeric_limits<int>::max() - 2;
    std::string line;
    bool marker = false;
    while (std::getline(std::cin, line)) {
        if (line == "=") {
            marker = true;
            break;
        }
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
    if (!marker) {
        std::cerr << "No input of end symbol '='" << std::endl;
        exit(105);
    }
}

int length_of(int value)
{
    return static_cast<int>(std::to_string(value).size());
}

// check_num_of_lettersb4 -- refuse a value too wide for its cell, unless
// the policy draws it masked or whole
void check_num_of_lettersb4(setting& s, const int& value)
{
    if (length_of(value) > s.width && (s.stretch == -1 || s.stretch == 1))
        get_error_103(s);
}

// check_num_of_letters -- whether a value is drawn as '#' characters
bool check_num_of_letters(setting& s, int value)
{
    return length_of(value) > s.width && (s.stretch == 0 || s.stretch == 1);
}

// get_sum -- add the first count values of the row
int get_sum(std::vector<int> row, int count, setting& s)
{
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += row[i];
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        get_error_101(s);
    int sum = static_cast<int>(total);
    check_num_of_lettersb4(s, sum);
    return sum;
}

// get_numbers -- turn one line of ';'-separated cells into a row
int get_numbers(setting& s, std::string line)
{
    std::istringstream cells(line);
    std::vector<int> row;
    std::string cell;
    int handled = 0;
    while (std::getline(cells, cell, ';')) {
        if (cell.compare(0, 4, "SUM(") == 0) {
            char x = 0;
            char y = 0;
            if (std::sscanf(cell.c_str(), "SUM(%c:%c)", &x, &y) != 2)
                get_error_101(s);
            int count = static_cast<signed char>(y) - static_cast<signed char>(x) + 1;
            if (count > handled)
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
        ++handled;
    }
    s.rows.push_back(row);
    if (handled > s.columns)
        s.columns = handled;
    return 0;
}

// get_line -- read every further non-empty line as a row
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

// print_roof -- one border line
void print_roof(setting& s)
{
    std::cout << "+";
    int segments = s.header != 0 ? s.columns + 1 : s.columns;
    for (int i = 0; i < segments; ++i) {
        put_run('-', s.width + 2);
        std::cout << "+";
    }
    std::cout << std::endl;
}

// print_ABC -- the header row of column letters and the border under it
void print_ABC(setting& s)
{
    std::cout << "| " << std::setw(s.width + 2) << " |";
    set_adjustment(s);
    for (int k = 0; k < s.columns; ++k) {
        char letter = static_cast<char>((65 + k) % 256);
        std::cout << " " << std::setw(s.width) << letter << " |";
    }
    std::cout << std::endl;
    print_roof(s);
}

// print_all_vectors -- every row, each followed by a border
void print_all_vectors(setting& s)
{
    // Numbers are padded as text: the stream's own integer padding would
    // build the whole field on the stack, which a huge width overflows.
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const std::vector<int>& row = s.rows[i];
        if (s.header != 0)
            std::cout << "| " << std::setw(s.width) << std::to_string(i + 1) << " |";
        else
            std::cout << "|";
        set_adjustment(s);
        for (size_t j = 0; j < static_cast<size_t>(s.columns); ++j) {
            std::cout << " ";
            if (j >= row.size())
                std::cout << std::setw(s.width) << " ";
            else if (check_num_of_letters(s, row[j]))
                put_run('#', s.width);
            else
                std::cout << std::setw(s.width) << std::to_string(row[j]);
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
    get_config(s);
    get_line(s);
    print_config(s);
    print_roof(s);
    if (s.header != 0)
        print_ABC(s);
    print_all_vectors(s);
    return finish(0);
}
