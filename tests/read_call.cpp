// SPDX-License-Identifier: MIT
// read_call: prints the number of the read(2) system call as
// /proc/PID/syscall shows it for a process blocked in it. Natively that is
// SYS_read. Under an emulator (TEST_EMULATOR) the file shows the host's
// system call, and the number printed is the one this process's own
// /proc/self/syscall shows while it is read, or nothing when it cannot be
// read.

#include <sys/syscall.h>

#include <cstdio>

int main()
{
#ifdef TEST_EMULATOR
    std::FILE* calls = std::fopen("/proc/self/syscall", "r");
    long call = -1;
    if (calls != nullptr && std::fscanf(calls, "%ld", &call) == 1)
        std::printf("%ld\n", call);
#else
    std::printf("%ld\n", static_cast<long>(SYS_read));
#endif
}
