#pragma once

#include "domain/Expected.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <utility>

namespace lumo {

// The system's reason for error (an errno value), in words a user can act on.
QString systemReason(int error);

// Appends note to notes on a line of its own; an empty note adds nothing.
void addNote(QString& notes, const QString& note);

// A file descriptor closed at the end of its scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now, reporting close's own error (a delayed write error on some file systems).
    int closeChecked();

private:
    int m_fd;
};

// Owner, group and permissions a file is to have.
struct FileOwner
{
    uid_t user = 0;
    gid_t group = 0;
    mode_t mode = 0;

    static FileOwner of(const struct stat& info) { return {info.st_uid, info.st_gid, info.st_mode & 07777}; }
};

// Gives the open file fd the owner, group and permissions wanted. Only root
// may give a file away, so a different owner may not be possible: then the
// file keeps its own and the returned note says so (empty when all was kept).
// what names the file in the note ("history file").
QString applyOwner(int fd, const FileOwner& wanted, const QString& what, const QString& path);

// Flushes a folder, which makes the renames in it durable. Returns 0 or errno.
int syncFolder(const QString& folderPath);

// The temporary copies of a change are named "<target><infix>XXXXXX": the
// backup's copy with backupCopyInfix, the undo's copy of the file with undoCopyInfix.
extern const QString backupCopyInfix;
extern const QString undoCopyInfix;

// A copy of an open file written to a temporary file in the target's folder and
// flushed to disk, renamed over the target only by commit(): until then the
// target is untouched, and a copy that is neither committed nor kept is removed.
class PendingCopy
{
public:
    // what names the target in messages ("backup file", "history file").
    PendingCopy(QString target, QString what, const QString& infix = backupCopyInfix);
    ~PendingCopy();
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    // Copies in, giving the copy the owner (where it can; see applyOwner, whose
    // note goes to notes when given) and the permissions of owner.
    Status write(QFile& in, const FileOwner& owner, QString* notes = nullptr);

    // Whether the copy has been renamed over the target.
    bool committed() const { return m_committed; }
    QString tempPath() const { return QFile::decodeName(m_tempName); }
    // Leaves the copy on the disk when this object goes.
    void keep() { m_kept = true; }

    // Renames the copy over the target and flushes the folder, which makes the
    // rename itself durable.
    Status commit();

private:
    Status failed(const QString& reason) const;
    Status readFailure(const QFile& in) const;

    QString m_target;
    QString m_what;
    QString m_infix;
    QByteArray m_tempName;
    bool m_committed = false;
    bool m_kept = false;
};

// Copies the open file in (a <noun>, such as "history file") to target, its
// backup: target is either the old file or a complete, durable copy. The backup
// holds the same data as the file, so it gets the file's owner (where it can)
// and permissions, no more and no less. Any failure removes the temporary file
// and comes back as the system's reason.
Status copyReplacing(QFile& in, const QString& target, const QString& noun);

} // namespace lumo
