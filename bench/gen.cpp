// SPDX-License-Identifier: MIT
// gen: writes the benchmark inputs to standard output, the same bytes on
// every run.
//   gen rows N       configuration section, then N rows of 9 numbers and a sum
//   gen data N       the same N rows without the configuration section
//   gen line N       one line of N cells: 26 zeros, then 0 and SUM(A:Z)
//                    alternating
//   gen line-data N  the same line without the line =
//   gen lines N      N lines of numbers and range sums
//   gen wide N       config.width=11, then N rows of 9 numbers of one to ten
//                    characters up to the int limits and a sum that stays an
//                    int
//   gen cell N       a line =, then N rows of the one cell 7
//   gen cell-data N  the same N rows without the line =
//   gen ones N       one line of N numbers 1, each followed by ;
//   gen short N      a line =, then N rows of 1,000 one-digit numbers
//   gen short-data N the same N rows without the line =
//   gen row N        a line =, then one row of N one-digit numbers
//   gen row-data N   the same row without the line =
//   gen long N       a line =, then one row of four cells, each 1 and N x
//   gen long-data N  the same row without the line =
//   gen spaced N     config.width=5, then one line of N numbers of one to
//                    three characters, each followed by a space
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct random_numbers {
    std::uint64_t state = 88172645463325252ULL;
    unsigned next(unsigned limit)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state % limit);
    }
};

// A number of one to three characters.
std::string small_number(random_numbers& r)
{
    if (r.next(10) == 0)
        return std::to_string(-static_cast<int>(1 + r.next(99)));
    return std::to_string(r.next(1000));
}

// A number of one to ten characters, of every length alike, within the int
// limits; one in ten of those of two characters or more is negative.
long long wide_number(random_numbers& r)
{
    const long long low = INT32_MIN;
    const long long high = INT32_MAX;
    int size = 1 + static_cast<int>(r.next(10));
    bool negative = size > 1 && r.next(10) == 0;
    int digits = negative ? size - 1 : size;
    long long least = 1;
    for (int i = 1; i < digits; ++i)
        least *= 10;
    long long most = least * 10 - 1;
    if (digits == 1)
        least = negative ? 1 : 0;
    long long bound = negative ? -low : high;
    if (most > bound)
        most = bound;
    long long value = least + static_cast<long long>(r.next(static_cast<unsigned>(most - least + 1)));
    return negative ? -value : value;
}

// Rows of 9 such numbers and the sum of as many of them, from A on, as keep
// it an int. Only config_table takes them: fixed_table widens its columns
// for every value longer than three characters.
void wide_rows(long count)
{
    random_numbers r;
    std::fputs("config.width=11\n=\n", stdout);
    std::string line;
    for (long i = 0; i < count; ++i) {
        line.clear();
        long long total = 0;
        char last = 'A' - 1;
        bool fits = true;
        for (int j = 0; j < 9; ++j) {
            long long value = wide_number(r);
            total += value;
            fits = fits && total >= INT32_MIN && total <= INT32_MAX;
            if (fits)
                last = static_cast<char>('A' + j);
            line += std::to_string(value) + ";";
        }
        line += "SUM(A:";
        line += last;
        line += ")\n";
        std::fputs(line.c_str(), stdout);
    }
}

void rows(long count, bool with_config)
{
    random_numbers r;
    if (with_config)
        std::fputs("config.width=5\n=\n", stdout);
    std::string line;
    for (long i = 0; i < count; ++i) {
        line.clear();
        for (int j = 0; j < 9; ++j)
            line += small_number(r) + ";";
        line += "SUM(A:I)\n";
        std::fputs(line.c_str(), stdout);
    }
}

void long_line(long cells, bool with_config)
{
    if (with_config)
        std::fputs("=\n", stdout);
    for (long i = 0; i < cells; ++i) {
        if (i > 0)
            std::fputc(';', stdout);
        std::fputs(i < 26 || i % 2 == 0 ? "0" : "SUM(A:Z)", stdout);
    }
    std::fputc('\n', stdout);
}

void cell_rows(long count, bool with_config)
{
    if (with_config)
        std::fputs("=\n", stdout);
    for (long i = 0; i < count; ++i)
        std::fputs("7\n", stdout);
}

// Rows of count one-digit numbers each.
void digit_rows(long rows, long count, bool with_config)
{
    random_numbers r;
    if (with_config)
        std::fputs("=\n", stdout);
    for (long i = 0; i < rows; ++i) {
        for (long j = 0; j < count; ++j) {
            std::fputc('0' + static_cast<int>(r.next(10)), stdout);
            std::fputc(j + 1 < count ? ';' : '\n', stdout);
        }
    }
}

void long_cells(long length, bool with_config)
{
    if (with_config)
        std::fputs("=\n", stdout);
    const std::string cell = "1" + std::string(static_cast<std::size_t>(length), 'x');
    for (int i = 0; i < 4; ++i) {
        std::fputs(cell.c_str(), stdout);
        std::fputc(i < 3 ? ';' : '\n', stdout);
    }
}

void spaced(long count)
{
    random_numbers r;
    std::fputs("config.width=5\n", stdout);
    for (long i = 0; i < count; ++i) {
        std::fputs(small_number(r).c_str(), stdout);
        std::fputc(' ', stdout);
    }
    std::fputc('\n', stdout);
}

void ones(long count)
{
    for (long i = 0; i < count; ++i)
        std::fputs("1;", stdout);
    std::fputc('\n', stdout);
}

void range_lines(long count)
{
    random_numbers r;
    const char* sums[] = {"SUM(A:C)", "SUM(B:D)", "SUM(A:A)", "SUM(C:F)"};
    std::string line;
    for (long i = 0; i < count; ++i) {
        line.clear();
        for (int j = 0; j < 6; ++j)
            line += std::to_string(static_cast<int>(r.next(200)) - 99) + ";";
        line += sums[r.next(4)];
        line += ";";
        line += sums[r.next(4)];
        line += "\n";
        std::fputs(line.c_str(), stdout);
    }
}

int main(int argc, char** argv)
{
    char* end = nullptr;
    long n = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc != 3 || *argv[2] == '\0' || *end != '\0' || n < 0) {
        std::fputs("usage: gen rows|data|line|line-data|lines|wide|cell|cell-data|ones|short|short-data|row|row-data|long|long-data|spaced N\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "rows") == 0)
        rows(n, true);
    else if (std::strcmp(argv[1], "data") == 0)
        rows(n, false);
    else if (std::strcmp(argv[1], "line") == 0)
        long_line(n, true);
    else if (std::strcmp(argv[1], "line-data") == 0)
        long_line(n, false);
    else if (std::strcmp(argv[1], "lines") == 0)
        range_lines(n);
    else if (std::strcmp(argv[1], "wide") == 0)
        wide_rows(n);
    else if (std::strcmp(argv[1], "cell") == 0)
        cell_rows(n, true);
    else if (std::strcmp(argv[1], "cell-data") == 0)
        cell_rows(n, false);
    else if (std::strcmp(argv[1], "ones") == 0)
        ones(n);
    else if (std::strcmp(argv[1], "short") == 0)
        digit_rows(n, 1000, true);
    else if (std::strcmp(argv[1], "short-data") == 0)
        digit_rows(n, 1000, false);
    else if (std::strcmp(argv[1], "row") == 0)
        digit_rows(1, n, true);
    else if (std::strcmp(argv[1], "row-data") == 0)
        digit_rows(1, n, false);
    else if (std::strcmp(argv[1], "long") == 0)
        long_cells(n, true);
    else if (std::strcmp(argv[1], "long-data") == 0)
        long_cells(n, false);
    else if (std::strcmp(argv[1], "spaced") == 0)
        spaced(n);
    else {
        std::fprintf(stderr, "gen: no input kind %s\n", argv[1]);
        return 2;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
