// SPDX-License-Identifier: MIT
// class_demo: shows when the constructors and the destructor of a small
// class run, around one tested read of an integer.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <new>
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

class TridaA {
public:
    explicit TridaA(int a) : a(a), f(0.0f) {}
    explicit TridaA(float f) : a(0), f(f) {}
    TridaA(int a, float f) : a(a), f(f) {}
    ~TridaA() { std::cout << "zavolan destruktor" << std::endl; }

    void print()
    {
        std::cout << "Hodnota a = " << a << std::endl;
        std::cout << "Hodnota f = " << f << std::endl;
    }

private:
    int a;
    float f;
};

void show_heap_object()
{
    TridaA* object = new TridaA(7, 9.15f);
    object->print();
    delete object;
}

// Returns false when no int could be read. "okey" only when the stream is
// fully good: a number ending at the end of the input sets eof, not fail.
bool read_number(int& a)
{
    std::cout << "zadej promenno a = ";
    std::cin >> a;
    if (std::cin.fail())
        return false;
    if (std::cin.good())
        std::cout << "okey" << std::endl;
    return true;
}

// The four objects are destroyed together, the last made first, when
// this function returns.
void show_automatic_objects()
{
    std::cout << "-------T1---------" << std::endl;
    TridaA t1(60);
    t1.print();
    std::cout << "-------T2---------" << std::endl;
    TridaA t2(14);
    t2.print();
    std::cout << "-------T3---------" << std::endl;
    TridaA t3(3.14f);
    t3.print();
    std::cout << "-------T4---------" << std::endl;
    TridaA t4(22, 3.14f);
    t4.print();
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
    try {
        show_heap_object();
        std::cout << "Hello KDX" << std::endl;

        int a = 0;
        if (!read_number(a)) {
            std::cerr << "nepodarilo se nacist promennou a " << std::endl;
            return 100;
        }
        std::cout << "prommena a = " << a << std::endl;
        show_automatic_objects();
        return finish(0);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
