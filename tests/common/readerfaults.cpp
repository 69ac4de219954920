// Preloaded into zolvar-scan by tst_scancontain: makes a reader process fail in the way a file's
// name asks for, as a decoder library might, when it opens that file. Only reader processes
// (started with the reader argument) are touched; each one also writes a line to the file that
// ZOLVAR_READER_LOG names when it starts, with its process id and its open file descriptors, and
// one when a share of the pixel budget is granted to it and given back, so that the test can
// count and check them.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <ctime>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool reader = false;
// A file named fault-late is read, and the reader aborts as it is about to say it is done: the
// codes it found have gone to the program already.
std::atomic<bool> late {false};
// Types of ReaderProtocol's messages, after their 4-byte length: the grant of a share of the
// pixel budget, its giving back, the end of a file.
constexpr unsigned char GrantMessage = 3;
constexpr unsigned char GiveMessage = 18;
constexpr unsigned char DoneMessage = 20;
constexpr int ReaderSocket = 3;

void logLine(const char *line)
{
    const char *path = std::getenv("ZOLVAR_READER_LOG");
    if (!path) {
        return;
    }
    using OpenFunction = int (*)(const char *, int, ...);
    static const auto realOpen = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    const int fd = realOpen(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const ssize_t written = ::write(fd, line, std::strlen(line));
        (void)written;
        ::close(fd);
    }
}

__attribute__((constructor)) void startReader()
{
    char command[4096] = {};
    FILE *file = std::fopen("/proc/self/cmdline", "re");
    if (!file) {
        return;
    }
    const size_t length = std::fread(command, 1, sizeof command - 1, file);
    std::fclose(file);
    for (size_t at = 0; at < length; at += std::strlen(command + at) + 1) {
        if (std::strcmp(command + at, "--zolvar-scan-reader-process") == 0) {
            reader = true;
        }
    }
    if (!reader) {
        return;
    }
    char line[1024];
    int used = std::snprintf(line, sizeof line, "reader %d fds", int(::getpid()));
    DIR *directory = ::opendir("/proc/self/fd");
    const int own = directory ? ::dirfd(directory) : -1;
    while (dirent *entry = directory ? ::readdir(directory) : nullptr) {
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != own && used < 1000) {
            used += std::snprintf(line + used, sizeof line - size_t(used), " %s", entry->d_name);
        }
    }
    if (directory) {
        ::closedir(directory);
    }
    std::snprintf(line + used, sizeof line - size_t(used), "\n");
    logLine(line);
}

// When a reader held a share of the pixel budget: from the grant's arrival to the give.
void logShare(const char *what)
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[128];
    std::snprintf(line, sizeof line, "share %d %s %lld\n", int(::getpid()), what,
                  (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    logLine(line);
}

// Address space taken in untouched blocks until none is left: no memory is used, but without a
// limit this goes on until the kernel's count of mappings runs out, terabytes later.
[[noreturn]] void allocateForever()
{
    unsigned long long total = 0;
    const size_t block = size_t(64) << 20;
    while (std::malloc(block)) {
        total += block;
    }
    char line[128];
    std::snprintf(line, sizeof line, "allocated %llu\n", total);
    logLine(line);
    std::abort();
}

void fail(const char *path)
{
    if (!reader || !path || !std::strstr(path, "fault-")) {
        return;
    }
    if (std::strstr(path, "fault-late")) {
        late = true;
    }
    if (std::strstr(path, "fault-abort")) {
        std::abort();
    }
    if (std::strstr(path, "fault-segv")) {
        std::raise(SIGSEGV);
    }
    if (std::strstr(path, "fault-kill")) {
        std::raise(SIGKILL);
    }
    if (std::strstr(path, "fault-alloc")) {
        allocateForever();
    }
    if (std::strstr(path, "fault-hang")) {
        for (;;) {
            ::pause();
        }
    }
    if (std::strstr(path, "fault-exit")) {
        ::_exit(7);
    }
    if (std::strstr(path, "fault-protocol")) {
        // A message longer than anything the program takes, then nothing.
        const char message[] = "\xff\xff\xff\x7f\x10";
        const ssize_t written = ::write(ReaderSocket, message, sizeof message - 1);
        (void)written;
        for (;;) {
            ::pause();
        }
    }
}

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int mode(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

} // namespace

// The project builds with hidden symbols; these must be seen to stand in for the C library's.
#define INTERPOSED extern "C" __attribute__((visibility("default")))

INTERPOSED int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int permissions = mode(flags, arguments);
    va_end(arguments);
    fail(path);
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return real(path, flags, permissions);
}

INTERPOSED int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int permissions = mode(flags, arguments);
    va_end(arguments);
    fail(path);
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    return real(path, flags, permissions);
}

INTERPOSED int openat(int directory, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int permissions = mode(flags, arguments);
    va_end(arguments);
    fail(path);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return real(directory, path, flags, permissions);
}

INTERPOSED int openat64(int directory, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int permissions = mode(flags, arguments);
    va_end(arguments);
    fail(path);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return real(directory, path, flags, permissions);
}

INTERPOSED ssize_t send(int fd, const void *bytes, size_t length, int flags)
{
    const unsigned char type = reader && fd == ReaderSocket && length == 5
        ? static_cast<const unsigned char *>(bytes)[4]
        : 0;
    if (late && type == DoneMessage) {
        std::abort();
    }
    if (type == GiveMessage) {
        logShare("give");
    }
    static const auto real = next<ssize_t (*)(int, const void *, size_t, int)>("send");
    return real(fd, bytes, length, flags);
}

INTERPOSED ssize_t read(int fd, void *bytes, size_t length)
{
    static const auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    const ssize_t count = real(fd, bytes, length);
    if (reader && fd == ReaderSocket && length == 5 && count == 5
        && static_cast<const unsigned char *>(bytes)[4] == GrantMessage) {
        logShare("grant");
    }
    return count;
}
