// SPDX-License-Identifier: MIT
// console_demo: prints a constant in a wide field, reports on one tested
// integer read and echoes two more integers.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iomanip>
#include <iostream>
#include <streambuf>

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

// The message goes out on fail only; a number ending at the end of the input
// sets eof without fail and is reported by neither line.
void report_first(int a)
{
    if (std::cin.fail())
        std::cerr << "nebyla nactena promenna" << std::endl;
    else if (std::cin.good())
        std::cout << "Byla nactena hodnota do promenne a = " << a << std::endl;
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
    input in;
    std::cin.rdbuf(&in);
    double pi = 3.141592;
    std::cout << "Hello kdx!" << std::endl;
    std::cout << "Hodnota pi = " << std::setw(20) << pi << std::endl;

    // A read that stores nothing leaves these at 0.
    int a = 0;
    int b = 0;
    int c = 0;
    if (!std::cout)
        return finish(0);
    std::cin >> a;
    report_first(a);
    if (!std::cout)
        return finish(0);
    std::cin >> b >> c;
    std::cout << "nactene hodnoty: " << b << ", " << c << std::endl;
    return finish(0);
}
