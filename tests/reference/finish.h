// SPDX-License-Identifier: MIT
// The end of a reference run, shared by the references: the exit code,
// unless standard output could not be written.
#pragma once

#include <iostream>

inline int finish(int code)
{
    std::cout.flush();
    if (std::cout)
        return code;
    std::cerr << "Output could not be written" << std::endl;
    return 1;
}
