// SPDX-License-Identifier: MIT
// letter_pair: prints the distance in the character code between two typed
// characters.

#include <cstdio>
#include <iostream>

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
    // A character scanf does not store stays 0, so its count is not needed;
    // it is kept only because fortified C libraries warn when it is dropped.
    char first = 0;
    char second = 0;
    [[maybe_unused]] int stored = std::scanf("%c %c", &first, &second);
    std::cout << char_range(first, second) << std::endl;
    return finish(0);
}
