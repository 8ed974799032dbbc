// read_call: prints the number of the read(2) system call on this machine,
// as /proc/PID/syscall shows it for a process blocked in it.

#include <sys/syscall.h>

#include <cstdio>

int main()
{
    std::printf("%ld\n", static_cast<long>(SYS_read));
}
