// SPDX-License-Identifier: MIT
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

constexpr int timeout_seconds = 60;
// A program whose input stays open must end on its own well before this.
constexpr int open_pipe_seconds = 5;

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { if (pipe2(fd, O_CLOEXEC) != 0) fd[0] = fd[1] = -1; }
    ~Pipe() { close_end(0); close_end(1); }
    void close_end(int i) { if (fd[i] >= 0) { close(fd[i]); fd[i] = -1; } }
};

// A descriptor of the harness's own, closed when it goes.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset() { if (fd >= 0) { close(fd); fd = -1; } }
};

// A regular file in the temporary directory, removed when it goes; it
// starts with the given text.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& text)
    {
        std::string name = (std::filesystem::temp_directory_path() / "cell-tables-XXXXXX").string();
        int fd = mkstemp(name.data());
        if (fd < 0) return;
        path = name;
        for (size_t done = 0; done < text.size();) {
            ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { if (!path.empty()) unlink(path.c_str()); }
    std::string text() const
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

// What this process's /proc/self/syscall shows as its system call while it
// is read, or "" when it cannot be read.
std::string call_while_reading()
{
    std::ifstream calls("/proc/self/syscall");
    std::string call;
    calls >> call;
    return call;
}

// The number that /proc/PID/syscall shows for a process in read(2), or ""
// with why saying why there is none. Natively it is SYS_read, and a process
// that reads its own /proc/self/syscall must be seen in it. Under an
// emulator the file shows the host's system call, of which <sys/syscall.h>
// knows nothing here: the number is the one seen while the file is read,
// which is the host's read(2), as the emulator reads a file and a terminal
// alike with it.
std::string read_number(std::string& why)
{
    std::string call = call_while_reading();
    if (call.empty()) {
        why = "/proc/self/syscall cannot be read";
        return "";
    }
#ifdef TEST_EMULATOR
    if (call.find_first_not_of("0123456789") == std::string::npos)
        return call;
    why = "/proc/self/syscall shows '" + call + "' while it is read under " TEST_EMULATOR
          ", not the number of the host's read(2)";
    return "";
#else
    if (call == std::to_string(SYS_read))
        return call;
    why = "/proc/self/syscall shows '" + call + "' while it is read, not read(2)'s number " +
          std::to_string(SYS_read);
    return "";
#endif
}

// True while the process is blocked in read(2), whose number is call, on
// its standard input.
bool blocked_reading(pid_t pid, const std::string& call)
{
    std::ifstream calls("/proc/" + std::to_string(pid) + "/syscall");
    std::string seen, fd;
    return calls >> seen >> fd && seen == call && fd == "0x0";
}

// A pseudo-terminal in canonical mode without echo: the program reads the
// terminal's side, the harness types into the other, the controller, and
// hangs up by closing it.
struct Terminal {
    Fd controller;
    Fd terminal;  // the harness's own copy, to see what is left unread
    pid_t reader = 0;
    std::string read_call;  // read(2) in /proc/PID/syscall; "" when unknown
    char end_of_file = 4;   // what Ctrl-D types
    std::chrono::steady_clock::time_point quiet_since{};
    bool open()
    {
        controller.fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (controller.fd < 0 || grantpt(controller.fd) != 0 || unlockpt(controller.fd) != 0) return false;
        const char* name = ptsname(controller.fd);
        if (name == nullptr) return false;
        terminal.fd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios modes;
        if (terminal.fd < 0 || tcgetattr(terminal.fd, &modes) != 0) return false;
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        end_of_file = static_cast<char>(modes.c_cc[VEOF]);
        std::string why;
        read_call = read_number(why);
        return tcsetattr(terminal.fd, TCSANOW, &modes) == 0;
    }
    // True once the program has read every line typed. What is typed
    // reaches the terminal a moment after the write, so the program must be
    // seen waiting on an empty terminal twice, 20 ms apart.
    bool all_read()
    {
        int left = 0;
        if (ioctl(terminal.fd, FIONREAD, &left) != 0 || left != 0 ||
            !blocked_reading(reader, read_call)) {
            quiet_since = {};
            return false;
        }
        auto now = std::chrono::steady_clock::now();
        if (quiet_since == std::chrono::steady_clock::time_point{})
            quiet_since = now;
        return now - quiet_since >= std::chrono::milliseconds(20);
    }
    void hang_up() { controller.reset(); terminal.reset(); }
};

// How the input reaches the program while it runs: written to fd (a pipe's
// end or a terminal's controller), which is then closed, left open until the
// program ends, or hung up once the terminal has been read to its end.
struct Feed {
    int fd = -1;
    bool keep_open = false;
    Terminal* terminal = nullptr;
    int delay_ms = 0;  // how long after the start the input begins
};

// Writes input to the child and drains its two output pipes at the same
// time, so that neither side can block the other on a full pipe.
bool exchange(Feed feed, Pipe& in, Pipe& out, Pipe& err, const std::string& input, int seconds, Result& result)
{
    auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::seconds(seconds);
    auto input_from = start + std::chrono::milliseconds(feed.delay_ms);
    size_t written = 0;
    auto stop_feeding = [&] {
        if (feed.terminal != nullptr) feed.terminal->hang_up();
        else if (!feed.keep_open) in.close_end(1);
        feed.fd = -1;
    };
    if (feed.fd >= 0) fcntl(feed.fd, F_SETFL, O_NONBLOCK);
    char buffer[65536];
    // Until the program has closed its outputs; where neither is a pipe,
    // until the input has been written and its pipe closed.
    while (out.fd[0] >= 0 || err.fd[0] >= 0 ||
           (feed.fd >= 0 && (written < input.size() || (feed.terminal == nullptr && !feed.keep_open)))) {
        if (feed.fd >= 0 && written == input.size() && std::chrono::steady_clock::now() >= input_from &&
            (feed.terminal == nullptr || feed.terminal->all_read())) {
            stop_feeding();
            continue;
        }
        std::vector<pollfd> fds;
        bool late = std::chrono::steady_clock::now() < input_from;
        if (feed.fd >= 0 && written < input.size() && !late) fds.push_back({feed.fd, POLLOUT, 0});
        if (out.fd[0] >= 0) fds.push_back({out.fd[0], POLLIN, 0});
        if (err.fd[0] >= 0) fds.push_back({err.fd[0], POLLIN, 0});
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        // A terminal is looked at again and again until it has been read.
        if (feed.fd >= 0 && feed.terminal != nullptr) left = std::min<long long>(left, 5);
        if (late) left = std::min<long long>(left, 1 + std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            input_from - std::chrono::steady_clock::now()).count());
        int ready = poll(fds.data(), fds.size(), static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return false;
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            if (p.fd == feed.fd) {
                ssize_t n = write(p.fd, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<size_t>(n);
                if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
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

}  // namespace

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

namespace {

// The environment of the program: the harness's own, but where the case
// closes a descriptor, without LD_PRELOAD. A preloaded library may open a
// descriptor as it loads (libfaketime does), which then takes the place of
// the closed one.
std::vector<char*> environment(bool closing, const std::vector<std::string>& added)
{
    std::vector<char*> env;
    auto replaced = [&](const char* e) {
        for (const std::string& a : added) {
            size_t name = a.find('=') + 1;
            if (std::strncmp(e, a.c_str(), name) == 0)
                return true;
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if ((!closing || std::strncmp(*e, "LD_PRELOAD=", 11) != 0) && !replaced(*e))
            env.push_back(*e);
    }
    for (const std::string& e : added)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    return env;
}

Result run(std::vector<std::string> args, const std::string& input, Output output, Stdin from,
           const Conditions& conditions = {})
{
    Result result;
    Pipe in, out, err;
    if (in.fd[0] < 0 || out.fd[0] < 0 || err.fd[0] < 0) {
        result.failure = "cannot make pipes";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);

    Feed feed;
    std::string typed = input;
    std::unique_ptr<TempFile> input_file;
    Terminal terminal;
    Fd directory;
    short spawn_flags = POSIX_SPAWN_SETSIGDEF;
    switch (from) {
    case Stdin::pipe:
    case Stdin::open_pipe:
    case Stdin::late_pipe:
        posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
        feed.fd = in.fd[1];
        feed.keep_open = from == Stdin::open_pipe;
        if (from == Stdin::late_pipe) {
            fcntl(in.fd[0], F_SETFL, O_NONBLOCK);
            feed.delay_ms = late_input_ms;
        }
        break;
    case Stdin::file:
        input_file = std::make_unique<TempFile>(input);
        posix_spawn_file_actions_addopen(&actions, 0, input_file->path.c_str(), O_RDONLY, 0);
        break;
    case Stdin::directory:
        directory.fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        posix_spawn_file_actions_adddup2(&actions, directory.fd, 0);
        break;
    case Stdin::closed:
        posix_spawn_file_actions_addclose(&actions, 0);
        break;
    case Stdin::hangup:
    case Stdin::terminal:
    case Stdin::late_terminal:
    case Stdin::controlling_terminal:
        if (!terminal.open()) {
            result.failure = "cannot open a pseudo-terminal";
            posix_spawn_file_actions_destroy(&actions);
            return result;
        }
        if (from == Stdin::controlling_terminal) {
            // Opened after the new session begins, the terminal becomes the
            // session's controlling terminal.
            spawn_flags |= POSIX_SPAWN_SETSID;
            posix_spawn_file_actions_addopen(&actions, 0, ptsname(terminal.controller.fd), O_RDWR, 0);
        } else {
            posix_spawn_file_actions_adddup2(&actions, terminal.terminal.fd, 0);
        }
        feed.fd = terminal.controller.fd;
        if (from == Stdin::late_terminal) {
            fcntl(terminal.terminal.fd, F_SETFL, O_NONBLOCK);
            feed.delay_ms = late_input_ms;
        }
        if (from == Stdin::hangup || from == Stdin::controlling_terminal) {
            feed.terminal = &terminal;
            if (!input.empty() && input.back() != '\n')
                typed = input + terminal.end_of_file;
        } else {
            feed.keep_open = true;
        }
        break;
    }

    std::unique_ptr<TempFile> output_file;
    if (output == Output::file || output == Output::limited) {
        output_file = std::make_unique<TempFile>("");
        posix_spawn_file_actions_addopen(&actions, 1, output_file->path.c_str(), O_WRONLY | O_TRUNC, 0);
    } else if (output == Output::full) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else if (output == Output::closed) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else if (output == Output::reader_gone) {
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
        out.close_end(0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    }
    if (conditions.error == Output::full)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/full", O_WRONLY, 0);
    else if (conditions.error == Output::closed)
        posix_spawn_file_actions_addclose(&actions, 2);
    else
        posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);

    // The harness ignores SIGPIPE for its own writes; the program must not
    // inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, spawn_flags);
    signal(SIGPIPE, SIG_IGN);

    args.insert(args.begin(), conditions.wrapper.begin(), conditions.wrapper.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> env = environment(
        from == Stdin::closed || output == Output::closed || conditions.error == Output::closed,
        conditions.environment);
    // A limited output is the harness's own file-size limit and ignored
    // SIGXFSZ, both inherited by the program and restored at once, so that a
    // write past the limit fails with EFBIG instead of ending the program.
    struct rlimit own_limit;
    getrlimit(RLIMIT_FSIZE, &own_limit);
    void (*own_handler)(int) = SIG_DFL;
    if (output == Output::limited) {
        struct rlimit limit = own_limit;
        limit.rlim_cur = static_cast<rlim_t>(output_limit);
        setrlimit(RLIMIT_FSIZE, &limit);
        own_handler = signal(SIGXFSZ, SIG_IGN);
    }
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), env.data());
    if (output == Output::limited) {
        setrlimit(RLIMIT_FSIZE, &own_limit);
        signal(SIGXFSZ, own_handler);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        result.failure = "cannot start " + args[0] + ": " + std::strerror(spawned);
        return result;
    }
    terminal.reader = pid;
    in.close_end(0);
    if (feed.fd != in.fd[1]) in.close_end(1);
    out.close_end(1);
    err.close_end(1);
    directory.reset();

    bool stays_open = from == Stdin::open_pipe || from == Stdin::terminal || from == Stdin::late_terminal;
    int seconds = stays_open ? open_pipe_seconds : timeout_seconds;
    bool finished = exchange(feed, in, out, err, typed, seconds, result);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    struct rusage usage = {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (output_file) result.out = output_file->text();
    if (!finished) {
        result.failure = "no end within " + std::to_string(seconds) + " s; killed";
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        result.failure = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    } else {
        result.code = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace

Result run_program(const std::string& program, const std::string& input, Output output, Stdin from,
                   const Conditions& conditions)
{
    return run({program}, input, output, from, conditions);
}

std::string hang_up_unseen()
{
    std::string why;
    read_number(why);
    return why;
}

std::string program_of(const Case& c)
{
    if (c.program.empty())
        return PROGRAM_PATH;
    return (std::filesystem::path(PROGRAM_PATH).parent_path() / c.program).string();
}

namespace {

const char* const prlimit_path = "/usr/bin/prlimit";

}  // namespace

bool under_address_sanitizer()
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

namespace {

// Why prlimit, which sets the limits, cannot be run here, or "".
std::string prlimit_missing()
{
    if (access(prlimit_path, X_OK) != 0)
        return std::string(prlimit_path) + " (util-linux), which sets the limit, is missing";
    return "";
}

// The wrapper that runs a program under prlimit's limit, with no core dump.
std::vector<std::string> prlimit_wrapper(const std::string& limit)
{
    return {prlimit_path, limit, "--core=0", "--"};
}

}  // namespace

std::string address_space_unlimitable()
{
    if (under_address_sanitizer())
        return "the programs run under AddressSanitizer, whose shadow memory needs far more address space than "
               "any limit a case sets";
#ifdef TEST_EMULATOR
    return std::string("the programs run under the emulator ") + TEST_EMULATOR +
           ", to which the limit of address space applies";
#endif
    return prlimit_missing();
}

std::vector<std::string> address_space_wrapper(long bytes)
{
    return prlimit_wrapper("--as=" + std::to_string(bytes));
}

std::string stack_unlimitable()
{
    if (under_address_sanitizer())
        return "the programs run under AddressSanitizer, which pads every frame of the stack";
#ifdef TEST_EMULATOR
    return std::string("the programs run under the emulator ") + TEST_EMULATOR + ", which lays out their stack itself";
#endif
    return prlimit_missing();
}

std::vector<std::string> stack_wrapper(long bytes)
{
    return prlimit_wrapper("--stack=" + std::to_string(bytes));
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
    std::filesystem::path where = std::filesystem::path(dir) / std::filesystem::path(program_of(c)).filename();
    std::filesystem::create_directories(where);
    std::ofstream file(where / c.name, std::ios::binary);
    file.write(c.input.data(), static_cast<std::streamsize>(c.input.size()));
}

const char* describe(Stdin from)
{
    switch (from) {
    case Stdin::pipe: return "standard input from a pipe";
    case Stdin::file: return "standard input from a regular file";
    case Stdin::open_pipe: return "standard input from a pipe that stays open";
    case Stdin::directory: return "standard input a directory";
    case Stdin::closed: return "standard input closed";
    case Stdin::hangup: return "standard input a terminal that hangs up";
    case Stdin::terminal: return "standard input a terminal that stays open";
    case Stdin::late_pipe: return "standard input a non-blocking pipe whose input comes late";
    case Stdin::late_terminal: return "standard input a non-blocking terminal whose input comes late";
    case Stdin::controlling_terminal: return "standard input the controlling terminal, which hangs up";
    }
    return "";
}

// Why a descriptor that the case closes is open all the same when a program
// starts in its environment, or "" when each is closed.
std::string closed_yet_open(Output output, Stdin from)
{
    std::string fds = std::string(from == Stdin::closed ? " 0" : "") + (output == Output::closed ? " 1" : "");
    std::string script = "[ -d /proc/self/fd ] || exit 2; for fd in" + fds +
                         "; do [ -e /proc/self/fd/$fd ] && exit 1; done; exit 0";
    Result probe = run({"/bin/sh", "-c", script}, "", output, from);
    if (probe.code == 0)
        return "";
    if (probe.code == 2)
        return "/proc/self/fd cannot be read to see whether descriptor" + fds + " is closed";
    if (probe.code != 1)
        return "cannot see whether descriptor" + fds + " is closed: /bin/sh " +
               (probe.failure.empty() ? "ended with " + std::to_string(probe.code) : probe.failure);
    return "descriptor" + fds + " is open when a program starts here, though the case closes it: something "
           "loaded into every program (LD_AUDIT, /etc/ld.so.preload) opens it";
}

void check_run(const Case& c, Stdin from)
{
    SCOPED_TRACE(describe(from));
    if (from == Stdin::hangup || from == Stdin::controlling_terminal) {
        std::string why;
        if (read_number(why).empty())
            GTEST_SKIP() << "a hang-up waits until the program is seen blocked in read(2), and " << why;
    }
    if (from == Stdin::closed || c.output == Output::closed) {
        std::string why = closed_yet_open(c.output, from);
        if (!why.empty())
            FAIL() << why;
    }
    Conditions conditions;
    conditions.error = c.error;
    if (c.address_space > 0) {
        std::string why = address_space_unlimitable();
        if (!why.empty())
            GTEST_SKIP() << "a limit of address space cannot be set: " << why;
        conditions.wrapper = address_space_wrapper(c.address_space);
    }
    Result r = run_program(program_of(c), c.input, c.output, from, conditions);
    ASSERT_EQ(r.failure, "") << "stderr:\n" << visible(r.err, 1, 20);
    EXPECT_TRUE(r.out == c.out) << difference("stdout", c.out, r.out);
    EXPECT_TRUE(r.err == c.err) << difference("stderr", c.err, r.err);
    EXPECT_EQ(r.code, c.code) << "exit code";
}

void check(const Case& c)
{
    save_input(c);
    check_run(c, c.from);
    if (c.from == Stdin::pipe)
        check_run(c, Stdin::file);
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

std::string shape_name(const testing::TestParamInfo<LadderShape>& info)
{
    return info.param.name;
}

namespace {

// A run under a limit of address space.
Result run_limited(const std::string& program, const std::string& input, Stdin from, long bytes)
{
    Conditions limited;
    limited.wrapper = address_space_wrapper(bytes);
    return run_program(program, input, Output::pipe, from, limited);
}

bool same_run(const Result& expected, const Result& actual)
{
    return actual.failure.empty() && actual.code == expected.code && actual.out == expected.out &&
           actual.err == expected.err;
}

// The smallest limit of address space, a multiple of 64 KiB, under which
// the program answers tiny, from a pipe, as it does with no limit; 0 when
// it does not even under 64 MiB.
long start_up_need(const std::string& program, const std::string& tiny, const Result& right)
{
    const long step = 64L << 10;
    long lowest = 0;      // steps under which it fails: none is assumed
    long enough = 1024;   // steps under which it answers rightly
    if (!same_run(right, run_limited(program, tiny, Stdin::pipe, enough * step)))
        return 0;
    while (enough - lowest > 1) {
        long middle = (lowest + enough) / 2;
        if (same_run(right, run_limited(program, tiny, Stdin::pipe, middle * step)))
            enough = middle;
        else
            lowest = middle;
    }
    return enough * step;
}

// How a run ended and what it wrote, in short.
std::string summary(const Result& r)
{
    if (!r.failure.empty())
        return r.failure;
    std::string err = r.err.substr(0, 200);
    if (!err.empty() && err.back() == '\n')
        err.pop_back();
    return "exit code " + std::to_string(r.code) + ", standard error " + (err.empty() ? "empty" : "\"" + err + "\"") +
           ", " + std::to_string(r.out.size()) + " bytes on standard output";
}

// What a run under a limit wrote, beside the right run, which began with
// prompt.
std::string beside_right(const Result& right, const Result& r, const std::string& prompt)
{
    std::string said = summary(r);
    if (!r.failure.empty() || r.out == right.out)
        return said;
    if (r.out == prompt)
        return said + (prompt.empty() ? ": no table" : ": the prompt, no table");
    if (r.out.size() < right.out.size() && right.out.compare(0, r.out.size(), r.out) == 0)
        return said + ": a cut table, the first " + std::to_string(r.out.size()) + " of its " +
               std::to_string(right.out.size()) + " bytes";
    return said + "\n" + difference("stdout", right.out, r.out);
}

}  // namespace

// Most tables have no ladder.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AddressSpaceLadder);

TEST_P(AddressSpaceLadder, RightAtEveryRung)
{
    std::string why = address_space_unlimitable();
    if (!why.empty())
        GTEST_SKIP() << "a limit of address space cannot be set: " << why;
    const LadderShape& shape = GetParam();
    const std::string program = PROGRAM_PATH;
    Result tiny = run_program(program, shape.tiny);
    ASSERT_TRUE(tiny.failure.empty() && tiny.code == 0 && tiny.err.empty() && !tiny.out.empty())
        << "the tiny input with no limit: " << summary(tiny);
    long need = start_up_need(program, shape.tiny, tiny);
    ASSERT_GT(need, 0) << "the tiny input is not answered rightly even under 64 MiB of address space";
    ASSERT_GT(need, 64L << 10) << "the tiny input is answered rightly under 64 KiB of address space: "
                                  "the limit does not reach the program";
    std::string input = shape.input();
    Result right = run_program(program, input);
    ASSERT_TRUE(right.failure.empty() && right.code == 0 && right.err.empty() && !right.out.empty())
        << "the input with no limit: " << summary(right);
    RecordProperty("start_up_need", std::to_string(need));
    for (double times : {1.0, 1.5, 2.0, 4.0, 8.0, 16.0}) {
        double f = shape.bound * times;
        std::ostringstream factor;
        factor << f;
        long limit = need + static_cast<long>(f * static_cast<double>(input.size()));
        for (Stdin from : {Stdin::file, Stdin::pipe}) {
            Result r = run_limited(program, input, from, limit);
            EXPECT_TRUE(same_run(right, r))
                << "F = " << factor.str() << " (" << times << " x the bound), a limit of " << limit << " bytes ("
                << need << " + F x " << input.size() << "), " << describe(from) << ": "
                << beside_right(right, r, shape.prompt);
        }
    }
}
