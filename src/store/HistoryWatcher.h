#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <utility>

namespace lumo {

// Tells when the history file was changed by someone else: another program
// (lumoria-cli, a second window) appending, importing or undoing.
//
// The file and its folder are watched; a change of either is looked at after
// a short quiet time, and when the file (or its write-ahead log, or whatever
// file its name leads to after a rename or an undo) is no longer the one last
// acknowledged, changedElsewhere() is emitted, once, until the next
// acknowledge(). A file that is gone is a change too.
class HistoryWatcher : public QObject
{
    Q_OBJECT

public:
    // The file as it is when the watcher is made counts as acknowledged.
    explicit HistoryWatcher(QString historyPath, QObject* parent = nullptr);

    // The file as it is now is what the program shows: call after a load and
    // after the program's own writes.
    void acknowledge();

    // The quiet time after the last event before the file is looked at.
    static constexpr int SettleMilliseconds = 300;

Q_SIGNALS:
    // The history (or its WAL, or its name's target after a rename or an undo
    // by another program) changed since acknowledge().
    void changedElsewhere();

private:
    // Device, inode, size and modification time (in nanoseconds) of the file
    // and of its "-wal"; zeros for a file that is not there.
    using Signature = std::array<qint64, 8>;
    Signature currentSignature() const;
    // Watches the file and its WAL, again once another file has taken a name.
    void watchFiles();
    QString walPath() const;
    void settle();

    QString m_path;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    Signature m_acknowledged{};
    // The file and its WAL as watched: path, device and inode (zeros: not watched).
    std::array<std::pair<QString, std::pair<qint64, qint64>>, 2> m_watched{};
    bool m_told = false;
};

} // namespace lumo
