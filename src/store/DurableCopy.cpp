/*
 * Replaces a target file in one step, by renaming a finished copy over it. PendingCopy::write()
 * creates a temporary file beside the target, sets its owner and mode, fills it and flushes it;
 * commit() then renames it and flushes the folder, and relies on a write() that succeeded.
 * FileDescriptor closes the descriptors on early returns, and failures come back as a Status with
 * a message for the user.
 */
#include "DurableCopy.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumo {

const QString backupCopyInfix = QStringLiteral(".");
const QString undoCopyInfix = QStringLiteral(".undo-");

QString systemReason(int error)
{
    if (error == ENOSPC)
        return QStringLiteral("the disk is full");
    if (error == EDQUOT)
        return QStringLiteral("the disk quota is used up");
    return QString::fromLocal8Bit(std::strerror(error));
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::closeChecked()
{
    // The member becomes -1 before close runs, so the destructor does not close the number again,
    // even when close fails; by then another open may have been given the same number.
    const int result = ::close(std::exchange(m_fd, -1));
    return result == 0 ? 0 : errno;
}

QString applyOwner(int fd, const FileOwner& wanted, const QString& what, const QString& path)
{
    struct stat now
    {
    };
    QString note;
    // A file that already has the wanted user and group is left alone and gives no note. When
    // fchown fails, now still describes the file, so the note can name its current owner.
    if (::fstat(fd, &now) == 0 && (now.st_uid != wanted.user || now.st_gid != wanted.group) &&
        ::fchown(fd, wanted.user, wanted.group) != 0)
        note =
            QStringLiteral("The %1 \"%2\" could not be given back its owner and group (user %3, group %4): "
                           "%5. It now belongs to user %6, group %7.")
                .arg(what, QDir::toNativeSeparators(path))
                .arg(wanted.user)
                .arg(wanted.group)
                .arg(systemReason(errno))
                .arg(now.st_uid)
                .arg(now.st_gid);
    // fchown clears the set-user and set-group bits, so the mode comes after it.
    ::fchmod(fd, wanted.mode);
    return note;
}

void addNote(QString& notes, const QString& note)
{
    if (note.isEmpty())
        return;
    if (!notes.isEmpty())
        notes += QLatin1Char('\n');
    notes += note;
}

int syncFolder(const QString& folderPath)
{
    FileDescriptor folder(
        ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // errno goes into the return value before folder's destructor calls close, which could change
    // it.
    if (folder.get() < 0 || ::fsync(folder.get()) != 0)
        return errno;
    return 0;
}

PendingCopy::PendingCopy(QString target, QString what, const QString& infix)
    : m_target(std::move(target)), m_what(std::move(what)), m_infix(infix)
{
}

PendingCopy::~PendingCopy()
{
    if (!m_tempName.isEmpty() && !m_committed && !m_kept)
        ::unlink(m_tempName.constData());
}

Status PendingCopy::write(QFile& in, const FileOwner& owner, QString* notes)
{
    if (!in.seek(0))
        return readFailure(in);
    m_tempName = QFile::encodeName(m_target + m_infix) + QByteArrayLiteral("XXXXXX");
    // mkostemp writes the name it chose over the XXXXXX in m_tempName. On failure the name is
    // cleared, or the destructor would try to unlink a file this object never made.
    FileDescriptor out(::mkostemp(m_tempName.data(), O_CLOEXEC));
    if (out.get() < 0) {
        m_tempName.clear();
        return failed(systemReason(errno));
    }
    // mkstemp makes the file private; the caller says what it must be.
    const QString note = applyOwner(out.get(), owner, m_what, m_target);
    if (notes)
        addNote(*notes, note);

    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            return readFailure(in);
        if (read == 0)
            break;
        // write may take fewer bytes than asked: with 65536 read and 40000 taken, the next turn
        // starts at 40000 and asks for 25536. After EINTR the same piece is tried again.
        for (qint64 done = 0; done < read;) {
            const ssize_t written =
                ::write(out.get(), buffer.constData() + done, static_cast<size_t>(read - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return failed(systemReason(errno));
            }
            done += written;
        }
    }
    // A copy that is not on the disk is no copy: a failed flush fails it.
    if (::fdatasync(out.get()) != 0)
        return failed(systemReason(errno));
    if (const int error = out.closeChecked(); error != 0)
        return failed(systemReason(error));
    return Status();
}

Status PendingCopy::commit()
{
    if (::rename(m_tempName.constData(), QFile::encodeName(m_target).constData()) != 0)
        return failed(systemReason(errno));
    // Set before the folder is flushed: if that flush fails, commit() returns a failure although
    // the target is already the new file, and committed() tells this case from a failed rename.
    m_committed = true;
    if (const int error = syncFolder(QFileInfo(m_target).absolutePath()); error != 0)
        return failed(systemReason(error));
    return Status();
}

Status PendingCopy::failed(const QString& reason) const
{
    return Status::failure(QStringLiteral("Could not write the %1 \"%2\": %3.")
                               .arg(m_what, QDir::toNativeSeparators(m_target), reason));
}

Status PendingCopy::readFailure(const QFile& in) const
{
    return Status::failure(QStringLiteral("Could not read \"%1\" to copy it to the %2 \"%3\": %4")
                               .arg(QDir::toNativeSeparators(in.fileName()), m_what,
                                    QDir::toNativeSeparators(m_target), in.errorString()));
}

Status copyReplacing(QFile& in, const QString& target, const QString& noun)
{
    // Owner and mode are read from the open handle, so they belong to the very file being copied,
    // even if its path now names another.
    struct stat source
    {
    };
    if (!in.seek(0) || ::fstat(in.handle(), &source) != 0)
        return Status::failure(QStringLiteral("Could not read the %1 \"%2\" to back it up: %3")
                                   .arg(noun, QDir::toNativeSeparators(in.fileName()), in.errorString()));
    PendingCopy copy(target, QStringLiteral("backup file"));
    if (Status written = copy.write(in, FileOwner::of(source)); !written)
        return written;
    return copy.commit();
}

} // namespace lumo
