// Preloaded into a process that changes a SQLite file, holds it at a chosen
// point of a change until it is killed, so that a crash test kills it exactly
// there, however fast or loaded the machine. It watches the system calls
// SQLite and the backup make:
//
//   LUMORIA_KILL_POINT=<point>:<n>   hold at the n-th time the point is reached
//   LUMORIA_KILL_POINT_FILE=<path>   the file changed (absolute)
//
//   backup-written   after the first write of a backup copy (a file whose name
//                    holds ".bak."): the copy is only partly there
//   journal-started  after the first write of a new journal ("<file>-journal"):
//                    the change is being made, the file is untouched
//   file-written     after the first write of a change into the file: the
//                    journal is complete, the file half changed
//   file-synced      after the file has been flushed: the file is changed, the
//                    journal still there
//   journal-removed  after the journal is deleted: the change is committed
//
// Once there, it writes "held at the kill point" to the standard error and
// waits for its end (KillPoint.h waits for the line).
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

enum Point
{
    NoPoint,
    BackupWritten,
    JournalStarted,
    FileWritten,
    FileSynced,
    JournalRemoved,
};

// Where this process is in its change of the file.
enum Stage
{
    Idle,
    JournalOpened,
    Started,
    Written,
    Synced,
};

struct Config
{
    Point point = NoPoint;
    long count = 0;
    char file[PATH_MAX] = {};
    char journal[PATH_MAX] = {};
};

const Config& Settings()
{
    static const Config config = [] {
        Config c;
        const char* point = getenv("LUMORIA_KILL_POINT");
        const char* file = getenv("LUMORIA_KILL_POINT_FILE");
        if (!point || !file || strlen(file) + 16 > sizeof c.file)
            return c;
        const struct
        {
            const char* name;
            Point point;
        } names[] = {{"backup-written", BackupWritten},
                     {"journal-started", JournalStarted},
                     {"file-written", FileWritten},
                     {"file-synced", FileSynced},
                     {"journal-removed", JournalRemoved}};
        const char* colon = strchr(point, ':');
        for (const auto& name : names) {
            if (colon && size_t(colon - point) == strlen(name.name) &&
                strncmp(point, name.name, strlen(name.name)) == 0)
                c.point = name.point;
        }
        c.count = colon ? strtol(colon + 1, nullptr, 10) : 0;
        // SQLite names the file with its links resolved, as /proc names an open file.
        char resolved[PATH_MAX];
        snprintf(c.file, sizeof c.file, "%s", realpath(file, resolved) ? resolved : file);
        snprintf(c.journal, sizeof c.journal, "%s-journal", c.file);
        return c;
    }();
    return config;
}

Stage stage = Idle;
long reachedCount = 0;

void Reached(Point point)
{
    if (point != Settings().point || ++reachedCount != Settings().count)
        return;
    static const char line[] = "held at the kill point\n";
    syscall(SYS_write, 2, line, sizeof line - 1);
    for (;;)
        pause(); // until killed
}

// The file fd is open on, or "" when it cannot be told.
void PathOf(int fd, char (&path)[PATH_MAX])
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, path, sizeof path - 1);
    path[size > 0 ? size : 0] = '\0';
}

// Before a write of fd: whether it is the first write of a backup copy.
bool StartsBackupCopy(int fd, const char* path)
{
    return strstr(path, ".bak.") != nullptr && lseek(fd, 0, SEEK_CUR) == 0;
}

// After a write of fd went through.
void Wrote(const char* path, bool startedBackup)
{
    if (startedBackup)
        Reached(BackupWritten);
    if (stage == JournalOpened && strcmp(path, Settings().journal) == 0) {
        stage = Started;
        Reached(JournalStarted);
    } else if (stage == Started && strcmp(path, Settings().file) == 0) {
        stage = Written;
        Reached(FileWritten);
    }
}

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

template <typename Call> auto Writing(int fd, Call call)
{
    if (Settings().point == NoPoint)
        return call();
    char path[PATH_MAX];
    PathOf(fd, path);
    const bool startedBackup = StartsBackupCopy(fd, path);
    const auto result = call();
    if (result > 0)
        Wrote(path, startedBackup);
    return result;
}

using SyncFunction = int (*)(int);
using OpenFunction = int (*)(const char*, int, ...);

// fsync and fdatasync: the file's bytes synced after the change wrote them.
int Syncing(SyncFunction real, int fd)
{
    const int result = real(fd);
    if (result != 0 || Settings().point == NoPoint || stage != Written)
        return result;
    char path[PATH_MAX];
    PathOf(fd, path);
    if (strcmp(path, Settings().file) == 0) {
        stage = Synced;
        Reached(FileSynced);
    }
    return result;
}

// open and open64: a new change's journal is made; an interrupted one's is
// opened without O_CREAT to be rolled back.
int Opening(OpenFunction real, const char* path, int flags, mode_t mode)
{
    const int fd = real(path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) != 0 && Settings().point != NoPoint &&
        strcmp(path, Settings().journal) == 0)
        stage = JournalOpened;
    return fd;
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return Writing(fd, [&] { return real(fd, data, size); });
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return Writing(fd, [&] { return real(fd, data, size, offset); });
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return Writing(fd, [&] { return real(fd, data, size, offset); });
}

extern "C" int fsync(int fd)
{
    static const auto real = Next<SyncFunction>("fsync");
    return Syncing(real, fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = Next<SyncFunction>("fdatasync");
    return Syncing(real, fd);
}

extern "C" int unlink(const char* path)
{
    static const auto real = Next<int (*)(const char*)>("unlink");
    const int result = real(path);
    if (result == 0 && Settings().point != NoPoint && stage != Idle &&
        strcmp(path, Settings().journal) == 0) {
        stage = Idle;
        Reached(JournalRemoved);
    }
    return result;
}

extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = Next<OpenFunction>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Opening(real, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    static const auto real = Next<OpenFunction>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Opening(real, path, flags, mode);
}
