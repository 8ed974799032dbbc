// SPDX-License-Identifier: MIT
// swap_demo: exchanges two ints and two doubles with a function template
// that names the type it was made for, and prints a vector of floats.

#include <iostream>
#include <new>
#include <typeinfo>
#include <vector>

template <typename T>
void swap(T& first, T& second)
{
    T kept = first;
    first = second;
    second = kept;
    std::cout << "SWAP: " << typeid(T).name() << std::endl;
}

template <typename T>
std::ostream& operator<<(std::ostream& out, const std::vector<T>& values)
{
    out << "[ ";
    for (const T& value : values)
        out << value << " ";
    out << "]";
    return out;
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
    try {
        int x = 10;
        int y = 20;
        double dx = 10.0;
        double dy = 20.0;
        std::vector<float> v = {10, 20, 30, 40, 50};

        std::cout << "x = " << x << "; y = " << y << std::endl;
        std::cout << "dx = " << dx << "; dy = " << dy << std::endl;
        swap(x, y);
        swap(dx, dy);
        std::cout << "x = " << x << "; y = " << y << std::endl;
        std::cout << "dx = " << dx << "; dy = " << dy << std::endl;
        std::cout << "v = " << v << std::endl;
        return finish(0);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
