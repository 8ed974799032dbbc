// config_table: reads a configuration section and rows of integer cells,
// then prints the configuration and the rows as a bordered text table.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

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

// digits_of -- how many decimal digits a magnitude has
int digits_of(std::uint64_t magnitude)
{
    // The count follows from the count of binary digits, less one when the
    // number is below the power of ten that count suggests: no branch
    // depends on the length, which a processor cannot foresee when the
    // lengths vary.
    static const std::uint64_t tens[] = {
        1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
        1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
        100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
        1000000000000000000ULL, 10000000000000000000ULL};
    // Setting the lowest bit changes no count of digits and keeps 0 in range.
    magnitude |= 1;
    int guess = (64 - __builtin_clzll(magnitude)) * 1233 >> 12;
    return guess + 1 - (magnitude < tens[guess]);
}

std::uint64_t magnitude_of(std::int64_t number)
{
    return number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
}

// length_of -- the characters of a number's decimal text, '-' included
int length_of(std::int64_t number)
{
    return digits_of(magnitude_of(number)) + (number < 0);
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

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// leading_digits -- how many of the eight bytes at p are decimal digits
// before the first one that is not, and their value in number; 8 when all
// of them are digits, and then number is not set
int leading_digits(const char* p, std::uint32_t& number)
{
    // The eight bytes are taken as one word, the first in its lowest byte,
    // and tested and converted all at once: no branch depends on how many
    // digits there are. A byte below '0' borrows from the byte above it, and
    // a byte far above '9' carries into it, so only the bytes up to the
    // first non-digit come out right; they are the only ones used.
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    std::uint64_t values = word - 0x3030303030303030;
    std::uint64_t non_digits = ((values + 0x7676767676767676) | values) & 0x8080808080808080;
    if (non_digits == 0)
        return 8;
    int count = __builtin_ctzll(non_digits) / 8;
    if (count == 0)
        return 0;
    // Shifted up, the digits are the end of an eight-digit text whose first
    // places are zeros; pairs, then fours, then all eight are combined.
    values <<= 8 * (8 - count);
    values = values * 10 + (values >> 8);
    values = (((values & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
              (((values >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
    number = static_cast<std::uint32_t>(values);
    return count;
}

// to_int -- convert the number at the start of text as std::stoi does in
// base 10: white space skipped, one optional sign, digits; returns where the
// digits end, or nullptr when the text begins with no int. The cell's ';'
// ends the digits, and so does a NUL, as it ends a C string: neither is
// space, sign or digit.
const char* to_int(const char* p, const char* end, int& value)
{
    bool negative = false;
    // Most cells begin with their first digit, and need none of this.
    if (p < end && !is_digit(*p)) {
        while (p < end && is_space(*p))
            ++p;
        negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
    }
    // Numbers of up to seven digits, which fit any int, are read eight
    // bytes at a time when eight bytes are left.
    if (end - p >= 8) {
        std::uint32_t number = 0;
        int count = leading_digits(p, number);
        if (count == 0)
            return nullptr;
        if (count < 8) {
            value = negative ? -static_cast<int>(number) : static_cast<int>(number);
            return p + count;
        }
    }
    if (p == end || !is_digit(*p))
        return nullptr;
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : std::numeric_limits<int>::max();
    std::int64_t magnitude = 0;
    for (; p < end && is_digit(*p); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit)
            return nullptr;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return p;
}

// sum_letters -- the two characters of SUM(X:Y), as the scan format
// "SUM(%c:%c)" takes them from the cell read as a C string; false unless it
// would store both
bool sum_letters(std::string_view cell, char& x, char& y)
{
    if (cell.size() < 7 || cell[4] == '\0' || cell[5] != ':' || cell[6] == '\0')
        return false;
    x = cell[4];
    y = cell[6];
    return true;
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
    std::vector<int> row;
    row.reserve(static_cast<size_t>(s.columns));
    int handled = 0;
    const char* line_end = line.data() + line.size();
    const char* start = line.data();
    while (start < line_end) {
        const char* end = start;
        if (line_end - start >= 4 && std::memcmp(start, "SUM(", 4) == 0) {
            while (end < line_end && *end != ';')
                ++end;
            char x = 0;
            char y = 0;
            if (!sum_letters(std::string_view(start, static_cast<size_t>(end - start)), x, y))
                get_error_101(s);
            int count = static_cast<signed char>(y) - static_cast<signed char>(x) + 1;
            if (count > handled)
                get_error_101(s);
            // The sum reads no further than its count, so only that much of
            // the row is copied, straight into get_sum's own copy.
            row.push_back(get_sum(std::vector<int>(row.begin(), row.begin() + std::max(count, 0)), count, s));
        } else {
            try {
                int value = 0;
                end = to_int(start, line_end, value);
                if (end == nullptr)
                    get_error_101(s);
                check_num_of_lettersb4(s, value);
                if (value > s.max || value < s.min)
                    get_error_100(s);
                row.push_back(value);
            } catch (const std::exception&) {
                get_error_101(s);
            }
            // Whatever follows the number in its cell is ignored.
            while (end < line_end && *end != ';')
                ++end;
        }
        ++handled;
        // A ';' ends a cell; the text after the last one is a cell only
        // when it is not empty.
        start = end + 1;
    }
    row.shrink_to_fit();
    s.rows.push_back(std::move(row));
    if (handled > s.columns)
        s.columns = handled;
    return 0;
}

// reserve_rows -- room for as many rows as the rest of the input seems to
// hold, judged by the lines of its first block; the rows may outgrow it
void reserve_rows(setting& s, std::streambuf* input, const char* block, std::streamsize got)
{
    // A file tells how much of it is left to read; a pipe or a terminal
    // tells at most what is waiting in it, and the guess stays small.
    // Growing the list of rows instead would copy it again and again into
    // fresh memory; room that is never used is never touched.
    std::streamsize rest = input->in_avail();
    std::streamsize lines = std::count(block, block + got, '\n');
    if (rest <= 0 || lines == 0)
        return;
    size_t expected = static_cast<size_t>(lines + rest / (got / lines));
    try {
        s.rows.reserve(expected + expected / 8);
    } catch (const std::exception&) {
        // Only a guess: without the room, the rows grow as they come.
    }
}

// read_block -- the bytes that standard input holds now, at most size of
// them, waiting only while it holds none; 0 at its end, and also when it
// cannot be read, which ends it the same way
std::streamsize read_block(std::streambuf* input, char* block, std::streamsize size)
{
    // sgetc waits for one read of the input, and a read returns what has
    // arrived: a part of a file, a line typed at a terminal, what a pipe
    // holds. Only that much is taken, so that every line is handled as soon
    // as it is complete, instead of waiting for a whole block to fill.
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

// get_line -- read every further non-empty line as a row
void get_line(setting& s)
{
    // The lines are cut out of the blocks the input arrives in, which costs
    // far less than reading them one by one.
    std::streambuf* input = std::cin.rdbuf();
    std::vector<char> block(1 << 16);
    std::string begun;
    std::streamsize got = 0;
    while ((got = read_block(input, block.data(), static_cast<std::streamsize>(block.size()))) > 0) {
        if (s.rows.capacity() == 0)
            reserve_rows(s, input, block.data(), got);
        const char* p = block.data();
        const char* end = p + got;
        for (;;) {
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (newline == nullptr) {
                begun.append(p, end);
                break;
            }
            if (begun.empty()) {
                if (newline > p)
                    get_numbers(s, std::string(p, newline));
            } else {
                begun.append(p, newline);
                get_numbers(s, std::move(begun));
                begun.clear();
            }
            p = newline + 1;
        }
    }
    if (!begun.empty())
        get_numbers(s, std::move(begun));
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

// A table line is gathered in a buffer and written with one flush at its
// end. Widths may be far larger than any buffer worth building, so a line
// that outgrows the buffer is written out in parts.
struct line_buffer {
    std::vector<char> text = std::vector<char>(1 << 16);
    size_t used = 0;
};

// write_text -- text to standard output, straight into its buffer
void write_text(const char* text, size_t size)
{
    // The checks std::cout.write makes on the way cost a good part of a
    // short line; a failure is kept in the stream's state all the same.
    std::streamsize n = static_cast<std::streamsize>(size);
    if (std::cout && std::cout.rdbuf()->sputn(text, n) != n)
        std::cout.setstate(std::ios::badbit);
}

void write_out(line_buffer& line)
{
    write_text(line.text.data(), line.used);
    line.used = 0;
}

// room -- n more bytes at the end of the line, for the caller to fill;
// n is at most the buffer's size
char* room(line_buffer& line, size_t n)
{
    if (line.text.size() - line.used < n)
        write_out(line);
    char* free = line.text.data() + line.used;
    line.used += n;
    return free;
}

void put_text(line_buffer& line, std::string_view text)
{
    std::memcpy(room(line, text.size()), text.data(), text.size());
}

void put_run(line_buffer& line, char c, int count)
{
    while (count > 0) {
        size_t part = std::min(static_cast<size_t>(count), line.text.size());
        std::memset(room(line, part), c, part);
        count -= static_cast<int>(part);
    }
}

// put_field -- text padded with spaces to width, in front of it unless left;
// a text as wide as the field or wider is written whole
void put_field(line_buffer& line, std::string_view text, int width, bool left)
{
    int padding = text.size() < static_cast<size_t>(width) ? width - static_cast<int>(text.size()) : 0;
    if (!left)
        put_run(line, ' ', padding);
    put_text(line, text);
    if (left)
        put_run(line, ' ', padding);
}

// blank_cell -- room for a cell of the table, " ", a field, " |", with the
// field blanked; the field is at most the buffer's size less 3
char* blank_cell(line_buffer& line, size_t field)
{
    // A short cell is blanked with one fixed-size store of 32 spaces, which
    // costs less than a call to fill exactly its size; the room taken past
    // the cell is given back.
    const size_t blank = 32;
    char* cell = room(line, std::max(field + 3, blank));
    if (field + 3 <= blank) {
        std::memcpy(cell, "                                ", blank);
        line.used -= blank - (field + 3);
    } else {
        std::memset(cell, ' ', field + 3);
    }
    cell[field + 2] = '|';
    return cell;
}

// put_cell -- a cell of the table: " ", the text in a field of width, " |"
void put_cell(line_buffer& line, std::string_view text, int width, bool left)
{
    size_t field = std::max(text.size(), static_cast<size_t>(width));
    if (field + 3 > line.text.size()) {
        put_text(line, " ");
        put_field(line, text, width, left);
        put_text(line, " |");
        return;
    }
    char* cell = blank_cell(line, field);
    std::memcpy(cell + 1 + (left ? 0 : field - text.size()), text.data(), text.size());
}

void end_line(line_buffer& line)
{
    write_out(line);
    std::cout << std::endl;
}

// digit_pair -- the two digits of a number below 100
const char* digit_pair(std::uint64_t number)
{
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    return pairs + number * 2;
}

// put_digits -- the decimal digits of a magnitude, written backwards so
// that the last one is just before end; returns where the first one is
char* put_digits(char* end, std::uint64_t magnitude)
{
    // Two digits at a time: half the divisions of one at a time.
    for (; magnitude >= 100; magnitude /= 100) {
        end -= 2;
        std::memcpy(end, digit_pair(magnitude % 100), 2);
    }
    if (magnitude >= 10) {
        end -= 2;
        std::memcpy(end, digit_pair(magnitude), 2);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    return end;
}

// put_wide_number -- a cell holding a number, in a field too wide to be
// built in one piece
void put_wide_number(line_buffer& line, std::int64_t number, int width, bool left)
{
    char text[24];
    char* first = put_digits(text + sizeof text, magnitude_of(number));
    if (number < 0)
        *--first = '-';
    put_cell(line, std::string_view(first, static_cast<size_t>(text + sizeof text - first)), width, left);
}

// put_number -- a cell holding the decimal text of a number, which is
// written straight into its place
void put_number(line_buffer& line, std::int64_t number, int width, bool left)
{
    size_t length = static_cast<size_t>(length_of(number));
    size_t field = std::max(length, static_cast<size_t>(width));
    if (field + 3 > line.text.size()) {
        put_wide_number(line, number, width, left);
        return;
    }
    char* cell = blank_cell(line, field);
    char* first = put_digits(cell + 1 + (left ? length : field), magnitude_of(number));
    if (number < 0)
        first[-1] = '-';
}

// put_four -- the digits of a magnitude below 10000, of which there are
// count, and spaces after them, at four bytes from at
void put_four(char* at, std::uint32_t magnitude, int count)
{
    // The four characters of the number with its leading zeros are built
    // in one word, the zeros shifted out and spaces shifted in: no branch
    // depends on the length.
    const char* high = digit_pair(magnitude / 100);
    const char* low = digit_pair(magnitude % 100);
    std::uint64_t word = static_cast<std::uint64_t>(static_cast<unsigned char>(high[0])) |
                         static_cast<std::uint64_t>(static_cast<unsigned char>(high[1])) << 8 |
                         static_cast<std::uint64_t>(static_cast<unsigned char>(low[0])) << 16 |
                         static_cast<std::uint64_t>(static_cast<unsigned char>(low[1])) << 24;
    word >>= 8 * (4 - count);
    word |= 0x20202020ULL << (8 * count);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>(word >> (8 * i));
}

// put_short_numbers -- the cells of row from first on, for as long as their
// numbers are no wider than width, into cells of at most 32 bytes; returns
// the index of the first cell not written
size_t put_short_numbers(line_buffer& line, const std::vector<int>& row, size_t first, int width, bool left)
{
    // This is the bulk of every table, so it keeps its place in a pointer
    // of its own: stores through the line's own count would have to be
    // read back after every character written.
    const size_t blank = 32;
    const size_t cell = static_cast<size_t>(width) + 3;
    char* out = line.text.data() + line.used;
    // A cell takes at most 32 bytes, and the four bytes of a short number
    // may reach one past them.
    const char* last = line.text.data() + line.text.size() - 2 * blank;
    size_t j = first;
    for (; j < row.size() && out <= last; ++j) {
        int length = length_of(row[j]);
        if (length > width)
            break;
        std::memcpy(out, "                                ", blank);
        bool negative = row[j] < 0;
        std::uint64_t magnitude = magnitude_of(row[j]);
        char* digits = out + 1 + (left ? length : width) - (length - negative);
        if (magnitude < 10000)
            put_four(digits, static_cast<std::uint32_t>(magnitude), length - negative);
        else
            put_digits(digits + (length - negative), magnitude);
        // The place before the digits is a space when there is no sign.
        digits[-1] = negative ? '-' : ' ';
        out[width + 2] = '|';
        out += cell;
    }
    line.used = static_cast<size_t>(out - line.text.data());
    return j;
}

bool left_aligned(setting& s)
{
    return s.align == "left";
}

// roof_segments -- the cells a border spans, the row-number column included
int roof_segments(setting& s)
{
    return s.header != 0 ? s.columns + 1 : s.columns;
}

// put_roof -- the border line, into the buffer
void put_roof(setting& s, line_buffer& line)
{
    put_text(line, "+");
    for (int i = 0; i < roof_segments(s); ++i) {
        put_run(line, '-', s.width + 2);
        put_text(line, "+");
    }
}

// print_roof -- one border line
void print_roof(setting& s)
{
    line_buffer line;
    put_roof(s, line);
    end_line(line);
}

// print_ABC -- the header row of column letters and the border under it
void print_ABC(setting& s)
{
    // The corner cell is drawn right-aligned whatever the alignment.
    line_buffer line;
    put_text(line, "| ");
    put_field(line, " |", s.width + 2, false);
    for (int k = 0; k < s.columns; ++k) {
        char letter = static_cast<char>((65 + k) % 256);
        put_text(line, " ");
        put_field(line, std::string_view(&letter, 1), s.width, left_aligned(s));
        put_text(line, " |");
    }
    end_line(line);
    print_roof(s);
}

// print_all_vectors -- every row, each followed by a border
void print_all_vectors(setting& s)
{
    bool left = left_aligned(s);
    line_buffer line;
    // Every row is followed by the same border; when it fits in the buffer
    // it is built once.
    line_buffer roof;
    std::int64_t roof_size = 1 + static_cast<std::int64_t>(roof_segments(s)) * (static_cast<std::int64_t>(s.width) + 3);
    bool roof_kept = roof_size <= static_cast<std::int64_t>(roof.text.size());
    if (roof_kept)
        put_roof(s, roof);
    bool short_cells = s.width <= 29;
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const std::vector<int>& row = s.rows[i];
        put_text(line, "|");
        if (s.header != 0)
            put_number(line, static_cast<std::int64_t>(i + 1), s.width, left);
        for (size_t j = 0; j < static_cast<size_t>(s.columns); ++j) {
            // The short cells go the quick way; it stops at a wide number,
            // at the end of the row and when the buffer is nearly full.
            if (short_cells) {
                j = put_short_numbers(line, row, j, s.width, left);
                if (j == static_cast<size_t>(s.columns))
                    break;
            }
            if (j >= row.size()) {
                put_cell(line, " ", s.width, left);
                continue;
            }
            if (check_num_of_letters(s, row[j])) {
                put_text(line, " ");
                put_run(line, '#', s.width);
                put_text(line, " |");
            } else {
                put_number(line, row[j], s.width, left);
            }
        }
        end_line(line);
        if (roof_kept) {
            write_text(roof.text.data(), roof.used);
            std::cout << std::endl;
        } else {
            print_roof(s);
        }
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

}  // namespace

int main()
{
    // Nothing here mixes the C and C++ streams, and unsynchronised streams
    // read and write in large blocks.
    std::ios::sync_with_stdio(false);
    setting s;
    get_config(s);
    get_line(s);
    print_config(s);
    print_roof(s);
    if (s.header != 0)
        print_ABC(s);
    print_all_vectors(s);
    // The rows go with the process: freeing a million of them one by one,
    // just before it ends, would be a good part of the whole run.
    std::exit(finish(0));
}
