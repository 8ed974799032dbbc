// SPDX-License-Identifier: MIT
// fixed_table: reads rows of integer cells under built-in settings, widens
// the columns for long values, and prints the rows as a bordered text table.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// LINE_BUFFER, the size of the buffer a table line is built in, comes from
// the build (CMakeLists.txt), which gives the tests the same.
#ifndef LINE_BUFFER
#error "LINE_BUFFER is not defined: build with CMake (CMakeLists.txt sets it)"
#endif

// The largest int the table may compute with: the widest field drawn (the
// column width + 2) and the number of border segments (columns + 1) must not
// pass it. The tests build a second copy of this file with a small limit, so
// that the refusals at the limit can be reached with a short input.
#ifdef FIXED_TABLE_LIMIT
constexpr int limit = FIXED_TABLE_LIMIT;
#else
constexpr int limit = std::numeric_limits<int>::max();
#endif

namespace {

// grown -- plain values one after another in one block of the C heap,
// which grows in place with std::realloc: a large block is remapped, not
// copied, so the old and the new block never take room at once, and it
// grows by a quarter, so that no more room is taken than a quarter more
// than is used. A block that cannot be had is std::bad_alloc.
template <typename T>
struct grown {
    T* items = nullptr;
    size_t count = 0;
    size_t room = 0;

    grown() = default;
    grown(const grown&) = delete;
    grown& operator=(const grown&) = delete;
    ~grown() { std::free(items); }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* data() { return items; }
    const T* data() const { return items; }
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }
    T& back() { return items[count - 1]; }

    void push_back(T item)
    {
        if (count == room)
            make_room(1);
        items[count++] = item;
    }

    void append(const T* more, size_t n)
    {
        if (n == 0)
            return;
        if (room - count < n)
            make_room(n);
        std::memcpy(items + count, more, n * sizeof(T));
        count += n;
    }

    // make_room -- room for n more items at least
    void make_room(size_t n)
    {
        const size_t most = std::numeric_limits<size_t>::max() / sizeof(T);
        if (n > most - count)
            throw std::bad_alloc();
        size_t wanted = std::max(count + n, room + std::min(room / 4, most - room));
        wanted = std::max(wanted, static_cast<size_t>(1024 / sizeof(T)));
        void* moved = std::realloc(items, wanted * sizeof(T));
        if (moved == nullptr)
            throw std::bad_alloc();
        items = static_cast<T*>(moved);
        room = wanted;
    }

    // release -- give the block back
    void release()
    {
        std::free(items);
        items = nullptr;
        count = 0;
        room = 0;
    }
};

// The table: every row's values one after another, in one store, and where
// each row's values end in it.
struct table {
    grown<int> values;
    grown<size_t> ends;
};

struct setting {
    int min = -9999999;
    int max = 98888999;
    int width = 3;
    std::string align = "left";
    int stretch = 1;
    int header = 1;
    table rows;
    int columns = 0;
    int extra_width = 0;
};

// A row of the table, where its values lie in the store.
struct row_view {
    const int* values;
    size_t size;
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

// line_reader -- standard input read with read(2) a block at a time, its
// lines handed out where they lie in the block. Only a line that runs past
// the end of a block is gathered into a store of its own.
struct line_reader {
    char block[1 << 16];
    size_t next = 0;   // where the unread part of the block begins
    size_t filled = 0;  // where it ends
    bool ended = false;
    grown<char> gathered;
    bool gathered_out = false;  // the last line handed out lies in gathered
};

// fill -- the next block of standard input; false at its end. A descriptor
// left non-blocking is waited on and an interrupted read is made again:
// neither is the end of the input. A failed read is, as is a hang-up of the
// terminal; nothing is read once the end has been met.
bool fill(line_reader& in)
{
    if (in.ended)
        return false;
    ssize_t got = 0;
    while ((got = read(STDIN_FILENO, in.block, sizeof in.block)) < 0 &&
           (errno == EINTR || (errno == EAGAIN && wait_for_input()))) {
    }
    in.next = 0;
    in.filled = got > 0 ? static_cast<size_t>(got) : 0;
    in.ended = got <= 0;
    return !in.ended;
}

// read_line -- the next line of standard input, without its newline, valid
// until the next call; false at its end. A last line cut short by the end
// of the input or a failed read is a line as well. A line cut short by a
// failed allocation is none: std::bad_alloc goes on to main.
bool read_line(line_reader& in, std::string_view& line)
{
    // A long line's room goes with it.
    if (in.gathered_out) {
        in.gathered.release();
        in.gathered_out = false;
    }
    for (;;) {
        const char* start = in.block + in.next;
        size_t rest = in.filled - in.next;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', rest));
        if (newline != nullptr) {
            size_t length = static_cast<size_t>(newline - start);
            in.next += length + 1;
            if (in.gathered.empty()) {
                line = std::string_view(start, length);
                return true;
            }
            in.gathered.append(start, length);
            break;
        }
        in.gathered.append(start, rest);
        if (!fill(in)) {
            if (in.gathered.empty())
                return false;
            break;
        }
    }
    line = std::string_view(in.gathered.data(), in.gathered.size());
    in.gathered_out = true;
    return true;
}

// length_of -- the characters of a value's decimal text, '-' included
int length_of(int value)
{
    // Counted, as a text written out only to be measured would cost more.
    int length = value < 0 ? 2 : 1;
    for (std::int64_t rest = std::abs(static_cast<std::int64_t>(value)); rest >= 10; rest /= 10)
        ++length;
    return length;
}

// check_num_of_lettersb4 -- widen the columns by the excess of a value
// longer than the base width
void check_num_of_lettersb4(setting& s, const int& value)
{
    int length = length_of(value);
    if (length > s.width && s.stretch == 1) {
        int excess = length - s.width;
        // A widening that would carry the widest field past the limit is
        // refused rather than wrapped.
        if (excess > limit - 2 - s.width - s.extra_width)
            get_error_101(s);
        s.extra_width += excess;
    }
}

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// to_int -- convert the number at the start of text as std::stoi does in
// base 10: white space skipped, one optional sign, digits; returns where the
// digits end, or nullptr when the text begins with no int. The cell's ';'
// ends the digits, and so does a NUL, as it ends a C string: neither is
// space, sign or digit.
const char* to_int(const char* p, const char* end, int& value)
{
    while (p < end && is_space(*p))
        ++p;
    // std::from_chars takes no white space and no '+'; what it takes after
    // them must not be a second sign.
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-')
            return nullptr;
    }
    std::from_chars_result read = std::from_chars(p, end, value);
    return read.ec == std::errc() ? read.ptr : nullptr;
}

// load_word -- eight bytes of text as one number, the first byte lowest
std::uint64_t load_word(const char* text)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    return static_cast<std::uint64_t>(b[0]) | static_cast<std::uint64_t>(b[1]) << 8 |
           static_cast<std::uint64_t>(b[2]) << 16 | static_cast<std::uint64_t>(b[3]) << 24 |
           static_cast<std::uint64_t>(b[4]) << 32 | static_cast<std::uint64_t>(b[5]) << 40 |
           static_cast<std::uint64_t>(b[6]) << 48 | static_cast<std::uint64_t>(b[7]) << 56;
}

// short_cell -- the cell whose text begins the eight bytes of word, in its
// commonest form: an optional '-' and digits, seven characters at most,
// ended by ';'; returns the cell's length without its ';', its value in
// value, or 0 when the cell has another form
int short_cell(std::uint64_t word, int& value)
{
    const std::uint64_t ones = 0x0101010101010101;
    const std::uint64_t high_bits = ones * 0x80;
    // The high bit of the first ';' byte is set; bytes after it do not
    // count. The cell's length is taken from it alone, so that the next
    // cell waits on nothing else: the lowest such bit alone, moved to the
    // bottom of its byte and multiplied, puts the number of bytes before it
    // in the top byte (0 when there is no ';').
    std::uint64_t semicolons = word ^ (ones * ';');
    std::uint64_t ends = (semicolons - ones) & ~semicolons & high_bits;
    std::uint64_t first_end = (ends & (0 - ends)) >> 7;
    int size = static_cast<int>((first_end * 0x0001020304050607) >> 56);
    int sign = (word & 0xFF) == '-' ? 1 : 0;
    // Each byte's digit value, and the high bit of every byte that is no
    // digit ('0' to '9' are the bytes whose value here is under 10), each
    // byte on its own: no sum here carries into the next byte. A '-' first
    // counts as a digit.
    std::uint64_t digits = word ^ (ones * '0');
    std::uint64_t others = (((digits & (ones * 0x7F)) + ones * (0x80 - 10)) | digits) & high_bits;
    others ^= static_cast<std::uint64_t>(sign) << 7;
    // A digit at least, and every byte before the ';' a digit.
    if (size <= sign || (others & (first_end - 1)) != 0)
        return 0;
    // The digits' values moved to the top bytes, the last digit in the top
    // byte and the '-' cleared, then joined in pairs, fours and eights.
    std::uint64_t number = (digits & ~static_cast<std::uint64_t>(0xFF * sign)) << (64 - 8 * size);
    number = (number * (10 * 256 + 1)) >> 8;
    number = ((number & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    number = ((number & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
    value = sign != 0 ? -static_cast<int>(number) : static_cast<int>(number);
    return size;
}

// read_short_cells -- the number cells from p on in their commonest form
// (short_cell), each at least eight bytes before the end of the line, for
// as long as they follow one another, their values checked and appended to
// the row begun at row_start in the store; returns where the first cell it
// did not take begins
const char* read_short_cells(setting& s, const char* p, const char* end, size_t row_start)
{
    // This stands for to_int, the length_of of the width check and
    // cell_end, one call of each a cell, whose loops over the digits end
    // where the processor cannot foresee in a table of numbers of mixed
    // lengths: each cell is read from one eight-byte word with no branch on
    // its length.
    // The store holds ints, which the compiler cannot tell from the
    // setting's; read once, they are not read again after every value.
    const int width = s.width;
    const int min = s.min;
    const int max = s.max;
    int value = 0;
    int size = 0;
    while (end - p >= 8) {
        // One more cell would carry columns + 1 past the limit.
        if (s.rows.values.size() - row_start == limit - 1)
            get_error_101(s);
        if ((size = short_cell(load_word(p), value)) == 0)
            break;
        // A text no longer than the width holds a value that passes the
        // check untouched; leading zeros only make the text longer than the
        // value.
        if (size > width)
            check_num_of_lettersb4(s, value);
        if (value > max || value < min)
            get_error_100(s);
        s.rows.values.push_back(value);
        p += size + 1;
    }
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

// get_sum -- the exact sum of the first count values of the row
std::int64_t get_sum(const int* row, int count)
{
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += row[i];
    return total;
}

// cell_end -- where the cell that goes on at p ends: its ';', or the end
// of the line
const char* cell_end(const char* p, const char* line_end)
{
    while (p < line_end && *p != ';')
        ++p;
    return p;
}

bool is_sum_cell(const char* start, const char* line_end)
{
    return line_end - start >= 4 && std::memcmp(start, "SUM(", 4) == 0;
}

// read_sum_cell -- the SUM cell at start, its sum appended to the row
// begun at row_start in the store; returns where the cell ends
const char* read_sum_cell(setting& s, const char* start, const char* line_end, size_t row_start)
{
    const char* end = cell_end(start, line_end);
    char x = 0;
    char y = 0;
    if (!sum_letters(std::string_view(start, static_cast<size_t>(end - start)), x, y))
        get_error_101(s);
    int count = static_cast<signed char>(y) - static_cast<signed char>(x) + 1;
    grown<int>& values = s.rows.values;
    if (count > static_cast<std::int64_t>(values.size() - row_start))
        get_error_101(s);
    std::int64_t total = get_sum(values.data() + row_start, count);
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        get_error_101(s);
    values.push_back(static_cast<int>(total));
    return end;
}

// read_number_cell -- the number cell at start, its value appended to the
// store; returns where the cell ends
const char* read_number_cell(setting& s, const char* start, const char* line_end)
{
    int value = 0;
    const char* end = to_int(start, line_end, value);
    if (end == nullptr)
        get_error_101(s);
    check_num_of_lettersb4(s, value);
    if (value > s.max || value < s.min)
        get_error_100(s);
    s.rows.values.push_back(value);
    // Whatever follows the number in its cell is ignored.
    return cell_end(end, line_end);
}

// get_numbers -- turn one line of ';'-separated cells into a row
int get_numbers(setting& s, std::string_view line)
{
    size_t row_start = s.rows.values.size();
    const char* line_end = line.data() + line.size();
    const char* start = line.data();
    while ((start = read_short_cells(s, start, line_end, row_start)) < line_end) {
        // One more cell would carry columns + 1 past the limit.
        if (s.rows.values.size() - row_start == limit - 1)
            get_error_101(s);
        const char* end = is_sum_cell(start, line_end) ? read_sum_cell(s, start, line_end, row_start)
                                                       : read_number_cell(s, start, line_end);
        // A ';' ends a cell; the text after the last one is a cell only
        // when it is not empty.
        start = end + 1;
    }
    s.rows.ends.push_back(s.rows.values.size());
    size_t handled = s.rows.values.size() - row_start;
    if (handled > static_cast<size_t>(s.columns))
        s.columns = static_cast<int>(handled);
    return 0;
}

// get_line -- prompt, then read every non-empty line as a row
void get_line(setting& s, line_reader& in)
{
    std::cout << "zadejte cislo" << std::endl;
    std::string_view line;
    while (read_line(in, line)) {
        if (!line.empty())
            get_numbers(s, line);
    }
}

// The renderer, from here to its end.

// column_width -- the display width of every column, widening included
int column_width(const setting& s)
{
    return s.width + s.extra_width;
}

// A table line is gathered in a buffer and written with one write at its
// end. Widths may be far larger than any buffer worth building, so a line
// that outgrows the buffer is written out in parts.
struct line_buffer {
    std::vector<char> text = std::vector<char>(LINE_BUFFER);
    size_t used = 0;
};

// drawing -- what the renderer builds its lines in and from, all of it
// taken before the first byte of the answer is written, so that a run that
// runs short of memory has written nothing
struct drawing {
    line_buffer line;
    bool lines_fit = false;  // the border fits in a buffer with its newline
    // When they fit: the border with its newline, a row of blank cells and
    // the texts of the small numbers.
    line_buffer roof;
    line_buffer blank_cells;
    std::vector<char> small_number_texts;
};

// write_text -- text to standard output with one write(2): a whole line,
// its newline included, or a part of a line too long for the buffer
void write_text(const char* text, size_t size)
{
    // This stands for std::cout.write and std::endl. The line still
    // reaches the output at the moment std::endl would flush it. Every
    // other write to std::cout ends with std::endl, so nothing waits in its
    // buffer to come before the line, and a failure is kept in std::cout's
    // state, where finish looks for it.
    while (size > 0 && std::cout) {
        ssize_t written = write(STDOUT_FILENO, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            std::cout.setstate(std::ios::badbit);
            return;
        }
        text += written;
        size -= static_cast<size_t>(written);
    }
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

// put_run -- count times the character c; nothing once the output has
// failed, as a run may be gigabytes long
void put_run(line_buffer& line, char c, int count)
{
    while (count > 0 && std::cout) {
        size_t part = std::min(static_cast<size_t>(count), line.text.size());
        std::memset(room(line, part), c, part);
        count -= static_cast<int>(part);
    }
}

// put_cell -- a cell of the table: " ", the text padded with spaces to
// width (in front of it unless left), " |"; a text as wide as the field or
// wider is written whole
void put_cell(line_buffer& line, std::string_view text, int width, bool left)
{
    size_t field = std::max(text.size(), static_cast<size_t>(width));
    if (field + 3 > line.text.size()) {
        int padding = static_cast<int>(field - text.size());
        put_text(line, " ");
        put_run(line, ' ', left ? 0 : padding);
        put_text(line, text);
        put_run(line, ' ', left ? padding : 0);
        put_text(line, " |");
        return;
    }
    char* cell = room(line, field + 3);
    std::memset(cell, ' ', field + 3);
    std::memcpy(cell + 1 + (left ? 0 : field - text.size()), text.data(), text.size());
    cell[field + 2] = '|';
}

// put_number_in_line -- a cell holding the decimal text of a number,
// left-aligned, written where it goes in the line; false, with nothing
// written, for a number aligned right, a field wider than any number's text,
// or a line whose buffer has no room left for the widest such cell
bool put_number_in_line(line_buffer& line, std::int64_t number, int width, bool left)
{
    // This stands for put_cell of the number's text, on the numbers drawn
    // cell by cell in most tables (the row numbers, and the sums wider than
    // their columns): the text is written straight into a run of spaces as
    // long as the widest cell, where put_cell's fill and copy have the sizes
    // of the field and of the text, which cost more than the number's digits.
    constexpr int longest_text = 20;
    constexpr size_t longest_cell = longest_text + 3;
    if (!left || width > longest_text || line.text.size() - line.used < longest_cell)
        return false;
    char* cell = line.text.data() + line.used;
    std::memset(cell, ' ', longest_cell);
    char* text = cell + 1;
    size_t length = static_cast<size_t>(std::to_chars(text, text + longest_text, number).ptr - text);
    size_t field = std::max(length, static_cast<size_t>(width));
    cell[field + 2] = '|';
    line.used += field + 3;
    return true;
}

// put_number -- a cell holding the decimal text of a number
void put_number(line_buffer& line, std::int64_t number, int width, bool left)
{
    if (put_number_in_line(line, number, width, left))
        return;
    char text[24];
    put_cell(line, std::string_view(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, number).ptr - text)),
             width, left);
}

void end_line(line_buffer& line)
{
    put_text(line, "\n");
    write_out(line);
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
        put_run(line, '-', column_width(s) + 2);
        put_text(line, "+");
    }
}

// print_roof -- one border line
void print_roof(setting& s, drawing& d)
{
    put_roof(s, d.line);
    end_line(d.line);
}

// print_ABC -- the header row of column letters and the border under it
void print_ABC(setting& s, drawing& d)
{
    // The corner cell is blank: a bar, cw + 2 spaces and a bar.
    int cw = column_width(s);
    line_buffer& line = d.line;
    put_text(line, "|");
    put_cell(line, "", cw, false);
    for (int k = 0; k < s.columns; ++k) {
        char letter = static_cast<char>((65 + k) % 256);
        put_cell(line, std::string_view(&letter, 1), cw, left_aligned(s));
    }
    end_line(line);
    print_roof(s, d);
}

// put_value -- the cell of column j of a row: its value, or blank past the
// row's end. The setting goes unused here; it is there so that the call is
// the same as in config_table, whose cells may be masked.
void put_value(line_buffer& line, setting&, row_view row, size_t j, int cw, bool left)
{
    if (j >= row.size)
        put_cell(line, " ", cw, left);
    else
        put_number(line, row.values[j], cw, left);
}

// number_into_field -- a number written into a blank field of width
// characters, which the line holds already (the put_* functions append to
// the line, the *_into_field ones write into it); false when it does not
// fit, and then the field holds what was written
bool number_into_field(char* field, std::int64_t number, int width, bool left)
{
    std::to_chars_result end = std::to_chars(field, field + width, number);
    if (end.ec != std::errc())
        return false;
    if (!left) {
        size_t length = static_cast<size_t>(end.ptr - field);
        std::memmove(field + width - length, field, length);
        std::memset(field, ' ', static_cast<size_t>(width) - length);
    }
    return true;
}

// The small numbers, whose texts are kept in a table: each entry is the
// text, of at most small_entry - 1 characters, and a space.
constexpr int smallest_small = -99;
constexpr int largest_small = 999;
constexpr int small_entry = 4;

// small_texts -- for every small number, the small_entry bytes written
// from where its text begins in a field of at least small_entry - 1
// characters: the text padded with spaces to small_entry - 1 characters on
// the side away from the alignment, and a space, which is the field's next
// character or the one after the field
std::vector<char> small_texts(bool left)
{
    std::vector<char> texts(small_entry * (largest_small - smallest_small + 1), ' ');
    for (int number = smallest_small; number <= largest_small; ++number) {
        char text[small_entry - 1];
        size_t length = static_cast<size_t>(std::to_chars(text, text + sizeof text, number).ptr - text);
        std::memcpy(&texts[small_entry * static_cast<size_t>(number - smallest_small)] +
                        (left ? 0 : sizeof text - length),
                    text, length);
    }
    return texts;
}

// small_number_into_field -- a small number copied from texts into a
// blank field of at least small_entry - 1 characters; false for any other
// number or field
bool small_number_into_field(char* field, std::int64_t number, int width, bool left, const std::vector<char>& texts)
{
    // This stands for number_into_field on the numbers most tables hold:
    // the text is one copy of small_entry bytes, where std::to_chars
    // branches on the sign and the length of every number, which the
    // processor cannot foresee in a table of numbers of mixed lengths.
    if (width < small_entry - 1 || number < smallest_small || number > largest_small)
        return false;
    std::memcpy(field + (left ? 0 : width - (small_entry - 1)),
                &texts[small_entry * static_cast<size_t>(number - smallest_small)], small_entry);
    return true;
}

// put_fitting_cells -- the cells of a row, as long as their numbers fit
// the width, over a copy of blank_cells, the line of as many blank cells as
// the table has columns, the small numbers' texts taken from
// small_number_texts; returns how many were written, and the line ends
// after them, or after the blank cells when all of the row's were written
size_t put_fitting_cells(line_buffer& line, const line_buffer& blank_cells, const std::vector<char>& small_number_texts,
                         row_view row, int width, bool left)
{
    // This stands for one put_cell per cell, for the bulk of every table:
    // one copy of the blank cells and each number written straight into its
    // field, with no fills and copies of small varying sizes, which cost
    // more than the numbers.
    char* start = room(line, blank_cells.used);
    std::memcpy(start, blank_cells.text.data(), blank_cells.used);
    size_t cell = static_cast<size_t>(width) + 3;
    size_t j = 0;
    while (j < row.size &&
           (small_number_into_field(start + j * cell + 1, row.values[j], width, left, small_number_texts) ||
            number_into_field(start + j * cell + 1, row.values[j], width, left)))
        ++j;
    if (j < row.size)
        line.used = static_cast<size_t>(start - line.text.data()) + j * cell;
    return j;
}

// prepare_drawing -- the border, the blank cells of a row and the texts
// of the small numbers, built once when the border fits in a buffer with its
// newline
void prepare_drawing(setting& s, drawing& d)
{
    int cw = column_width(s);
    std::int64_t roof_size = 1 + static_cast<std::int64_t>(roof_segments(s)) * (static_cast<std::int64_t>(cw) + 3);
    d.lines_fit = roof_size < static_cast<std::int64_t>(d.roof.text.size());
    if (!d.lines_fit)
        return;
    put_roof(s, d.roof);
    put_text(d.roof, "\n");
    for (int k = 0; k < s.columns; ++k)
        put_cell(d.blank_cells, " ", cw, left_aligned(s));
    d.small_number_texts = small_texts(left_aligned(s));
}

// print_all_vectors -- every row, each followed by a border
void print_all_vectors(setting& s, drawing& d)
{
    int cw = column_width(s);
    bool left = left_aligned(s);
    line_buffer& line = d.line;
    // When the border fits, each row is written over the blank cells for
    // as long as its numbers fit their fields; else it goes cell by cell. A
    // number wider than its field (a row number wider than the column, or a
    // value drawn whole though too wide) sends the rest of its row cell by
    // cell, and that line comes out longer than its border. No number fits
    // a field of width 0, so such rows go cell by cell too.
    const grown<int>& values = s.rows.values;
    const grown<size_t>& ends = s.rows.ends;
    for (size_t i = 0; i < ends.size() && std::cout; ++i) {
        size_t begin = i == 0 ? 0 : ends[i - 1];
        row_view row = {values.data() + begin, ends[i] - begin};
        put_text(line, "|");
        if (s.header != 0)
            put_number(line, static_cast<std::int64_t>(i + 1), cw, left);
        size_t j = d.lines_fit ? put_fitting_cells(line, d.blank_cells, d.small_number_texts, row, cw, left) : 0;
        if (!d.lines_fit || j < row.size) {
            for (; j < static_cast<size_t>(s.columns); ++j)
                put_value(line, s, row, j, cw, left);
        }
        end_line(line);
        if (d.lines_fit)
            write_text(d.roof.text.data(), d.roof.used);
        else
            print_roof(s, d);
    }
}

// The end of the renderer.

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

}  // namespace

int main()
{
    line_reader in;
    try {
        setting s;
        get_line(s, in);
        drawing d;
        prepare_drawing(s, d);
        print_roof(s, d);
        print_ABC(s, d);
        print_all_vectors(s, d);
        return finish(0);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
