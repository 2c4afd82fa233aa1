// Preloaded into append_worker to make the system calls that write the backup
// fail the way a full or failing disk does, or to kill it in the middle of an
// undo; preloaded into lumoria-cli and a run of the Wheels window test to fill
// the disk under an output.
// LUMORIA_BACKUP_FAULT names the faults, separated by commas; the backup's
// write faults touch only files whose name holds "NY-Lumo.bak." (the backup's
// temporary file), so SQLite's own writes go through.
//
//   enospc             write() fails with ENOSPC
//   eio-sync           fdatasync() fails with EIO
//   no-exchange        renameat2() cannot exchange names (EINVAL, as on a file
//                      system without RENAME_EXCHANGE)
//   kill-second-rename the process is killed at the second rename() onto a
//                      history or backup file (".mdb" or ".bak")
//   enospc-output      write() fails with ENOSPC on any file in the folder
//                      LUMORIA_FULL_FOLDER names, as on a full disk
//   enospc-partway     the same, but the first write() there takes half of
//                      its bytes, as a disk that fills up during the write
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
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

bool InFullFolder(int fd)
{
    const char* folder = getenv("LUMORIA_FULL_FOLDER");
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (!folder || size <= 0)
        return false;
    target[size] = '\0';
    const size_t length = strlen(folder);
    return strncmp(target, folder, length) == 0 && target[length] == '/';
}

bool FaultIs(const char* name)
{
    const char* faults = getenv("LUMORIA_BACKUP_FAULT");
    const size_t length = strlen(name);
    for (const char* at = faults; at && *at;) {
        const char* end = strchr(at, ',');
        const size_t size = end ? size_t(end - at) : strlen(at);
        if (size == length && strncmp(at, name, length) == 0)
            return true;
        at = end ? end + 1 : nullptr;
    }
    return false;
}

bool EndsWith(const char* text, const char* end)
{
    const size_t size = strlen(text), endSize = strlen(end);
    return size >= endSize && strcmp(text + size - endSize, end) == 0;
}

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    if ((FaultIs("enospc") && IsBackupTemp(fd)) || (FaultIs("enospc-output") && InFullFolder(fd))) {
        errno = ENOSPC;
        return -1;
    }
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    static bool filled = false;
    if (FaultIs("enospc-partway") && InFullFolder(fd)) {
        if (filled || size < 2) {
            errno = ENOSPC;
            return -1;
        }
        filled = true;
        return real(fd, data, size / 2);
    }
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

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    if (FaultIs("no-exchange") && (flags & RENAME_EXCHANGE) != 0) {
        errno = EINVAL;
        return -1;
    }
    static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int rename(const char* from, const char* to)
{
    static int renames = 0;
    if (FaultIs("kill-second-rename") && (EndsWith(to, ".mdb") || EndsWith(to, ".bak")) && ++renames == 2)
        raise(SIGKILL);
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}
