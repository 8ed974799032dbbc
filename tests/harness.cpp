#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

constexpr int timeout_seconds = 60;

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { if (pipe2(fd, O_CLOEXEC) != 0) fd[0] = fd[1] = -1; }
    ~Pipe() { close_end(0); close_end(1); }
    void close_end(int i) { if (fd[i] >= 0) { close(fd[i]); fd[i] = -1; } }
};

// Writes input to the child and drains its two output pipes at the same
// time, so that neither side can block the other on a full pipe.
bool exchange(Pipe& in, Pipe& out, Pipe& err, const std::string& input, Result& result)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    fcntl(in.fd[1], F_SETFL, O_NONBLOCK);
    size_t written = 0;
    if (input.empty()) in.close_end(1);
    char buffer[65536];
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        std::vector<pollfd> fds;
        if (in.fd[1] >= 0) fds.push_back({in.fd[1], POLLOUT, 0});
        if (out.fd[0] >= 0) fds.push_back({out.fd[0], POLLIN, 0});
        if (err.fd[0] >= 0) fds.push_back({err.fd[0], POLLIN, 0});
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        int ready = poll(fds.data(), fds.size(), static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return false;
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            if (p.fd == in.fd[1]) {
                ssize_t n = write(p.fd, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<size_t>(n);
                if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
                if (written == input.size()) in.close_end(1);
                continue;
            }
            Pipe& source = p.fd == out.fd[0] ? out : err;
            std::string& sink = p.fd == out.fd[0] ? result.out : result.err;
            ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n > 0) sink.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR)) source.close_end(0);
        }
    }
    return true;
}

// Shows a text with its invisible bytes spelled out: every line ends in '$',
// control bytes appear as \xNN, so trailing spaces and CRs can be seen. Of a
// long line only the bytes from column on are shown, 160 at most.
std::string visible(const std::string& text, size_t first_line, size_t last_line, size_t column = 0)
{
    const size_t shown_width = 160;
    std::ostringstream shown;
    size_t line = 1;
    size_t at = 0;  // column within the line
    bool at_start = true;
    for (size_t i = 0; i < text.size() && line <= last_line; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (line < first_line) {
            if (c == '\n') ++line;
            continue;
        }
        if (at_start) {
            shown << "    " << line << ": " << (column > 0 ? "..." : "");
            at_start = false;
        }
        if (c == '\n') {
            shown << (at > column + shown_width ? "...(" + std::to_string(at) + " bytes)" : "") << "$\n";
            ++line;
            at = 0;
            at_start = true;
            continue;
        }
        ++at;
        if (at <= column || at > column + shown_width) {
            continue;
        } else if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            shown << "\\x" << hex[c >> 4] << hex[c & 15];
        } else {
            shown << text[i];
        }
    }
    if (!at_start) shown << "   (no newline at end)\n";
    return shown.str();
}

// Describes where two texts part, with a few lines of each around that place.
std::string difference(const char* stream, const std::string& expected, const std::string& actual)
{
    auto parts = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    size_t offset = static_cast<size_t>(parts.first - expected.begin());
    size_t line = 1 + static_cast<size_t>(std::count(expected.begin(), parts.first, '\n'));
    size_t line_end = offset == 0 ? std::string::npos : expected.rfind('\n', offset - 1);
    size_t column = offset - (line_end == std::string::npos ? 0 : line_end + 1);
    column = column > 100 ? column - 40 : 0;  // where a long line is shown from
    size_t first = line > 3 ? line - 3 : 1;
    size_t last = line + 3;
    std::ostringstream report;
    report << stream << " differs at byte " << offset << " (line " << line << "); "
           << "expected " << expected.size() << " bytes, got " << actual.size() << "\n"
           << "  expected:\n" << visible(expected, first, last, column)
           << "  actual:\n" << visible(actual, first, last, column);
    return report.str();
}

}  // namespace

Result run_program(const std::string& program, const std::string& input, Output output)
{
    Result result;
    Pipe in, out, err;
    if (in.fd[0] < 0 || out.fd[0] < 0 || err.fd[0] < 0) {
        result.failure = "cannot make pipes";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    if (output == Output::full)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    else if (output == Output::closed)
        posix_spawn_file_actions_addclose(&actions, 1);
    else
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);

    // The harness ignores SIGPIPE for its own writes; the program must not
    // inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    signal(SIGPIPE, SIG_IGN);

    std::vector<char> path(program.begin(), program.end());
    path.push_back('\0');
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, path.data(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        result.failure = "cannot start " + program + ": " + std::strerror(spawned);
        return result;
    }
    in.close_end(0);
    out.close_end(1);
    err.close_end(1);

    bool finished = exchange(in, out, err, input, result);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!finished)
        result.failure = "no end within " + std::to_string(timeout_seconds) + " s; killed";
    else if (WIFSIGNALED(status))
        result.failure = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    else
        result.code = WEXITSTATUS(status);
    return result;
}

std::string case_name(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

namespace {

// With CASE_INPUT_DIR set, every case's standard input is also written to
// <dir>/<program>/<case name>, where the fuzzers take their seeds from.
void save_input(const Case& c)
{
    const char* dir = std::getenv("CASE_INPUT_DIR");
    if (dir == nullptr || *dir == '\0')
        return;
    std::filesystem::path where = std::filesystem::path(dir) / std::filesystem::path(PROGRAM_PATH).filename();
    std::filesystem::create_directories(where);
    std::ofstream file(where / c.name, std::ios::binary);
    file.write(c.input.data(), static_cast<std::streamsize>(c.input.size()));
}

void check(const Case& c)
{
    save_input(c);
    Result r = run_program(PROGRAM_PATH, c.input, c.output);
    ASSERT_EQ(r.failure, "") << "stderr:\n" << visible(r.err, 1, 20);
    EXPECT_TRUE(r.out == c.out) << difference("stdout", c.out, r.out);
    EXPECT_TRUE(r.err == c.err) << difference("stderr", c.err, r.err);
    EXPECT_EQ(r.code, c.code) << "exit code";
}

}  // namespace

std::string large_case_name(const testing::TestParamInfo<LargeCase>& info)
{
    return info.param.name;
}

TEST_P(Program, Case)
{
    check(GetParam());
}

// Most tables have no large cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LargeProgram);

TEST_P(LargeProgram, Case)
{
    check(GetParam().make());
}
