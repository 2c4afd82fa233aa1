/*
 * Settles which folder the history is used from and puts a first history there when none exists.
 * The working directory is tried first, then the user's data folder, and only an empty-handed data
 * folder gets a copy of the shipped sample. Failures come back as text in HistoryFolder::problem,
 * with the folder still filled in.
 */
#include "AppFolders.h"

#include "HistoryStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace lumo {

QString UserDataFolder()
{
    // An empty variable counts as unset. A relative value is resolved against the working
    // directory at the time of the call.
    const QString chosen = qEnvironmentVariable("LUMORIA_DATA_DIR");
    if (!chosen.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(chosen));
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lumoria");
}

QStringList ShippedFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.absolutePath(),
            QDir::cleanPath(programFolder.absoluteFilePath(QStringLiteral(LUMORIA_SHIPPED_FROM_BIN)))};
}

QString FindInFolders(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(name);
        // A folder that happens to bear the name is passed over, and the search goes on.
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

namespace {

// Writes through a temporary file renamed into place, so that an interrupted
// copy never leaves a truncated history for the next start to trust.
QString CopyWhole(const QString& from, const QString& to)
{
    // Returns an empty string on success, else the reason. Each early return leaves target
    // uncommitted, so QSaveFile discards its temporary file.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        // An empty read alone does not tell a failure from the end of the file, so the error state
        // decides.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return source.errorString();
        if (target.write(chunk) != chunk.size())
            return target.errorString();
    }
    // Only here does the file appear under its final name; errors held back from earlier writes
    // also surface here.
    if (!target.commit())
        return target.errorString();
    // An installed sample may be read-only; the user's copy takes new drawings.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QString();
}

} // namespace

HistoryFolder ChooseHistoryFolder(const QDir& workingDirectory, const QString& dataFolder,
                                  const QString& sampleFile)
{
    const QString databaseName = QLatin1String(HistoryStore::DatabaseName);
    // Checked before anything is created, so a program started beside a history leaves the data
    // folder untouched.
    if (!HistoryStore::findFileNoCase(workingDirectory, databaseName).isEmpty())
        return {QDir(workingDirectory.absolutePath()), QString(), QString()};

    HistoryFolder chosen{QDir(dataFolder), QString(), QString()};
    if (!QDir().mkpath(dataFolder)) {
        chosen.problem =
            QStringLiteral("Could not create the data folder %1.").arg(QDir::toNativeSeparators(dataFolder));
        return chosen;
    }
    // Ignoring case matters here too: a history whose name differs only in case must keep the
    // sample from being copied in beside it.
    if (!HistoryStore::findFileNoCase(chosen.folder, databaseName).isEmpty())
        return chosen;
    const QString target = chosen.folder.absoluteFilePath(databaseName);
    if (sampleFile.isEmpty() || !QFileInfo(sampleFile).isFile()) {
        chosen.problem =
            QStringLiteral("%1 holds no history, and the sample history was not found to copy there.")
                .arg(QDir::toNativeSeparators(dataFolder));
        return chosen;
    }
    const QString error = CopyWhole(sampleFile, target);
    if (error.isEmpty())
        chosen.copiedTo = target;
    else
        chosen.problem = QStringLiteral("Could not copy the sample history to %1: %2")
                             .arg(QDir::toNativeSeparators(target), error);
    return chosen;
}

HistoryFolder ChooseHistoryFolder()
{
    // FindInFolders gives an empty path when no sample is installed; that becomes a problem only
    // if neither folder holds a history.
    return ChooseHistoryFolder(QDir::current(), UserDataFolder(),
                               FindInFolders(ShippedFolders(), QLatin1String(HistoryStore::DatabaseName)));
}

QString HomeRelativePath(const QString& path)
{
    const QString home = QDir::homePath();
    const QString clean = QDir::cleanPath(path);
    // The added slash keeps a sibling folder from matching: with home /home/user, /home/user/a.db
    // becomes ~/a.db but /home/user2/a.db stays whole. A home of "/" is never shortened.
    if (home != QLatin1String("/") && (clean == home || clean.startsWith(home + QLatin1Char('/'))))
        return QStringLiteral("~") + clean.mid(home.size());
    return QDir::toNativeSeparators(clean);
}

} // namespace lumo
