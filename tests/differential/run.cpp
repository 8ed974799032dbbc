// SPDX-License-Identifier: MIT
// Running a program under its fork server: the runner's end of the
// protocol of server.cpp, the files a run reads and writes, and the feeding
// of a pipe while the program reads it.

#include "run.h"

#include "protocol.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

// Sends inputs to a program that waits in a fork server and collects what each child did. A Server
// starts the program with a preloaded library and keeps one socket to it; each run sends flags and
// three descriptors, then reads back a pid and a wait status, in that order. Output goes to memory
// files reused from run to run, so they are emptied before a request and read after the status. An
// exchange that breaks down leads to a restart of the server, while a child that crashes or hangs
// is an outcome to report.
extern char** environ;

namespace differential {

using namespace std::string_literals;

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

// An empty string means no fault. A failure noted by the run goes before a sanitizer report, and a
// non-zero exit code alone is no fault here: it stays in o.code.
std::string fault(const Outcome& o)
{
    if (!o.failure.empty())
        return o.failure;
    // AddressSanitizer and its kin name themselves in their reports;
    // UndefinedBehaviorSanitizer begins each with "runtime error: ".
    if (o.err.find("Sanitizer") != std::string::npos || o.err.find("runtime error: ") != std::string::npos)
        return "a sanitizer report on standard error";
    return "";
}

namespace {

// One limit for three waits: the server's greeting, the pid that answers a request, and a child's
// whole run, feeding included.
const int timeout_ms = 30000;
const int server_fd = 200;

int memory_file(const char* name)
{
    int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) {
        std::perror("differential: memfd_create");
        std::exit(2);
    }
    return fd;
}

// The child writes through the same open file description, so its offset is shared and must go
// back along with the size. Were it only truncated after a child wrote 100 bytes, the next output
// would start at offset 100, behind 100 zero bytes.
void rewind_empty(int fd)
{
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
        std::perror("differential: ftruncate");
        std::exit(2);
    }
}

// Reads by position with pread, so the shared offset does not matter and is not moved. A failed
// fstat gives an empty text, and a read that stops early gives the part read.
std::string contents(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return "";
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
            std::perror("differential: write");
            std::exit(2);
        }
        done += static_cast<size_t>(n);
    }
}

int elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// first_lines -- what a program wrote before its server was to answer, cut
// to a few lines
std::string first_lines(const std::string& text)
{
    std::string lines;
    size_t at = 0;
    for (int n = 0; n < 4 && at < text.size(); ++n) {
        // The last line may have no newline: for "ab\ncd" the second find gives npos, cut to 5,
        // and at becomes 6, past the end, which ends the loop.
        size_t end = std::min(text.find('\n', at), text.size());
        lines += "\n    | " + text.substr(at, std::min<size_t>(end - at, 300));
        at = end + 1;
    }
    return lines;
}

std::string status_text(int status)
{
    if (WIFEXITED(status))
        return "it ended with exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "it was killed by signal "s + strsignal(WTERMSIG(status));
    return "it stopped";
}

}  // namespace

// The descriptors opened here serve every later start and run. Failing to get one ends the whole
// runner, but a failed start is only kept in broken_, for run to hand back.
Server::Server(std::string program, std::string preload) : program_(std::move(program)), preload_(std::move(preload))
{
    input_ = memory_file("input");
    out_ = memory_file("out");
    err_ = memory_file("err");
    startup_ = memory_file("startup");
    null_ = open("/dev/null", O_RDWR | O_CLOEXEC);
    full_ = open("/dev/full", O_WRONLY | O_CLOEXEC);
    directory_ = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (null_ < 0 || full_ < 0 || directory_ < 0) {
        std::perror("differential: open");
        std::exit(2);
    }
    broken_ = start();
}

Server::~Server()
{
    stop();
    for (int fd : {input_, out_, err_, startup_, null_, full_, directory_})
        close(fd);
}

// Makes up to three attempts, with a fresh server after the first and the second failure. Once
// broken_ is set, by a failed start or a third failure, this call and later ones return it in
// error without trying again.
Outcome Server::run(const std::string& input, Feed feed, Output output, std::mt19937_64& pieces, int open_ms)
{
    for (int attempt = 0; broken_.empty(); ++attempt) {
        Outcome o;
        std::string why = run_once(input, feed, output, pieces, open_ms, o);
        if (why.empty())
            return o;
        stop();
        if (attempt == 2) {
            broken_ = why + " (three times)";
            break;
        }
        broken_ = start();
    }
    Outcome none;
    none.error = broken_;
    return none;
}

// start -- the program, waiting in its fork server before its main; the
// reason when the server did not say it was there, or ""
std::string Server::start()
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return "no socket for its server: "s + std::strerror(errno);
    socket_ = pair[0];
    rewind_empty(startup_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 stays open across the exec, while both ends of the pair are
    // close-on-exec and vanish from the program.
    posix_spawn_file_actions_adddup2(&actions, pair[1], server_fd);
    posix_spawn_file_actions_adddup2(&actions, null_, 0);
    posix_spawn_file_actions_adddup2(&actions, null_, 1);
    // The dynamic linker and the sanitizers say here why a preload failed.
    posix_spawn_file_actions_adddup2(&actions, startup_, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The runner ignores SIGPIPE, and an ignored signal stays ignored across exec. Without this
    // reset a program writing to a broken pipe would get EPIPE instead of being killed.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> env = {"DIFFERENTIAL_SERVER_FD=" + std::to_string(server_fd),
                                    "LD_PRELOAD=" + preload_,
                                    // Every symbol bound before the fork, not again in every child.
                                    "LD_BIND_NOW=1"};
    // Inherited variables with these prefixes are dropped, so that none competes with the three
    // set above.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LD_", 3) != 0 && std::strncmp(*e, "DIFFERENTIAL_", 13) != 0)
            env.push_back(*e);
    // These pointers lead into the strings of env, which must not change or grow until the spawn
    // is done.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string path = program_;
    char* argv[] = {&path[0], nullptr};
    int failed = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // With the runner's copy closed, a program that dies early gives end of file on socket_ at
    // once, instead of leaving the greeting to time out.
    close(pair[1]);
    if (failed != 0) {
        pid_ = -1;
        return "it cannot be started: "s + std::strerror(failed);
    }
    int said_hello = 0;
    bool answered = answer(said_hello, timeout_ms);
    if (answered && said_hello == hello)
        return "";
    // The program ran without its server, or the server did not answer.
    kill(pid_, SIGKILL);
    // The kill before this keeps the wait from hanging. It does not alter the status of a program
    // that had already ended, so SIGKILL is read below as no answer in time, and another status is
    // described as it is.
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    std::string said = contents(startup_);
    std::string how = answered ? "its greeting was " + std::to_string(said_hello) + ", not " + std::to_string(hello)
                      : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                          ? "it did not answer within " + std::to_string(timeout_ms / 1000) + " s"
                          : status_text(status);
    return "its fork server (" + preload_ + ") did not start: " + how +
           (said.empty() ? ", writing nothing on standard error" : ", after writing:" + first_lines(said));
}

// The socket is closed before the wait, which has no limit and so relies on the program ending
// once its peer is gone. A second call does nothing, as both members are then -1.
void Server::stop()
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

// The kernel gives the receiver its own duplicates, so the caller may close its descriptors as
// soon as this returns. True means that the one byte of flags was sent, not that a child was
// forked.
bool Server::request(char flags, int in, int out, int err)
{
    int fds[3] = {in, out, err};
    Request sent;
    sent.flags = flags;
    cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof fds);
    std::memcpy(CMSG_DATA(header), fds, sizeof fds);
    return sendmsg(socket_, &sent.message, MSG_NOSIGNAL) == 1;
}

// answer -- the next int from the server, waiting at most ms (-1: no
// limit); false when none came
bool Server::answer(int& value, int ms)
{
    pollfd p = {socket_, POLLIN, 0};
    // The limit covers the wait for the first byte; the rest of the int is then read without one.
    if (ms >= 0 && poll(&p, 1, ms) <= 0)
        return false;
    std::uint32_t sent = 0;
    size_t got = 0;
    char* bytes = reinterpret_cast<char*>(&sent);
    while (got < sizeof sent) {
        ssize_t n = read(socket_, bytes + got, sizeof sent - got);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    value = static_cast<int>(ntohl(sent));
    return true;
}

// feed_pipe -- writes input into the pipe while the child runs, in pieces,
// until all of it is written, the child has stopped reading or it has ended,
// or the time is up; true when the child ended meanwhile and its status is
// in status
bool Server::feed_pipe(int pipe_end, const std::string& input, bool slow, std::mt19937_64& pieces, int& status)
{
    // Room reported by poll may be less than the piece, and a blocking write would then hang with
    // nobody watching the socket. The flag is on the write end alone, so the child's reads still
    // block.
    fcntl(pipe_end, F_SETFL, O_NONBLOCK);
    size_t written = 0;
    auto start = std::chrono::steady_clock::now();
    // One input in four is fed in pieces of up to 65553 bytes, the others in pieces of up to 4096.
    size_t largest = std::uniform_int_distribution<size_t>(0, 3)(pieces) == 0 ? 65536 + 17 : 4096;
    while (written < input.size()) {
        if (elapsed_ms(start) > timeout_ms)
            return false;
        pollfd p[2] = {{pipe_end, POLLOUT, 0}, {socket_, POLLIN, 0}};
        int wait = slow ? static_cast<int>(pieces() % 3) : timeout_ms;
        int ready = poll(p, 2, wait);
        if (ready < 0 && errno != EINTR)
            return false;
        // Looked at before the pipe, because a child that has ended also breaks the pipe, and its
        // status would then be left unread here.
        if (p[1].revents != 0)
            return answer(status, -1);
        if (slow && ready == 0 && wait > 0)
            continue;
        if (p[0].revents & (POLLERR | POLLHUP))
            return false;
        if ((p[0].revents & POLLOUT) == 0)
            continue;
        size_t piece = slow ? 1 + pieces() % 12 : 1 + pieces() % largest;
        piece = std::min(piece, input.size() - written);
        ssize_t n = write(pipe_end, input.data() + written, piece);
        // A write may take part of the piece; the next round goes on from what was taken. A full
        // pipe (EAGAIN) just leads to another poll.
        if (n > 0)
            written += static_cast<size_t>(n);
        else if (errno == EPIPE)
            return false;
        if (slow) {
            int pause = static_cast<int>(pieces() % 1500);
            usleep(static_cast<useconds_t>(pause));
        }
    }
    // False leaves the status still to come, and the caller must read it.
    return false;
}

// run_once -- one try of a run; the reason it gave no status, or ""
std::string Server::run_once(const std::string& input, Feed feed, Output output, std::mt19937_64& pieces,
                             int open_ms, Outcome& o)
{
    rewind_empty(out_);
    rewind_empty(err_);
    char flags = 0;
    // A request carries three descriptors even when the input is to be closed, so /dev/null fills
    // the place.
    int in = null_;
    int pipe_fds[2] = {-1, -1};
    if (feed == Feed::file) {
        rewind_empty(input_);
        write_all(input_, input);
        // Writing left the shared offset at the end, where the child would read end of file at
        // once.
        lseek(input_, 0, SEEK_SET);
        in = input_;
    } else if (feed == Feed::pipe || feed == Feed::slow_pipe) {
        if (pipe2(pipe_fds, O_CLOEXEC) != 0)
            return "no pipe for its input: "s + std::strerror(errno);
        in = pipe_fds[0];
    } else if (feed == Feed::directory) {
        in = directory_;
    } else {
        flags |= close_input;
    }
    int out = out_;
    if (output == Output::full)
        out = full_;
    else if (output == Output::closed)
        flags |= close_output;
    else if (output == Output::limited)
        flags |= short_output;
    bool sent = request(flags, in, out, err_);
    // While the runner held a read end, the pipe would never report that the child had stopped
    // reading, and feeding would go on until the time was up.
    if (pipe_fds[0] >= 0)
        close(pipe_fds[0]);
    int child = -1;
    bool forked = sent && answer(child, timeout_ms);
    if (!forked || child <= 0) {
        if (pipe_fds[1] >= 0)
            close(pipe_fds[1]);
        if (!sent)
            return "its server took no request";
        return forked ? "its server could not fork" : "its server did not answer a request";
    }
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    bool have_status = false;
    if (pipe_fds[1] >= 0) {
        have_status = feed_pipe(pipe_fds[1], input, feed == Feed::slow_pipe, pieces, status);
        // The write end is still open here, so a status that comes during feeding or within
        // open_ms shows that the child did not wait for end of file. A child that does wait gets
        // it from the close below.
        if (!have_status && feed == Feed::slow_pipe) {
            have_status = answer(status, open_ms);
            o.ended_early = have_status;
        } else if (have_status && feed == Feed::slow_pipe) {
            o.ended_early = true;
        }
        close(pipe_fds[1]);
    }
    if (!have_status) {
        // Feeding and holding the pipe open count towards the limit: after 29400 ms, 600 are left.
        // At least 1 ms remains, so that a status already sent is still picked up.
        int left = std::max(1, timeout_ms - elapsed_ms(start));
        if (!answer(status, left)) {
            // The status has to be read even after the kill, or the next request would take it for
            // its pid. The failure set here also keeps the signal from being reported as a crash
            // below.
            kill(child, SIGKILL);
            if (!answer(status, -1))
                return "its server gave no status for a child it was told to stop";
            o.failure = "no end within " + std::to_string(timeout_ms / 1000) + " s";
        }
    }
    if (status == -1)
        return "its server could not wait for the child";
    if (WIFSIGNALED(status) && o.failure.empty())
        o.failure = "killed by signal "s + strsignal(WTERMSIG(status));
    else if (WIFEXITED(status))
        o.code = WEXITSTATUS(status);
    o.out = contents(out_);
    o.err = contents(err_);
    return "";
}

}  // namespace differential
