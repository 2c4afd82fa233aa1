/*
 * Keeps a ticket book in an SQLite file: makes it, reads it whole or only its prizes, and changes
 * it. Reads go through ReadBook, which runs a reader function inside one transaction and gives
 * default content when there is no file. Changes go through TicketBookFile::change, which makes a
 * missing book, opens a WriteSession, checks the file's kind, version, content and game, backs it
 * up, runs the caller's statements and commits. Game rules are read before tickets, since they
 * decide the number columns. Notes for the player gather in m_notes until takeNotes hands them
 * over.
 */
#include "TicketBookFile.h"

#include "domain/GameRules.h"
#include "domain/Outcomes.h"
#include "store/AppFolders.h"
#include "store/DurableCopy.h"
#include "store/HistoryStore.h"
#include "store/WriteSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace lumo {

namespace {

// CreateBook writes this pair and ProbeBook compares it, so a change of either text would make the
// books already written count as foreign files.
const QString FormatKey = QStringLiteral("format");
const QString FormatValue = QStringLiteral("Lumoria ticket book");
const QString VersionKey = QStringLiteral("version");
// CheckVersion compares this as text first and as a number only to recognise a newer book.
const QString VersionValue = QStringLiteral("1");
// What CreateBook names the book while it is being made: "<book>.new-XXXXXX".
const QString NewBookInfix = QStringLiteral(".new-");

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The database's own message is preferred; text() is the fallback when the database gave none.
QString SqlReason(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

// A named connection to one file for one piece of work, removed afterwards.
class BookConnection
{
public:
    BookConnection(const QString& path, bool readOnly)
    {
        // Each object needs its own name, because addDatabase replaces a connection whose name is
        // already in use. The counter is atomic so that connections made in several threads do not
        // share one.
        static std::atomic<int> next{0};
        m_name = QStringLiteral("lumoria-ticket-book-%1").arg(next++);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The result is not reported here, so users of the class ask db().isOpen() before they run
        // a query.
        db.open();
    }
    ~BookConnection()
    {
        {
            // The inner block ends this handle before removeDatabase, which needs every handle and
            // query of the connection gone. For the same reason callers declare their QSqlDatabase
            // and QSqlQuery after the BookConnection, so that those are destroyed first. The false
            // keeps the lookup from opening the connection again.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would hold the same name, and the first of the two to go would remove the connection
    // under the other.
    BookConnection(const BookConnection&) = delete;
    BookConnection& operator=(const BookConnection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

Status Failure(const QString& message)
{
    return Status::failure(message);
}

QString NotABookMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("\"%1\" is not a Lumoria ticket book (%2).").arg(Native(path), reason);
}

// Whether the open file is a ticket book.
Status ProbeBook(QSqlDatabase& db, const QString& path)
{
    QSqlQuery query(db);
    // SQLite looks into a file only when a statement needs it, so a file that is no database may
    // open without error and fail here first.
    if (!query.exec(TicketBookKind().probeQuery))
        return Failure(NotABookMessage(path, sqliteReason(query.lastError(), TicketBookKind())));
    // A missing format row and a row with another value are refused alike.
    if (!query.next() || query.value(0).toString() != FormatValue)
        return Failure(NotABookMessage(path, QStringLiteral("its table BookInfo does not name it one")));
    return Status();
}

// Flushes the folder's own entries, as flushing a file does not promise that its new name survives
// a power cut. Returns 0, or the errno of the step that failed.
int SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is saved before close, which may overwrite it.
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// The BookInfo keys of the game a book is for; a Lumoria book has none of them.
const QString GameKey = QStringLiteral("game");
// Holds the drawing days as DrawDaysText writes them; ReadDrawDays turns them back into the mask.
const QString DaysKey = QStringLiteral("days");
const QString GameNameKey = QStringLiteral("game-name");
const QString BonusNameKey = QStringLiteral("bonus-name");

// The columns of a ticket's numbers: Ball1 .. BallK, then Lumoria's LumoBall
// or another game's Bonus1 .. BonusB (the bonus numbers a ticket picks).
QStringList NumberColumns(const GameRules& rules)
{
    // This order is a contract: addTickets binds a ticket's numbers in it and TicketFromRow reads
    // them by position. Five mains and two bonus numbers give Ball1 to Ball5, Bonus1, Bonus2.
    QStringList columns;
    for (int i = 1; i <= rules.mainCount; ++i)
        columns << QStringLiteral("Ball%1").arg(i);
    if (rules.isLumoria())
        columns << QStringLiteral("LumoBall");
    else
        for (int i = 1; i <= rules.ticketBonusCount(); ++i)
            columns << QStringLiteral("Bonus%1").arg(i);
    return columns;
}

// The column list of the SELECTs whose rows go to TicketFromRow. A column added or moved here must
// be added or moved there too.
QString TicketColumnsText(const GameRules& rules)
{
    return QStringLiteral("TicketId, ") + NumberColumns(rules).join(QStringLiteral(", ")) +
           QStringLiteral(", FirstDate, Draws, Label, Stake");
}

// The tables of a new book, one statement each, as CreateBook runs them one by one. AUTOINCREMENT
// keeps SQLite from giving a removed ticket's id to a later ticket, and addTickets relies on new
// ids being above the old ones. Prizes are keyed by outcome name and jackpots by date, so each has
// at most one row.
QStringList Schema(const GameRules& rules)
{
    QStringList numbers;
    for (const QString& column : NumberColumns(rules))
        numbers << column + QStringLiteral(" SMALLINT NOT NULL");
    return {
        QStringLiteral("CREATE TABLE BookInfo (Key TEXT PRIMARY KEY, Value TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Tickets (TicketId INTEGER PRIMARY KEY AUTOINCREMENT, ") +
            numbers.join(QStringLiteral(", ")) +
            QStringLiteral(", FirstDate DATE NOT NULL, Draws INTEGER NOT NULL, "
                           "Label TEXT NOT NULL DEFAULT '', Stake REAL NOT NULL DEFAULT 1)"),
        QStringLiteral("CREATE TABLE Prizes (Outcome TEXT PRIMARY KEY, Amount REAL NOT NULL)"),
        QStringLiteral("CREATE TABLE Jackpots (GameDate DATE PRIMARY KEY, Amount REAL NOT NULL)"),
    };
}

// The game the open book is for: Lumoria's when BookInfo names none.
Expected<GameRules> ReadBookRules(QSqlDatabase& db, const QString& path)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Key, Value FROM BookInfo")))
        return Expected<GameRules>::failure(QStringLiteral("The ticket book \"%1\" is damaged: %2.")
                                                .arg(Native(path), SqlReason(query.lastError())));
    // Collected in a map first, so the order of the rows does not matter. A key that is missing
    // later reads as an empty string.
    QMap<QString, QString> info;
    while (query.next())
        info.insert(query.value(0).toString(), query.value(1).toString());
    GameRules rules;
    // Without the game key, the other game keys are not looked at and the default rules stand.
    if (!info.contains(GameKey))
        return rules;
    rules.gameName = info.value(GameNameKey);
    rules.bonusName = info.value(BonusNameKey);
    // The drawing days are read only once the shape was understood, so the message tells the first
    // problem.
    QString problem = ReadGameShape(info.value(GameKey), rules);
    if (problem.isEmpty())
        problem = ReadDrawDays(info.value(DaysKey), rules.drawDays);
    if (!problem.isEmpty())
        return Expected<GameRules>::failure(
            QStringLiteral("The ticket book \"%1\" is damaged: the game it is for cannot be read. %2")
                .arg(Native(path), problem));
    return rules;
}

// Makes the empty book at path when there is no file there: written in full
// to a temporary file beside it, flushed, then linked under its name, which
// fails when another program made the file meanwhile (its book is kept).
Status CreateBook(const QString& path, const GameRules& rules)
{
    // exists() follows links and is false for a link whose target is missing. The second test
    // keeps such a link from being taken for a free name.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        return Status();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Failure(
            QStringLiteral("Could not make the folder \"%1\" for the ticket book.").arg(Native(folder)));
    // The file lies beside the book because neither link nor rename works across file systems. The
    // six X are replaced by random characters, and TidyNewBookLeftovers recognises leftovers by
    // that length. On an early return, temp removes its file when it is destroyed.
    QTemporaryFile temp(path + NewBookInfix + QStringLiteral("XXXXXX"));
    if (!temp.open())
        return Failure(QStringLiteral("Could not make the ticket book \"%1\": %2.")
                           .arg(Native(path), temp.errorString()));
    const QString tempPath = temp.fileName();
    {
        // The block closes the connection before the file is flushed and gets its final name, so
        // SQLite is done with it by then.
        BookConnection connection(tempPath, false);
        QSqlDatabase db = connection.db();
        if (!db.isOpen())
            return Failure(QStringLiteral("Could not make the ticket book \"%1\": %2.")
                               .arg(Native(path), SqlReason(db.lastError())));
        QSqlQuery query(db);
        // Once ok is false no further statement runs, so query.lastError() below still belongs to
        // the step that failed. Nothing is rolled back by hand, as the temporary file is thrown
        // away as a whole.
        bool ok = query.exec(QStringLiteral("BEGIN"));
        for (const QString& statement : Schema(rules))
            ok = ok && query.exec(statement);
        ok = ok && query.prepare(QStringLiteral("INSERT INTO BookInfo (Key, Value) VALUES (?, ?), (?, ?)"));
        if (ok) {
            query.addBindValue(FormatKey);
            query.addBindValue(FormatValue);
            query.addBindValue(VersionKey);
            query.addBindValue(VersionValue);
            ok = query.exec();
        }
        // Another game's book names it, so that a ticket of another shape is refused.
        if (ok && !rules.isLumoria()) {
            ok = query.prepare(
                QStringLiteral("INSERT INTO BookInfo (Key, Value) VALUES (?, ?), (?, ?), (?, ?), "
                               "(?, ?)"));
            // Names and texts are bound as values, so a quote in a game's name cannot break the
            // statement. The four pairs fill the eight places in order.
            for (const auto& [key, value] :
                 {std::pair{GameKey, GameShapeText(rules)}, std::pair{DaysKey, DrawDaysText(rules.drawDays)},
                  std::pair{GameNameKey, rules.gameName}, std::pair{BonusNameKey, rules.bonusName}}) {
                query.addBindValue(key);
                query.addBindValue(value);
            }
            ok = ok && query.exec();
        }
        ok = ok && query.exec(QStringLiteral("COMMIT"));
        if (!ok)
            return Failure(QStringLiteral("Could not make the ticket book \"%1\": %2.")
                               .arg(Native(path), SqlReason(query.lastError())));
    }
    // The content must reach the disk before the name does, or a power cut could leave the book's
    // name on an incomplete file.
    if (::fsync(temp.handle()) != 0)
        return Failure(QStringLiteral("Could not make the ticket book \"%1\": %2.")
                           .arg(Native(path), QString::fromLocal8Bit(strerror(errno))));
    // link does not replace an existing file, but rename does. So rename is tried only when link
    // failed for another reason than EEXIST and the name is still free. EEXIST counts as success,
    // because a book is then in place.
    const QByteArray from = QFile::encodeName(tempPath);
    const QByteArray to = QFile::encodeName(path);
    // A file system without hard links gets a rename, once nothing is there.
    if (::link(from.constData(), to.constData()) != 0 && errno != EEXIST && !QFileInfo::exists(path) &&
        ::rename(from.constData(), to.constData()) != 0)
        return Failure(QStringLiteral("Could not make the ticket book \"%1\": %2.")
                           .arg(Native(path), QString::fromLocal8Bit(strerror(errno))));
    // After a link the file has two names, and this takes away the temporary one while the book
    // stays. When another program was first, it deletes the book that is not needed. After a
    // rename there is nothing left under this name.
    temp.remove();
    // A folder that cannot be flushed does not fail the call, since the book is already in place
    // and usable.
    SyncFolder(folder);
    return Status();
}

// Gives dates the year-month-day form that TicketFromRow and ReadBookFrom parse, such as
// 2026-12-15.
QString IsoText(QDate date)
{
    return date.toString(Qt::ISODate);
}

// A stored ticket row as a ticket, or why the book is damaged.
Expected<BookTicket> TicketFromRow(const QSqlQuery& query, const QString& path, const GameRules& rules,
                                   int bonusColumns)
{
    BookTicket ticket;
    ticket.id = query.value(0).toLongLong();
    // Runs on through all the columns after the id. With five mains and one bonus number, the
    // mains are columns 1 to 5, the bonus 6, FirstDate 7, Draws 8, Label 9 and Stake 10.
    int column = 1;
    for (int i = 0; i < rules.mainCount; ++i)
        ticket.numbers.main.push_back(query.value(column++).toInt());
    for (int i = 0; i < bonusColumns; ++i)
        ticket.numbers.bonus.push_back(query.value(column++).toInt());
    // Text that is no date gives an invalid QDate, and a Draws value that is no number gives 0.
    // TicketProblem below refuses both.
    ticket.firstDate = QDate::fromString(query.value(column++).toString(), Qt::ISODate);
    ticket.draws = query.value(column++).toInt();
    ticket.label = query.value(column++).toString();
    ticket.stake = query.value(column++).toDouble();
    // The drawing days are not stored with each ticket; they come from the book's game, and the
    // ticket's dates() needs them.
    ticket.drawDays = rules.drawDays;
    // The columns keep the order in which the numbers were given, while a BookTicket holds its
    // mains ascending.
    std::sort(ticket.numbers.main.begin(), ticket.numbers.main.end());
    std::sort(ticket.numbers.bonus.begin(), ticket.numbers.bonus.end());
    if (const QString problem = TicketProblem(ticket, rules); !problem.isEmpty())
        return Expected<BookTicket>::failure(
            QStringLiteral("The ticket book \"%1\" is damaged: ticket %2 cannot be read. %3")
                .arg(Native(path))
                .arg(ticket.id)
                .arg(problem));
    return ticket;
}

// The whole book through an open connection: refused, naming the file, when
// the file is no ticket book or a row cannot be read.
// The prizes the book sets, over the defaults (prizes holds them on entry).
Status ReadPrizesFrom(QSqlDatabase& db, const QString& path, const GameRules& rules, PrizeTable& prizes)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Outcome, Amount FROM Prizes")))
        return Failure(QStringLiteral("The ticket book \"%1\" is damaged: %2.")
                           .arg(Native(path), SqlReason(query.lastError())));
    while (query.next()) {
        // The outcome is found by name, so a stored prize does not depend on the index an outcome
        // has.
        const int outcome = OutcomeFromName(query.value(0).toString(), rules);
        const double amount = query.value(1).toDouble();
        // 0 or less covers two cases: -1 for a name the game does not have and 0 for the jackpot,
        // which has no fixed prize. AmountProblem serves only as a yes or no here, so it gets no
        // name for the amount.
        if (outcome <= 0 || !AmountProblem(amount, QString()).isEmpty())
            return Failure(
                QStringLiteral("The ticket book \"%1\" is damaged: its prize of \"%2\" cannot be read.")
                    .arg(Native(path), query.value(0).toString()));
        // Written straight into the caller's table, so after a failure it may hold some of the
        // book's prizes. Both callers drop it then.
        prizes[static_cast<std::size_t>(outcome)] = amount;
    }
    return Status();
}

// Reads by several SELECTs, so the caller should hold a transaction round it, or tickets, prizes
// and jackpots could come from different states of the book.
Expected<TicketBook> ReadBookFrom(QSqlDatabase& db, const QString& path)
{
    using Result = Expected<TicketBook>;
    if (Status probed = ProbeBook(db, path); !probed)
        return Result::failure(probed.error());
    const auto damaged = [&path](const QSqlQuery& query) {
        return Result::failure(QStringLiteral("The ticket book \"%1\" is damaged: %2.")
                                   .arg(Native(path), SqlReason(query.lastError())));
    };
    // Read before the tickets because the rules decide the column names, the default prizes and
    // the checks on each row.
    const Expected<GameRules> rules = ReadBookRules(db, path);
    if (!rules)
        return Result::failure(rules.error());
    TicketBook book;
    book.rules = *rules;
    book.prizes = DefaultPrizes(*rules);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ") + TicketColumnsText(*rules) +
                    QStringLiteral(" FROM Tickets ORDER BY TicketId")))
        return damaged(query);
    // Counted from the column list, so it holds for Lumoria's LumoBall as well as for Bonus
    // columns: six number columns less five mains leave 1.
    const int bonusColumns = int(NumberColumns(*rules).size()) - rules->mainCount;
    while (query.next()) {
        // One unreadable ticket refuses the whole book; a shorter list would look like a complete
        // one.
        const Expected<BookTicket> ticket = TicketFromRow(query, path, *rules, bonusColumns);
        if (!ticket)
            return Result::failure(ticket.error());
        book.tickets.append(*ticket);
    }
    // next() returns false at the end of the rows and also on an error. Without this test, a read
    // that broke off midway would pass as a smaller book.
    if (query.lastError().isValid())
        return damaged(query);
    if (Status read = ReadPrizesFrom(db, path, book.rules, book.prizes); !read)
        return Result::failure(read.error());
    if (!query.exec(QStringLiteral("SELECT GameDate, Amount FROM Jackpots")))
        return damaged(query);
    while (query.next()) {
        const QDate date = QDate::fromString(query.value(0).toString(), Qt::ISODate);
        const double amount = query.value(1).toDouble();
        if (!date.isValid() || !AmountProblem(amount, QString()).isEmpty())
            return Result::failure(
                QStringLiteral("The ticket book \"%1\" is damaged: its jackpot of \"%2\" cannot be read.")
                    .arg(Native(path), query.value(0).toString()));
        // The map sorts by date, so the query needs no ORDER BY.
        book.jackpots.insert(date, amount);
    }
    return book;
}

// A book of another format version may keep its tickets in ways this program
// does not know, and a change written as this version makes would damage it.
Status CheckVersion(QSqlDatabase& db, const QString& path)
{
    // Asked only by change; read and readPrizes do not look at the version.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT Value FROM BookInfo WHERE Key = ?"));
    query.addBindValue(VersionKey);
    if (!query.exec())
        return Failure(QStringLiteral("The ticket book \"%1\" is damaged: %2.")
                           .arg(Native(path), SqlReason(query.lastError())));
    // A missing version row gives an empty text, which ends in the last message below.
    const QString version = query.next() ? query.value(0).toString() : QString();
    if (version == VersionValue)
        return Status();
    bool isNumber = false;
    // With a version of 1 here, "2" is called newer, while "0" or "abc" is called unknown. Both
    // are refused, only the advice differs.
    if (const int number = version.toInt(&isNumber); isNumber && number > VersionValue.toInt())
        return Failure(QStringLiteral("The ticket book \"%1\" is of a newer format (version %2) than this "
                                      "program writes (version %3), so it is not changed. Use the newer "
                                      "Lumoria that made it.")
                           .arg(Native(path), version, VersionValue));
    // The text comes from the file and may have any length, so only its first 40 characters are
    // shown.
    return Failure(QStringLiteral("The ticket book \"%1\" names a format version this program does not "
                                  "know (\"%2\"), so it is not changed.")
                       .arg(Native(path), version.left(40)));
}

// Whether the file at path holds nothing a player entered: no tables yet, or
// the empty tables of a book being made (a half-made one is rolled back first).
bool HoldsNothingEntered(const QString& path)
{
    // Opened for writing, because SQLite rolls back a half-made book from its journal only when it
    // may write.
    BookConnection connection(path, false);
    QSqlDatabase db = connection.db();
    // A file that cannot be opened or queried counts as holding something, so the caller keeps it.
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) || !query.next())
        return false;
    // No table at all means that the making stopped before its transaction was committed.
    if (query.value(0).toInt() == 0)
        return true;
    // A database without these three tables makes the query fail, which gives false and so keeps a
    // file that is something else. One ticket, prize or jackpot is enough to give false as well.
    return query.exec(
               QStringLiteral("SELECT (SELECT count(*) FROM Tickets) + (SELECT count(*) FROM Prizes) + "
                              "(SELECT count(*) FROM Jackpots)")) &&
           query.next() && query.value(0).toInt() == 0;
}

// Under the write lock: the books that making a book left beside it when it
// was killed ("<book>.new-XXXXXX" and its journal). A second name of the book
// itself (killed after linking it in place) or an empty book is removed; a
// file holding anything else is kept and named in the returned note.
QString TidyNewBookLeftovers(const QString& target)
{
    const QFileInfo book(target);
    const QDir folder = book.absoluteDir();
    const QString prefix = book.fileName() + NewBookInfix;
    const QString journalSuffix = QStringLiteral("-journal");
    QString notes;
    // The names are listed once before anything is removed, so removing files does not disturb the
    // loop.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!entry.startsWith(prefix))
            continue;
        // For a book named "book", the entries "book.new-a1B2c3" and "book.new-a1B2c3-journal"
        // both give the name "book.new-a1B2c3".
        const QString name = entry.endsWith(journalSuffix) ? entry.chopped(journalSuffix.size()) : entry;
        // Six is the number of X in CreateBook's template. A name with a longer or shorter ending
        // was not made there and is left alone.
        if (name.size() != prefix.size() + 6)
            continue;
        const QString path = folder.absoluteFilePath(name);
        // A journal is not judged by itself. While its book exists it stays, because
        // HoldsNothingEntered may need it to roll that book back.
        if (entry != name) {
            // A journal whose book is gone holds nothing that can be put back.
            if (!QFileInfo::exists(path))
                QFile::remove(folder.absoluteFilePath(entry));
            continue;
        }
        // The identity is compared first, since the book itself holds tickets and would fail the
        // second test. Removing a second name leaves the data under the book's own name.
        if (fileIdentity(path) == fileIdentity(target) || HoldsNothingEntered(path)) {
            QFile::remove(path);
            // The journal goes with its book; removing one that does not exist does nothing.
            QFile::remove(path + journalSuffix);
            continue;
        }
        addNote(notes,
                QStringLiteral("The file \"%1\" was left by the making of the ticket book \"%2\", "
                               "which was interrupted. It is not an empty book, so it was kept: look at "
                               "it and remove it when it is not needed.")
                    .arg(Native(path), Native(target)));
    }
    return notes;
}

} // namespace

// Describes the book to the shared store functions and to ProbeBook. The key in the query must
// stay the same as FormatKey, which CreateBook writes.
StoredFileKind TicketBookKind()
{
    return {QStringLiteral("ticket book"), QStringLiteral("SELECT Value FROM BookInfo WHERE Key = 'format'"),
            QStringLiteral("it holds no table BookInfo of a ticket book")};
}

QString DefaultTicketBookPath()
{
    return QDir(UserDataFolder()).filePath(QString::fromLatin1(TicketBookName));
}

// Only keeps the path and the game; no file is made until the first change. The rules describe the
// tickets this object writes, while a read follows the rules found in the book.
TicketBookFile::TicketBookFile(QString path, GameRules rules)
    : m_path(std::move(path)), m_rules(std::move(rules))
{
}

QString TicketBookFile::backupPath() const
{
    return HistoryStore::backupPathFor(m_path);
}

namespace {

// What readFrom reads from the book at path, in one read transaction; what
// absent gives when the book's file does not exist yet.
template <typename T>
Expected<T> ReadBook(const QString& path, T absent, const std::function<Expected<T>(QSqlDatabase&)>& readFrom)
{
    using Result = Expected<T>;
    const QFileInfo info(path);
    // A link to a missing file is not treated as an absent book. It goes on to the next test and
    // is reported, so that the player does not see an empty book instead.
    if (!info.exists() && !info.isSymLink())
        return absent;
    if (!info.isFile() || !info.isReadable())
        return Result::failure(
            QStringLiteral("The ticket book \"%1\" cannot be read: it is not a readable file.")
                .arg(Native(path)));
    // A writable book is opened for writing, so that SQLite can roll back a
    // change that was interrupted; reading it writes nothing else.
    BookConnection connection(path, !info.isWritable());
    QSqlDatabase db = connection.db();
    if (!db.isOpen())
        return Result::failure(sqlMessage(TicketBookKind(), path, QStringLiteral("open"), db.lastError()));
    QSqlQuery query(db);
    // Keeps the reader's SELECTs on one state of the book, even if another program writes between
    // them.
    if (!query.exec(QStringLiteral("BEGIN")))
        return Result::failure(sqlMessage(TicketBookKind(), path, QStringLiteral("read"), query.lastError()));
    Result read = readFrom(db);
    // Ends the read transaction whether the reader succeeded or not. Its result is not needed,
    // since the reader stored nothing.
    query.exec(QStringLiteral("COMMIT"));
    return read;
}

} // namespace

Expected<TicketBook> TicketBookFile::read() const
{
    // Before the first change, the player sees an empty book of this object's game with that
    // game's default prizes.
    TicketBook absent;
    absent.rules = m_rules;
    absent.prizes = DefaultPrizes(m_rules);
    return ReadBook<TicketBook>(m_path, absent,
                                [this](QSqlDatabase& db) { return ReadBookFrom(db, m_path); });
}

Expected<PrizeTable> TicketBookFile::readPrizes() const
{
    return ReadBook<PrizeTable>(m_path, DefaultPrizes(m_rules),
                                [this](QSqlDatabase& db) -> Expected<PrizeTable> {
                                    // Reads no ticket and no jackpot, so it costs little for a
                                    // large book, and a damaged ticket row does not keep the
                                    // prizes from being read.
                                    if (Status probed = ProbeBook(db, m_path); !probed)
                                        return Expected<PrizeTable>::failure(probed.error());
                                    const Expected<GameRules> rules = ReadBookRules(db, m_path);
                                    if (!rules)
                                        return Expected<PrizeTable>::failure(rules.error());
                                    // The defaults are those of the book's own game, which need
                                    // not be m_rules, and outcome names are looked up by the same
                                    // rules.
                                    PrizeTable prizes = DefaultPrizes(*rules);
                                    if (Status read = ReadPrizesFrom(db, m_path, *rules, prizes); !read)
                                        return Expected<PrizeTable>::failure(read.error());
                                    return prizes;
                                });
}

// The one path by which a book is changed. check may refuse the change after looking at the open
// book, and statements makes it; both run before change returns, so they may capture the caller's
// local variables by reference. A failure before the session exists gets notDone added here.
Status TicketBookFile::change(const QString& notDone, const Step& statements, const Step& check) const
{
    // Refused before a new book is made, which would be left behind.
    if (Status own = WriteSession::checkBackupNotShared(TicketBookKind(), m_path); !own)
        return Status::failure(own.error() + QLatin1Char('\n') + notDone);
    if (Status made = CreateBook(m_path, m_rules); !made)
        return Status::failure(made.error() + QLatin1Char('\n') + notDone);
    // The session is given notDone, so the results of open, backUp and commit are returned below
    // without adding it.
    WriteSession session(TicketBookKind(), m_path, notDone);
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    // A book of another version (whose tables this program may misread) or
    // one that cannot be read whole is not changed.
    if (Status probed = ProbeBook(session.db(), m_path); !probed)
        return session.fail(probed.error());
    if (Status known = CheckVersion(session.db(), m_path); !known)
        return session.fail(known.error());
    // Reads every row just to learn that it can be read; of the result only the rules are used.
    const auto book = ReadBookFrom(session.db(), m_path);
    if (!book)
        return session.fail(book.error());
    // A book kept for another game's tickets is not changed with this one's.
    if (!book->rules.sameShape(m_rules))
        return session.fail(
            QStringLiteral("The ticket book \"%1\" is for tickets of %2 (%3), not of %4 (%5).")
                .arg(Native(m_path), book->rules.gameName, GameShapeText(book->rules), m_rules.gameName,
                     GameShapeText(m_rules)));
    // Done only with the session open, as another program could otherwise be making a book under
    // such a name. The note stays in m_notes even when a later step refuses the change.
    addNote(m_notes, TidyNewBookLeftovers(session.target()));
    // Runs before the backup, so a change refused here leaves the earlier backup as it was.
    if (check) {
        if (Status accepted = check(session.db()); !accepted)
            return session.fail(accepted.error());
    }
    // Must come before the statements, so that the backup holds the book as it was before this
    // change.
    if (Status saved = session.backUp(); !saved)
        return saved;
    if (Status done = statements(session.db()); !done)
        return session.fail(done.error());
    return session.commit();
}

QString TicketBookFile::takeNotes() const
{
    // Hands the notes over and empties the store, so each note is given once.
    return std::exchange(m_notes, QString());
}

Expected<QList<qint64>> TicketBookFile::addTickets(const QList<BookTicket>& tickets) const
{
    using Result = Expected<QList<qint64>>;
    const QString notDone = QStringLiteral("No ticket was stored.");
    // Nothing to add is a success with no ids; no book is made and no backup taken.
    if (tickets.isEmpty())
        return QList<qint64>();
    const QLocale locale;
    // Refuses a list that cannot fit even an empty book before its tickets are checked one by one.
    // roomLeft counts the tickets already held later.
    if (tickets.size() > TicketBookTicketsMax)
        return Result::failure(
            QStringLiteral("%1 tickets are more than a ticket book holds (%2 at most).\n%3")
                .arg(locale.toString(tickets.size()), locale.toString(TicketBookTicketsMax), notDone));
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        // All tickets are checked before the book is opened, so one bad ticket refuses the whole
        // list and nothing is half stored.
        if (const QString problem = NewTicketProblem(tickets.at(i), m_rules); !problem.isEmpty())
            return Result::failure(problem + QLatin1Char('\n') + notDone);
    }
    // Given to change as its check, so it counts within the session that inserts and no other
    // writer can fill the room in between.
    const auto roomLeft = [&](QSqlDatabase& db) {
        QSqlQuery count(db);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM Tickets")) || !count.next())
            return Failure(QStringLiteral("Could not read the ticket book \"%1\": %2.")
                               .arg(Native(m_path), SqlReason(count.lastError())));
        const qint64 held = count.value(0).toLongLong();
        // The book may be filled exactly to TicketBookTicketsMax, but not past it.
        if (held + tickets.size() > TicketBookTicketsMax)
            return Failure(
                QStringLiteral("The ticket book \"%1\" holds %2 tickets: %3 more would take it past "
                               "%4, the most a ticket book holds.")
                    .arg(Native(m_path), locale.toString(held), locale.toString(tickets.size()),
                         locale.toString(TicketBookTicketsMax)));
        return Status();
    };
    // Filled inside the statements below and returned only when change succeeded, so ids of a
    // change that failed do not get out.
    QList<qint64> ids;
    const Status written = change(
        notDone,
        [&](QSqlDatabase& db) {
            const auto writeFailed = [this](const QSqlQuery& query) {
                return Failure(QStringLiteral("Could not write to the ticket book \"%1\": %2.")
                                   .arg(Native(m_path), SqlReason(query.lastError())));
            };
            QSqlQuery insert(db);
            // TicketId is left out so that SQLite gives it. The 4 added places are FirstDate,
            // Draws, Label and Stake: five mains and one bonus number need 6 + 4 = 10.
            const QStringList columns = NumberColumns(m_rules);
            if (!insert.prepare(
                    QStringLiteral("INSERT INTO Tickets (") + columns.join(QStringLiteral(", ")) +
                    QStringLiteral(", FirstDate, Draws, Label, Stake) VALUES (") +
                    QStringList(columns.size() + 4, QStringLiteral("?")).join(QStringLiteral(", ")) +
                    QLatin1Char(')')))
                return writeFailed(insert);
            for (const BookTicket& ticket : tickets) {
                // Values are bound by position, so they must follow the column order exactly.
                // NewTicketProblem has already confirmed that the counts of numbers fit the
                // columns. Binding starts again at the first place after each exec.
                for (int n : ticket.numbers.main)
                    insert.addBindValue(n);
                for (int n : ticket.numbers.bonus)
                    insert.addBindValue(n);
                insert.addBindValue(IsoText(ticket.firstDate));
                insert.addBindValue(ticket.draws);
                // An empty label is stored as empty text, not NULL.
                insert.addBindValue(ticket.label.isNull() ? QString::fromLatin1("") : ticket.label);
                insert.addBindValue(ticket.stake);
                if (!insert.exec())
                    return writeFailed(insert);
                ids.append(insert.lastInsertId().toLongLong());
            }
            // The rows are read back: a book whose triggers drop, change or add
            // rows would otherwise have ids reported for tickets it does not hold.
            QSqlQuery readBack(db);
            readBack.setForwardOnly(true);
            // New ids lie above all earlier ones, so starting at the first new id selects the rows
            // of this call and leaves out older tickets.
            readBack.prepare(QStringLiteral("SELECT ") + TicketColumnsText(m_rules) +
                             QStringLiteral(" FROM Tickets WHERE TicketId >= ? ORDER BY TicketId"));
            readBack.addBindValue(ids.constFirst());
            if (!readBack.exec())
                return writeFailed(readBack);
            const auto notKept = [this](qint64 id) {
                return Failure(
                    QStringLiteral("The ticket book \"%1\" did not keep the ticket written as ticket "
                                   "%2: something in the book's file drops, changes or adds to what "
                                   "is written to it.")
                        .arg(Native(m_path))
                        .arg(id));
            };
            for (qsizetype i = 0; i < tickets.size(); ++i) {
                // Made equal to what a read gives: the id, the game's drawing days and sorted
                // numbers. Without this, a ticket given as 9, 3, 5 would seem changed, as it is
                // read back as 3, 5, 9.
                BookTicket expected = tickets.at(i);
                expected.id = ids.at(i);
                expected.drawDays = m_rules.drawDays;
                std::sort(expected.numbers.main.begin(), expected.numbers.main.end());
                std::sort(expected.numbers.bonus.begin(), expected.numbers.bonus.end());
                // A missing row, an unreadable one and one that differs in any field all count as
                // not kept. A null and an empty label compare equal, so storing empty text for a
                // null label is no difference.
                const bool kept = readBack.next() && [&] {
                    const Expected<BookTicket> stored =
                        TicketFromRow(readBack, m_path, m_rules, int(columns.size()) - m_rules.mainCount);
                    return stored && *stored == expected;
                }();
                if (!kept)
                    return notKept(ids.at(i));
            }
            // A row beyond the expected ones was added by something other than the inserts above.
            if (readBack.next())
                return notKept(readBack.value(0).toLongLong());
            return Status();
        },
        roomLeft);
    if (!written)
        return Result::failure(written.error());
    return ids;
}

Status TicketBookFile::removeTickets(const QList<qint64>& ids) const
{
    // An empty list succeeds without making or opening a book.
    if (ids.isEmpty())
        return Status();
    // Looks for every id before the first DELETE, because deleting an id that does not exist is no
    // error in SQL. One unknown id therefore refuses the whole list.
    const auto check = [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT 1 FROM Tickets WHERE TicketId = ?"));
        for (qint64 id : ids) {
            query.addBindValue(id);
            if (!query.exec())
                return Failure(QStringLiteral("Could not read the ticket book \"%1\": %2.")
                                   .arg(Native(m_path), SqlReason(query.lastError())));
            if (!query.next())
                return Failure(
                    QStringLiteral("The ticket book \"%1\" holds no ticket %2.").arg(Native(m_path)).arg(id));
            // Ends the SELECT, which still stands on its row, before the next id is bound and
            // before change goes on to the backup.
            query.finish();
        }
        return Status();
    };
    return change(
        QStringLiteral("No ticket was removed."),
        [&](QSqlDatabase& db) {
            QSqlQuery remove(db);
            remove.prepare(QStringLiteral("DELETE FROM Tickets WHERE TicketId = ?"));
            // An id given twice passes the check both times, and its second DELETE then removes
            // nothing.
            for (qint64 id : ids) {
                remove.addBindValue(id);
                if (!remove.exec())
                    return Failure(QStringLiteral("Could not write to the ticket book \"%1\": %2.")
                                       .arg(Native(m_path), SqlReason(remove.lastError())));
            }
            return Status();
        },
        check);
}

Status TicketBookFile::setPrize(int outcome, double amount) const
{
    const QString notDone = QStringLiteral("The prize was not changed.");
    const GameOutcomes outcomes(m_rules);
    // Valid indexes run from 1 to count() - 1; this also guards the later lookup of the outcome's
    // name.
    if (outcome <= 0 || outcome >= outcomes.count())
        return Status::failure(
            QStringLiteral("The prize of %1 is the jackpot, which is entered for each drawing date.\n%2")
                .arg(outcomes.name(0), notDone));
    if (const QString problem = AmountProblem(amount, QStringLiteral("A prize")); !problem.isEmpty())
        return Status::failure(problem + QLatin1Char('\n') + notDone);
    return change(notDone, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        // Outcome is the primary key, so REPLACE overwrites an earlier prize instead of adding a
        // second row. An amount of 0 is stored too, and then outcomeWins is false for that
        // outcome.
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO Prizes (Outcome, Amount) VALUES (?, ?)"));
        query.addBindValue(outcomes.name(outcome));
        query.addBindValue(amount);
        if (!query.exec())
            return Failure(QStringLiteral("Could not write to the ticket book \"%1\": %2.")
                               .arg(Native(m_path), SqlReason(query.lastError())));
        return Status();
    });
}

// An amount sets or replaces the jackpot of the date; no amount removes it, which makes the
// jackpot unknown again.
Status TicketBookFile::setJackpot(QDate date, std::optional<double> amount) const
{
    const QString notDone = QStringLiteral("The jackpot was not changed.");
    if (!m_rules.isDrawingDay(date))
        return Status::failure(
            m_rules.drawDays == TuesdayAndFriday
                ? QStringLiteral("The jackpot's date %1 is not a Tuesday or a Friday.\n%2")
                      .arg(IsoText(date), notDone)
                : QStringLiteral("The jackpot's date %1 is not a drawing day of %2 (%3).\n%4")
                      .arg(IsoText(date), m_rules.gameName, DrawDaysText(m_rules.drawDays), notDone));
    if (date.year() < FirstDrawingYear || date.year() > LastTicketYear)
        return Status::failure(QStringLiteral("The jackpot's date %1 is not in the years %2 to %3.\n%4")
                                   .arg(IsoText(date))
                                   .arg(FirstDrawingYear)
                                   .arg(LastTicketYear)
                                   .arg(notDone));
    // Tests whether an amount was given, not its value, so a jackpot of 0 is stored and not taken
    // for a removal.
    if (amount) {
        if (const QString problem = AmountProblem(*amount, QStringLiteral("A jackpot")); !problem.isEmpty())
            return Status::failure(problem + QLatin1Char('\n') + notDone);
    }
    return change(notDone, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (amount) {
            query.prepare(QStringLiteral("INSERT OR REPLACE INTO Jackpots (GameDate, Amount) VALUES (?, ?)"));
            query.addBindValue(IsoText(date));
            query.addBindValue(*amount);
        } else {
            // Removing a jackpot that was not entered changes no row and still succeeds.
            query.prepare(QStringLiteral("DELETE FROM Jackpots WHERE GameDate = ?"));
            query.addBindValue(IsoText(date));
        }
        if (!query.exec())
            return Failure(QStringLiteral("Could not write to the ticket book \"%1\": %2.")
                               .arg(Native(m_path), SqlReason(query.lastError())));
        return Status();
    });
}

} // namespace lumo
