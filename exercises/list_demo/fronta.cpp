// SPDX-License-Identifier: MIT
// list_demo: fills a linked list with 1 to 5 and lists it with indices.

#include <iostream>
#include <list>
#include <new>

void vypisList(std::list<int>& values)
{
    std::cout << "obsah list: " << std::endl;
    int index = 0;
    for (int value : values) {
        std::cout << "[" << index << "] = " << value << std::endl;
        ++index;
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
    try {
        std::list<int> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(i + 1);
        vypisList(values);
        return finish(0);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
