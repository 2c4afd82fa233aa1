#pragma once

#include "DrawingRecord.h"
#include "Expected.h"

#include <QDir>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace lumo {

// A stored value that the drawing does not hold as it is: a date that reads as
// no date, or a ball that is no whole number (NULL, 1.5, text) or lies beyond
// int. Kept so that an export loses nothing and a message can name it.
struct StoredText
{
    int column = 0;    // 0 GameDate, 1 to 5 Ball1 to Ball5, 6 LumoBall
    bool null = false; // nothing stored (SQL NULL)
    QString text;      // the stored value as text
    friend bool operator==(const StoredText&, const StoredText&) = default;
};

// A stored row with its SQLite rowid, which names it in messages.
struct StoredDrawing
{
    qint64 rowid = 0;
    DrawingRecord drawing;
    // The values the drawing does not hold as stored (ReadStoredRows fills it).
    QList<StoredText> texts{};

    // The stored text of a column (0 GameDate, 1 to 6 the balls); null when the
    // drawing holds the value as stored.
    const StoredText* textOf(int column) const
    {
        for (const StoredText& text : texts) {
            if (text.column == column)
                return &text;
        }
        return nullptr;
    }
};

// The drawing history file: one SQLite table GameData, one row per drawing,
// store order = rowid order.
//
// ReadDrawings uses a read-only connection kept open for the store's life;
// FindDrawing and AppendDrawing each open their own connection for one call.
// Every failure comes back as a message that names the file.
class HistoryStore
{
public:
    static constexpr auto DatabaseName = "NY-Lumo.mdb";
    static constexpr auto BackupName = "NY-Lumo.bak";

    // Looks the files up in folder (the working directory by default).
    explicit HistoryStore(const QDir& folder = QDir::current());
    // Opens exactly this database file; the backup goes beside it.
    static HistoryStore forFile(const QString& databasePath);
    ~HistoryStore();
    HistoryStore(HistoryStore&&) noexcept;
    HistoryStore& operator=(HistoryStore&&) noexcept;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    Expected<QList<DrawingRecord>> ReadDrawings();
    Expected<std::optional<DrawingRecord>> FindDrawing(QDate date) const;
    // Copies the file to the backup, then stores the drawing, all under one write
    // lock: a failed backup stores nothing, a failed store leaves the file as it was.
    Status AppendDrawing(const DrawingRecord& drawing) const;
    // The same for several drawings at once, stored in the given order in one
    // transaction after one backup: all of them or none. An empty list writes
    // nothing, the backup included.
    Status AppendDrawings(const QList<DrawingRecord>& drawings) const;
    // The same for count drawings handed out one at a time by drawingAt(0 ..
    // count - 1), so that a caller holding many in a smaller form need not make
    // a list of records first.
    Status AppendDrawings(qsizetype count, const std::function<DrawingRecord(qsizetype)>& drawingAt) const;

    // Every row with its rowid, in store order, read as ReadDrawings reads, with
    // the stored text of every value the drawing does not hold as it is.
    Expected<QList<StoredDrawing>> ReadStoredRows();
    // The drawings of the backup file, in its store order. Fails, naming the file,
    // when there is no backup or it is not a history file.
    Expected<QList<DrawingRecord>> ReadBackup() const;
    // Puts the backup back, so that the latest change is undone: under the write
    // lock, the backup's content becomes the history and the history's the
    // backup, each written to a temporary file, flushed and renamed into place,
    // each file keeping its permissions. Doing it twice gives both files back.
    // Refused, with nothing changed, when there is no backup, it is not a history
    // file or the history cannot be written.
    Status RestoreBackup();

    // The database file this store reads (resolved afresh on each call).
    QString databasePath() const;
    QString backupPath() const;

    // The entry of folder named name, matched without regard to case; the exact
    // spelling wins when several match. Empty when there is none.
    static QString FindFileNoCase(const QDir& folder, const QString& name);

private:
    HistoryStore(const QDir& folder, QString fixedFile);
    void closeReadBinding();
    // Reads every row in store order through the read binding, handing each to
    // take with its rowid (and, with texts, the stored texts of the values the
    // drawing does not hold as they are).
    Status readEachRow(const std::function<void(qint64, const DrawingRecord&, QList<StoredText>&&)>& take,
                       bool texts = false);

    QDir m_folder;
    QString m_fixedFile;
    QString m_readConnection;
    QString m_readPath;
    std::pair<quint64, quint64> m_readFile{}; // device and inode the binding has open
};

} // namespace lumo
