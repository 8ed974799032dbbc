// SPDX-License-Identifier: MIT
// floor: writes the file it is given to standard output line by line, with
// no parsing: the least that output can cost when every line is flushed.
//   floor FILE        each line through std::cout and std::endl, as the
//                     table programs write theirs
//   floor --raw FILE  each line with one write(2) of its own
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    bool raw = argc == 3 && std::string(argv[1]) == "--raw";
    if (argc != (raw ? 3 : 2)) {
        std::cerr << "usage: floor [--raw] FILE\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    int fd = open(argv[argc - 1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::cerr << "floor: cannot read " << argv[argc - 1] << "\n";
        return 1;
    }
    size_t size = static_cast<size_t>(st.st_size);
    if (size == 0)
        return 0;
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
        std::cerr << "floor: cannot map " << argv[argc - 1] << "\n";
        return 1;
    }
    const char* text = static_cast<const char*>(map);
    const char* end = text + size;
    while (text < end) {
        const char* newline = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
        const char* stop = newline ? newline : end;
        if (raw) {
            const char* after = newline ? newline + 1 : end;
            if (write(1, text, static_cast<size_t>(after - text)) != after - text)
                return 1;
        } else {
            std::cout.write(text, stop - text);
            if (newline)
                std::cout << std::endl;
        }
        text = stop + 1;
    }
    return std::cout.flush() ? 0 : 1;
}
