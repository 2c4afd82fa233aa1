/*
 * Turns drawings into CSV text and writes it to a file the user chose. The whole text is built in
 * memory first, row by row through AppendRow, and then handed to Write in one piece. A history
 * with a single Lumoria era gets the fixed header and width; other histories get both from
 * WidthOf, so that header and rows have the same number of columns. CheckExportTarget is separate:
 * WriteExport does not call it, so a caller has to do so before writing.
 */
#include "ResultsExport.h"

#include "store/HistoryStore.h"
#include "store/OutputTarget.h"
#include "store/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <utility>

namespace lumo {

namespace {

// A stored text as one CSV field: quoted when it holds a separator, a quote,
// a line end or blanks at either end (which a reader would trim).
QByteArray CsvField(const QString& text)
{
    QByteArray field = text.toUtf8();
    const bool quoted = field.contains(',') || field.contains('"') || field.contains('\n') ||
                        field.contains('\r') || field.startsWith(' ') || field.endsWith(' ') ||
                        field.startsWith('\t') || field.endsWith('\t');
    if (!quoted)
        return field;
    // Inner quotes are doubled before the outer ones are added, so 7 "x" becomes "7 ""x""".
    field.replace('"', "\"\"");
    return '"' + field + '"';
}

// The columns of an export: as many mains and bonus numbers as the widest era draws.
struct ExportWidth
{
    // These defaults match the columns of ExportHeader and have to change together with it.
    int mains = 5;
    int bonus = 1;
};

ExportWidth WidthOf(const GameEras& eras)
{
    // Starts from 0 rather than the defaults, which would give a game of 4 main numbers a fifth,
    // empty column. Eras of 5 and 1 and of 6 and 2 numbers give a width of 6 and 2.
    ExportWidth width{0, 0};
    for (const RuleEra& era : eras.eras()) {
        width.mains = std::max(width.mains, era.rules.mainCount);
        width.bonus = std::max(width.bonus, era.rules.bonusCount);
    }
    return width;
}

bool LumoriaHistory(const GameEras& eras)
{
    return eras.count() == 1 && eras.current().isLumoria();
}

// With a row, the text stored for a column wins over the drawing's value; without a row, or where
// textOf gives no text, the drawing's value is written. Numbers beyond width are left out, so
// width has to cover the drawing.
void AppendRow(QByteArray& csv, const DrawingRecord& drawing, const StoredDrawing* row, ExportWidth width)
{
    auto stored = [row](int column) { return row ? row->textOf(column) : nullptr; };
    auto append = [&](int column, const QByteArray& value) {
        if (const StoredText* text = stored(column))
            csv.append(text->null ? QByteArray() : CsvField(text->text));
        else
            csv.append(value);
    };
    append(0, drawing.GameDate.isValid() ? drawing.GameDate.toString(Qt::ISODate).toLatin1() : QByteArray());
    for (int k = 0; k < width.mains; ++k) {
        csv.append(',');
        if (k < drawing.main.size())
            append(k + 1, QByteArray::number(drawing.main[k]));
    }
    for (int k = 0; k < width.bonus; ++k) {
        csv.append(',');
        // The stored column follows the drawing's own count of main numbers, not the width. With 5
        // main numbers in a width of 6, the first bonus number is looked up as column 6 but
        // written as the eighth field, after an empty sixth ball.
        if (k < drawing.bonus.size())
            append(int(drawing.main.size()) + 1 + k, QByteArray::number(drawing.bonus[k]));
    }
    csv.append('\n');
}

void AppendRow(QByteArray& csv, const DrawingRecord& drawing, const StoredDrawing* row)
{
    AppendRow(csv, drawing, row, ExportWidth());
}

Status Write(const QString& path, const QByteArray& csv)
{
    if (const QString reason = SaveOutput(path, [&csv](QSaveFile& file) { return WriteOutput(file, csv); });
        !reason.isEmpty())
        return Status::failure(QStringLiteral("Could not write the export file \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), reason));
    return Status();
}

} // namespace

QByteArray ExportCsv(const QList<DrawingRecord>& drawings)
{
    QByteArray csv;
    // The 32 bytes a row are an estimate to save regrowing; longer rows still fit, as the array
    // grows when needed.
    csv.reserve(qsizetype(sizeof ExportHeader) + drawings.size() * 32);
    csv.append(ExportHeader).append('\n');
    for (const DrawingRecord& drawing : drawings)
        AppendRow(csv, drawing, nullptr);
    return csv;
}

QByteArray ExportCsv(const QList<StoredDrawing>& rows)
{
    QByteArray csv;
    csv.reserve(qsizetype(sizeof ExportHeader) + rows.size() * 32);
    csv.append(ExportHeader).append('\n');
    for (const StoredDrawing& row : rows)
        AppendRow(csv, row.drawing, &row);
    return csv;
}

Status WriteExport(const QString& path, const QList<DrawingRecord>& drawings)
{
    return Write(path, ExportCsv(drawings));
}

Status WriteExport(const QString& path, const QList<StoredDrawing>& rows)
{
    return Write(path, ExportCsv(rows));
}

QByteArray ExportHeaderFor(const GameEras& eras)
{
    if (LumoriaHistory(eras))
        return QByteArray(ExportHeader);
    const ExportWidth width = WidthOf(eras);
    QByteArray header("date");
    for (int k = 0; k < width.mains; ++k)
        header += ",ball" + QByteArray::number(k + 1);
    QByteArray name;
    // Keeping letters and digits alone means the name needs no quoting in the header: "Lucky Star"
    // becomes "luckystar". The current era names the column for all eras.
    for (const QChar c : eras.current().bonusName.toLower()) {
        if (c.isLetterOrNumber())
            name += QString(c).toUtf8();
    }
    if (name.isEmpty())
        name = "bonus";
    for (int k = 0; k < width.bonus; ++k)
        header += ',' + name + (width.bonus > 1 ? QByteArray::number(k + 1) : QByteArray());
    return header;
}

QByteArray ExportCsv(const QList<StoredDrawing>& rows, const GameEras& eras)
{
    if (LumoriaHistory(eras))
        return ExportCsv(rows);
    const ExportWidth width = WidthOf(eras);
    QByteArray csv = ExportHeaderFor(eras);
    csv.reserve(csv.size() + 1 + rows.size() * 32);
    csv.append('\n');
    for (const StoredDrawing& row : rows)
        AppendRow(csv, row.drawing, &row, width);
    return csv;
}

Status WriteExport(const QString& path, const QList<StoredDrawing>& rows, const GameEras& eras)
{
    return Write(path, ExportCsv(rows, eras));
}

Status CheckExportTarget(const QString& target, const HistoryStore& store)
{
    // Device and inode after links; {0, 0} when nothing is there.
    const auto identity = fileIdentity(target);
    // Without this test, a new target and a backup that does not exist yet would both be {0, 0}
    // and pass for the same file.
    const bool exists = identity != decltype(identity){0, 0};
    const QString shown = QDir::toNativeSeparators(target);
    if (exists && identity == fileIdentity(store.databasePath()))
        return Status::failure(
            QStringLiteral("\"%1\" is the history file: an export written there would replace the drawings "
                           "with text. Choose another file.")
                .arg(shown));
    if (exists && identity == fileIdentity(store.backupPath()))
        return Status::failure(
            QStringLiteral("\"%1\" is the backup of the history: an export written there would replace it "
                           "with text, and the last change could no longer be undone. Choose another file.")
                .arg(shown));
    return CheckOutputTarget(target);
}

} // namespace lumo
