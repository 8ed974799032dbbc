// SPDX-License-Identifier: MIT
// config_line: reads one line of key=value configuration tokens and one line
// of numbers, then prints the configuration and the numbers back.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>
#include <string_view>

struct setting {
    int min = 0;
    int max = 0;
    int width = 2;
    std::string align = "left";
    std::deque<int> numbers;  // grows by blocks, never moving what it holds
    int number_count = 0;  // counted with the numbers, never read
    int spare = 0;         // part of the record, never used
};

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

// text_buffer -- a stream buffer over text that lies elsewhere, so that the
// stream's extraction reads a value where it stands in its line
class text_buffer : public std::streambuf {
public:
    explicit text_buffer(std::string_view text)
    {
        char* start = const_cast<char*>(text.data());
        setg(start, start, start + text.size());
    }
};

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// next_token -- the next word of rest, as >> takes a std::string from a
// stream: white space skipped, then the text up to the next white space;
// false when only white space is left
bool next_token(std::string_view& rest, std::string_view& token)
{
    size_t start = 0;
    while (start < rest.size() && is_space(rest[start]))
        ++start;
    size_t end = start;
    while (end < rest.size() && !is_space(rest[end]))
        ++end;
    token = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return !token.empty();
}

// read_value -- extract a field from the text after '='; an empty text
// leaves the field as it was
template <typename T>
void read_value(std::string_view text, T& field)
{
    text_buffer buffer(text);
    std::istream value(&buffer);
    value.exceptions(std::ios::badbit);
    value >> field;
}

// A word holds no white space, so >> would take all of it.
void read_value(std::string_view text, std::string& field)
{
    if (!text.empty())
        field.assign(text.data(), text.size());
}

// get_config -- one line of whitespace-separated key=value tokens
void get_config(setting& s)
{
    std::cout << "start configration" << std::endl;
    if (!std::cout)
        return;
    std::string line;
    std::getline(std::cin, line);
    std::string_view tokens = line;
    std::string_view token;
    while (next_token(tokens, token)) {
        std::string_view::size_type equals = token.find('=');
        std::string_view key = token.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? "" : token.substr(equals + 1);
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
    if (!std::cout)
        return;
    std::string line;
    std::getline(std::cin, line);
    std::string_view tokens = line;
    std::string_view token;
    while (next_token(tokens, token) && token != "SUM(A:C)") {
        text_buffer buffer(token);
        std::istream number(&buffer);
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
        setting s;
        get_config(s);
        get_numbers(s);
        std::cout << s.min << " " << s.max << " " << s.width << " " << s.align << std::endl;
        for (int value : s.numbers)
            std::cout << value << " ";
        std::cout << std::endl;
        return finish(0);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
