#include "HistoryWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <utility>

namespace lumo {

namespace {

// Device, inode, size and modification time of the file at path (its target
// when it is a link); zeros when there is none.
std::array<qint64, 4> fileSignature(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + qint64(info.st_mtim.tv_nsec)};
}

} // namespace

HistoryWatcher::HistoryWatcher(QString historyPath, QObject* parent)
    : QObject(parent), m_path(QFileInfo(historyPath).absoluteFilePath())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &HistoryWatcher::settle);
    // The folder tells of a rename over the file, its removal and its WAL
    // coming or going; the file and its WAL tell of writes into them.
    const auto changed = [this] {
        watchFiles();
        m_settle.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    const QFileInfo info(m_path);
    if (info.isSymLink()) {
        // A link's target lives in its own folder, where an undo replaces it.
        if (const QString target = info.canonicalFilePath(); !target.isEmpty())
            m_watcher.addPath(QFileInfo(target).absolutePath());
    }
    watchFiles();
    acknowledge();
}

void HistoryWatcher::acknowledge()
{
    m_acknowledged = currentSignature();
    m_told = false;
}

QString HistoryWatcher::walPath() const
{
    // SQLite keeps the WAL beside the file it opened: a link's target.
    const QFileInfo info(m_path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : m_path;
    return target.isEmpty() ? QString() : target + QStringLiteral("-wal");
}

HistoryWatcher::Signature HistoryWatcher::currentSignature() const
{
    const auto file = fileSignature(m_path);
    const QString wal = walPath();
    const auto log = wal.isEmpty() ? std::array<qint64, 4>{} : fileSignature(wal);
    return {file[0], file[1], file[2], file[3], log[0], log[1], log[2], log[3]};
}

void HistoryWatcher::watchFiles()
{
    // A watch follows the file it was set on, not the name: once another file
    // has been renamed over the name (an undo), the old watch is gone or
    // watches a file that is no longer the history. The folder's watch tells
    // of files coming and going, not of writes into them, so the file and its
    // WAL are watched themselves.
    const std::array<QString, 2> paths{m_path, walPath()};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto now = paths[i].isEmpty() ? std::array<qint64, 4>{} : fileSignature(paths[i]);
        const std::pair<qint64, qint64> identity(now[0], now[1]);
        if (paths[i] == m_watched[i].first && identity == m_watched[i].second &&
            m_watcher.files().contains(paths[i]))
            continue;
        if (!m_watched[i].first.isEmpty())
            m_watcher.removePath(m_watched[i].first);
        m_watched[i] = {paths[i], identity};
        if (identity != std::pair<qint64, qint64>())
            m_watcher.addPath(paths[i]);
    }
}

void HistoryWatcher::settle()
{
    if (m_told || currentSignature() == m_acknowledged)
        return;
    m_told = true;
    Q_EMIT changedElsewhere();
}

} // namespace lumo
