// SPDX-License-Identifier: MIT
// The random inputs of each program. Most are rows of cells that lean one
// way or another (accepted whole, or refused at every kind of cell); a few
// shapes are aimed at one seam each of the fast programs: the line
// buffer their table lines are built in, the width at which a number stops
// fitting its field, the bytes after "SUM(", the 64 KiB of a read of
// standard input, short number cells with bytes next to the digits in
// place of one, and row numbers at every carry of their digits.

#include "inputs.h"

// TABLE_LINE_BUFFER is the line buffer of the table programs, which the
// build gives them and the runner alike (CMakeLists.txt).
#ifndef TABLE_LINE_BUFFER
#error "TABLE_LINE_BUFFER is not defined: build the runner with tests/differential/CMakeLists.txt"
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstddef>

namespace differential {

using namespace std::string_literals;

namespace {


// The shape of one input's cells: how they lean, so that some inputs are
// accepted whole and others refused at every kind of cell.
struct Style {
    int width = 3;          // the cell width the numbers are aimed at
    int longest = 12;       // digits at most
    int columns = 4;        // cells per row, about
    int junk = 20;          // one cell in junk is no number
    int sums = 6;           // one cell in sums is a SUM
    int low = INT_MIN;      // where the program's range lies, for values near it
    int high = INT_MAX;
    bool clean = false;     // only numbers that fit the width and the range:
                            // long inputs that are accepted whole
};

const std::vector<std::string> blanks = {" ", "  ", "\t", "\v", "\f", "\r", " \t"};
const std::vector<std::string> tails = {"abc", "x", ":", "/", "9:", ";", "\n", "\0"s, "\0" "5"s, "\r", "\xff", " ", " 7", ".5", "e3", "x1F", "-", "+",
                                        "\xc3\xa9", ")", "SUM(A:A)"};

std::string digits(Random& r, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + (i == 0 && count > 1 ? r.between(1, 9) : r.between(0, 9)));
    return text;
}

// number_text -- the decimal text of a number of about the given length,
// its sign included
std::string number_text(Random& r, int length)
{
    bool negative = length > 1 && r.one_in(3);
    int count = std::max(1, length - (negative ? 1 : 0));
    return (negative ? "-" : "") + digits(r, count);
}

std::string special_number(Random& r, const Style& style)
{
    std::vector<long long> values = {INT_MAX, INT_MIN, 2147483648LL, -2147483649LL, 0, -1, 1,
                                     style.low, style.high, style.low - 1LL, style.high + 1LL,
                                     99999999999LL, -99999999999LL, 999999999999LL};
    for (long long p = 10; p <= 10000000000LL; p *= 10) {
        values.push_back(p);
        values.push_back(p - 1);
        values.push_back(-p);
        values.push_back(-(p - 1));
    }
    return std::to_string(r.pick(values));
}

std::string number_cell(Random& r, const Style& style)
{
    std::string text;
    if (r.one_in(8)) {
        text = special_number(r, style);
    } else {
        int length;
        switch (r.below(4)) {
        case 0: length = r.between(0, std::min(style.longest, 12)); break;
        case 1: length = std::max(0, std::min(12, style.width + r.between(-1, 1))); break;
        default: length = r.between(1, std::max(1, std::min(style.width, style.longest))); break;
        }
        text = length == 0 ? "" : number_text(r, length);
        if (text.empty() && !r.one_in(4))
            text = "0";
    }
    if (r.one_in(10)) {
        bool negative = !text.empty() && text[0] == '-';
        std::string zeros(r.one_in(4) ? static_cast<size_t>(r.between(1, 12)) : 1, '0');
        text = negative ? "-" + zeros + text.substr(1) : zeros + text;
    }
    if (r.one_in(12))
        text = (r.one_in(2) ? "+" : r.pick<std::string>({"+-", "--", "-+", "++"})) + text;
    if (r.one_in(12))
        text = r.pick(blanks) + text;
    if (r.one_in(14))
        text += r.pick(tails);
    return text;
}

char letter(Random& r, const Style& style)
{
    if (r.one_in(6))
        return static_cast<char>(r.below(256));
    if (r.one_in(8))
        return static_cast<char>(r.pick<int>({'a', 'z', '@', ' ', '0', '\0', '\r', '\x7f', '\x80', '\xff', ';', ':'}));
    return static_cast<char>('A' + r.between(0, style.columns + 1));
}

// sum_corner -- "SUM(A:A)" with one of positions 4, 5 and 6, where the
// letters are read, spoilt by a NUL (which ends the cell read as a C
// string), a ':' or a ')', or with any bytes there. A NUL as the first
// letter comes with a last one that keeps the count of cells summed small,
// so that only the NUL can refuse it.
std::string sum_corner(Random& r)
{
    std::string cell = "SUM(A:A";
    switch (r.below(4)) {
    case 0:
        cell[4] = r.pick<char>({'\0', '\0', ':', ')'});
        if (cell[4] == '\0')
            cell[6] = r.pick<char>({'\0', '\x01', '\x80', '\xff'});
        break;
    case 1: cell[5] = r.pick<char>({'\0', ')', 'A'}); break;
    case 2: cell[6] = r.pick<char>({'\0', ')', ':'}); break;
    default:
        for (size_t at = 4; at <= 6; ++at)
            cell[at] = r.pick<char>({'\0', ':', ')', 'A', static_cast<char>(r.below(256))});
        break;
    }
    return cell + r.pick<std::string>({")", ")", "", ")x", "\0)"s});
}

std::string sum_cell(Random& r, const Style& style)
{
    char x = letter(r, style);
    char y = letter(r, style);
    std::string whole = "SUM("s + x + ":" + y + ")";
    switch (r.below(8)) {
    case 0:
        return r.pick<std::string>({"SUM(", "SUM("s + x, "SUM("s + x + y + ")", "SUM("s + x + ":", "SUM("s + x + ":" + y,
                                    whole + "xyz", "sum("s + x + ":" + y + ")", " " + whole, "SUM(\0:A)"s,
                                    "SUM("s + x + "\0:"s + y + ")", "SUM("s + x + ":\0"s, "SUM"});
    case 1: return sum_corner(r);
    default: return whole;
    }
}

std::string junk_cell(Random& r)
{
    if (r.one_in(3))
        return "";
    std::string text;
    int count = r.between(1, 4);
    for (int i = 0; i < count; ++i)
        text += r.one_in(2) ? r.pick<char>({'a', 'x', ' ', '\0', '\r', '\t', '\x80', '\xff', '-', '+', '=', '('})
                            : static_cast<char>(r.below(256));
    // A newline here would only begin another line; a ';' another cell.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// clean_number -- a number that fits the width and lies in the range
std::string clean_number(Random& r, const Style& style)
{
    long long widest = 1;
    for (int i = 0; i < std::min(style.width, 9); ++i)
        widest *= 10;
    long long low = std::max<long long>(style.low, widest >= 10 ? -(widest / 10 - 1) : 0);
    long long high = std::min<long long>(style.high, widest - 1);
    if (low > high)
        return "0";
    // Mostly numbers that are not negative, as most tables hold.
    if (low < 0 && high >= 0 && !r.one_in(4))
        low = 0;
    return std::to_string(low + static_cast<long long>(r.below(static_cast<std::uint64_t>(high - low + 1))));
}

std::string cell(Random& r, const Style& style)
{
    if (style.clean)
        return clean_number(r, style);
    if (r.one_in(static_cast<std::uint64_t>(style.junk)))
        return junk_cell(r);
    if (r.one_in(static_cast<std::uint64_t>(style.sums)))
        return sum_cell(r, style);
    return number_cell(r, style);
}

std::string row_line(Random& r, const Style& style, int cells)
{
    std::string line;
    for (int i = 0; i < cells; ++i)
        line += (i > 0 ? ";" : "") + cell(r, style);
    // A line of no cells is an empty line; with a ';' or a CR it is a cell
    // that is no number.
    if ((cells > 0 || !style.clean) && r.one_in(15))
        line += ";";
    if ((cells > 0 || !style.clean) && r.one_in(25))
        line += "\r";
    return line;
}

int row_cells(Random& r, const Style& style)
{
    if (r.one_in(30))
        return 0;
    return std::max(1, style.columns + r.between(-style.columns / 2 - 1, style.columns / 2 + 1));
}

// rows -- data lines, empty ones among them, the last without a newline now
// and then
std::string rows(Random& r, const Style& style, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (r.one_in(12))
            text += "\n";
        text += row_line(r, style, row_cells(r, style)) + "\n";
    }
    if (!text.empty() && r.one_in(6))
        text.pop_back();
    return text;
}

// long_row -- one line of many cells, of about bytes: longer than a read,
// and its table line longer than the output line buffer when bytes is
std::string long_row(Random& r, const Style& style, size_t bytes)
{
    std::string line;
    while (line.size() < bytes)
        line += (style.clean ? clean_number(r, style) : number_cell(r, style)) + ";";
    line.pop_back();
    return line;
}

// at_read_end -- head, then rows padded so that a line ends exactly at the
// end of a read of a file, or one or two bytes before or after it. The
// programs read standard input 64 KiB at a time from its start; the
// configuration of config_table is read from the same buffer as its rows.
std::string at_read_end(Random& r, const Style& style, const std::string& head)
{
    size_t boundary = (size_t{1} << 16) * r.pick<size_t>({1, 1, 2, 3});
    size_t target = boundary + static_cast<size_t>(r.between(-2, 2));
    std::string text = head;
    Style narrow = style;
    narrow.clean = true;
    while (text.size() + 200 < target)
        text += row_line(r, narrow, row_cells(r, narrow)) + "\n";
    // The last line is one number, padded with leading zeros to the length
    // that puts its newline at the target.
    if (text.size() + 2 <= target) {
        size_t room = target - text.size() - 1;
        std::string number = std::to_string(r.between(0, 9));
        text += std::string(room - number.size(), '0') + number + "\n";
    }
    text += rows(r, style, r.between(0, 2));
    return text;
}

// rows_with_sum_corner -- head, then rows of numbers that are accepted, one
// of them with a sum_corner cell after its first number: whatever the
// programs make of the spoilt sum is not hidden behind a refusal elsewhere
std::string rows_with_sum_corner(Random& r, Style style, const std::string& head)
{
    style.clean = true;
    std::string text = head;
    int count = r.between(1, 4);
    int at = r.between(0, count - 1);
    for (int i = 0; i < count; ++i) {
        if (i != at) {
            text += row_line(r, style, row_cells(r, style)) + "\n";
            continue;
        }
        text += clean_number(r, style) + ";" + sum_corner(r);
        int after = r.between(0, 2);
        for (int k = 0; k < after; ++k)
            text += ";" + clean_number(r, style);
        text += "\n";
    }
    return text;
}

// table_style -- how the cells of a table input lean
Style table_style(Random& r, int width)
{
    Style style;
    style.width = width;
    style.longest = r.one_in(3) ? 12 : std::max(1, std::min(width, 12));
    style.columns = r.pick<int>({1, 2, 3, 4, 5, 8, 12, 27, 40});
    style.junk = r.pick<int>({8, 40, 200, 1000000});
    style.sums = r.pick<int>({3, 6, 20});
    // Long inputs are mostly accepted whole, or a refusal would hide how
    // they were read.
    style.clean = r.one_in(4);
    return style;
}

// accepted -- the style of a long input, which is mostly accepted whole
Style accepted(Random& r, Style style)
{
    style.clean = !r.one_in(3);
    return style;
}

std::string config_value_line(Random& r, const std::string& key, const std::string& value)
{
    switch (r.below(24)) {
    case 0: return key + " = " + value;
    case 1: return key + "=" + value + "\r";
    case 2: return key + "=";
    case 3: return key;
    case 4: return key + "= " + value + " cells";
    case 5: return key + "=abc";
    default: return key + "=" + value;
    }
}

// The size of the buffer the table programs build each table line in.
const int line_buffer = TABLE_LINE_BUFFER;

// table_line_length -- a table line as long as the line buffer, or one byte
// shorter or longer: built whole in the buffer or written in parts
int table_line_length(Random& r)
{
    return line_buffer + r.between(-1, 1);
}

// divisors -- the divisors of n from low to high
std::vector<int> divisors(int n, int low, int high)
{
    std::vector<int> found;
    for (int d = std::max(1, low); d <= high; ++d)
        if (n % d == 0)
            found.push_back(d);
    return found;
}

std::int64_t power_of_ten(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// edge_number -- a number whose text, sign included, is length characters
// long and at the edge of that length: the first or last of its digits
// count, or any between
std::string edge_number(Random& r, int length)
{
    bool negative = length >= 2 && r.one_in(3);
    int count = std::min(negative ? length - 1 : length, 10);
    if (count <= 0)
        return "0";
    std::int64_t low = count == 1 ? 0 : power_of_ten(count - 1);
    std::int64_t high = std::min<std::int64_t>(power_of_ten(count) - 1, negative ? 2147483648LL : INT_MAX);
    std::int64_t value = r.one_in(3) ? low : r.one_in(2) ? high : low + static_cast<std::int64_t>(r.below(static_cast<std::uint64_t>(high - low + 1)));
    return (negative ? "-" : "") + std::to_string(value);
}

// config_at_line_buffer -- a table whose every line (border, header and
// rows, segments * (width + 3) + 1 bytes) is as long as the line buffer or
// one byte either side, with numbers that fit the width and, under
// config.stretch=2, now and then one a character too wide, which leaves the
// cells built over a copy of the blank row
std::string config_at_line_buffer(Random& r)
{
    int length = table_line_length(r);
    bool header = !r.one_in(3);
    int segments = r.pick(divisors(length - 1, header ? 2 : 1, (length - 1) / 3));
    int width = (length - 1) / segments - 3;
    int columns = header ? segments - 1 : segments;
    int stretch = width == 0 || r.one_in(3) ? r.pick<int>({0, 2}) : -1;
    std::string text = "config.width=" + std::to_string(width) + "\n";
    if (stretch != -1)
        text += "config.stretch=" + std::to_string(stretch) + "\n";
    if (!header)
        text += "config.header=0\n";
    if (r.one_in(2))
        text += "config.align=right\n";
    text += "=\n";
    Style style;
    style.width = width;
    style.clean = true;
    int count = r.between(1, 3);
    for (int i = 0; i < count; ++i) {
        int cells = i == 0 ? columns : r.between(1, columns);
        for (int k = 0; k < cells; ++k) {
            bool wide = width == 0 || (stretch != -1 && r.one_in(static_cast<std::uint64_t>(2 * cells)));
            text.append(k > 0 ? ";" : "").append(wide ? edge_number(r, width + 1) : clean_number(r, style));
        }
        text += "\n";
    }
    return text;
}

// config_at_field_edge -- numbers exactly as long as the width, one
// character shorter or one longer, under each config.stretch, and as many
// rows as make the row numbers as long as the width or longer
std::string config_at_field_edge(Random& r)
{
    int width = r.between(0, 11);
    int stretch = r.pick<int>({-1, 0, 1, 2, 2});
    // config.stretch=1 draws a field one wider than config.width.
    int field = width + (stretch == 1);
    std::string text = "config.width=" + std::to_string(width) + "\n";
    if (stretch != -1)
        text += "config.stretch=" + std::to_string(stretch) + "\n";
    if (r.one_in(2))
        text += "config.align=right\n";
    text += "=\n";
    // Under config.stretch=-1 a number too wide is refused: mostly numbers
    // that fit, or the first row ends the input.
    int longest = stretch == -1 && !r.one_in(4) ? field : field + 1;
    int count = r.one_in(3) ? r.pick<int>({9, 10, 99, 100}) : r.between(1, 4);
    for (int i = 0; i < count; ++i) {
        int cells = r.between(1, 5);
        std::string line;
        for (int k = 0; k < cells; ++k)
            line += (k > 0 ? ";" : "") + edge_number(r, std::max(0, longest - r.between(0, 1)));
        if (cells >= 2 && r.one_in(4))
            line += ";SUM(A:B)";
        text += line + "\n";
    }
    return text;
}

// short_cell -- a number cell of up to nine characters, an optional '-'
// and digits: leading zeros now and then, and now and then a byte in place
// of a digit that differs from a digit in one half of its bits only, or
// that ends a C string
std::string short_cell(Random& r)
{
    bool negative = r.one_in(3);
    // An empty cell or a number out of range ends the input, so they are
    // rare.
    int count = r.one_in(40) ? r.pick<int>({0, 9}) : r.between(1, 8);
    std::string text = (negative ? "-" : "") + digits(r, count);
    size_t first = negative ? 1 : 0;
    if (count > 1 && r.one_in(6))
        text[first] = '0';
    if (!text.empty() && r.one_in(8))
        text[r.below(text.size())] = r.pick<char>({'/', ':', '<', '?', 'P', 'Y', '\x10', '\x19', '\xb0', '\xb9', '\xf9',
                                                    '\0', ' ', '+', '-'});
    return text;
}

// short_cell_rows -- rows of short cells, a row's last cells at every short
// distance from the end of its line
std::string short_cell_rows(Random& r, const std::string& head)
{
    std::string text = head;
    int lines = r.between(1, 40);
    for (int i = 0; i < lines; ++i) {
        int cells = r.between(1, 12);
        std::string line;
        for (int k = 0; k < cells; ++k)
            line.append(k > 0 ? ";" : "").append(short_cell(r));
        if (r.one_in(6))
            line += r.pick<std::string>({";", ";SUM(A:A)", ";SUM(A:B)"});
        text += line + "\n";
    }
    return text;
}

// numbered_rows -- rows of a few small numbers, accepted whole, as many
// rows as reach a row number of one more digit, or one row short of it,
// now and then past 10,000: the row numbers' text at every carry
std::string numbered_rows(Random& r, const std::string& head)
{
    int power = r.one_in(8) ? 10000 : r.pick<int>({10, 100, 1000});
    int count = power + r.between(-1, 1);
    std::string text = head;
    for (int i = 0; i < count; ++i) {
        int cells = r.between(1, 3);
        for (int k = 0; k < cells; ++k)
            text.append(k > 0 ? ";" : "").append(std::to_string(r.between(-9, 99)));
        text += "\n";
    }
    return text;
}

// config_width -- widths from 0 to 40, and now and then one whose cell
// (" ", the field, " |") is as long as the output line buffer, or one
// or two bytes shorter or longer: such a cell is built in the buffer or
// written in parts
int config_width(Random& r)
{
    if (r.one_in(40))
        return line_buffer - 3 + r.between(-2, 2);
    return r.one_in(2) ? r.between(0, 12) : r.between(0, 40);
}

std::string config_table_input(Random& r)
{
    // The widest widths draw tables of gigabytes, unless nothing is drawn;
    // fields of megabytes draw a table that the output's 64 MiB take as far
    // as its first number or whole.
    if (r.one_in(300)) {
        int kind = static_cast<int>(r.below(4));
        int width = kind == 3 ? r.between(8 << 20, 10 << 20) : INT_MAX - r.between(0, 4);
        std::string text = "config.width=" + std::to_string(width) + "\n";
        if (r.one_in(2))
            text += "config.stretch=1\n";
        switch (kind) {
        case 0: return text + "config.header=0\n=\n";
        case 1: return text + "=\nx\n";
        case 2:
            // Rows of lines of gigabytes, given only to an output that
            // fails (draws_gigabytes): once it has, nothing more is built.
            text += "=\n";
            for (int rows = r.between(1, 400); rows > 0; --rows)
                text += "1;2;3\n";
            return text;
        default:
            if (r.one_in(2))
                text += "config.header=0\n";
            return text + "=\n" + number_text(r, r.between(1, 9)) + "\n";
        }
    }
    int columns = r.pick<int>({1, 2, 3, 4, 5, 8});
    int width = config_width(r);
    Style style = table_style(r, width);
    style.columns = columns;
    if (r.one_in(4))
        style.columns = r.pick<int>({12, 27, 40});
    // Wide fields are long already; a few rows of them are enough.
    int shape = width > 1000 ? 12 : static_cast<int>(r.below(120));
    bool long_input = shape < 5;
    if (long_input)
        style = accepted(r, style);
    // A long input that is to be accepted has a configuration that says
    // what it seems to.
    bool plain = style.clean && long_input;
    auto value_line = [&](const std::string& key, const std::string& value) {
        return plain ? key + "=" + value : config_value_line(r, key, value);
    };
    std::vector<std::string> lines;
    if (!plain && r.one_in(10))
        lines.push_back(value_line("config.width", std::to_string(r.between(-2, 40))));
    lines.push_back(value_line("config.width", std::to_string(width)));
    if (r.one_in(2))
        lines.push_back(value_line("config.stretch", r.pick<std::string>({"-1", "0", "1", "2", "3", "-2", "99999999999"})));
    if (r.one_in(3))
        lines.push_back(value_line("config.align", r.pick<std::string>({"left", "right", "Left", "center", "left right", ""})));
    if (r.one_in(3))
        lines.push_back(value_line("config.header", r.pick<std::string>({"0", "1", "-1", "2", "0x"})));
    if (r.one_in(5)) {
        style.low = r.pick<int>({INT_MIN, -1000, -99, 0, 5});
        lines.push_back(value_line("config.min", std::to_string(style.low)));
    }
    if (r.one_in(5)) {
        style.high = r.pick<int>({INT_MAX, 1000, 100, 5, 0, -5});
        lines.push_back(value_line("config.max", std::to_string(style.high)));
    }
    if (!plain && r.one_in(8))
        lines.push_back(r.pick<std::string>({"", "= ", "=\r", "config.other=1", "x=y", "==", "config.width"}));
    std::shuffle(lines.begin() + 1, lines.end(), r.engine());
    std::string head;
    for (const std::string& line : lines)
        head += line + "\n";
    if (plain || !r.one_in(60))
        head += "=\n";
    switch (shape) {
    case 0: return head + long_row(r, style, static_cast<size_t>(r.pick<int>({3 * 8191, 70000, 140000}))) + "\n" +
                   rows(r, style, 2);
    case 1: return at_read_end(r, style, head);
    case 2: case 3: case 4: return head + rows(r, style, r.between(100, 3000));
    case 5: case 6: return config_at_line_buffer(r);
    case 7: case 8: return config_at_field_edge(r);
    case 9: case 10: case 11:
        style.width = r.between(3, 11);
        return rows_with_sum_corner(r, style, "config.width=" + std::to_string(style.width) + "\n=\n");
    case 13: case 14: case 15: {
        // Widths about as long as the short cells, under every policy for
        // the ones that are longer.
        std::string config = "config.width=" + std::to_string(r.between(1, 9)) + "\n";
        if (!r.one_in(3))
            config += "config.stretch=" + std::to_string(r.pick<int>({-1, 0, 1, 2})) + "\n";
        if (r.one_in(3))
            config += "config.align=right\n";
        return short_cell_rows(r, config + "=\n");
    }
    case 16: {
        // Row numbers as wide as the column, and wider; now and then a
        // row-number cell (" ", the field, " |") of 63 to 65 bytes, about
        // as long as the one put_row_number keeps.
        int width = r.one_in(4) ? r.between(60, 62) : r.between(2, 6);
        std::string config = "config.width=" + std::to_string(width) + "\n";
        if (r.one_in(3))
            config += "config.align=right\n";
        return numbered_rows(r, config + "=\n");
    }
    default: return head + rows(r, style, r.between(0, 8));
    }
}

// overrunning_sums -- rows whose sums of three-digit numbers are wider than
// the columns, anywhere in a row, with more cells after them and rows of
// other lengths around them; only a sum can overrun a column of fixed_table
std::string overrunning_sums(Random& r)
{
    std::string text;
    int lines = r.between(1, 6);
    for (int i = 0; i < lines; ++i) {
        int before = r.between(1, 9);
        std::string line;
        for (int k = 0; k < before; ++k)
            line += std::to_string(r.between(100, 999)) + ";";
        line += "SUM(A:"s + static_cast<char>('A' + r.between(0, before - 1)) + ")";
        int after = r.between(0, 3);
        for (int k = 0; k < after; ++k)
            line += ";" + std::to_string(r.between(0, 999));
        text += line + "\n";
    }
    return text;
}

// fixed_at_line_buffer -- a table of fixed_table whose every line,
// (columns + 1) * (width + 3) + 1 bytes, is as long as the line buffer or
// one byte either side: the column width is 3 and grows by every character
// of every value beyond 3, so values of eight characters and one shorter
// one bring it to the width wanted; now and then a sum wider than the
// column leaves the cells built over a copy of the blank row
std::string fixed_at_line_buffer(Random& r)
{
    int length = table_line_length(r);
    // At most three rows of cells are needed for the widening.
    std::vector<int> choices;
    for (int segments : divisors(length - 1, 2, (length - 1) / 6))
        if ((length - 1) / segments - 6 <= 15 * (segments - 1))
            choices.push_back(segments);
    int segments = r.pick(choices);
    int columns = segments - 1;
    int widening = (length - 1) / segments - 3 - 3;
    std::vector<std::string> cells;
    for (; widening >= 5; widening -= 5)
        cells.push_back(r.pick<std::string>({"-9999999", "98888999", "12345678", "10000000"}));
    if (widening > 0)
        cells.push_back(std::to_string(power_of_ten(2 + widening)));
    size_t count = (std::max(cells.size(), size_t{1}) + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    while (cells.size() < count * static_cast<size_t>(columns))
        cells.push_back(std::to_string(r.between(-99, 999)));
    std::shuffle(cells.begin(), cells.end(), r.engine());
    // A sum in place of a value that does not widen, summing cells before it.
    size_t at = r.below(cells.size());
    size_t in_row = at % static_cast<size_t>(columns);
    if (r.one_in(3) && in_row > 0 && cells[at].size() <= 3)
        cells[at] = "SUM(A:"s + static_cast<char>('A' + r.below(std::min<size_t>(in_row, 20))) + ")";
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i)
        text += cells[i] + ((i + 1) % static_cast<size_t>(columns) == 0 ? "\n" : ";");
    return text;
}

// sums_at_field_edge -- a sum exactly as long as the column width of
// fixed_table, or one character longer, which no longer fits its field:
// one value of k characters makes the width k, and a small second value
// carries the sum up to the last number of that length or past it
std::string sums_at_field_edge(Random& r)
{
    int k = r.between(3, 8);
    // 99999999 is past the largest value; the last negative one of eight
    // characters is the smallest.
    bool negative = k == 8 || r.one_in(3);
    std::int64_t last = negative ? -(power_of_ten(k - 1) - 1) : power_of_ten(k) - 1;
    int d = r.between(0, 3);
    std::int64_t a = negative ? last + d : last - d;
    std::int64_t b = r.between(0, 2 * d + 1) * (negative ? -1 : 1);
    std::string seam = std::to_string(a) + ";" + std::to_string(b) + ";SUM(A:B)";
    if (r.one_in(3))
        seam += ";" + std::to_string(r.between(0, 99));
    std::string text;
    int count = r.between(0, 3);
    int at = r.between(0, count);
    for (int i = 0; i <= count; ++i) {
        if (i == at) {
            text += seam + "\n";
            continue;
        }
        // Values of up to three characters, which leave the width alone.
        int cells = r.between(1, 4);
        for (int c = 0; c < cells; ++c)
            text += (c > 0 ? ";" : "") + std::to_string(r.between(-99, 999));
        text += "\n";
    }
    return text;
}

// fields_about_longest_text -- a table of fixed_table whose column width is
// 19 to 22, around 20, the widest field whose cells are written straight
// into the line (every row number's, and the sums' and values' too when the
// lines do not fit the line buffer): values of eight characters widen it by
// five each, one shorter value by the rest; rows of small numbers, some
// with a sum, under them
std::string fields_about_longest_text(Random& r)
{
    int widening = r.between(19, 22) - 3;
    std::string text;
    for (; widening >= 5; widening -= 5)
        text += r.pick<std::string>({"-9999999", "98888999", "12345678", "10000000"}) + ";";
    if (widening > 0)
        text += std::to_string(power_of_ten(2 + widening)) + ";";
    text.back() = '\n';
    int count = r.between(1, 12);
    for (int i = 0; i < count; ++i) {
        int cells = r.between(1, 5);
        std::string line;
        for (int k = 0; k < cells; ++k)
            line += (k > 0 ? ";" : "") + std::to_string(r.between(-99, 999));
        if (r.one_in(3))
            line += ";SUM(A:"s + static_cast<char>('A' + r.below(static_cast<size_t>(cells))) + ")";
        text += line + "\n";
    }
    return text;
}

std::string fixed_table_input(Random& r)
{
    Style style = table_style(r, 3);
    style.low = -9999999;
    style.high = 98888999;
    style.longest = r.pick<int>({1, 3, 4, 8, 12});
    int shape = static_cast<int>(r.below(150));
    if (shape < 4)
        style = accepted(r, style);
    switch (shape) {
    // Values of eight characters widen every column by five: a few hundred
    // of them carry a table line past the line buffer, and it is
    // written in parts.
    case 0: {
        std::string line;
        int count = r.between(100, 400);
        for (int i = 0; i < count; ++i)
            line += (i > 0 ? ";" : "") + r.pick<std::string>({"-9999999", "98888999", "12345678", "1"});
        return line + "\n" + rows(r, style, r.between(0, 3));
    }
    case 1: return long_row(r, style, static_cast<size_t>(r.pick<int>({3 * 8191, 70000, 140000}))) + "\n" +
                   rows(r, style, 2);
    case 2: return at_read_end(r, style, rows(r, style, r.between(0, 3)));
    case 3: return rows(r, style, r.between(100, 3000));
    case 4: case 5: return overrunning_sums(r);
    case 6: case 7: return fixed_at_line_buffer(r);
    case 8: case 9: return sums_at_field_edge(r);
    case 10: case 11: case 12: return rows_with_sum_corner(r, style, "");
    case 13: case 14: case 15: return short_cell_rows(r, "");
    case 16: return numbered_rows(r, "");
    case 17: case 18: return fields_about_longest_text(r);
    default: return rows(r, style, r.between(0, 8));
    }
}

// range_cell -- a cell at an edge of range_lines' eight-byte readers: a
// number of up to nine characters (leading zeros now and then, a byte in
// place of a digit now and then), in the range mostly, or at the ends of
// the range and of the small values' table (-99 to 999) or past them; or a
// SUM cell cut short, or spoilt, at any of its first eight bytes
std::string range_cell(Random& r, const Style& style)
{
    switch (r.below(10)) {
    case 0: return std::to_string(r.pick<int>({-100, -99, 100, 101, -999, 999, 1000, 0}));
    case 1: case 2: {
        std::string cell = "SUM("s + letter(r, style) + ":" + letter(r, style) + ")";
        size_t at = r.below(9);
        if (at < cell.size()) {
            if (r.one_in(2))
                cell.resize(at);
            else
                cell[at] = r.pick<char>({'\0', ':', ')', 'S', '(', ' ', static_cast<char>(r.below(256))});
        }
        return cell;
    }
    default: {
        int value = r.between(-99, 100);
        std::string text = std::to_string(value < 0 ? -value : value);
        size_t length = static_cast<size_t>(r.between(1, 9));
        if (text.size() < length && r.one_in(3))
            text = std::string(length - text.size(), '0') + text;
        if (value < 0)
            text = "-" + text;
        if (r.one_in(8))
            text[r.below(text.size())] = r.pick<char>({'/', ':', '<', '?', 'P', 'Y', '\x10', '\x19', '\xb0', '\xb9',
                                                        '\xf9', '\0', ' ', '+', '-', ';'});
        return text;
    }
    }
}

// range_cell_rows -- lines of range_cell cells, each cell at every short
// distance from the end of its line
std::string range_cell_rows(Random& r, const Style& style, int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        int cells = r.between(1, 12);
        std::string line;
        for (int k = 0; k < cells; ++k)
            line.append(k > 0 ? ";" : "").append(range_cell(r, style));
        if (r.one_in(6))
            line += ";";
        text += line + "\n";
    }
    return text;
}

// sums_at_table_edge -- lines whose sum is the first or the last value of
// the small values' table (-99 to 999), or one past it: values of the
// range's ends, the rest in one value, and the sum of them all
std::string sums_at_table_edge(Random& r)
{
    std::string text;
    int lines = r.between(1, 4);
    for (int i = 0; i < lines; ++i) {
        int sum = r.pick<int>({-100, -99, 999, 1000});
        int step = sum < 0 ? -99 : 100;
        std::string line;
        int count = 0;
        for (int left = sum; left != 0; ++count) {
            int value = std::abs(left) >= std::abs(step) ? step : left;
            line += std::to_string(value) + ";";
            left -= value;
        }
        line += "SUM(A:"s + static_cast<char>('A' + count - 1) + ")";
        if (r.one_in(2))
            line += ";" + std::to_string(r.between(-99, 100));
        text += line + "\n";
    }
    return text;
}

// range_cells_at_read_end -- accepted lines up to a few bytes before the
// end of a read of a file, then lines of range_cell cells, the first of
// them a SUM cell now and then: the end of the read falls at each byte of
// the first cells after it, which are read from the line gathered across
// the two reads
std::string range_cells_at_read_end(Random& r, Style style)
{
    size_t boundary = (size_t{1} << 16) * r.pick<size_t>({1, 1, 2});
    size_t target = boundary - static_cast<size_t>(r.between(0, 17));
    std::string text;
    Style narrow = style;
    narrow.clean = true;
    while (text.size() + 200 < target)
        text += row_line(r, narrow, row_cells(r, narrow)) + "\n";
    // A line of one number, padded with leading zeros so that the next line
    // begins at the target.
    size_t room = target - text.size() - 1;
    text += std::string(room - 1, '0') + std::to_string(r.between(0, 9)) + "\n";
    std::string after = range_cell_rows(r, style, r.between(1, 3));
    if (r.one_in(2))
        after = "SUM(A:A);" + after;
    return text + after;
}

std::string range_lines_input(Random& r)
{
    Style style;
    style.width = 3;
    style.longest = r.pick<int>({2, 3, 12});
    style.columns = r.pick<int>({1, 2, 3, 5, 8, 34});
    style.junk = r.pick<int>({8, 40, 1000000});
    style.sums = r.pick<int>({2, 4, 10});
    style.low = -99;
    style.high = 100;
    switch (r.below(150)) {
    case 0: return long_row(r, style, static_cast<size_t>(r.pick<int>({8191, 3 * 8191, 70000}))) + "\n" +
                   rows(r, style, 2);
    case 1: return at_read_end(r, style, rows(r, style, r.between(0, 3)));
    case 2: case 3: case 4: return rows_with_sum_corner(r, style, "");
    case 8: case 9: case 10: case 11: case 12: case 13: return range_cell_rows(r, style, r.between(1, 40));
    case 14: case 15: return range_cells_at_read_end(r, style);
    case 16: return sums_at_table_edge(r);
    // Enough short accepted lines (thousands of bytes of output) that the
    // output passes limited_output_bytes, where a limited standard output
    // fails, with no message after it that goes through the stream.
    case 5: case 6: case 7:
        style.clean = true;
        style.columns = 3;
        style.sums = 1000000;
        return rows(r, style, r.between(100, 200));
    default: return rows(r, style, r.between(0, 10));
    }
}

// The inputs of each program, by its name.
struct Generator {
    std::string program;
    std::string (*make)(Random&);
};

const std::vector<Generator>& generators()
{
    static const std::vector<Generator> all = {{"config_table", config_table_input},
                                               {"fixed_table", fixed_table_input},
                                               {"fixed_table_limit", fixed_table_input},
                                               {"range_lines", range_lines_input}};
    return all;
}

}  // namespace

const std::vector<std::string>& programs_with_inputs()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        for (const Generator& g : generators())
            found.push_back(g.program);
        return found;
    }();
    return names;
}

std::string make_input(const std::string& program, Random& r)
{
    for (const Generator& g : generators())
        if (g.program == program)
            return g.make(r);
    return "";
}

std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

bool draws_gigabytes(const std::string& input)
{
    return input.compare(0, 21, "config.width=21474836") == 0 && input.find("\n=\n1;2;3\n") != std::string::npos;
}

}  // namespace differential
