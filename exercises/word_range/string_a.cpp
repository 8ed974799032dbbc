// SPDX-License-Identifier: MIT
// word_range: prints the distance in the character code between the fifth
// and the seventh byte of a typed word.

#include <iostream>
#include <string>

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

int main()
{
    std::cout << "zedejte slovo" << std::endl;
    std::string word;
    std::cin >> word;
    std::cout << "range is" << string_a(word) << std::endl;
    return finish(0);
}
