// config_line: reads one line of key=value configuration tokens and one line
// of numbers, then prints the configuration and the numbers back.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

struct setting {
    int min = 0;
    int max = 0;
    int width = 2;
    std::string align = "left";
    std::vector<int> numbers;
    int number_count = 0;  // counted with the numbers, never read
    int spare = 0;         // part of the record, never used
};

// read_value -- extract a field from the text after '='; an empty text
// leaves the field as it was
template <typename T>
void read_value(const std::string& text, T& field)
{
    std::istringstream value(text);
    value >> field;
}

// get_config -- one line of whitespace-separated key=value tokens
void get_config(setting& s)
{
    std::cout << "start configration" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
        std::string::size_type equals = token.find('=');
        std::string key = token.substr(0, equals);
        std::string value = equals == std::string::npos ? "" : token.substr(equals + 1);
        if (key == "config.min")
            read_value(value, s.min);
        else if (key == "config.max")
            read_value(value, s.max);
        else if (key == "config.width")
            read_value(value, s.width);
        else if (key == "config.align")
            read_value(value, s.align);
    }
}

// get_numbers -- keep the integers of one line, up to the token "SUM(A:C)"
void get_numbers(setting& s)
{
    std::cout << "zadejte cisla" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token && token != "SUM(A:C)") {
        std::istringstream number(token);
        int value = 0;
        if (number >> value) {
            s.numbers.push_back(value);
            ++s.number_count;
        }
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

int main()
{
    setting s;
    get_config(s);
    get_numbers(s);
    std::cout << s.min << " " << s.max << " " << s.width << " " << s.align << std::endl;
    for (int value : s.numbers)
        std::cout << value << " ";
    std::cout << std::endl;
    return finish(0);
}
