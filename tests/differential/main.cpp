// Differential testing of a fast program against its plain reference
// (tests/reference): random inputs aimed at the places where the fast paths
// can drift are given to both, as a regular file or a pipe by turns and one
// in a thousand as a pipe written slowly, as a person types, and left open;
// standard output, standard error, exit code and whether the program ended
// before that pipe was closed must agree. A difference is shrunk to a
// small input and printed as a case row for the program's table.
//
//   differential [-j JOBS] [-t SECONDS] FAST REFERENCE COUNT SEED
//   differential [-j JOBS] FAST REFERENCE --files FILE...
//
// The program's name (the file name of FAST) chooses the inputs: one of
// config_table, fixed_table, fixed_table_limit, range_lines. With -t, no new
// input is started after SECONDS; the inputs are the same for a seed
// whatever JOBS is. The last line is "N inputs, M differences"; the exit code
// is 1 when there is a difference.
//
// Both programs run under the fork server of differential_server.cpp,
// loaded with LD_PRELOAD from beside this runner, so that a run costs a fork.

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::string_literals;

// How a run's standard input and output are given.
enum class Feed { file, pipe, slow_pipe, directory, closed };
enum class Output { file, full, closed };

struct Outcome {
    std::string out;
    std::string err;
    int code = -1;          // exit code, or -1
    std::string failure;    // a signal or no end in time
    bool ended_early = false;  // ended while a slow pipe was still open

    bool operator==(const Outcome& o) const
    {
        return out == o.out && err == o.err && code == o.code && failure == o.failure &&
               ended_early == o.ended_early;
    }
};

const char* feed_name(Feed feed)
{
    switch (feed) {
    case Feed::file: return "a regular file";
    case Feed::pipe: return "a pipe";
    case Feed::slow_pipe: return "a pipe written slowly and left open after the input";
    case Feed::directory: return "a directory (every read fails)";
    case Feed::closed: return "closed";
    }
    return "";
}

// ---------------------------------------------------------------- runs

const int timeout_ms = 30000;
const int slow_open_ms = 100;     // a slow pipe is left open this long after its input
const int slow_confirm_ms = 2000; // ... or this long when the other side ended there
// A slow pipe takes a few bytes a millisecond: a longer input would not be
// through before the time is up, and both sides would be stopped wherever
// they had got to.
const size_t slow_pipe_most = 16384;

int memory_file(const char* name)
{
    int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) {
        std::perror("memfd_create");
        std::exit(2);
    }
    return fd;
}

void rewind_empty(int fd)
{
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
        std::perror("ftruncate");
        std::exit(2);
    }
}

std::string contents(int fd)
{
    struct stat st;
    fstat(fd, &st);
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = pread(fd, &text[got], text.size() - got, static_cast<off_t>(got));
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return text;
}

void write_all(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            std::perror("write");
            std::exit(2);
        }
        done += static_cast<size_t>(n);
    }
}

// A program waiting in its fork server, with the files of one worker.
class Server {
public:
    Server(std::string program, std::string preload) : program_(std::move(program)), preload_(std::move(preload))
    {
        input_ = memory_file("input");
        out_ = memory_file("out");
        err_ = memory_file("err");
        null_ = open("/dev/null", O_RDWR | O_CLOEXEC);
        full_ = open("/dev/full", O_WRONLY | O_CLOEXEC);
        directory_ = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        start();
    }

    ~Server()
    {
        stop();
        for (int fd : {input_, out_, err_, null_, full_, directory_})
            close(fd);
    }

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // run -- the program on input; with a slow pipe, open_ms is how long the
    // pipe stays open after the input
    Outcome run(const std::string& input, Feed feed, Output output, std::mt19937_64& pieces, int open_ms = 0)
    {
        for (int attempt = 0;; ++attempt) {
            Outcome o;
            if (run_once(input, feed, output, pieces, open_ms, o) || attempt == 2)
                return o;
            stop();
            start();
        }
    }

private:
    void start()
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            std::perror("socketpair");
            std::exit(2);
        }
        socket_ = pair[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pair[1], server_fd);
        posix_spawn_file_actions_adddup2(&actions, null_, 0);
        posix_spawn_file_actions_adddup2(&actions, null_, 1);
        posix_spawn_file_actions_adddup2(&actions, null_, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> env = {"DIFFERENTIAL_SERVER_FD=" + std::to_string(server_fd),
                                        "LD_PRELOAD=" + preload_,
                                        // Every symbol bound before the fork, not again in every child.
                                        "LD_BIND_NOW=1"};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "LD_", 3) != 0 && std::strncmp(*e, "DIFFERENTIAL_", 13) != 0)
                env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::string path = program_;
        char* argv[] = {&path[0], nullptr};
        int failed = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        close(pair[1]);
        if (failed != 0) {
            std::cerr << "differential: cannot start " << program_ << ": " << std::strerror(failed) << "\n";
            std::exit(2);
        }
    }

    void stop()
    {
        if (socket_ >= 0)
            close(socket_);
        socket_ = -1;
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    bool request(char flags, int in, int out, int err)
    {
        int fds[3] = {in, out, err};
        char control[CMSG_SPACE(sizeof fds)] = {};
        iovec data = {&flags, 1};
        msghdr message = {};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof fds);
        std::memcpy(CMSG_DATA(header), fds, sizeof fds);
        return sendmsg(socket_, &message, MSG_NOSIGNAL) == 1;
    }

    // answer -- the next int from the server, waiting at most ms (-1: no
    // limit); false when none came
    bool answer(int& value, int ms)
    {
        pollfd p = {socket_, POLLIN, 0};
        if (ms >= 0 && poll(&p, 1, ms) <= 0)
            return false;
        size_t got = 0;
        char* bytes = reinterpret_cast<char*>(&value);
        while (got < sizeof value) {
            ssize_t n = read(socket_, bytes + got, sizeof value - got);
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    static int elapsed_ms(std::chrono::steady_clock::time_point since)
    {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
    }

    // feed_pipe -- writes input into the pipe while the child runs, in
    // pieces; true when the child ended meanwhile (its status is then in
    // status)
    bool feed_pipe(int pipe_end, const std::string& input, bool slow, std::mt19937_64& pieces, int& status,
                   bool& ended)
    {
        fcntl(pipe_end, F_SETFL, O_NONBLOCK);
        size_t written = 0;
        auto start = std::chrono::steady_clock::now();
        size_t largest = std::uniform_int_distribution<size_t>(0, 3)(pieces) == 0 ? 65536 + 17 : 4096;
        while (written < input.size()) {
            if (elapsed_ms(start) > timeout_ms)
                return false;
            pollfd p[2] = {{pipe_end, POLLOUT, 0}, {socket_, POLLIN, 0}};
            int wait = slow ? static_cast<int>(pieces() % 3) : timeout_ms;
            int ready = poll(p, 2, wait);
            if (ready < 0 && errno != EINTR)
                return false;
            if (p[1].revents != 0) {
                ended = answer(status, -1);
                return true;
            }
            if (slow && ready == 0 && wait > 0)
                continue;
            if (p[0].revents & (POLLERR | POLLHUP))
                return true;
            if ((p[0].revents & POLLOUT) == 0)
                continue;
            size_t piece = slow ? 1 + pieces() % 12 : 1 + pieces() % largest;
            piece = std::min(piece, input.size() - written);
            ssize_t n = write(pipe_end, input.data() + written, piece);
            if (n > 0)
                written += static_cast<size_t>(n);
            else if (errno == EPIPE)
                return true;
            if (slow) {
                int pause = static_cast<int>(pieces() % 1500);
                usleep(static_cast<useconds_t>(pause));
            }
        }
        return true;
    }

    bool run_once(const std::string& input, Feed feed, Output output, std::mt19937_64& pieces, int open_ms,
                  Outcome& o)
    {
        rewind_empty(out_);
        rewind_empty(err_);
        char flags = 0;
        int in = null_;
        int pipe_fds[2] = {-1, -1};
        if (feed == Feed::file) {
            rewind_empty(input_);
            write_all(input_, input);
            lseek(input_, 0, SEEK_SET);
            in = input_;
        } else if (feed == Feed::pipe || feed == Feed::slow_pipe) {
            if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
                std::perror("pipe2");
                std::exit(2);
            }
            in = pipe_fds[0];
        } else if (feed == Feed::directory) {
            in = directory_;
        } else {
            flags |= 1;
        }
        int out = out_;
        if (output == Output::full)
            out = full_;
        else if (output == Output::closed)
            flags |= 2;
        bool sent = request(flags, in, out, err_);
        if (pipe_fds[0] >= 0)
            close(pipe_fds[0]);
        int child = -1;
        if (!sent || !answer(child, timeout_ms) || child <= 0) {
            if (pipe_fds[1] >= 0)
                close(pipe_fds[1]);
            return false;
        }
        auto start = std::chrono::steady_clock::now();
        int status = 0;
        bool ended = false;
        bool have_status = false;
        if (pipe_fds[1] >= 0) {
            have_status = feed_pipe(pipe_fds[1], input, feed == Feed::slow_pipe, pieces, status, ended);
            have_status = have_status && ended;
            if (!have_status && feed == Feed::slow_pipe) {
                have_status = answer(status, open_ms);
                o.ended_early = have_status;
            } else if (have_status && feed == Feed::slow_pipe) {
                o.ended_early = true;
            }
            close(pipe_fds[1]);
        }
        if (!have_status) {
            int left = std::max(1, timeout_ms - elapsed_ms(start));
            if (!answer(status, left)) {
                kill(child, SIGKILL);
                if (!answer(status, -1))
                    return false;
                o.failure = "no end within " + std::to_string(timeout_ms / 1000) + " s";
            }
        }
        if (status == -1)
            return false;
        if (WIFSIGNALED(status))
            o.failure = "killed by signal "s + strsignal(WTERMSIG(status));
        else if (WIFEXITED(status))
            o.code = WEXITSTATUS(status);
        o.out = contents(out_);
        o.err = contents(err_);
        return true;
    }

    static const int server_fd = 200;
    std::string program_;
    std::string preload_;
    pid_t pid_ = -1;
    int socket_ = -1;
    int input_ = -1, out_ = -1, err_ = -1, null_ = -1, full_ = -1, directory_ = -1;
};

// ---------------------------------------------------------------- inputs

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

std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The shape of one input's cells: how they lean, so that some inputs are
// accepted whole and others refused at every kind of cell.
struct Style {
    int width = 3;          // the cell width the numbers are aimed at
    int longest = 12;       // digits at most
    int columns = 4;        // cells per row, about
    int junk = 20;          // one cell in junk is no number
    int sums = 6;           // one cell in sums is a SUM
    int low = INT_MIN;      // where the program's range lies, for values near it
    int high = INT_MAX;
    bool clean = false;     // only numbers that fit the width and the range:
                            // long inputs that are accepted whole
};

const std::vector<std::string> blanks = {" ", "  ", "\t", "\v", "\f", "\r", " \t"};
const std::vector<std::string> tails = {"abc", "x", ":", "/", "9:", ";", "\n", "\0"s, "\0" "5"s, "\r", "\xff", " ", " 7", ".5", "e3", "x1F", "-", "+",
                                        "\xc3\xa9", ")", "SUM(A:A)"};

std::string digits(Random& r, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + (i == 0 && count > 1 ? r.between(1, 9) : r.between(0, 9)));
    return text;
}

// number_text -- the decimal text of a number of about the given length,
// its sign included
std::string number_text(Random& r, int length)
{
    bool negative = length > 1 && r.one_in(3);
    int count = std::max(1, length - (negative ? 1 : 0));
    return (negative ? "-" : "") + digits(r, count);
}

std::string special_number(Random& r, const Style& style)
{
    std::vector<long long> values = {INT_MAX, INT_MIN, 2147483648LL, -2147483649LL, 0, -1, 1,
                                     style.low, style.high, style.low - 1LL, style.high + 1LL,
                                     99999999999LL, -99999999999LL, 999999999999LL};
    for (long long p = 10; p <= 10000000000LL; p *= 10) {
        values.push_back(p);
        values.push_back(p - 1);
        values.push_back(-p);
        values.push_back(-(p - 1));
    }
    return std::to_string(r.pick(values));
}

std::string number_cell(Random& r, const Style& style)
{
    std::string text;
    if (r.one_in(8)) {
        text = special_number(r, style);
    } else {
        int length;
        switch (r.below(4)) {
        case 0: length = r.between(0, std::min(style.longest, 12)); break;
        case 1: length = std::max(0, std::min(12, style.width + r.between(-1, 1))); break;
        default: length = r.between(1, std::max(1, std::min(style.width, style.longest))); break;
        }
        text = length == 0 ? "" : number_text(r, length);
        if (text.empty() && !r.one_in(4))
            text = "0";
    }
    if (r.one_in(10)) {
        bool negative = !text.empty() && text[0] == '-';
        std::string zeros(r.one_in(4) ? static_cast<size_t>(r.between(1, 12)) : 1, '0');
        text = negative ? "-" + zeros + text.substr(1) : zeros + text;
    }
    if (r.one_in(12))
        text = (r.one_in(2) ? "+" : r.pick<std::string>({"+-", "--", "-+", "++"})) + text;
    if (r.one_in(12))
        text = r.pick(blanks) + text;
    if (r.one_in(14))
        text += r.pick(tails);
    return text;
}

char letter(Random& r, const Style& style)
{
    if (r.one_in(6))
        return static_cast<char>(r.below(256));
    if (r.one_in(8))
        return static_cast<char>(r.pick<int>({'a', 'z', '@', ' ', '0', '\0', '\r', '\x7f', '\x80', '\xff', ';', ':'}));
    return static_cast<char>('A' + r.between(0, style.columns + 1));
}

std::string sum_cell(Random& r, const Style& style)
{
    char x = letter(r, style);
    char y = letter(r, style);
    std::string whole = "SUM("s + x + ":" + y + ")";
    if (!r.one_in(6))
        return whole;
    return r.pick<std::string>({"SUM(", "SUM("s + x, "SUM("s + x + y + ")", "SUM("s + x + ":", "SUM("s + x + ":" + y,
                                whole + "xyz", "sum("s + x + ":" + y + ")", " " + whole, "SUM(\0:A)"s,
                                "SUM("s + x + "\0:" + y, "SUM("s + x + ":\0"s, "SUM"});
}

std::string junk_cell(Random& r)
{
    if (r.one_in(3))
        return "";
    std::string text;
    int count = r.between(1, 4);
    for (int i = 0; i < count; ++i)
        text += r.one_in(2) ? r.pick<char>({'a', 'x', ' ', '\0', '\r', '\t', '\x80', '\xff', '-', '+', '=', '('})
                            : static_cast<char>(r.below(256));
    // A newline here would only begin another line; a ';' another cell.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// clean_number -- a number that fits the width and lies in the range
std::string clean_number(Random& r, const Style& style)
{
    long long widest = 1;
    for (int i = 0; i < std::min(style.width, 9); ++i)
        widest *= 10;
    long long low = std::max<long long>(style.low, widest >= 10 ? -(widest / 10 - 1) : 0);
    long long high = std::min<long long>(style.high, widest - 1);
    if (low > high)
        return "0";
    // Mostly numbers that are not negative, as most tables hold.
    if (low < 0 && high >= 0 && !r.one_in(4))
        low = 0;
    return std::to_string(low + static_cast<long long>(r.below(static_cast<std::uint64_t>(high - low + 1))));
}

std::string cell(Random& r, const Style& style)
{
    if (style.clean)
        return clean_number(r, style);
    if (r.one_in(static_cast<std::uint64_t>(style.junk)))
        return junk_cell(r);
    if (r.one_in(static_cast<std::uint64_t>(style.sums)))
        return sum_cell(r, style);
    return number_cell(r, style);
}

std::string row_line(Random& r, const Style& style, int cells)
{
    std::string line;
    for (int i = 0; i < cells; ++i)
        line += (i > 0 ? ";" : "") + cell(r, style);
    // A line of no cells is an empty line; with a ';' or a CR it is a cell
    // that is no number.
    if ((cells > 0 || !style.clean) && r.one_in(15))
        line += ";";
    if ((cells > 0 || !style.clean) && r.one_in(25))
        line += "\r";
    return line;
}

int row_cells(Random& r, const Style& style)
{
    if (r.one_in(30))
        return 0;
    return std::max(1, style.columns + r.between(-style.columns / 2 - 1, style.columns / 2 + 1));
}

// rows -- data lines, empty ones among them, the last without a newline now
// and then
std::string rows(Random& r, const Style& style, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (r.one_in(12))
            text += "\n";
        text += row_line(r, style, row_cells(r, style)) + "\n";
    }
    if (!text.empty() && r.one_in(6))
        text.pop_back();
    return text;
}

// long_row -- one line of many cells, longer than a block of 64 KiB when
// bytes is
std::string long_row(Random& r, const Style& style, size_t bytes)
{
    std::string line;
    while (line.size() < bytes)
        line += (style.clean ? clean_number(r, style) : number_cell(r, style)) + ";";
    line.pop_back();
    return line;
}

// at_block_end -- rows padded so that a line ends exactly at the end of a
// read (or just before or after it), counted from the start of the input or
// from after its first lines
std::string at_block_end(Random& r, const Style& style, const std::string& head)
{
    // The stream buffer reads 8191 bytes at a time; the blocks of the
    // table programs were 64 KiB.
    size_t boundary = r.pick<size_t>({8191, 8192, 2 * 8191, 8 * 8191, 65536, 65536, 131072, 65536 + 8192});
    size_t base = r.one_in(2) ? 0 : head.size();
    size_t target = boundary + base + static_cast<size_t>(r.between(-2, 2));
    std::string text = head;
    Style narrow = style;
    narrow.clean = true;
    while (text.size() + 200 < target)
        text += row_line(r, narrow, row_cells(r, narrow)) + "\n";
    // The last line is one number, padded with leading zeros to the length
    // that puts its newline at the target.
    if (text.size() + 2 <= target) {
        size_t room = target - text.size() - 1;
        std::string number = std::to_string(r.between(0, 9));
        text += std::string(room - number.size(), '0') + number + "\n";
    }
    text += rows(r, style, r.between(0, 2));
    return text;
}

// table_style -- how the cells of a table input lean
Style table_style(Random& r, int width)
{
    Style style;
    style.width = width;
    style.longest = r.one_in(3) ? 12 : std::max(1, std::min(width, 12));
    style.columns = r.pick<int>({1, 2, 3, 4, 5, 8, 12, 27, 40});
    style.junk = r.pick<int>({8, 40, 200, 1000000});
    style.sums = r.pick<int>({3, 6, 20});
    // Long inputs are mostly accepted whole, or a refusal would hide how
    // they were read.
    style.clean = r.one_in(4);
    return style;
}

// accepted -- the style of a long input, which is mostly accepted whole
Style accepted(Random& r, Style style)
{
    style.clean = !r.one_in(3);
    return style;
}

std::string config_value_line(Random& r, const std::string& key, const std::string& value)
{
    switch (r.below(24)) {
    case 0: return key + " = " + value;
    case 1: return key + "=" + value + "\r";
    case 2: return key + "=";
    case 3: return key;
    case 4: return key + "= " + value + " cells";
    case 5: return key + "=abc";
    default: return key + "=" + value;
    }
}

// config_width -- widths from 0 to 40, and around the 64 KiB line buffer:
// a cell, or a whole border, about as long as the buffer
int config_width(Random& r, int segments)
{
    switch (r.below(40)) {
    case 0: return 65536 - 3 + r.between(-2, 2);
    case 1: return static_cast<int>(65536 / std::max(1, segments)) - 3 + r.between(-2, 2);
    case 2: return 65536 - 32 + r.between(-3, 3);
    case 3: case 4: case 5: return r.between(26, 34);
    default: return r.one_in(2) ? r.between(0, 12) : r.between(0, 40);
    }
}

std::string config_table_input(Random& r)
{
    // The widest widths draw tables of gigabytes, unless nothing is drawn.
    if (r.one_in(300)) {
        std::string width = std::to_string(INT_MAX - r.between(0, 4));
        std::string text = "config.width=" + width + "\n";
        if (r.one_in(2))
            text += "config.stretch=1\n";
        text += r.one_in(2) ? "config.header=0\n=\n" : "=\nx\n";
        return text;
    }
    int columns = r.pick<int>({1, 2, 3, 4, 5, 8});
    int width = config_width(r, columns + 1);
    Style style = table_style(r, width);
    style.columns = columns;
    if (r.one_in(4))
        style.columns = r.pick<int>({12, 27, 40});
    // Wide fields are long already; a few rows of them are enough.
    int shape = width > 1000 ? 5 : static_cast<int>(r.below(120));
    bool long_input = shape < 5;
    if (long_input)
        style = accepted(r, style);
    // A long input that is to be accepted has a configuration that says
    // what it seems to.
    bool plain = style.clean && long_input;
    auto value_line = [&](const std::string& key, const std::string& value) {
        return plain ? key + "=" + value : config_value_line(r, key, value);
    };
    std::vector<std::string> lines;
    if (!plain && r.one_in(10))
        lines.push_back(value_line("config.width", std::to_string(r.between(-2, 40))));
    lines.push_back(value_line("config.width", std::to_string(width)));
    if (r.one_in(2))
        lines.push_back(value_line("config.stretch", r.pick<std::string>({"-1", "0", "1", "2", "3", "-2", "99999999999"})));
    if (r.one_in(3))
        lines.push_back(value_line("config.align", r.pick<std::string>({"left", "right", "Left", "center", "left right", ""})));
    if (r.one_in(3))
        lines.push_back(value_line("config.header", r.pick<std::string>({"0", "1", "-1", "2", "0x"})));
    if (r.one_in(5)) {
        style.low = r.pick<int>({INT_MIN, -1000, -99, 0, 5});
        lines.push_back(value_line("config.min", std::to_string(style.low)));
    }
    if (r.one_in(5)) {
        style.high = r.pick<int>({INT_MAX, 1000, 100, 5, 0, -5});
        lines.push_back(value_line("config.max", std::to_string(style.high)));
    }
    if (!plain && r.one_in(8))
        lines.push_back(r.pick<std::string>({"", "= ", "=\r", "config.other=1", "x=y", "==", "config.width"}));
    std::shuffle(lines.begin() + 1, lines.end(), r.engine());
    std::string head;
    for (const std::string& line : lines)
        head += line + "\n";
    if (plain || !r.one_in(60))
        head += "=\n";
    switch (shape) {
    case 0: return head + long_row(r, style, static_cast<size_t>(r.pick<int>({65536 - 8, 65536, 70000, 140000}))) + "\n" +
                   rows(r, style, 2);
    case 1: return at_block_end(r, style, head);
    case 2: case 3: case 4: return head + rows(r, style, r.between(100, 3000));
    default: return head + rows(r, style, r.between(0, 8));
    }
}

// overrunning_sums -- rows whose sums of three-digit numbers are wider than
// the columns, anywhere in a row, with more cells after them and rows of
// other lengths around them; only a sum can overrun a column of fixed_table
std::string overrunning_sums(Random& r)
{
    std::string text;
    int lines = r.between(1, 6);
    for (int i = 0; i < lines; ++i) {
        int before = r.between(1, 9);
        std::string line;
        for (int k = 0; k < before; ++k)
            line += std::to_string(r.between(100, 999)) + ";";
        line += "SUM(A:"s + static_cast<char>('A' + r.between(0, before - 1)) + ")";
        int after = r.between(0, 3);
        for (int k = 0; k < after; ++k)
            line += ";" + std::to_string(r.between(0, 999));
        text += line + "\n";
    }
    return text;
}

std::string fixed_table_input(Random& r)
{
    Style style = table_style(r, 3);
    style.low = -9999999;
    style.high = 98888999;
    style.longest = r.pick<int>({1, 3, 4, 8, 12});
    int shape = static_cast<int>(r.below(150));
    if (shape < 4)
        style = accepted(r, style);
    switch (shape) {
    // Values of eight characters widen every column by five: a few hundred
    // of them carry a table line past 64 KiB.
    case 0: {
        std::string line;
        int count = r.between(100, 400);
        for (int i = 0; i < count; ++i)
            line += (i > 0 ? ";" : "") + r.pick<std::string>({"-9999999", "98888999", "12345678", "1"});
        return line + "\n" + rows(r, style, r.between(0, 3));
    }
    case 1: return long_row(r, style, static_cast<size_t>(r.pick<int>({65536 - 8, 65536, 70000, 140000}))) + "\n" +
                   rows(r, style, 2);
    case 2: return at_block_end(r, style, rows(r, style, r.between(0, 3)));
    case 3: return rows(r, style, r.between(100, 3000));
    case 4: case 5: return overrunning_sums(r);
    default: return rows(r, style, r.between(0, 8));
    }
}

std::string range_lines_input(Random& r)
{
    Style style;
    style.width = 3;
    style.longest = r.pick<int>({2, 3, 12});
    style.columns = r.pick<int>({1, 2, 3, 5, 8, 34});
    style.junk = r.pick<int>({8, 40, 1000000});
    style.sums = r.pick<int>({2, 4, 10});
    style.low = -99;
    style.high = 100;
    switch (r.below(150)) {
    case 0: return long_row(r, style, static_cast<size_t>(r.pick<int>({65536 - 8, 65536, 70000}))) + "\n" +
                   rows(r, style, 2);
    case 1: return at_block_end(r, style, rows(r, style, r.between(0, 3)));
    default: return rows(r, style, r.between(0, 10));
    }
}

std::string make_input(const std::string& program, Random& r)
{
    if (program == "config_table")
        return config_table_input(r);
    if (program == "range_lines")
        return range_lines_input(r);
    return fixed_table_input(r);
}

// ---------------------------------------------------------------- findings

// How one input is given to both programs: as a regular file and as a pipe
// by turns, one in a thousand of up to 16 KiB as a pipe written slowly, now
// and then (when the input is made here, not read from a file) from a
// directory or a closed descriptor, where every read fails, and with
// standard output where it cannot be written.
struct Plan {
    Feed feed = Feed::file;
    Output output = Output::file;
};

Plan plan_for(std::uint64_t index, Random& r, bool made, size_t size)
{
    Plan plan;
    plan.feed = index % 2 == 0 ? Feed::file : Feed::pipe;
    if (index % 1000 == 999 && size <= slow_pipe_most)
        plan.feed = Feed::slow_pipe;
    else if (made && index % 5000 == 17)
        plan.feed = Feed::directory;
    else if (made && index % 5000 == 18)
        plan.feed = Feed::closed;
    else if (r.one_in(200))
        plan.output = Output::full;
    else if (r.one_in(400))
        plan.output = Output::closed;
    return plan;
}

// A pair of servers, the fast program and its reference, for one worker.
struct Pair {
    Server fast;
    Server reference;
    std::mt19937_64 pieces;
};

// slow_fast -- the fast program on a slow pipe, against the reference's
// outcome there. Whether a program ends while the pipe is still open is a
// matter of time: a side that did not end in the short wait is given a
// long one before the two are said to part.
Outcome slow_fast(Pair& pair, const std::string& input, Output output, Outcome& plain)
{
    Outcome fast = pair.fast.run(input, Feed::slow_pipe, output, pair.pieces,
                                 plain.ended_early ? slow_confirm_ms : slow_open_ms);
    if (fast.ended_early && !plain.ended_early)
        plain = pair.reference.run(input, Feed::slow_pipe, output, pair.pieces, slow_confirm_ms);
    return fast;
}

// differs -- whether the fast program and the reference part on input given
// this way; their outcomes are left in fast and plain
bool differs(Pair& pair, const std::string& input, Feed feed, Output output, Outcome& fast, Outcome& plain)
{
    plain = pair.reference.run(input, feed, output, pair.pieces, slow_open_ms);
    fast = feed == Feed::slow_pipe ? slow_fast(pair, input, output, plain)
                                   : pair.fast.run(input, feed, output, pair.pieces);
    return !(fast == plain);
}

// shrink -- a smaller input on which the two still part the same way
std::string shrink(Pair& pair, std::string input, Feed feed, Output output)
{
    Outcome fast, plain;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (size_t chunk = std::max<size_t>(1, input.size() / 2);; chunk = std::max<size_t>(1, chunk / 2)) {
        bool progress = false;
        for (size_t at = 0; at < input.size() && std::chrono::steady_clock::now() < deadline;) {
            std::string smaller = input.substr(0, at) + input.substr(std::min(input.size(), at + chunk));
            if (differs(pair, smaller, feed, output, fast, plain)) {
                input = smaller;
                progress = true;
            } else {
                at += chunk;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline || (chunk == 1 && !progress))
            return input;
    }
}

// literal -- text as a C++ expression of string literals; runs of one byte
// are written as std::string(count, byte)
std::string literal(const std::string& text)
{
    std::string all;
    std::string part;
    bool nul = false;
    bool hex_before = false;
    auto close_part = [&](bool always) {
        if (part.empty() && !always && !all.empty())
            return;
        all += (all.empty() ? "" : " + ") + ("\"" + part + "\"") + (nul ? "s" : "");
        part.clear();
        nul = false;
        hex_before = false;
    };
    auto byte = [](unsigned char c) {
        static const char hex[] = "0123456789abcdef";
        switch (c) {
        case '\n': return "\\n"s;
        case '\t': return "\\t"s;
        case '\r': return "\\r"s;
        case '"': return "\\\""s;
        case '\\': return "\\\\"s;
        default:
            if (c >= 0x20 && c < 0x7f)
                return std::string(1, static_cast<char>(c));
            return "\\x"s + hex[c >> 4] + hex[c & 15];
        }
    };
    for (size_t i = 0; i < text.size();) {
        size_t run = 1;
        while (i + run < text.size() && text[i + run] == text[i])
            ++run;
        if (run >= 24) {
            close_part(false);
            all += " + std::string(" + std::to_string(run) + ", '" +
                   (text[i] == '\'' ? "\\'"s : byte(static_cast<unsigned char>(text[i]))) + "')";
            i += run;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::string shown = byte(c);
        if (hex_before && std::isxdigit(c)) {
            part += "\" \"";
        }
        hex_before = shown.size() == 4 && shown[1] == 'x';
        if (c == 0)
            nul = true;
        part += shown;
        ++i;
    }
    if (!part.empty() || all.empty())
        close_part(true);
    if (all.rfind(" + ", 0) == 0)
        all = "\"\"s" + all;
    return all;
}

std::string case_row(const std::string& name, const std::string& input, const Outcome& expected, Feed feed,
                     Output output)
{
    std::string row = "{\"" + name + "\", " + literal(input) + ", " + literal(expected.out) + ", " +
                      literal(expected.err) + ", " + std::to_string(expected.code);
    std::string from = feed == Feed::file        ? "Stdin::file"
                       : feed == Feed::slow_pipe ? "Stdin::open_pipe"
                       : feed == Feed::directory ? "Stdin::directory"
                       : feed == Feed::closed    ? "Stdin::closed"
                                                 : "";
    std::string to = output == Output::full ? "Output::full" : output == Output::closed ? "Output::closed" : "";
    if (!from.empty())
        row += ", " + (to.empty() ? "Output::pipe"s : to) + ", " + from;
    else if (!to.empty())
        row += ", " + to;
    return row + "},";
}

std::string describe(const Outcome& o)
{
    std::ostringstream text;
    text << "exit " << o.code;
    if (!o.failure.empty())
        text << " (" << o.failure << ")";
    if (o.ended_early)
        text << ", ended before its input was closed";
    text << "; stdout " << o.out.size() << " bytes, stderr " << literal(o.err.substr(0, 200));
    return text.str();
}

// where_parted -- the first byte at which two texts part
std::string where_parted(const char* stream, const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    size_t from = at > 40 ? at - 40 : 0;
    return "    " + std::string(stream) + " parts at byte " + std::to_string(at) + ": reference " +
           literal(a.substr(from, 80)) + ", fast " + literal(b.substr(from, 80)) + "\n";
}

std::mutex report_lock;

void report(const std::string& program, std::uint64_t seed, std::uint64_t index, Pair& pair, const std::string& input,
            Feed feed, Output output)
{
    std::string small = shrink(pair, input, feed, output);
    Outcome fast, plain;
    differs(pair, small, feed, output, fast, plain);
    std::string name = "differential_" + std::to_string(seed) + "_" + std::to_string(index);
    std::lock_guard<std::mutex> hold(report_lock);
    std::cout << "DIFFERENCE " << program << " input " << index << " of seed " << seed << " (" << input.size()
              << " bytes, shrunk to " << small.size() << "), standard input " << feed_name(feed)
              << (output == Output::full ? ", standard output /dev/full" : "")
              << (output == Output::closed ? ", standard output closed" : "") << "\n"
              << "  reference: " << describe(plain) << "\n"
              << "  fast:      " << describe(fast) << "\n"
              << where_parted("stdout", plain.out, fast.out) << where_parted("stderr", plain.err, fast.err)
              << "  case row for tests/" << program << ".cpp (expected: the reference):\n    "
              << case_row(name, small, plain, feed, output) << "\n"
              << std::flush;
}

// check -- one input, given the way of its plan; true when the two agree
bool check(const std::string& program, std::uint64_t seed, std::uint64_t index, Pair& pair, const std::string& input,
           const Plan& plan, bool shrinking)
{
    Outcome fast, plain;
    if (!differs(pair, input, plan.feed, plan.output, fast, plain))
        return true;
    if (shrinking) {
        report(program, seed, index, pair, input, plan.feed, plan.output);
    } else {
        std::lock_guard<std::mutex> hold(report_lock);
        std::cout << "DIFFERENCE " << program << " input " << index << " of seed " << seed << ", standard input "
                  << feed_name(plan.feed) << " (not shrunk: enough have been)\n"
                  << std::flush;
    }
    return false;
}

// Shrinking takes up to a minute; later differences are only counted.
const std::uint64_t shrunk_at_most = 5;

struct Totals {
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> inputs{0};
    std::atomic<std::uint64_t> differences{0};
};

std::string program_name(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

std::string preload_path()
{
    std::vector<char> self(4096);
    ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string path(self.data(), n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/') + 1) + "libdifferential_server.so";
}

int usage()
{
    std::cerr << "usage: differential [-j JOBS] [-t SECONDS] FAST REFERENCE COUNT SEED\n"
                 "       differential [-j JOBS] FAST REFERENCE --files FILE...\n";
    return 2;
}

int default_jobs()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    int jobs = default_jobs();
    double seconds = 0;
    int a = 1;
    for (; a + 1 < argc && argv[a][0] == '-' && argv[a][1] != '-'; a += 2) {
        if (std::strcmp(argv[a], "-j") == 0)
            jobs = std::max(1, std::atoi(argv[a + 1]));
        else if (std::strcmp(argv[a], "-t") == 0)
            seconds = std::atof(argv[a + 1]);
        else
            return usage();
    }
    if (argc - a < 3)
        return usage();
    std::string fast = argv[a];
    std::string reference = argv[a + 1];
    std::string program = program_name(fast);
    std::string preload = preload_path();
    bool from_files = std::strcmp(argv[a + 2], "--files") == 0;
    std::vector<std::string> files(argv + a + 3, argv + argc);
    if (!from_files && argc - a != 4)
        return usage();
    std::uint64_t count = from_files ? files.size() : std::strtoull(argv[a + 2], nullptr, 10);
    std::uint64_t seed = from_files ? 0 : std::strtoull(argv[a + 3], nullptr, 10);
    auto start = std::chrono::steady_clock::now();
    auto stop_at = start + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));

    Totals totals;
    auto work = [&]() {
        Pair pair{Server(fast, preload), Server(reference, preload), std::mt19937_64(seed)};
        for (;;) {
            if (seconds > 0 && std::chrono::steady_clock::now() >= stop_at)
                return;
            std::uint64_t index = totals.next++;
            if (index >= count)
                return;
            Random r(mix(seed * 0x100000001b3ULL + index));
            std::string input;
            if (from_files) {
                std::ifstream file(files[index], std::ios::binary);
                input.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            } else {
                input = make_input(program, r);
            }
            pair.pieces.seed(mix(index));
            Plan plan = plan_for(index, r, !from_files, input.size());
            if (!check(program, seed, index, pair, input, plan, totals.differences < shrunk_at_most)) {
                ++totals.differences;
                if (from_files)
                    std::cout << "  from file " << files[index] << "\n" << std::flush;
            }
            ++totals.inputs;
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < jobs; ++i)
        workers.emplace_back(work);
    for (std::thread& w : workers)
        w.join();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << program << ": seed " << seed << ", " << jobs << " jobs, " << took << " s\n";
    std::cout << totals.inputs << " inputs, " << totals.differences << " differences" << std::endl;
    return totals.differences == 0 ? 0 : 1;
}
