#pragma once

#include "domain/DrawingRecord.h"
#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "domain/ResultsSource.h"
#include "domain/UserFile.h"
#include "store/HistoryStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <vector>

namespace lumo {

// ---------------------------------------------------------------------------
// Drawings brought in from a results file (CSV as people get it: comma,
// semicolon or tab separated, quoted fields, also over several lines, a UTF-8
// byte-order mark, CRLF, LF or CR line ends, an optional header row).
//
// Four shapes are read:
//   - our own export: date,ball1,ball2,ball3,ball4,ball5,lumoball;
//   - seven columns, date, five main numbers, Lumo Ball, with or without a
//     header; without a header, further non-empty fields after the seventh
//     are ignored;
//   - a header naming a date column ("Draw Date"), a column holding the five
//     main numbers separated by blanks ("Winning Numbers") and a Lumo Ball
//     column ("Lumo Ball", "Bonus"); other columns are ignored;
//   - a header naming a date column, one column for each main number ("Ball 1"
//     .. "Ball 5" or "Number 1" .. "Number 5") and a Lumo Ball column; other
//     columns ("Multiplier") are ignored.
// Other columns ("Ball Set", "Machine", "DrawNumber") are left aside. A
// results source may name the columns instead (PlanImportOf), and results
// may also come as JSON.
// Lines above the header or the first drawing that are neither (a title such
// as "Lumoria Winning Numbers") are skipped, and the plan says which.
// Dates are YYYY-MM-DD (a time part after a T is left aside), M/D/YYYY,
// MM/DD/YYYY or DD-Mon-YYYY; DD/MM/YYYY when the source says so.
//
// Every row passes the checks of an entered drawing. A row whose date is
// stored with the same numbers is already present; with other numbers it is a
// conflict and refused. In the file, a repeated identical row counts once, and
// rows of one date with different numbers are all refused.
// ---------------------------------------------------------------------------

// A file larger than this is refused as a whole.
inline constexpr qint64 ImportFileMaxBytes = UserFileMaxBytes;
// A line longer than this (without its line end) is refused with the whole
// file, and so is a row that quotes line ends and grows longer than this.
inline constexpr int ImportLineMaxBytes = UserFileLineMaxBytes;

// A results file, as the messages about reading one name it.
inline const UserFileKind ResultsFileKind{QStringLiteral("results file"), QStringLiteral("import"),
                                          QStringLiteral("import it again")};

// A line of the file that will not be imported. Line 1 is the file's first line.
struct RefusedLine
{
    int line = 0;
    QString reason; // one line, no tabs
    // The line as it stands in the file, without its line end; a row that goes
    // on over several lines (a quoted field holding line ends) has them as blanks.
    QString text;
    friend bool operator==(const RefusedLine&, const RefusedLine&) = default;
};

// A drawing of the file kept in 20 bytes: the whole file's rows are held at
// once (to find repeats and conflicts), so they must take less memory than the
// lines they come from.
struct PackedDrawing
{
    // A place of balls that the drawing does not fill (no number is above 90).
    static constexpr quint8 NoBall = 0xff;
    static constexpr int BonusAt = MaxMainCount; // the bonus numbers follow the mains' places

    qint32 line = 0; // where it starts in the file
    qint32 day = 0;  // Julian day
    // The main numbers in places 0 .. MaxMainCount - 1, then the bonus numbers.
    std::array<quint8, MaxMainCount + MaxBonusCount> balls{NoBall, NoBall, NoBall, NoBall, NoBall,
                                                           NoBall, NoBall, NoBall, NoBall, NoBall};
    quint16 moreLines = 0; // lines the row goes on over after its first

    DrawingRecord drawing() const
    {
        DrawingRecord record;
        record.GameDate = QDate::fromJulianDay(day);
        for (int k = 0; k < MaxMainCount && balls[std::size_t(k)] != NoBall; ++k)
            record.main.push_back(balls[std::size_t(k)]);
        for (int k = BonusAt; k < BonusAt + MaxBonusCount && balls[std::size_t(k)] != NoBall; ++k)
            record.bonus.push_back(balls[std::size_t(k)]);
        return record;
    }
};
static_assert(sizeof(PackedDrawing) == 20);

// What an import would do, worked out before anything is written.
struct ImportPlan
{
    QString path;                           // the file read
    std::vector<PackedDrawing> newDrawings; // the drawings to add, in date order
    int present = 0;                        // rows already in the history (or repeated in the file)
    QList<RefusedLine> refused;             // in line order
    // Lines above the header or the first drawing that are neither (a title),
    // left out; their reason says so.
    QList<RefusedLine> skipped;
    GameEras eras; // the rules the rows were checked against, for the messages

    qsizetype added() const { return qsizetype(newDrawings.size()); }
    // The drawings to add as records (for reports and tests; a copy).
    QList<DrawingRecord> additions() const;
};

// Reads and checks the file against the stored drawings. The file is opened
// without waiting (a pipe or a device is refused before anything is read) and
// read once. A file that cannot be read, is not a regular file, is not text,
// is empty, too large, holds only a header, has a line that is too long or a
// header that names no usable columns is a failure whose message names the
// file (and the line where one applies).
// Each row is checked against the era of its date among eras (Lumoria's
// rules by default).
Expected<ImportPlan> PlanImport(const QString& path, const QList<StoredDrawing>& stored, QDate today,
                                const GameEras& eras = GameEras());
// The same against drawings without their stored texts.
Expected<ImportPlan> PlanImport(const QString& path, const QList<DrawingRecord>& stored, QDate today,
                                const GameEras& eras = GameEras());

// The same for the bytes of a file already read; path names it in messages.
Expected<ImportPlan> PlanImportBytes(const QString& path, QByteArrayView bytes,
                                     const QList<StoredDrawing>& stored, QDate today,
                                     const GameEras& eras = GameEras());

// The plan of results read from anywhere (a download, a file): bytes as they
// came, read as source says (its format, columns and date form; a default-made
// source reads them as PlanImportBytes does, and also finds JSON by its first
// character). name names them in messages (the address or the file). JSON is
// an array of objects, one for each drawing, whose fields are named like a
// header's columns (or an object holding that array under one key); numbers
// may be numbers or strings, and a field holding the main numbers may end
// with the bonus. The report's line N + 1 is the Nth object of JSON. A source
// whose columns or date form cannot be read is a failure saying why.
Expected<ImportPlan> PlanImportOf(const QString& name, QByteArrayView bytes, const ResultsSource& source,
                                  const QList<StoredDrawing>& stored, QDate today,
                                  const GameEras& eras = GameEras());

// The whole of a results file, read once: refused (with a message naming it)
// when it is missing, not a regular file or larger than ImportFileMaxBytes.
Expected<QByteArray> ReadResultsFile(const QString& path);

// Stores the plan's new drawings as one change (backup first, then one
// transaction). A plan that adds nothing writes nothing. Under the write lock
// the plan is checked again: when a date it adds has been stored since it was
// made (by another writer), the import is refused and nothing is stored. A
// failure says that none of the drawings was stored.
Status StoreImport(const HistoryStore& store, const ImportPlan& plan);

// Report texts, for the window: counts in the locale's digits and grouping.
QString ImportSummaryText(const ImportPlan& plan, const QLocale& locale = QLocale());
// What the plan skipped above the header or the first drawing, as a sentence;
// empty when nothing was.
QString SkippedLinesText(const ImportPlan& plan, const QLocale& locale = QLocale());

// ---- The pieces, for tests ----

// A date as a results file writes it: YYYY-MM-DD (also with a time part after
// a T), M/D/YYYY, MM/DD/YYYY or DD-Mon-YYYY (blanks around it ignored).
// Invalid when the text is none of these or names no day.
QDate ParseImportDate(QByteArrayView text);
// The same in one form only (Auto: the above).
QDate ParseImportDate(QByteArrayView text, DateForm form);

// The field separator of a line: the most frequent of comma, semicolon and tab
// outside quotes (comma when there is none, or a tie with it).
char DetectSeparator(QByteArrayView line);

// Splits one line into its fields: quotes removed ("" inside quotes is one
// quote), blanks around each field trimmed. False when a quoted field is not
// closed on the line.
bool SplitFields(QByteArrayView line, char separator, QList<QByteArray>& fields);

} // namespace lumo
