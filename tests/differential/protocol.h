// SPDX-License-Identifier: MIT
// The fork server's protocol, the same on both ends: the runner (run.cpp)
// and the server loaded into the program (server.cpp).
//
// The server writes the int hello once it is loaded and waiting. A request
// is one byte of flags with three descriptors attached, the child's standard
// input, output and error; the server answers with the child's pid, then its
// wait status (-1 when it could not fork or wait). Each int is sent in
// network byte order, as a runner may drive a program built for another
// architecture (.ci/cross.sh).

#ifndef DIFFERENTIAL_PROTOCOL_H
#define DIFFERENTIAL_PROTOCOL_H

#include <sys/socket.h>
#include <sys/uio.h>

#include "../limited_output.h"

namespace differential {

const int hello = 0x44494646;
const char close_input = 1;   // the child's standard input closed, not the one sent
const char close_output = 2;  // the same for its standard output
const char short_output = 4;  // its standard output takes only limited_output_bytes

// The message of one request: its byte of flags, and room for its three
// descriptors.
struct Request {
    char flags = 0;
    iovec data = {&flags, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
    msghdr message = {};

    Request()
    {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};

}  // namespace differential

#endif
