// SPDX-License-Identifier: MIT
// Giving one input to both programs the same way, and what is printed when
// they part or either fails: the input shrunk, both outcomes, and a case
// row for the program's table.

#ifndef DIFFERENTIAL_FINDINGS_H
#define DIFFERENTIAL_FINDINGS_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "inputs.h"
#include "run.h"

namespace differential {

// How one input is given to both programs.
struct Plan {
    Feed feed = Feed::file;
    Output output = Output::file;
};

// plan_for -- the plan of input index; made is false for inputs read from
// files, which are never replaced by a directory or a closed descriptor
Plan plan_for(std::uint64_t index, Random& r, bool made, const std::string& input);

// A pair of servers, the fast program and its reference, for one worker.
struct Pair {
    Server fast;
    Server reference;
    std::mt19937_64 pieces;
};

// A run that gave no status: the runner failed, not the programs.
struct No_status {
    std::string what;
};

enum class Verdict { agree, differ, fault };

// check -- gives input to both programs by its plan; a difference or a
// fault (a crash, a hang or a sanitizer report of either, even when both do
// the same) is printed, shrunk when shrink is true. Throws No_status.
Verdict check(const std::string& program, std::uint64_t seed, std::uint64_t index, Pair& pair,
              const std::string& input, const Plan& plan, bool shrink);

}  // namespace differential

#endif
