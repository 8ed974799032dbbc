// SPDX-License-Identifier: MIT
// What every program does when the machine runs short. Each row is a
// program and an input; the program is run on it plainly and then under a
// fault, and must give the same result, or, where memory ran out, end with
// "Out of memory" and exit 1, having written nothing of its table (a table
// program) or only whole lines of the plain result (any other).

#include "harness.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

struct Row {
    std::string name;     // names the test
    std::string program;
    std::string input;
    std::string prompt = "";  // what the program writes before it reads, after which a run may stop
    bool typed = true;        // lines short enough to be typed on a terminal
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string row_name(const testing::TestParamInfo<Row>& info) { return info.param.name; }

std::vector<Row> rows()
{
    const std::string long_row = repeat("1;", 40000) + "2\n";
    return {
        {"config_table_table", "config_table", "config.width=4\nconfig.align=right\n=\n1;2;SUM(A:B)\n10;-5\n"},
        {"config_table_long_row", "config_table", "=\n" + long_row + "7;8\n", "", false},
        {"fixed_table_table", "fixed_table", "1;2;SUM(A:B)\n12345;7\n", "zadejte cislo\n"},
        {"fixed_table_long_row", "fixed_table", long_row + "7;8\n", "zadejte cislo\n", false},
        {"config_line_line", "config_line", "config.min=-5 config.max=100 config.align=right\n1 2 x 3 SUM(A:C) 4\n"},
        {"sum_line_sum", "sum_line", "1;2;SUM(A:C);-3\n", "zadejte cisla: "},
        {"sum_line_long_row", "sum_line", repeat("1;", 20000) + "\n", "zadejte cisla: ", false},
        {"range_lines_sums", "range_lines", "1;2;3;SUM(A:C)\n\nSUM(A:B);5\n7;200;SUM(A:A)\n"},
        {"range_lines_long_row", "range_lines", long_row + "7;SUM(A:A)\n", "", false},
        {"swap_demo", "swap_demo", ""},
        {"list_demo", "list_demo", ""},
        {"class_demo_number", "class_demo", "5\n", "zadej promenno a = "},
        {"console_demo_numbers", "console_demo", "7 8 9\n"},
        {"word_range_word", "word_range", "abcdefgh\n"},
        {"letter_pair_letters", "letter_pair", "a c\n"},
        {"letter_pair_far_apart", "letter_pair", "a" + std::string(5000, ' ') + "c\n", "", false},
    };
}

class Short : public testing::TestWithParam<Row> {
protected:
    std::string program() const
    {
        Case c{};
        c.program = GetParam().program;
        return program_of(c);
    }

    Result plain() const
    {
        Result r = run_program(program(), GetParam().input);
        EXPECT_EQ(r.failure, "") << "the plain run";
        return r;
    }

    static void expect_same(const Result& expected, const Result& actual)
    {
        ASSERT_EQ(actual.failure, "") << "stderr:\n" << actual.err;
        EXPECT_TRUE(actual.out == expected.out) << difference("stdout", expected.out, actual.out);
        EXPECT_TRUE(actual.err == expected.err) << difference("stderr", expected.err, actual.err);
        EXPECT_EQ(actual.code, expected.code) << "exit code";
    }
};

// Why a library cannot be preloaded into the programs here, or "".
std::string unpreloadable()
{
    return under_address_sanitizer() ? "the programs run under AddressSanitizer, whose allocator must come first" : "";
}

// The programs that print a table, which they print whole or not at all.
bool prints_a_table(const Row& row)
{
    return row.program == "config_table" || row.program == "fixed_table";
}

// What standard output may hold when memory ran out: the start of the plain
// run's, up to the end of a line or of the prompt.
bool whole_lines(const std::string& out, const std::string& plain, const std::string& prompt)
{
    if (plain.compare(0, out.size(), out) != 0)
        return false;
    return out.empty() || out.back() == '\n' ||
           (!prompt.empty() && out.size() >= prompt.size() &&
            out.compare(out.size() - prompt.size(), prompt.size(), prompt) == 0);
}

// The rows that each kind of fault is tried on.
class All : public Short {};
class Reading : public Short {};
class Typing : public Short {};
class Writing : public Short {};

// Every allocation of the run fails in turn, the first, then the second, and
// so on, until a run makes fewer allocations than the one that would fail;
// with standard input a pipe, then a regular file, whose reads come in
// whole blocks where a pipe's may end anywhere in a line.
TEST_P(All, EveryAllocationFails)
{
    std::string why = unpreloadable();
    if (!why.empty())
        GTEST_SKIP() << "allocations cannot be failed: " << why;
    const Row& row = GetParam();
    std::string report = (std::filesystem::temp_directory_path() / ("cell-tables-fault-" + std::to_string(getpid()))).string();
    const long most = 20000;
    for (Stdin from : {Stdin::pipe, Stdin::file}) {
        const std::string kind = from == Stdin::pipe ? "pipe" : "file";
        SCOPED_TRACE("standard input a " + kind);
        Result expected = run_program(program(), row.input, Output::pipe, from);
        ASSERT_EQ(expected.failure, "") << "the plain run";
        long n = 1;
        int out_of_memory_runs = 0;
        for (; n <= most; ++n) {
            std::remove(report.c_str());
            Conditions faulty;
            faulty.environment = {"LD_PRELOAD=" FAULTS_LIBRARY, "FAULT_ALLOCATION=" + std::to_string(n),
                                  "FAULT_REPORT=" + report};
            Result r = run_program(program(), row.input, Output::pipe, from, faulty);
            bool failed = std::filesystem::exists(report);
            SCOPED_TRACE("allocation " + std::to_string(n) + " failed");
            ASSERT_EQ(r.failure, "") << "stderr:\n" << r.err;
            if (!failed) {
                expect_same(expected, r);
                break;
            }
            if (r.out == expected.out && r.err == expected.err && r.code == expected.code)
                continue;
            ++out_of_memory_runs;
            // A table program prints its table whole or not at all.
            bool kept = prints_a_table(row) ? r.out.empty() || r.out == row.prompt
                                            : whole_lines(r.out, expected.out, row.prompt);
            EXPECT_EQ(r.err, out_of_memory);
            EXPECT_EQ(r.code, 1) << "exit code";
            if (prints_a_table(row))
                EXPECT_TRUE(kept) << "a table program short of memory writes nothing past its prompt; it wrote "
                                  << r.out.size() << " bytes\n" << difference("stdout", row.prompt, r.out);
            else
                EXPECT_TRUE(kept) << difference("stdout", expected.out, r.out);
            if (r.err != out_of_memory || r.code != 1 || !kept)
                break;
        }
        std::remove(report.c_str());
        ASSERT_GT(n, 1) << "the first allocation did not fail: " FAULTS_LIBRARY " was not loaded";
        ASSERT_LE(n, most) << "still allocating after " << most << " allocations";
        RecordProperty("allocations_" + kind, static_cast<int>(n - 1));
        RecordProperty("out_of_memory_runs_" + kind, out_of_memory_runs);
    }
}

// Run with a stack of 96 KiB at most, the program answers as it does with
// none: the stack fits the room it is given at the start (128 KiB past
// what the arguments take), so it never has to grow, which under a limit of
// memory that the heap has used up ends the program by SIGSEGV where an
// allocation would have been "Out of memory".
TEST_P(All, SmallStack)
{
    std::string why = stack_unlimitable();
    if (!why.empty())
        GTEST_SKIP() << "a limit of the stack cannot be set: " << why;
    Result expected = plain();
    Conditions small_stack;
    small_stack.wrapper = stack_wrapper(96L << 10);
    Result r = run_program(program(), GetParam().input, Output::pipe, Stdin::pipe, small_stack);
    expect_same(expected, r);
}

// The CPU time of a run whose input came late: no more than that of the
// plain run and a tenth of a second, where a program that spun while it
// waited would take most of the time it waited. The plain run's own is
// counted, as under an emulator it is most of a tenth already.
void expect_no_spinning(const Result& plain, const Result& late)
{
    EXPECT_LT(late.cpu_seconds, plain.cpu_seconds + 0.1)
        << "CPU time while the input was " << late_input_ms << " ms late, against " << plain.cpu_seconds
        << " s of the plain run";
}

// A standard input left non-blocking, empty until the input comes a moment
// later: the program waits for it, without spinning, and reads it whole.
TEST_P(Reading, InputComesLateOnANonBlockingPipe)
{
    Result expected = plain();
    Result r = run_program(program(), GetParam().input, Output::pipe, Stdin::late_pipe);
    expect_same(expected, r);
    expect_no_spinning(expected, r);
}

TEST_P(Typing, InputComesLateOnANonBlockingTerminal)
{
    const Row& row = GetParam();
    Result expected = plain();
    // Ctrl-D at the start of a line ends the input.
    Result r = run_program(program(), row.input + "\x04", Output::pipe, Stdin::late_terminal);
    expect_same(expected, r);
    expect_no_spinning(expected, r);
}

// Why strace cannot inject a failed read here, or "".
std::string uninjectable()
{
    if (access("/usr/bin/strace", X_OK) != 0)
        return "/usr/bin/strace is missing";
    Result probe = run_program("/bin/true", "", Output::pipe, Stdin::pipe,
                               {Output::pipe, {}, {"/usr/bin/strace", "-qq", "-o", "/dev/null"}});
    if (probe.code != 0)
        return "strace cannot trace here (ptrace not allowed?): " + probe.err;
    return "";
}

// Every other read of standard input is interrupted (EINTR), the first, the
// ones in the middle of a line beyond the first 64 KiB, and the last, which
// would meet the end: each is made again.
TEST_P(Reading, ReadsInterrupted)
{
    static const std::string why = uninjectable();
    if (!why.empty())
        GTEST_SKIP() << "EINTR cannot be injected: " << why;
    Result expected = plain();
    Conditions interrupted;
    // LeakSanitizer cannot work under ptrace.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    interrupted.environment = {"ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0"};
    interrupted.wrapper = {"/usr/bin/strace", "-f", "--quiet=all", "-o", "/dev/null", "-P", "/proc/self/fd/0",
                           "-e", "trace=read", "-e", "inject=read:error=EINTR:when=1+2"};
    Result r = run_program(program(), GetParam().input, Output::pipe, Stdin::file, interrupted);
    expect_same(expected, r);
}

// A write to standard output that takes three bytes at most: the programs
// that write with write(2) themselves finish every line.
TEST_P(Writing, WritesCutShort)
{
    std::string why = unpreloadable();
    if (!why.empty())
        GTEST_SKIP() << "writes cannot be cut short: " << why;
    Result expected = plain();
    Conditions short_writes;
    short_writes.environment = {"LD_PRELOAD=" FAULTS_LIBRARY, "FAULT_WRITE=3"};
    Result r = run_program(program(), GetParam().input, Output::pipe, Stdin::pipe, short_writes);
    expect_same(expected, r);
}

// A standard output whose reader has gone ends the program by SIGPIPE, as it
// ends the standard utilities: nothing is written, no message.
TEST_P(All, OutputReaderGone)
{
    Result r = run_program(program(), GetParam().input, Output::reader_gone);
    EXPECT_EQ(r.signal, SIGPIPE) << (r.failure.empty() ? "exit code " + std::to_string(r.code) : r.failure);
    EXPECT_EQ(r.err, "");
}

// A hang-up of the program's controlling terminal ends it by SIGHUP, as it
// ends the standard utilities. Closing the other end of a pseudo-terminal
// wakes its reader, whose read fails with EIO, before the kernel sends
// SIGHUP; on a busy machine the program can reach its end of input and exit
// in between. A run that ends so is made again: a program that does not end
// by SIGHUP fails every run.
TEST_P(Reading, ControllingTerminalHangsUp)
{
    std::string why = hang_up_unseen();
    if (!why.empty())
        GTEST_SKIP() << "a hang-up waits until the program is seen blocked in read(2), and " << why;
    const int runs = 3;
    Result r;
    for (int run = 0; run < runs; ++run) {
        r = run_program(program(), "", Output::pipe, Stdin::controlling_terminal);
        if (r.code < 0)
            break;
    }
    EXPECT_EQ(r.signal, SIGHUP) << (r.failure.empty() ? "exit code " + std::to_string(r.code) + " in each of " +
                                                            std::to_string(runs) + " runs"
                                                      : r.failure);
}

std::vector<Row> rows_where(bool (*keep)(const Row&))
{
    std::vector<Row> kept;
    for (const Row& row : rows()) {
        if (keep(row))
            kept.push_back(row);
    }
    return kept;
}

bool reads_input(const Row& row)
{
    return row.program != "swap_demo" && row.program != "list_demo";
}

// A terminal takes lines of at most 4095 bytes.
bool can_be_typed(const Row& row)
{
    return reads_input(row) && row.typed;
}

// The programs that write their lines with write(2) themselves; the others
// write through the C library, whose own calls a preloaded library cannot
// reach.
bool writes_itself(const Row& row)
{
    return row.program == "config_table" || row.program == "fixed_table" || row.program == "range_lines";
}

// The harness's case tables have no rows here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Program);

INSTANTIATE_TEST_SUITE_P(resources, All, testing::ValuesIn(rows()), row_name);
INSTANTIATE_TEST_SUITE_P(resources, Reading, testing::ValuesIn(rows_where(reads_input)), row_name);
INSTANTIATE_TEST_SUITE_P(resources, Typing, testing::ValuesIn(rows_where(can_be_typed)), row_name);
INSTANTIATE_TEST_SUITE_P(resources, Writing, testing::ValuesIn(rows_where(writes_itself)), row_name);

}  // namespace
