// SPDX-License-Identifier: MIT
// range_lines: reads lines of ';'-separated cells; number cells are collected
// per line, a SUM(X:Y) cell prints the sum of columns X to Y collected so far.
// Prints the numbers of every line.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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

// put_number -- the decimal text of value, written at text; returns where
// it ends
char* put_number(char* text, int value)
{
    return std::to_chars(text, text + 11, value).ptr;
}

// write_text -- a line of output, its newline included, with one write(2)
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
    char text[] = "SUM(X:Y) = -2147483648\n";
    text[4] = first;
    text[6] = last;
    char* stop = put_number(text + 11, sum);
    *stop++ = '\n';
    write_text(text, static_cast<size_t>(stop - text));
}

// parse_line -- the values of one line; empty when a cell is refused, which
// drops the rest of the line
std::vector<int> parse_line(std::string_view line, const setting& s)
{
    // Room for a value per cell at once stands for a row grown as the
    // values come, which allocates and copies it again and again.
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
            char text[] = "Out of Range: -2147483648\n";
            char* stop = put_number(text + 14, value);
            *stop++ = '\n';
            write_text(text, static_cast<size_t>(stop - text));
            return {};
        }
        row.push_back(value);
    }
    return row;
}

// print_vector -- the row after its heading, each value followed by a blank
void print_vector(const std::vector<int>& row)
{
    if (row.empty())
        return;
    // The line is put together in a buffer of bounded size and written out
    // whenever a piece of it has filled, so that a line that fits is one
    // write(2) and a long one needs no room for all of its text. The room
    // past the piece takes the widest value and its blank, so that a value
    // is put without asking whether it fits.
    const std::string_view heading = "受け取った数値: ";
    const size_t piece = 1 << 16;
    char text[piece + 12];
    char* end = text + heading.copy(text, heading.size());
    for (int value : row) {
        end = put_number(end, value);
        *end++ = ' ';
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
    // Flushed here, as the first read would flush it, so that a prompt that
    // cannot be written ends the run before anything is read.
    std::cout << "入力してください (SUM(A:C) 形式も可):\n" << std::flush;
    std::string_view line;
    while (std::cout && read_line(in, line)) {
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
