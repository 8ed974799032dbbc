// SPDX-License-Identifier: MIT
// word_range: prints the distance in the character code between the fifth
// and the seventh byte of a typed word.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>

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

// input -- standard input read with read(2) into a buffer of its own. A
// descriptor left non-blocking is waited on and an interrupted read is made
// again: neither is the end of the input, as they are to the standard
// library's own buffers.
class input : public std::streambuf {
public:
    input() { setg(buffer, buffer, buffer); }

private:
    int_type underflow() override
    {
        ssize_t got = 0;
        while ((got = read(STDIN_FILENO, buffer, sizeof buffer)) < 0 &&
               (errno == EINTR || (errno == EAGAIN && wait_for_input()))) {
        }
        if (got <= 0)
            return traits_type::eof();
        setg(buffer, buffer, buffer + got);
        return traits_type::to_int_type(buffer[0]);
    }

    char buffer[1 << 16];
};

// A position at or past the end of the word reads as code 0.
int code_at(const std::string& word, std::string::size_type position)
{
    if (position >= word.size())
        return 0;
    return static_cast<signed char>(word[position]);
}

int string_a(std::string& word)
{
    return code_at(word, 6) - code_at(word, 4);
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
    input in;
    std::cin.rdbuf(&in);
    std::cin.exceptions(std::ios::badbit);
    try {
        std::cout << "zedejte slovo" << std::endl;
        if (!std::cout)
            return finish(0);
        std::string word;
        std::cin >> word;
        std::cout << "range is" << string_a(word) << std::endl;
        return finish(0);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
