#pragma once

#include "domain/DrawingRecord.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>

namespace lumo::testing {

// What became of a history file: its rows read back, its bytes, SQLite's
// integrity check; and a file the process cannot write.

// Every drawing of the history file at path, read through the history store;
// empty with *error set when it cannot be read.
QList<DrawingRecord> ReadHistoryRows(const QString& path, QString* error);

// The first bytes of a rollback journal that SQLite will play back.
inline const QByteArray JournalMagic = QByteArray::fromHex("d9d505f920a163d7");

// The whole content of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// "ok" when SQLite's integrity check passes on the file, else its findings or
// the error that stopped it.
QString IntegrityCheck(const QString& path);

// A file the process cannot write for the object's life: immutable where the
// process may set that (root ignores permission bits), else read-only.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(QString path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    // False when the file could be written all the same.
    bool holds() const;

private:
    QString m_path;
    bool m_immutable = false;
    QFileDevice::Permissions m_permissions;
};

} // namespace lumo::testing
