/*
 * Prepares a child process to stop at a chosen moment of a file change, and waits for it to get
 * there. HoldingAt passes the point, the count and the file to the preloaded shim through
 * environment variables. WaitUntilHeld then reads standard error until the line that reports the
 * hold appears.
 */
#include "KillPoint.h"

#include <QFileInfo>

namespace lumo::test {

namespace {

const char* PointName(KillPoint point)
{
    switch (point) {
    case KillPoint::BackupWritten:
        return "backup-written";
    case KillPoint::JournalStarted:
        return "journal-started";
    case KillPoint::FileWritten:
        return "file-written";
    case KillPoint::FileSynced:
        return "file-synced";
    case KillPoint::JournalRemoved:
        return "journal-removed";
    }
    return "";
}

// Bounds a hung process only; a held one says so at once.
constexpr int SilenceLimitMs = 120000;

} // namespace

QProcessEnvironment HoldingAt(KillPoint point, int count, const QString& file)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_POINT_SHIM));
    // The value joins name and count: JournalStarted with count 2 gives "journal-started:2".
    environment.insert(QStringLiteral("LUMORIA_KILL_POINT"),
                       QStringLiteral("%1:%2").arg(QLatin1String(PointName(point))).arg(count));
    // Made absolute here, so the path does not depend on the child's working directory.
    environment.insert(QStringLiteral("LUMORIA_KILL_POINT_FILE"), QFileInfo(file).absoluteFilePath());
    // The sanitizers' runtime wants to be loaded first; the shim needs none.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    return environment;
}

bool WaitUntilHeld(QProcess& process, QString* why)
{
    const QByteArray held("held at the kill point\n");
    // Output is gathered across reads because the awaited line can arrive in pieces.
    QByteArray err;
    process.setReadChannel(QProcess::StandardError);
    bool reached = false;
    while (!(reached = err.contains(held))) {
        // False means silence or the end of the process. Each new output starts the limit afresh,
        // so it bounds one silence and not the whole run.
        if (!process.waitForReadyRead(SilenceLimitMs)) {
            err += process.readAllStandardError();
            // The line may be among the last bytes read; continue goes back to the loop condition,
            // which then sets reached.
            if (err.contains(held))
                continue;
            *why = process.state() == QProcess::Running
                       ? QStringLiteral("the process went silent before it reached the kill point")
                       : QStringLiteral("the process ended before it reached the kill point: ") +
                             QString::fromLocal8Bit(err);
            break;
        }
        err += process.readAllStandardError();
    }
    process.setReadChannel(QProcess::StandardOutput);
    return reached;
}

} // namespace lumo::test
