// SPDX-License-Identifier: MIT
// A fork server for the differential runner, loaded into a program with
// LD_PRELOAD: when DIFFERENTIAL_SERVER_FD names a socket, the process waits
// there before its main runs and, for every request, forks a child that
// goes on into main with the three descriptors of the request as its
// standard input, output and error. Starting a process this way costs a
// fork instead of an exec and the dynamic linking of the C++ library, which
// is most of the time of a run on a small input.
// The protocol is in protocol.h.

#include <arpa/inet.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "protocol.h"

namespace {

using namespace differential;

// A few bytes of input can ask for a table of gigabytes; the runner keeps
// the output in memory. Past this size a write fails, as on a full disk.
const rlim_t output_limit = rlim_t{64} << 20;

// take_request -- the flags and descriptors of the next request; false when
// the runner has closed the socket
bool take_request(int socket, char& flags, int (&fds)[3])
{
    Request request;
    if (recvmsg(socket, &request.message, MSG_CMSG_CLOEXEC) != 1)
        return false;
    flags = request.flags;
    cmsghdr* header = CMSG_FIRSTHDR(&request.message);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS || header->cmsg_len != CMSG_LEN(sizeof fds))
        return false;
    std::memcpy(fds, CMSG_DATA(header), sizeof fds);
    return true;
}

void answer(int socket, int value)
{
    std::uint32_t sent = htonl(static_cast<std::uint32_t>(value));
    if (write(socket, &sent, sizeof sent) != sizeof sent)
        _exit(1);
}

// become_child -- the descriptors of the request as 0, 1 and 2
void become_child(int socket, char flags, const int (&fds)[3])
{
    close(socket);
    for (int i = 0; i < 3; ++i)
        dup2(fds[i], i);
    for (int fd : fds)
        if (fd > 2)
            close(fd);
    if (flags & close_input)
        close(0);
    if (flags & close_output)
        close(1);
    rlim_t most = flags & short_output ? static_cast<rlim_t>(limited_output_bytes) : output_limit;
    rlimit limit = {most, most};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
}

__attribute__((constructor)) void serve()
{
    const char* named = std::getenv("DIFFERENTIAL_SERVER_FD");
    if (named == nullptr)
        return;
    int socket = std::atoi(named);
    answer(socket, hello);
    for (;;) {
        char flags = 0;
        int fds[3];
        if (!take_request(socket, flags, fds))
            _exit(0);
        pid_t pid = fork();
        if (pid == 0) {
            become_child(socket, flags, fds);
            return;
        }
        for (int fd : fds)
            close(fd);
        answer(socket, pid);
        int status = 0;
        if (pid > 0)
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        answer(socket, pid > 0 ? status : -1);
    }
}

}  // namespace
