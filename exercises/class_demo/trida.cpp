// SPDX-License-Identifier: MIT
// class_demo: shows when the constructors and the destructor of a small
// class run, around one tested read of an integer.

#include <iostream>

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

int main()
{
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
}
