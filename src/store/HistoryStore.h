#pragma once

#include "domain/DrawingRecord.h"
#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "domain/ResultsSource.h"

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
    int column = 0;    // 0 GameDate, then the drawing's numbers from 1: its mains, then its bonus
                       // numbers (for Lumoria 1 to 5 Ball1 to Ball5, 6 LumoBall)
    bool null = false; // nothing stored (SQL NULL)
    QString text;      // the stored value as text
    friend bool operator==(const StoredText&, const StoredText&) = default;
};

// A stored row with its SQLite rowid, which names it in messages.
struct StoredDrawing
{
    qint64 rowid = 0;
    DrawingRecord drawing;
    // The values the drawing does not hold as stored (readStoredRows fills it).
    QList<StoredText> texts{};

    // The stored text of a column (0 GameDate, then the drawing's numbers as
    // StoredText numbers them); null when the drawing holds the value as stored.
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
    // The game and its eras of rules as the file keeps them; Lumoria's single
    // era for a file without rules of its own.
    Expected<GameEras> readEras();

    // Makes an empty history for a game at path, with eras as its rules.
    // Refused, writing nothing, when a file of that name exists.
    static Status createHistory(const QString& path, const GameEras& eras);
    // Adds an era of rules through the write session, after a backup, so that
    // an undo takes it back. Refused, with nothing written, when its first date
    // is not valid or begins another era already, its rules are not sound, or a
    // stored drawing it would cover that fits its present era's rules does not
    // fit the new ones (the message names the first such drawing).
    Status addEra(const RuleEra& era) const;
    Expected<std::optional<DrawingRecord>> FindDrawing(QDate date) const;

    // The results source the file keeps (ResultsSourceTable); an unset one
    // when it keeps none.
    Expected<ResultsSource> readSource();
    // Keeps source as the history's results source (an unset one clears it)
    // through the write session, after a backup, so that an undo takes it back.
    // The address must be a web address; nothing is written otherwise.
    Status setSource(const ResultsSource& source) const;
    // Keeps what a download left (its ETag, Last-Modified and time) in the
    // source, through the write session but without a backup: it changes no
    // drawing, and a backup would replace the one that undoes the last real
    // change. Refused when the file keeps no source.
    Status recordDownload(const QByteArray& etag, const QByteArray& lastModified,
                          const QDateTime& when) const;
    // The file that keeps the last download's bytes beside the history:
    // "<history file>.download".
    QString downloadPath() const;
    // Replaces the last download's bytes with bytes, in one rename, so that the
    // file is the old download or the new one, never a mix.
    Status keepDownload(const QByteArray& bytes) const;

    // Every writer goes through one write session (WriteSession): the history (a link's
    // target, in the target's folder) is opened for writing, its write lock
    // taken and the leftovers of interrupted changes tidied (see
    // tidyInterruptedChanges); then the file is copied to its backup and changed
    // in one transaction. A failed backup stores nothing, a failed store leaves
    // the file as it was.
    //
    // A writer may look at the drawings stored at that moment, under the lock
    // and before anything is written, and refuse: check's failure comes back
    // and nothing is written.
    using WriteCheck = std::function<Status(const QList<DrawingRecord>& storedNow)>;

    // Copies the file to the backup, then stores the drawing.
    Status AppendDrawing(const DrawingRecord& drawing) const;
    // The same for several drawings at once, stored in the given order in one
    // transaction after one backup: all of them or none. An empty list writes
    // nothing, the backup included.
    Status appendDrawings(const QList<DrawingRecord>& drawings) const;
    // The same for count drawings handed out one at a time by drawingAt(0 ..
    // count - 1), so that a caller holding many in a smaller form need not make
    // a list of records first.
    Status appendDrawings(qsizetype count, const std::function<DrawingRecord(qsizetype)>& drawingAt,
                          const WriteCheck& check = {}) const;
    // Whether a change could be written now, for a dry run: the history and its
    // folder can be written, the write lock can be taken and a backup can be
    // made. Writes nothing.
    Status checkWritable() const;

    // Every row with its rowid, in store order, read as ReadDrawings reads, with
    // the stored text of every value the drawing does not hold as it is.
    Expected<QList<StoredDrawing>> readStoredRows();
    // The drawings of the backup file, in its store order. Fails, naming the file,
    // when there is no backup or it is not a history file.
    Expected<QList<DrawingRecord>> readBackup() const;
    // Whether backup can be this history before its latest change. Every change
    // adds drawings at the end and an undo swaps the two files, so one of the two
    // must begin with all the other's drawings in store order; anything else is
    // another history (a backup made for another file, or a file changed by
    // another program), and putting it back is refused.
    Status checkBackupBelongs(const QList<DrawingRecord>& history, const QList<DrawingRecord>& backup) const;
    // Puts the backup back, so that the latest change is undone: under the write
    // lock the two files swap places in one step (an exchange of their names);
    // where the file system cannot exchange names, each is written to a
    // temporary file, flushed and renamed into place, the backup first, so that
    // no moment leaves both files holding the older history. Each file keeps its
    // owner, group and permissions (a note says when the owner could not be
    // kept). Doing it twice gives both files back. Refused, with nothing
    // changed, when there is no backup, it is not this history's or the history
    // cannot be written.
    Status restoreBackup();
    // Takes the write lock and tidies what interrupted changes left beside the
    // history: a temporary copy that the history or the backup already holds (a
    // partial or finished copy) is removed; when the history and the backup are
    // the same file and a copy differs from both (an undo killed between its two
    // renames), that copy becomes the backup again, so nothing is lost; any other
    // copy is kept and named in a note. Every write session does this too.
    Status tidyInterruptedChanges() const;
    // For a dry run, which tidies nothing: the copy that tidyInterruptedChanges
    // would make the backup again (an undo killed between its renames left it),
    // so that an undo would put that copy back; empty when there is none.
    QString interruptedUndoCopy() const;
    // What the writes since the last call have to tell besides success or
    // failure (a tidied leftover, an owner that could not be kept); empty when
    // nothing. The text is gone afterwards.
    QString takeNotes() const;

    // The database file this store reads (resolved afresh on each call).
    QString databasePath() const;
    // The history's own backup (backupPathFor of databasePath()).
    QString backupPath() const;

    // The file a history path is written through: a link's target, else the
    // path made absolute.
    static QString historyTarget(const QString& historyPath);
    // The backup of the history at historyPath, beside its target: "NY-Lumo.bak"
    // for "NY-Lumo.mdb" in any spelling, "<name>.bak" for "<name>.mdb" and
    // "<file>.bak" for any other file name. An existing file of that name in
    // other capitals is used.
    static QString backupPathFor(const QString& historyPath);
    // The files beside backupPath (by its name in any capitals) whose backup
    // backupPathFor names it: "<name>.mdb" and "<name>" both have "<name>.bak".
    static QStringList backupOwners(const QString& backupPath);
    // Another database than the one at keptPath that has the same backup (a
    // ticket book "ny-lumo" beside the history "NY-Lumo.mdb"); empty when none.
    // A change of either would overwrite the backup of the other, so none is made.
    static QString backupSharedWith(const QString& keptPath);

    // The entry of folder named name, matched without regard to case; the exact
    // spelling wins when several match. Empty when there is none.
    static QString findFileNoCase(const QDir& folder, const QString& name);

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
    mutable QString m_notes;                  // see takeNotes
};

} // namespace lumo
