// Preloaded into append_worker to make the system calls that write the backup
// fail the way a full or failing disk does. LUMORIA_BACKUP_FAULT names the
// fault; only files whose name holds "NY-Lumo.bak." (the backup's temporary
// file) are touched, so SQLite's own writes go through.
//
//   enospc   write() fails with ENOSPC
//   eio-sync fdatasync() fails with EIO
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

bool IsBackupTemp(int fd)
{
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0)
        return false;
    target[size] = '\0';
    return strstr(target, "NY-Lumo.bak.") != nullptr;
}

bool FaultIs(const char* name)
{
    const char* fault = getenv("LUMORIA_BACKUP_FAULT");
    return fault && strcmp(fault, name) == 0;
}

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    if (FaultIs("enospc") && IsBackupTemp(fd)) {
        errno = ENOSPC;
        return -1;
    }
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

extern "C" int fdatasync(int fd)
{
    if (FaultIs("eio-sync") && IsBackupTemp(fd)) {
        errno = EIO;
        return -1;
    }
    static const auto real = Next<int (*)(int)>("fdatasync");
    return real(fd);
}
