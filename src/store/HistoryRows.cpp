#include "HistoryRows.h"

#include "domain/DrawingValidity.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace lumo {

const QString drawingColumns = QStringLiteral("GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, LumoBall");
const QString selectDrawings = QStringLiteral("SELECT ") + drawingColumns + QStringLiteral(" FROM GameData");

namespace {

constexpr int DrawingColumnCount = 7;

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

DrawingRecord recordFromStatement(sqlite3_stmt* statement, int first)
{
    DrawingRecord record;
    const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(statement, first));
    record.GameDate = isoDateOf(date, date ? sqlite3_column_bytes(statement, first) : 0);
    for (int k = 1; k <= 5; ++k)
        record.main.push_back(ballValue(statement, first + k));
    record.bonus.push_back(ballValue(statement, first + 6));
    return record;
}

// The stored texts of the values of a row just read into record that record
// does not hold as they are: an unreadable date, a ball that is no whole number
// or lies beyond int.
QList<StoredText> storedTextsOf(sqlite3_stmt* statement, int first, const DrawingRecord& record)
{
    QList<StoredText> texts;
    auto keep = [&](int column) {
        const int at = first + column;
        if (sqlite3_column_type(statement, at) == SQLITE_NULL) {
            texts.append({column, true, QString()});
            return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, at));
        texts.append(
            {column, false, QString::fromUtf8(text, text ? sqlite3_column_bytes(statement, at) : 0)});
    };
    if (!record.GameDate.isValid())
        keep(0);
    const std::array<int, 6> balls{record.main.value(0), record.main.value(1), record.main.value(2),
                                   record.main.value(3), record.main.value(4), record.bonus.value(0)};
    for (int k = 0; k < 6; ++k) {
        if (balls[std::size_t(k)] == NotAWholeValue ||
            balls[std::size_t(k)] == std::numeric_limits<int>::max())
            keep(k + 1);
    }
    return texts;
}
} // namespace

DrawingRecord recordFromQuery(const QSqlQuery& query)
{
    DrawingRecord record;
    record.GameDate = isoDate(query.value(0));
    for (int k = 1; k <= 5; ++k)
        record.main.push_back(ballValue(query.value(k)));
    record.bonus.push_back(ballValue(query.value(6)));
    return record;
}

bool readAllDrawings(const QSqlDatabase& db, QList<DrawingRecord>& drawings, QSqlError& error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectDrawings + QStringLiteral(" ORDER BY rowid"))) {
        error = query.lastError();
        return false;
    }
    while (query.next())
        drawings.append(recordFromQuery(query));
    error = query.lastError();
    return !error.isValid();
}

Status readStoredRows(const QSqlDatabase& db, const QString& path, const StoredRowTaker& take, bool texts)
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
    static const QByteArray select =
        (QStringLiteral("SELECT rowid, ") + drawingColumns + QStringLiteral(" FROM GameData ORDER BY rowid"))
            .toUtf8();
    if (sqlite3_prepare_v2(connection, select.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return failure();
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            return Status();
        if (step != SQLITE_ROW)
            return failure();
        const DrawingRecord record = recordFromStatement(statement, 1);
        take(sqlite3_column_int64(statement, 0), record,
             texts ? storedTextsOf(statement, 1, record) : QList<StoredText>());
    }
}

bool insertDrawings(QSqlDatabase& db, qsizetype count,
                    const std::function<DrawingRecord(qsizetype)>& drawingAt, QSqlError& error)
{
    // Many rows per statement, bound by name: Qt's own work for each statement
    // and for each positional value (it makes up a name for it) would cost
    // several times SQLite's insert when a whole file is imported.
    constexpr qsizetype RowsPerStatement = 64;
    static const QStringList names = [] {
        QStringList all;
        for (qsizetype row = 0; row < RowsPerStatement; ++row) {
            for (int column = 0; column < DrawingColumnCount; ++column)
                all.append(QStringLiteral(":v%1_%2").arg(row).arg(column));
        }
        return all;
    }();
    const auto insertFor = [](qsizetype rows) {
        QString statement =
            QStringLiteral("INSERT INTO GameData (") + drawingColumns + QStringLiteral(") VALUES ");
        for (qsizetype row = 0; row < rows; ++row) {
            statement += row == 0 ? QStringLiteral("(") : QStringLiteral(", (");
            for (int column = 0; column < DrawingColumnCount; ++column) {
                statement += names.at(row * DrawingColumnCount + column);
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
            const qsizetype at = row * DrawingColumnCount;
            query.bindValue(names.at(at), isoDateText(drawing.GameDate));
            qsizetype column = 1;
            for (int ball : drawing.main)
                query.bindValue(names.at(at + column++), ball);
            query.bindValue(names.at(at + column), drawing.bonus.value(0));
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
