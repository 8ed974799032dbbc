// SPDX-License-Identifier: MIT
// The random inputs of each program: aimed at the seams of its fast paths,
// the same for a seed and an index whatever the number of workers.

#ifndef DIFFERENTIAL_INPUTS_H
#define DIFFERENTIAL_INPUTS_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace differential {

class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // below -- a number from 0 to n - 1
    std::uint64_t below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(engine_); }
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1))); }
    bool one_in(std::uint64_t n) { return below(n) == 0; }

    template <typename T>
    const T& pick(const std::vector<T>& items)
    {
        return items[below(items.size())];
    }

    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

// mix -- a well spread 64-bit number from x, for the seed of one input
std::uint64_t mix(std::uint64_t x);

// The programs there are inputs for.
const std::vector<std::string>& programs_with_inputs();

// make_input -- one input for the program, which is one of the above
std::string make_input(const std::string& program, Random& r);

// draws_gigabytes -- whether the input's table is too large to be written
// anywhere: it is given only to an output that fails
bool draws_gigabytes(const std::string& input);

}  // namespace differential

#endif
