// SPDX-License-Identifier: MIT
// Running a program under its fork server (server.cpp): how a run's
// standard input and output are given, and what came of it.

#ifndef DIFFERENTIAL_RUN_H
#define DIFFERENTIAL_RUN_H

#include <sys/types.h>

#include <cstddef>
#include <random>
#include <string>

namespace differential {

enum class Feed { file, pipe, slow_pipe, directory, closed };
enum class Output { file, full, closed, limited };

const char* feed_name(Feed feed);

struct Outcome {
    std::string out;
    std::string err;
    int code = -1;             // exit code, or -1
    std::string failure;       // a signal or no end in time
    bool ended_early = false;  // ended while a slow pipe was still open
    std::string error;         // why the run gave no status; then nothing above holds

    bool operator==(const Outcome& o) const
    {
        return out == o.out && err == o.err && code == o.code && failure == o.failure &&
               ended_early == o.ended_early;
    }
};

// fault -- the crash, hang or sanitizer report of a run, or "" when it ended
// by itself with an exit code and no report
std::string fault(const Outcome& o);

const int slow_open_ms = 100;      // a slow pipe is left open this long after its input
const int slow_confirm_ms = 2000;  // ... or this long when the other side ended there
// A slow pipe takes a few bytes a millisecond: a longer input would not be
// through before the time is up, and both sides would be stopped wherever
// they had got to.
const std::size_t slow_pipe_most = 16384;

// A program waiting in its fork server, with the files of one worker.
class Server {
public:
    Server(std::string program, std::string preload);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // run -- the program on input; with a slow pipe, open_ms is how long the
    // pipe stays open after the input. When no try gave a status, the
    // outcome holds only the error.
    Outcome run(const std::string& input, Feed feed, Output output, std::mt19937_64& pieces, int open_ms = 0);

    const std::string& program() const { return program_; }

private:
    std::string start();
    void stop();
    bool request(char flags, int in, int out, int err);
    bool answer(int& value, int ms);
    bool feed_pipe(int pipe_end, const std::string& input, bool slow, std::mt19937_64& pieces, int& status);
    std::string run_once(const std::string& input, Feed feed, Output output, std::mt19937_64& pieces, int open_ms,
                         Outcome& o);

    std::string program_;
    std::string preload_;
    std::string broken_;  // why the server could not be started, once it could not
    pid_t pid_ = -1;
    int socket_ = -1;
    int input_ = -1, out_ = -1, err_ = -1, startup_ = -1, null_ = -1, full_ = -1, directory_ = -1;
};

}  // namespace differential

#endif
