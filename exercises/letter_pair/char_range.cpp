// SPDX-License-Identifier: MIT
// letter_pair: prints the distance in the character code between two typed
// characters.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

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

// scan_char -- one character by the scan format, as scanf stores it; a
// read that would block on a descriptor left non-blocking waits for input,
// and an interrupted read is made again, where scanf would take either for
// the end of the input
int scan_char(const char* format, char& c)
{
    int stored = 0;
    while ((stored = std::scanf(format, &c)) != 1 && std::ferror(stdin) &&
           (errno == EINTR || (errno == EAGAIN && wait_for_input())))
        std::clearerr(stdin);
    return stored;
}

int char_range(char& first, char& second)
{
    return static_cast<signed char>(second) - static_cast<signed char>(first);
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
    std::cout << "zadejte dve pismeno" << std::endl;
    if (!std::cout)
        return finish(0);
    // A character scanf does not store stays 0, so the counts are not
    // needed. The two conversions of "%c %c", made one at a time, so that
    // each can be made again.
    char first = 0;
    char second = 0;
    if (scan_char("%c", first) == 1)
        scan_char(" %c", second);
    std::cout << char_range(first, second) << std::endl;
    return finish(0);
}
