#pragma once

// The reading of a results file: its bytes from the disk, and its rows from
// the bytes, each checked, with the line it starts on.

#include "ResultsFileRows.h"
#include "ResultsFileText.h"
#include "ResultsImport.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace lumo::importing {

// What the reading of a file's rows found.
struct RowsRead
{
    QString failure;      // why the file cannot be imported; empty when it can
    bool started = false; // a header or a drawing was read
    bool header = false;  // the file has a header
};

// What a results source tells the reading that it cannot tell by itself.
struct ReadOptions
{
    DateForm dateForm = DateForm::Auto;
    SourceColumns columns; // not set: found from the header
    // A column of numbers with no bonus column beside it ends with the bonus.
    bool bonusMayBeLast = false;
};

// Reads the rows of a file's bytes (path names it in messages): the drawings
// that pass the row check go to rows with the line they start on, the refused
// rows and the skipped title lines to plan.
RowsRead ReadRows(const QString& path, QByteArrayView bytes, QDate today, const GameEras& eras,
                  ImportPlan& plan, std::vector<PackedDrawing>& rows, const ReadOptions& options = {});

// The texts of the given rows (first line and the lines the row goes on over,
// sorted by first line), from the file's bytes.
QList<QString> RowTexts(QByteArrayView bytes, const std::vector<std::pair<int, int>>& rows);

} // namespace lumo::importing
