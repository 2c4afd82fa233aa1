#include "HistoryRows.h"

#include "domain/DrawingValidity.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace lumo {

QString selectDrawings(const DrawingLayout& layout)
{
    return QStringLiteral("SELECT ") + layout.columnList() + QStringLiteral(" FROM GameData");
}

namespace {

// "YYYY-MM-DD" (and anything after it, such as a time of day) read without the
// general date parser, which would dominate the time of a history load. Char is
// a UTF-16 or UTF-8 code unit: the text comes from Qt or from SQLite itself.
template <typename Char> QDate isoDateOf(const Char* text, qsizetype size)
{
    if (!text || size < 10 || text[4] != Char('-') || text[7] != Char('-'))
        return QDate();
    auto digits = [&](qsizetype from, qsizetype count) {
        int number = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const auto c = text[i];
            if (c < Char('0') || c > Char('9'))
                return -1;
            number = number * 10 + int(c - Char('0'));
        }
        return number;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day); // invalid when the numbers name no day
}

QDate isoDate(const QVariant& value)
{
    const QString text = value.toString();
    return isoDateOf(text.utf16(), text.size());
}

} // namespace

QString isoDateText(QDate date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return QString::fromLatin1(text);
}

namespace {

// A ball value as stored, by its storage class. A whole number beyond int reads
// as INT_MAX (outside every range); NULL, text that is no whole number and
// fractions such as 1.5 read as NotAWholeValue, never rounded or defaulted into
// a ball.
int ballFromInteger(qlonglong number)
{
    if (number < std::numeric_limits<int>::min() + 1 || number > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

int ballFromReal(double number)
{
    if (!std::isfinite(number) || std::trunc(number) != number)
        return NotAWholeValue;
    return std::abs(number) < 1e15 ? ballFromInteger(static_cast<qlonglong>(number))
                                   : std::numeric_limits<int>::max();
}

int ballFromText(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // toLongLong takes surrounding blanks; a stored " 7" is not a number.
    if (!ok || text.trimmed() != text)
        return NotAWholeValue;
    return ballFromInteger(number);
}

int ballValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return ballFromInteger(value.toLongLong());
    case QMetaType::Double:
        return ballFromReal(value.toDouble());
    case QMetaType::QString:
        return ballFromText(value.toString());
    default:
        return NotAWholeValue;
    }
}

// The same for a column of a row SQLite has just stepped to.
int ballValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return ballFromInteger(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return ballFromReal(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return ballFromText(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                              sqlite3_column_bytes(statement, column)));
    default: // NULL, BLOB
        return NotAWholeValue;
    }
}

// Reads layout's number columns, from the column after first, into record:
// valueAt(column) reads one, isNull(column) says whether it holds NULL. The
// columns an era may leave empty (beyond the layout's required ones) end the
// drawing's numbers at their trailing NULLs; every other value is kept as read.
template <typename Value, typename IsNull>
void readNumbers(DrawingRecord& record, const DrawingLayout& layout, int first, Value valueAt, IsNull isNull)
{
    const auto read = [&](auto& balls, int from, int columns, int required) {
        int count = columns;
        while (count > required && isNull(from + count - 1))
            --count;
        for (int k = 0; k < count; ++k)
            balls.push_back(valueAt(from + k));
    };
    read(record.main, first + 1, layout.mains, layout.requiredMains);
    read(record.bonus, first + 1 + layout.mains, layout.bonus, layout.requiredBonus);
}

DrawingRecord recordFromStatement(sqlite3_stmt* statement, int first, const DrawingLayout& layout)
{
    DrawingRecord record;
    const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(statement, first));
    record.GameDate = isoDateOf(date, date ? sqlite3_column_bytes(statement, first) : 0);
    readNumbers(
        record, layout, first, [statement](int column) { return ballValue(statement, column); },
        [statement](int column) { return sqlite3_column_type(statement, column) == SQLITE_NULL; });
    return record;
}

// The stored texts of the values of a row just read into record that record
// does not hold as they are: an unreadable date, a ball that is no whole number
// or lies beyond int. A text's column is the value's place in the drawing: 0
// the date, 1 .. K its main numbers, then its bonus numbers.
QList<StoredText> storedTextsOf(sqlite3_stmt* statement, int first, const DrawingLayout& layout,
                                const DrawingRecord& record)
{
    QList<StoredText> texts;
    auto keep = [&](int column, int at) {
        if (sqlite3_column_type(statement, at) == SQLITE_NULL) {
            texts.append({column, true, QString()});
            return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, at));
        texts.append(
            {column, false, QString::fromUtf8(text, text ? sqlite3_column_bytes(statement, at) : 0)});
    };
    if (!record.GameDate.isValid())
        keep(0, first);
    const auto unreadable = [](int ball) {
        return ball == NotAWholeValue || ball == std::numeric_limits<int>::max();
    };
    for (int k = 0; k < record.main.size(); ++k) {
        if (unreadable(record.main[k]))
            keep(k + 1, first + 1 + k);
    }
    for (int k = 0; k < record.bonus.size(); ++k) {
        if (unreadable(record.bonus[k]))
            keep(int(record.main.size()) + 1 + k, first + 1 + layout.mains + k);
    }
    return texts;
}
} // namespace

DrawingRecord recordFromQuery(const QSqlQuery& query, const DrawingLayout& layout)
{
    DrawingRecord record;
    record.GameDate = isoDate(query.value(0));
    readNumbers(
        record, layout, 0, [&query](int column) { return ballValue(query.value(column)); },
        [&query](int column) { return query.isNull(column); });
    return record;
}

bool readAllDrawings(const QSqlDatabase& db, QList<DrawingRecord>& drawings, QSqlError& error)
{
    const auto layout = readDrawingLayout(db, QString());
    if (!layout) {
        error = QSqlError(layout.error(), layout.error(), QSqlError::StatementError);
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectDrawings(*layout) + QStringLiteral(" ORDER BY rowid"))) {
        error = query.lastError();
        return false;
    }
    while (query.next())
        drawings.append(recordFromQuery(query, *layout));
    error = query.lastError();
    return !error.isValid();
}

Status readStoredRows(const QSqlDatabase& db, const QString& path, const DrawingLayout& layout,
                      const StoredRowTaker& take, bool texts)
{
    // The rows straight from SQLite: Qt's copy of every value into a variant
    // would take several times as long as SQLite's own work.
    const QVariant handle = db.driver()->handle();
    sqlite3* connection = qstrcmp(handle.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3* const*>(handle.constData())
                              : nullptr;
    if (!connection)
        return Status::failure(
            QStringLiteral("Could not read the history file \"%1\": the database driver is not SQLite's.")
                .arg(QDir::toNativeSeparators(path)));
    sqlite3_stmt* statement = nullptr;
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
    const auto failure = [&] {
        return Status::failure(
            QStringLiteral("Could not read the history file \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), QString::fromUtf8(sqlite3_errmsg(connection))));
    };
    const QByteArray select = (QStringLiteral("SELECT rowid, ") + layout.columnList() +
                               QStringLiteral(" FROM GameData ORDER BY rowid"))
                                  .toUtf8();
    if (sqlite3_prepare_v2(connection, select.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return failure();
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            return Status();
        if (step != SQLITE_ROW)
            return failure();
        const DrawingRecord record = recordFromStatement(statement, 1, layout);
        take(sqlite3_column_int64(statement, 0), record,
             texts ? storedTextsOf(statement, 1, layout, record) : QList<StoredText>());
    }
}

bool insertDrawings(QSqlDatabase& db, const DrawingLayout& layout, qsizetype count,
                    const std::function<DrawingRecord(qsizetype)>& drawingAt, QSqlError& error)
{
    // Many rows per statement, bound by name: Qt's own work for each statement
    // and for each positional value (it makes up a name for it) would cost
    // several times SQLite's insert when a whole file is imported.
    constexpr qsizetype RowsPerStatement = 64;
    const int DrawingColumnCount = layout.columnCount();
    static const int MostColumns = 1 + MaxMainCount + MaxBonusCount;
    static const QStringList names = [] {
        QStringList all;
        for (qsizetype row = 0; row < RowsPerStatement; ++row) {
            for (int column = 0; column < MostColumns; ++column)
                all.append(QStringLiteral(":v%1_%2").arg(row).arg(column));
        }
        return all;
    }();
    const auto nameAt = [](qsizetype row, int column) { return names.at(row * MostColumns + column); };
    const auto insertFor = [&](qsizetype rows) {
        QString statement =
            QStringLiteral("INSERT INTO GameData (") + layout.columnList() + QStringLiteral(") VALUES ");
        for (qsizetype row = 0; row < rows; ++row) {
            statement += row == 0 ? QStringLiteral("(") : QStringLiteral(", (");
            for (int column = 0; column < DrawingColumnCount; ++column) {
                statement += nameAt(row, column);
                statement += column < DrawingColumnCount - 1 ? QStringLiteral(", ") : QStringLiteral(")");
            }
        }
        return statement;
    };
    QSqlQuery query(db);
    qsizetype prepared = 0; // the rows of the statement query holds
    for (qsizetype first = 0; first < count; first += RowsPerStatement) {
        const qsizetype rows = std::min(RowsPerStatement, count - first);
        if (rows != prepared) {
            query.finish();
            if (!query.prepare(insertFor(rows))) {
                error = query.lastError();
                return false;
            }
            prepared = rows;
        }
        for (qsizetype row = 0; row < rows; ++row) {
            const DrawingRecord drawing = drawingAt(first + row);
            query.bindValue(nameAt(row, 0), isoDateText(drawing.GameDate));
            for (int k = 0; k < layout.mains; ++k)
                query.bindValue(nameAt(row, 1 + k), k < drawing.main.size()
                                                        ? QVariant(drawing.main[k])
                                                        : QVariant(QMetaType::fromType<int>()));
            for (int k = 0; k < layout.bonus; ++k)
                query.bindValue(nameAt(row, 1 + layout.mains + k),
                                k < drawing.bonus.size() ? QVariant(drawing.bonus[k])
                                                         : QVariant(QMetaType::fromType<int>()));
        }
        if (!query.exec()) {
            error = query.lastError();
            return false;
        }
    }
    query.finish();
    return true;
}

} // namespace lumo
