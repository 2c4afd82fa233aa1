#pragma once

#include "DrawingRecord.h"
#include "Expected.h"
#include "HistoryStore.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <vector>

namespace lumo {

// ---------------------------------------------------------------------------
// Drawings brought in from a results file (CSV as people get it: comma,
// semicolon or tab separated, quoted fields, a UTF-8 byte-order mark, CRLF or
// LF, an optional header row).
//
// Three shapes are read:
//   - our own export: date,ball1,ball2,ball3,ball4,ball5,lumoball;
//   - seven columns, date, five main numbers, Lumo Ball, with or without a
//     header;
//   - a header naming a date column ("Draw Date"), a column holding the five
//     main numbers separated by blanks ("Winning Numbers") and a Lumo Ball
//     column ("Lumo Ball", "Bonus"); other columns are ignored.
// Dates are YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY.
//
// Every row passes the checks of an entered drawing. A row whose date is
// stored with the same numbers is already present; with other numbers it is a
// conflict and refused. In the file, a repeated identical row counts once, and
// rows of one date with different numbers are all refused.
// ---------------------------------------------------------------------------

// A file larger than this is refused as a whole.
inline constexpr qint64 ImportFileMaxBytes = 64 * 1024 * 1024;
// A line longer than this (without its line end) is refused with the whole file.
inline constexpr int ImportLineMaxBytes = 4096;

// A line of the file that will not be imported. Line 1 is the file's first line.
struct RefusedLine
{
    int line = 0;
    QString reason; // one line, no tabs
    QString text;   // the line as it stands in the file, without its line end
    friend bool operator==(const RefusedLine&, const RefusedLine&) = default;
};

// A drawing of the file kept in 16 bytes: the whole file's rows are held at
// once (to find repeats and conflicts), so they must take less memory than the
// lines they come from.
struct PackedDrawing
{
    qint32 line = 0; // where it stands in the file
    qint32 day = 0;  // Julian day
    std::array<quint8, 6> balls{};

    DrawingRecord drawing() const
    {
        return DrawingRecord{
            QDate::fromJulianDay(day), balls[0], balls[1], balls[2], balls[3], balls[4], balls[5]};
    }
};

// What an import would do, worked out before anything is written.
struct ImportPlan
{
    QString path;                           // the file read
    std::vector<PackedDrawing> newDrawings; // the drawings to add, in date order
    int present = 0;                        // rows already in the history (or repeated in the file)
    QList<RefusedLine> refused;             // in line order

    qsizetype added() const { return qsizetype(newDrawings.size()); }
    // The drawings to add as records (for reports and tests; a copy).
    QList<DrawingRecord> additions() const;
};

// Reads and checks the file against the stored drawings. A file that cannot be
// read, is not text, is empty, too large, holds only a header, has a line that
// is too long or a header that names no usable columns is a failure whose
// message names the file (and the line where one applies).
Expected<ImportPlan> PlanImport(const QString& path, const QList<DrawingRecord>& stored, QDate today);

// Stores the plan's new drawings as one change (backup first, then one
// transaction). A plan that adds nothing writes nothing. Under the write lock
// the plan is checked again: when a date it adds has been stored since it was
// made (by another writer), the import is refused and nothing is stored.
Status StoreImport(const HistoryStore& store, const ImportPlan& plan);

// Report texts, for the window and the command line.
QString ImportSummaryText(const ImportPlan& plan);

// ---- The pieces, for tests ----

// A date as a results file writes it: YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY
// (blanks around it ignored). Invalid when the text is none of these or names
// no day.
QDate ParseImportDate(QByteArrayView text);

// The field separator of a line: the most frequent of comma, semicolon and tab
// outside quotes (comma when there is none, or a tie with it).
char DetectSeparator(QByteArrayView line);

// Splits one line into its fields: quotes removed ("" inside quotes is one
// quote), blanks around each field trimmed. False when a quoted field is not
// closed on the line.
bool SplitFields(QByteArrayView line, char separator, QList<QByteArray>& fields);

} // namespace lumo
