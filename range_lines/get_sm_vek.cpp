// SPDX-License-Identifier: MIT
// range_lines: reads lines of ';'-separated cells; number cells are collected
// per line, a SUM(X:Y) cell prints the sum of columns X to Y collected so far.
// Prints the numbers of every line.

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

// load_word -- eight bytes of text as one number, the first byte lowest
std::uint64_t load_word(const char* text)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    return static_cast<std::uint64_t>(b[0]) | static_cast<std::uint64_t>(b[1]) << 8 |
           static_cast<std::uint64_t>(b[2]) << 16 | static_cast<std::uint64_t>(b[3]) << 24 |
           static_cast<std::uint64_t>(b[4]) << 32 | static_cast<std::uint64_t>(b[5]) << 40 |
           static_cast<std::uint64_t>(b[6]) << 48 | static_cast<std::uint64_t>(b[7]) << 56;
}

// read_short_number -- the value of a number cell in its commonest form, an
// optional '-' and digits, seven characters at most, ended by ';', with
// eight bytes of the line at least from its start; returns where its ';'
// is, or nullptr for any other cell
inline const char* read_short_number(const char* p, const char* end, int& value)
{
    // This stands for cell_end and to_number, whose loops over the bytes
    // end where the processor cannot foresee in a line of numbers of mixed
    // lengths: the cell is read from one eight-byte word with no branch on
    // its length. The word lies within the line.
    if (end - p < 8)
        return nullptr;
    const std::uint64_t ones = 0x0101010101010101;
    std::uint64_t word = load_word(p);
    int sign = (word & 0xFF) == '-' ? 1 : 0;
    // Each byte after the sign less '0', which leaves a digit 0 to 9; the
    // top byte, shifted in for a sign, counts as a digit.
    std::uint64_t digits = (word ^ (ones * '0')) >> (8 * sign);
    // The high bit of every byte that is no digit, and the lowest bit of
    // the first of them, which must be the ';' after one digit at least.
    std::uint64_t non_digits = (((digits & (ones * 0x7F)) + ones * 0x76) | digits) & (ones * 0x80);
    std::uint64_t stop = (non_digits & (~non_digits + 1)) >> 7;
    if (stop <= 1 || (digits & (stop * 0xFF)) != stop * (';' ^ '0'))
        return nullptr;
    // The count of the digits, which the sum of their bytes' lowest bits
    // gathers in the top byte; the digits moved to the top bytes, the last
    // in the top byte, then joined in pairs, fours and eights.
    std::uint64_t digit_bytes = stop - 1;
    int count = static_cast<int>(((digit_bytes & ones) * ones) >> 56);
    std::uint64_t number = (digits & digit_bytes) << (64 - 8 * count);
    number = (number * 10 + (number >> 8)) & 0x00FF00FF00FF00FF;
    number = (number * 100 + (number >> 16)) & 0x0000FFFF0000FFFF;
    number = (number * 10000 + (number >> 32)) & 0x00000000FFFFFFFF;
    value = sign != 0 ? -static_cast<int>(number) : static_cast<int>(number);
    return p + sign + count;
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

// short_sum_letters -- the two characters of a SUM cell in its commonest
// form, "SUM(", a letter, ':' and a letter, neither letter a ';' or a NUL,
// with eight bytes of the line at least from its start; false for any other
// cell
inline bool short_sum_letters(const char* p, const char* end, char& first, char& last)
{
    // This stands for cell_end, the comparison with "SUM(" and sum_letters:
    // the cell's first eight bytes are compared with its shape at once,
    // before its end is looked for. The word lies within the line.
    if (end - p < 8)
        return false;
    const std::uint64_t shape = load_word("SUM(\0:\0\0");
    // Bytes 0 to 3 and the ':' at 5; the letters and the byte after them
    // are not compared.
    const std::uint64_t compared = 0x0000FF00FFFFFFFF;
    if ((load_word(p) & compared) != shape)
        return false;
    first = p[4];
    last = p[6];
    return first != ';' && first != '\0' && last != ';' && last != '\0';
}

bool check_range(int value, const setting& s)
{
    return s.min <= value && value <= s.max;
}

// put_number -- the decimal text of value, written at text; returns where
// it ends
char* put_number(char* text, int value)
{
    return std::to_chars(text, text + 11, value).ptr;
}

// write_text -- text to standard output with one write(2): a whole line,
// its newline included, or a part of a line too long for the buffer
void write_text(const char* text, size_t size)
{
    // This stands for std::cout.write and std::endl; the line still
    // reaches the output at the moment std::endl would flush it. Every other
    // write to std::cout ends with std::endl or std::flush, so nothing waits
    // in its buffer to come before the line, and a failure is kept in
    // std::cout's state, where finish looks for it.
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

// The small values, whose texts are kept in a table: each entry is the
// text, of at most small_entry - 1 characters, and a blank, padded with
// blanks to small_entry bytes, beside the count of the text's bytes and
// its blank.
constexpr int smallest_small = -99;
constexpr int largest_small = 999;
constexpr int small_entry = 4;
constexpr size_t small_count = largest_small - smallest_small + 1;

struct small_texts {
    char text[small_entry * small_count];
    unsigned char size[small_count];
};

// make_small_texts -- the table of the small values' texts
small_texts make_small_texts()
{
    small_texts texts;
    std::memset(texts.text, ' ', sizeof texts.text);
    for (int value = smallest_small; value <= largest_small; ++value) {
        size_t at = static_cast<size_t>(value - smallest_small);
        char* text = texts.text + small_entry * at;
        char* text_end = std::to_chars(text, text + small_entry - 1, value).ptr;
        texts.size[at] = static_cast<unsigned char>(text_end - text + 1);
    }
    return texts;
}

// put_small_value -- a value and the blank after it, the texts of the
// small ones taken from texts; returns where they end. Twelve bytes at most
// are written.
char* put_small_value(char* text, int value, const small_texts& texts)
{
    // This stands for put_number and a blank: the text of a small value is
    // one copy of small_entry bytes, where std::to_chars branches on the
    // sign and the length of every number, which the processor cannot
    // foresee in lines of numbers of mixed lengths.
    if (value < smallest_small || value > largest_small) {
        text = put_number(text, value);
        *text++ = ' ';
        return text;
    }
    size_t at = static_cast<size_t>(value - smallest_small);
    std::memcpy(text, texts.text + small_entry * at, small_entry);
    return text + texts.size[at];
}

// write_sum_line -- the line of a sum, its letters as they stood in the
// cell, the texts of small sums taken from texts
void write_sum_line(char first, char last, int sum, const small_texts& texts)
{
    // This stands for the line's pieces appended to a string: the line is
    // a frame laid out once, with the letters and the number written into
    // it, and the blank after the number made its newline.
    char text[] = "SUM(X:Y) = -2147483648\n";
    text[4] = first;
    text[6] = last;
    char* stop = put_small_value(text + 11, sum, texts);
    stop[-1] = '\n';
    write_text(text, static_cast<size_t>(stop - text));
}

// sum_range -- print the sum of the columns first to last, or refuse them
// unless 0 <= first <= last < the number of values so far
void sum_range(const std::vector<int>& row, char first, char last, const small_texts& texts)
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
    write_sum_line(first, last, sum, texts);
}

// write_out_of_range -- the line that refuses a value out of the range
void write_out_of_range(int value)
{
    char text[] = "Out of Range: -2147483648\n";
    char* stop = put_number(text + 14, value);
    *stop++ = '\n';
    write_text(text, static_cast<size_t>(stop - text));
}

// The room a row keeps from line to line, in values; a row given more
// room by a long line gives it back once the line has been printed.
constexpr size_t kept_row = 1024;

// reserve_row -- the row emptied for a line, with room for every value the
// line can hold
void reserve_row(std::vector<int>& row, std::string_view line)
{
    // This stands for a new row a line with room for each of its cells: the
    // row's room is kept from line to line, and a line's cells are counted
    // only when it could hold more values than the row has room for. Room
    // taken at once, not as the values come, keeps a long line's row from
    // holding two copies of its values at the moment it grows.
    row.clear();
    // A value takes two bytes of the line at least: a digit and the ';' or
    // the end of the line after it.
    if (line.size() / 2 + 1 > row.capacity())
        row.reserve(std::max(kept_row, static_cast<size_t>(std::count(line.begin(), line.end(), ';')) + 1));
}

// cell_end -- where the cell that goes on at p ends: its ';', or the end
// of the line
const char* cell_end(const char* p, const char* end)
{
    while (p < end && *p != ';')
        ++p;
    return p;
}

// read_other_cell -- read_cell for a cell that neither short_sum_letters
// nor read_short_number takes: its end found first, then the cell read whole
const char* read_other_cell(const char* p, const char* end, const setting& s, const small_texts& texts,
                            std::vector<int>& row)
{
    const char* stop = cell_end(p, end);
    std::string_view cell(p, static_cast<size_t>(stop - p));
    if (cell.substr(0, 4) == "SUM(") {
        char first = 0;
        char last = 0;
        if (sum_letters(cell, first, last))
            sum_range(row, first, last, texts);
        return stop;
    }
    int value = 0;
    if (!to_number(cell, value)) {
        std::cout << "無効な入力です" << std::endl;
        return nullptr;
    }
    if (!check_range(value, s)) {
        write_out_of_range(value);
        return nullptr;
    }
    row.push_back(value);
    return stop;
}

// read_cell -- the cell at p: a sum printed, or a value added to the row;
// returns where the cell ends, or nullptr when it is refused, which drops
// the rest of the line. It and the two short readers are declared inline,
// which the compiler takes as leave to put them into parse_line's loop,
// where their constants stay in registers.
inline const char* read_cell(const char* p, const char* end, const setting& s, const small_texts& texts,
                             std::vector<int>& row)
{
    char first = 0;
    char last = 0;
    if (short_sum_letters(p, end, first, last)) {
        sum_range(row, first, last, texts);
        return cell_end(p + 7, end);
    }
    int value = 0;
    const char* stop = read_short_number(p, end, value);
    if (stop == nullptr)
        return read_other_cell(p, end, s, texts, row);
    if (!check_range(value, s)) {
        write_out_of_range(value);
        return nullptr;
    }
    row.push_back(value);
    return stop;
}

// parse_line -- the values of one line into row; empty when a cell is
// refused, which drops the rest of the line
void parse_line(std::string_view line, const setting& s, const small_texts& texts, std::vector<int>& row)
{
    reserve_row(row, line);
    const char* p = line.data();
    const char* end = p + line.size();
    // A ';' ends a cell; the text after the last one is a cell only when it
    // is not empty.
    while (p < end) {
        const char* stop = read_cell(p, end, s, texts, row);
        if (stop == nullptr) {
            row.clear();
            return;
        }
        p = stop + 1;
    }
}

// The room a number line is put together in: a piece, written out when it
// has filled, and past it the widest value and its blank.
constexpr size_t piece = 1 << 16;
constexpr size_t number_line_room = piece + 12;

// print_vector -- the row after its heading, each value followed by a
// blank, put together in text, of number_line_room bytes
void print_vector(const std::vector<int>& row, const small_texts& texts, char* text)
{
    if (row.empty())
        return;
    // This stands for the line's pieces appended to a string: the line is
    // put together in a buffer of bounded size and written out whenever a
    // piece of it has filled, so that a line that fits is one write(2) and
    // a long one needs no room for all of its text. The room past the piece
    // takes the widest value and its blank, so that a value is put without
    // asking whether it fits.
    const std::string_view heading = "受け取った数値: ";
    char* end = text + heading.copy(text, heading.size());
    for (int value : row) {
        end = put_small_value(end, value, texts);
        if (end >= text + piece) {
            write_text(text, piece);
            if (!std::cout)
                return;
            end = std::copy(text + piece, end, text);
        }
    }
    *end++ = '\n';
    write_text(text, static_cast<size_t>(end - text));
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

void process_input(setting& s, line_reader& in)
{
    // Flushed before the first read(2), which flushes nothing, so that the
    // prompt is seen before the program waits for input, and a prompt that
    // cannot be written ends the run before anything is read.
    std::cout << "入力してください (SUM(A:C) 形式も可):\n" << std::flush;
    const small_texts texts = make_small_texts();
    // On the heap, as the stack that the line reader's block already takes
    // has room for no second block: a stack that cannot grow under a limit
    // of memory ends the program by SIGSEGV, where an allocation that fails
    // is "Out of memory".
    std::vector<char> number_line(number_line_room);
    std::vector<int> row;
    std::string_view line;
    while (std::cout && read_line(in, line)) {
        if (line.empty())
            continue;
        parse_line(line, s, texts, row);
        print_vector(row, texts, number_line.data());
        // A long line's room goes with it.
        if (row.capacity() > kept_row)
            row = std::vector<int>();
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

// out_of_memory -- the exit code of a run that could not allocate what it
// needed
int out_of_memory()
{
    std::cerr << "Out of memory" << std::endl;
    return 1;
}

int main()
{
    line_reader in;
    try {
        setting s{-99, 100};
        process_input(s, in);
        return finish(0);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
