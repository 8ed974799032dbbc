// SPDX-License-Identifier: MIT
// A library that a test preloads into a program under test to give it the
// faults of a machine that runs short, as the environment asks:
//   FAULT_ALLOCATION=N  the Nth allocation of the process fails, once, as
//                       malloc fails when memory runs out, and the file
//                       named by FAULT_REPORT is then created, so that the
//                       test knows the run came that far;
//   FAULT_WRITE=N       a write(2) to standard output takes at most N bytes.
// Every allocation is counted: malloc, calloc, realloc, aligned_alloc,
// posix_memalign and memalign (operator new comes through malloc). The
// allocations themselves are the C library's own.

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* old, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// The number in the environment variable name, or 0; read without
// allocating, as the allocator is what asks.
long setting_of(const char* name)
{
    const char* text = getenv(name);
    long value = 0;
    for (; text != nullptr && *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

// Whether this allocation is the one that fails.
bool fails()
{
    static long failing = -1;
    static long count = 0;
    if (failing < 0)
        failing = setting_of("FAULT_ALLOCATION");
    if (++count != failing)
        return false;
    if (const char* report = getenv("FAULT_REPORT")) {
        int fd = open(report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    }
    errno = ENOMEM;
    return true;
}

}  // namespace

extern "C" {

void* malloc(size_t size)
{
    return fails() ? nullptr : __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    return fails() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* old, size_t size)
{
    return fails() ? nullptr : __libc_realloc(old, size);
}

void* memalign(size_t alignment, size_t size)
{
    return fails() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return fails() ? nullptr : __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, size_t alignment, size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    if (fails())
        return ENOMEM;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *memory = p;
    return 0;
}

ssize_t write(int fd, const void* data, size_t size)
{
    static long most = -1;
    if (most < 0)
        most = setting_of("FAULT_WRITE");
    if (fd == STDOUT_FILENO && most > 0 && size > static_cast<size_t>(most))
        size = static_cast<size_t>(most);
    return syscall(SYS_write, fd, data, size);
}

}  // extern "C"
