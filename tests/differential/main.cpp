// SPDX-License-Identifier: MIT
// Differential testing of a fast program against its plain reference
// (tests/reference): random inputs aimed at the places where the fast paths
// can drift (inputs.cpp) are given to both, as a regular file or a pipe by
// turns and one in a thousand as a pipe written slowly, as a person types,
// and left open; standard output, standard error, exit code and whether the
// program ended before that pipe was closed must agree (findings.cpp). A
// crash, a hang or a sanitizer report of either is a fault, even when both
// do the same. A difference or a fault is shrunk to a small input and
// printed.
//
//   differential [-j JOBS] [-t SECONDS] [-s SERVER] FAST REFERENCE COUNT SEED
//   differential [-j JOBS] [-s SERVER] FAST REFERENCE --files FILE...
//
// The program's name (the file name of FAST) chooses the inputs: one of
// config_table, fixed_table, fixed_table_limit, range_lines. The inputs are
// the same for a seed whatever JOBS is. The last line is "N inputs, M
// differences, F faults"; the exit code is 1 when there is a difference or a
// fault, and 2 when the run did not compare every input it was asked for: a
// program gave no status (it could not be started, its fork server was not
// loaded or did not answer), a file could not be read, or SECONDS were up.
//
// Both programs run under the fork server of server.cpp, loaded with
// LD_PRELOAD from beside this runner (run.cpp), so that a run costs a fork.
// A FAST built for another architecture (run by qemu-user through
// binfmt_misc) needs the server built with it: -s names that one.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef FAST_PROGRAMS
#error "FAST_PROGRAMS is not defined: build the runner with tests/differential/CMakeLists.txt"
#endif

#include "findings.h"
#include "inputs.h"
#include "run.h"

namespace {

using namespace differential;

// Shrinking takes up to a minute; later findings are only counted.
const std::uint64_t shrunk_at_most = 5;
// A program that fails on every input has shown it long before the end.
const std::uint64_t findings_at_most = 50;

struct Totals {
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> inputs{0};
    std::atomic<std::uint64_t> differences{0};
    std::atomic<std::uint64_t> faults{0};
    std::atomic<bool> capped{false};
    std::mutex lock;
    std::string broken;  // why the run could not go on, once it could not

    std::uint64_t findings() const { return differences + faults; }

    void stop(const std::string& why)
    {
        std::lock_guard<std::mutex> hold(lock);
        if (broken.empty())
            broken = why;
    }

    bool stopped()
    {
        std::lock_guard<std::mutex> hold(lock);
        return !broken.empty();
    }
};

struct Options {
    int jobs = 1;
    double seconds = 0;
    std::string fast;
    std::string reference;
    std::string fast_server;  // the fork server of FAST, when not the runner's own
    std::uint64_t count = 0;
    std::uint64_t seed = 0;
    std::vector<std::string> files;  // the inputs, when they are files
};

std::string program_name(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// preload_path -- the fork server, beside this runner
std::string preload_path()
{
    std::vector<char> self(4096);
    ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string path(self.data(), n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/') + 1) + "libdifferential_server.so";
}

int usage()
{
    std::cerr << "usage: differential [-j JOBS] [-t SECONDS] [-s SERVER] FAST REFERENCE COUNT SEED\n"
                 "       differential [-j JOBS] [-s SERVER] FAST REFERENCE --files FILE...\n"
                 "The file name of FAST chooses the random inputs:";
    for (const std::string& name : programs_with_inputs())
        std::cerr << " " << name;
    std::cerr << ".\n";
    return 2;
}

// inputs_for_fast_programs -- whether inputs.cpp makes inputs for exactly
// the build's fast programs, FAST_PROGRAMS (tests/reference); else it says
// how the two lists differ
bool inputs_for_fast_programs()
{
    std::istringstream list(FAST_PROGRAMS);
    std::vector<std::string> fast{std::istream_iterator<std::string>(list), std::istream_iterator<std::string>()};
    std::vector<std::string> known = programs_with_inputs();
    std::sort(fast.begin(), fast.end());
    std::sort(known.begin(), known.end());
    if (!fast.empty() && fast == known)
        return true;
    std::cerr << "differential: the build's fast programs (tests/reference) are";
    for (const std::string& name : fast)
        std::cerr << " " << name;
    std::cerr << ", but inputs.cpp makes inputs for";
    for (const std::string& name : known)
        std::cerr << " " << name;
    std::cerr << "\n";
    return false;
}

int default_jobs()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return 1;
}

// number -- text that is a whole decimal number, or false
bool number(const char* text, std::uint64_t& value)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return *end == '\0' && errno == 0;
}

// seconds -- text that is a time in seconds above 0, or false
bool seconds(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value > 0;
}

// options -- the command line, or false after a usage message
bool options(int argc, char** argv, Options& o)
{
    o.jobs = default_jobs();
    int a = 1;
    for (; a + 1 < argc && argv[a][0] == '-' && argv[a][1] != '-'; a += 2) {
        std::uint64_t jobs = 0;
        if (std::strcmp(argv[a], "-j") == 0 && number(argv[a + 1], jobs) && jobs > 0)
            o.jobs = static_cast<int>(std::min<std::uint64_t>(jobs, 1024));
        else if (std::strcmp(argv[a], "-s") == 0)
            o.fast_server = argv[a + 1];
        else if (std::strcmp(argv[a], "-t") != 0 || !seconds(argv[a + 1], o.seconds))
            return false;
    }
    if (argc - a < 3)
        return false;
    o.fast = argv[a];
    o.reference = argv[a + 1];
    if (std::strcmp(argv[a + 2], "--files") == 0) {
        o.files.assign(argv + a + 3, argv + argc);
        o.count = o.files.size();
        return o.count > 0 && o.seconds == 0;
    }
    const std::vector<std::string>& known = programs_with_inputs();
    std::string program = program_name(o.fast);
    if (std::find(known.begin(), known.end(), program) == known.end()) {
        std::cerr << "differential: there are no inputs for a program named '" << program << "'\n";
        return false;
    }
    return argc - a == 4 && number(argv[a + 2], o.count) && o.count > 0 && number(argv[a + 3], o.seed);
}

// input -- input index: made from the seed, or read from its file
std::string input(const Options& o, std::uint64_t index, Random& r)
{
    if (o.files.empty())
        return make_input(program_name(o.fast), r);
    const std::string& name = o.files[index];
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw No_status{"the input file " + name + " could not be opened: " + std::strerror(errno)};
    std::string text;
    char block[65536];
    ssize_t n = 0;
    while ((n = read(fd, block, sizeof block)) > 0)
        text.append(block, static_cast<size_t>(n));
    int error = errno;
    close(fd);
    if (n < 0)
        throw No_status{"the input file " + name + " could not be read: " + std::strerror(error)};
    return text;
}

// work -- one worker: inputs until there are none left or the run stops
void work(const Options& o, const std::string& fast_preload, const std::string& preload, Totals& totals)
{
    auto stop_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(o.seconds * 1000));
    std::uint64_t index = 0;
    try {
        Pair pair{Server(o.fast, fast_preload), Server(o.reference, preload), std::mt19937_64(o.seed)};
        while (!totals.stopped() && totals.findings() < findings_at_most) {
            if (o.seconds > 0 && std::chrono::steady_clock::now() >= stop_at) {
                totals.capped = true;
                return;
            }
            index = totals.next++;
            if (index >= o.count)
                return;
            Random r(mix(o.seed * 0x100000001b3ULL + index));
            std::string text = input(o, index, r);
            pair.pieces.seed(mix(index));
            Plan plan = plan_for(index, r, o.files.empty(), text);
            Verdict verdict = check(program_name(o.fast), o.seed, index, pair, text, plan, totals.findings() < shrunk_at_most);
            if (verdict == Verdict::differ)
                ++totals.differences;
            else if (verdict == Verdict::fault)
                ++totals.faults;
            if (verdict != Verdict::agree && !o.files.empty())
                std::cout << "  from file " << o.files[index] << "\n" << std::flush;
            ++totals.inputs;
        }
    } catch (const No_status& e) {
        totals.stop("at input " + std::to_string(index) + ", " + e.what);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    // A descriptor opened later must not land on a closed standard one,
    // where the results or the messages would go into it.
    if (fcntl(1, F_GETFD) < 0) {
        std::cerr << "differential: standard output is closed; the results could not be written\n";
        return 2;
    }
    for (int fd : {0, 2})
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd)
            return 2;
    if (!inputs_for_fast_programs())
        return 2;
    Options o;
    if (!options(argc, argv, o))
        return usage();
    std::string preload = preload_path();
    std::string fast_preload = o.fast_server.empty() ? preload : o.fast_server;
    for (const std::string& server : {preload, fast_preload})
        if (access(server.c_str(), R_OK) != 0) {
            std::cerr << "differential: the fork server " << server << " is missing: " << std::strerror(errno) << "\n";
            return 2;
        }
    // A worker is a pair of programs started; no more than there are inputs.
    o.jobs = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(o.jobs), o.count));
    auto start = std::chrono::steady_clock::now();
    Totals totals;
    std::vector<std::thread> workers;
    for (int i = 0; i < o.jobs; ++i)
        workers.emplace_back(work, std::cref(o), std::cref(fast_preload), std::cref(preload), std::ref(totals));
    for (std::thread& w : workers)
        w.join();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << program_name(o.fast) << ": seed " << o.seed << ", " << o.jobs << " jobs, " << took << " s\n";
    std::cout << totals.inputs << " inputs, " << totals.differences << " differences, " << totals.faults << " faults"
              << std::endl;
    if (!std::cout) {
        std::cerr << "differential: the results could not be written to standard output\n";
        return 2;
    }
    if (!totals.broken.empty()) {
        std::cerr << "differential: " << totals.broken << "\ndifferential: " << totals.inputs << " of " << o.count
                  << " inputs compared\n";
        return 2;
    }
    if (totals.findings() > 0) {
        if (totals.inputs < o.count)
            std::cerr << "differential: stopped after " << totals.findings() << " findings; " << totals.inputs
                      << " of " << o.count << " inputs compared\n";
        return 1;
    }
    if (totals.inputs < o.count) {
        std::cerr << "differential: only " << totals.inputs << " of " << o.count << " inputs compared";
        if (totals.capped)
            std::cerr << " before the " << o.seconds << " s of -t were up";
        std::cerr << "\n";
        return 2;
    }
    return 0;
}
