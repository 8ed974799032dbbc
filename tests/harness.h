// SPDX-License-Identifier: MIT
// End-to-end cases: a program is run as a whole process with the given
// standard input, and its standard output, standard error and exit code
// are compared byte for byte with the expected ones.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "limited_output.h"

// Where the program's standard output goes: a pipe that the case reads, a
// regular file that it reads afterwards, /dev/full, where every write fails,
// nowhere: closed, a regular file that takes only its first output_limit
// bytes and fails every write past them, or a pipe whose reader is gone
// before the program starts, so that a write to it raises SIGPIPE.
enum class Output { pipe, file, full, closed, limited, reader_gone };
constexpr long output_limit = limited_output_bytes;

// Where the program's standard input comes from:
// - pipe: the input is written into a pipe that is then closed; such a case
//   is run a second time with the input in a regular file, and both runs
//   must give the expected result;
// - file: a regular file holding the input;
// - open_pipe: a pipe that stays open after the input, until the program
//   ends; the program must end on its own within a few seconds;
// - directory: the root directory, which cannot be read (no input);
// - closed: no file descriptor 0 at all (no input);
// - hangup: a terminal on which the input is typed; a last line without a
//   newline is typed with Ctrl-D after it, which hands it over as it is.
//   Once the program has read all of it, the terminal goes away and every
//   further read fails;
// - terminal: a terminal on which the input is typed as it is, where a
//   \x04 is Ctrl-D, and which stays open until the program ends; the
//   program must end on its own within a few seconds;
// - late_pipe, late_terminal: a pipe as for pipe, or a terminal as for
//   terminal, left non-blocking, as another program may leave a descriptor
//   that it shares; the input comes late_input_ms after the start;
// - controlling_terminal: a terminal as for hangup, but the program's
//   controlling terminal, in a session of its own, so that the hang-up
//   sends it SIGHUP.
enum class Stdin { pipe, file, open_pipe, directory, closed, hangup, terminal, late_pipe, late_terminal,
                   controlling_terminal };
constexpr int late_input_ms = 300;

struct Case {
    std::string name;   // letters, digits and '_' only: it names the test
    std::string input;  // standard input, given as `from` says
    std::string out;    // expected standard output
    std::string err;    // expected standard error
    int code;           // expected exit code
    Output output = Output::pipe;
    Stdin from = Stdin::pipe;
    std::string program = "";  // another program beside the table's own, by name; "" for its own
    Output error = Output::pipe;  // where standard error goes: a pipe, /dev/full or closed
    long address_space = 0;       // the program's limit of address space in bytes, 0 for none
};

// Messages that several programs write, byte for byte.
const std::string invalid_input = "Invalid input\n";
const std::string unwritable = "Output could not be written\n";

// text, times times over.
inline std::string repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// The case with its standard input taken from elsewhere.
inline Case with_input(Case c, Stdin from)
{
    c.from = from;
    return c;
}

// The case with its standard error on /dev/full or closed: what it would
// write there is lost.
inline Case with_error(Case c, Output error)
{
    c.error = error;
    c.err = "";
    return c;
}

// The case run under a limit of its address space.
inline Case with_address_space(Case c, long bytes)
{
    c.address_space = bytes;
    return c;
}

// A run that ran short of memory: its message, a limit of address space
// that the programs' own needs fit in a few times over, and a text of
// digits too long to be held under it.
const std::string out_of_memory = "Out of memory\n";
constexpr long small_address_space = 24L << 20;
inline std::string too_many_digits() { return std::string(32 << 20, '0'); }

// Names the case in test reports instead of dumping its bytes.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Result {
    std::string out;
    std::string err;
    int code = -1;        // exit code, or -1 when the program did not exit
    int signal = 0;       // the signal that ended it, or 0
    double cpu_seconds = 0;  // user and system time of the program
    std::string failure;  // how the run went wrong: signal, timeout, spawn
};

// How a program is run besides its input and output.
struct Conditions {
    Output error = Output::pipe;
    std::vector<std::string> environment;  // NAME=value, added to the harness's own or in place of it
    std::vector<std::string> wrapper;      // a command that runs the program, put in front of it
};

// Runs program with input on standard input.
Result run_program(const std::string& program, const std::string& input, Output output = Output::pipe,
                   Stdin from = Stdin::pipe, const Conditions& conditions = {});

// Why a hang-up cannot be timed here, or "" when it can: the harness hangs
// up once it sees the program blocked reading the terminal.
std::string hang_up_unseen();

// The program that a case runs: the table's own, or another beside it.
std::string program_of(const Case& c);

// Whether the programs, built as the harness is, run under AddressSanitizer,
// whose allocator and shadow memory rule out a preloaded allocator and a
// small limit of address space.
bool under_address_sanitizer();

// Why a program cannot be run under a limit of its address space here, or
// "" when it can.
std::string address_space_unlimitable();

// The wrapper that runs a program under a limit of its address space, with
// no core dump.
std::vector<std::string> address_space_wrapper(long bytes);

// Why a program cannot be run with a limit of its stack here, or "" when
// it can.
std::string stack_unlimitable();

// The wrapper that runs a program with a stack of bytes at most, with no
// core dump.
std::vector<std::string> stack_wrapper(long bytes);

// Shows where two texts part, for a failed comparison.
std::string difference(const char* stream, const std::string& expected, const std::string& actual);

// Each test executable is built with PROGRAM_PATH set to the program under
// test; its case table is instantiated with
//   INSTANTIATE_TEST_SUITE_P(name, Program, testing::ValuesIn(cases), case_name);
class Program : public testing::TestWithParam<Case> {};

std::string case_name(const testing::TestParamInfo<Case>& info);

// A case whose input or output is too large to build for every test of its
// table: it is made only when it runs. Instantiated with
//   INSTANTIATE_TEST_SUITE_P(name, LargeProgram, testing::ValuesIn(cases), large_case_name);
struct LargeCase {
    std::string name;
    std::function<Case()> make;
};

inline void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargeProgram : public testing::TestWithParam<LargeCase> {};

std::string large_case_name(const testing::TestParamInfo<LargeCase>& info);

// A shape of input that a table program holds whole, for a ladder of limits
// of address space: under its start-up need plus F times the input's size,
// for every F from bound to 16 times bound, with standard input a regular
// file and a pipe, it must write what it writes with no limit. The start-up
// need is the smallest limit, to 64 KiB, under which it answers tiny rightly.
// Its name ends in _within_memory, as that of every case under a limit of
// address space does. Instantiated with
//   INSTANTIATE_TEST_SUITE_P(name, AddressSpaceLadder, testing::ValuesIn(shapes), shape_name);
struct LadderShape {
    std::string name;
    std::function<std::string()> input;
    double bound;
    std::string tiny;  // an input the program answers with a table of its own
    std::string prompt = "";  // what the program writes before it reads
};

inline void PrintTo(const LadderShape& s, std::ostream* os) { *os << s.name; }

class AddressSpaceLadder : public testing::TestWithParam<LadderShape> {};

std::string shape_name(const testing::TestParamInfo<LadderShape>& info);
