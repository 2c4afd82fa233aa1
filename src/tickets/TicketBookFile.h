#pragma once

#include "TicketBook.h"
#include "domain/Expected.h"
#include "store/AppFolders.h"
#include "store/SqliteFile.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace lumo {

// ---------------------------------------------------------------------------
// The ticket book's file: SQLite, "Lumoria-Tickets.db" in the user's data
// folder, apart from the history (whose format it leaves alone). Tables:
//   BookInfo (Key TEXT PRIMARY KEY, Value TEXT): Key 'format' = 'Lumoria ticket
//            book', Key 'version' = '1'; a file without them is no ticket book.
//            A book for another game than Lumoria names it there: 'game' (its
//            shape, as GameShapeText writes it), 'days', 'game-name' and
//            'bonus-name'; a Lumoria book has none of them.
//   Tickets  (TicketId INTEGER PRIMARY KEY AUTOINCREMENT, Ball1..Ball5, LumoBall
//            SMALLINT, FirstDate DATE as YYYY-MM-DD, Draws INTEGER, Label TEXT,
//            Stake REAL); another game's book has Ball1..BallK and Bonus1..BonusB,
//            the bonus numbers a ticket picks (none for a same-drum bonus)
//   Prizes   (Outcome TEXT PRIMARY KEY as GameOutcomes::name, Amount REAL): the prizes
//            the player set; an outcome without a row has its default prize.
//   Jackpots (GameDate DATE PRIMARY KEY, Amount REAL): the entered jackpots; a
//            date without a row has an unknown jackpot.
//
// Every change is one transaction under the file's write lock, after the file
// has been copied to its backup ("<file>.bak" beside it, as the history's
// backup is named): a change that fails, or is killed, leaves the book as it
// was; a failed backup writes nothing. The file is made on the first change:
// the empty book is written to a temporary file beside it and then put in
// place under its name, so a kill never leaves a half-made book; what such a
// kill leaves beside it ("<file>.new-XXXXXX") is tidied by the next change. A
// file that is not a ticket book or is damaged is refused with a message naming
// it, and nothing is written; so is a change of a book of another version (one
// a newer program made), whose message names its version.
// ---------------------------------------------------------------------------

// The ticket book as the write session knows it: a file with the table
// BookInfo (the session's probe); the format row is checked as the book is read.
StoredFileKind TicketBookKind();

// The book in the user's data folder (UserDataFolder()), named TicketBookName.
QString DefaultTicketBookPath();

class TicketBookFile;

// The ticket book of the history at historyPath whose game is eras: the
// player's one book (DefaultTicketBookPath) for a history of Lumoria's game
// (its current rules Lumoria's, whatever its older eras), as Lumoria's always
// was; HistoryTicketBookPath for a history of any other game.
TicketBookFile TicketBookForHistory(const QString& historyPath, const GameEras& eras);

class TicketBookFile
{
public:
    // rules: the game of the history the book belongs to. A book made by a
    // change is made for it; a book for a game of another shape is read as it
    // is, but not changed.
    explicit TicketBookFile(QString path, GameRules rules = GameRules::Lumoria());

    const QString& path() const { return m_path; }
    const GameRules& rules() const { return m_rules; }
    // HistoryStore::backupPathFor(path()).
    QString backupPath() const;

    // The whole book; a book whose file does not exist yet is empty (with the
    // default prizes), and reading it makes no file.
    Expected<TicketBook> read() const;
    // Only the prizes (the defaults where the book sets none, and for a book
    // not made yet), without reading every ticket.
    Expected<PrizeTable> readPrizes() const;

    // Stores the tickets (each checked with NewTicketProblem first) in one change:
    // all of them or none. Their ids, in order. An empty list writes nothing.
    Expected<QList<qint64>> addTickets(const QList<BookTicket>& tickets) const;
    // Removes the tickets; an id the book does not hold refuses them all.
    Status removeTickets(const QList<qint64>& ids) const;
    // Sets the prize of a fixed outcome (not the jackpot, "5+LB").
    Status setPrize(int outcome, double amount) const;
    // Sets the jackpot of a drawing date, or makes it unknown.
    Status setJackpot(QDate date, std::optional<double> amount) const;
    // What the changes since the last call have to tell besides success or
    // failure (a tidied leftover of an interrupted change); empty when nothing.
    QString takeNotes() const;

private:
    // One change through the store's write session: the file is made when
    // missing, opened for writing, its write lock taken and read whole (a file
    // that is no ticket book or is damaged stops here); check may refuse the
    // change then, before anything is written; the file is copied to the
    // backup, statements run and the transaction is committed. notDone ends a
    // failure's message.
    using Step = std::function<Status(QSqlDatabase&)>;
    Status change(const QString& notDone, const Step& statements, const Step& check = {}) const;

    QString m_path;
    GameRules m_rules;
    mutable QString m_notes; // see takeNotes
};

inline TicketBookFile TicketBookForHistory(const QString& historyPath, const GameEras& eras)
{
    return TicketBookFile(eras.current().isLumoria() ? DefaultTicketBookPath()
                                                     : HistoryTicketBookPath(historyPath),
                          eras.current());
}

} // namespace lumo
