#pragma once

#include "stats/HistoryTables.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace lumo {

// The "Winning Number Summary" printout as data: two sections of lines, each
// line made of texts placed at character columns. The printer code places
// each cell at its column; tests read the same lines as plain text.

// A text that starts at a character column; column 1 is the left edge.
struct SummaryCell
{
    int column = 1;
    QString text;
    friend bool operator==(const SummaryCell&, const SummaryCell&) = default;
};

// One printed line; a line without cells is an empty line.
struct SummaryLine
{
    QList<SummaryCell> cells;
    friend bool operator==(const SummaryLine&, const SummaryLine&) = default;
};

struct SummarySection
{
    // The section starts at the top of a new page (the bonus section always does).
    bool startsNewPage = false;
    QList<SummaryLine> lines;
    friend bool operator==(const SummarySection&, const SummarySection&) = default;
};

struct SummaryDocument
{
    // The main numbers (61 lines for Lumoria: 5 and one per number), then the
    // bonus numbers (57 lines) on a new page; no bonus section for a game without one.
    QList<SummarySection> sections;
    friend bool operator==(const SummaryDocument&, const SummaryDocument&) = default;
};

// The question asked before printing.
QString PrintSummaryQuestion();

// The document of the latest history display: MainRanking with
// MainLastDrawnText, then BonusRanking with BonusLastDrawnText, each in table
// order (least drawn first). Headings at columns 1, 20 and 40; the number, its
// times drawn and its last-drawn text at columns 1, 25 and 45. The bonus section
// is named after the game's bonus ("Glimball" for Lumoria).
SummaryDocument BuildSummaryDocument(const HistoryTables& tables);

// A number as printed: one leading blank (the place of the sign), one trailing.
QString SummaryNumberText(int value);

// The line as plain text, each cell starting at its column (padded with
// blanks; a cell that would overlap the text before it follows it directly).
QString PlainTextLine(const SummaryLine& line);
QStringList PlainTextLines(const SummarySection& section);
// The whole document, a form feed before every section that starts a page.
QString PlainText(const SummaryDocument& document);

// Paints the document on a paged device (a printer, a PDF writer) in the
// painter's default font on that device, a column being the font's average
// character width, from the top left of the printable area. A section that
// does not fit on a page continues at the top of the next one. Returns false
// when the device cannot be painted on.
bool RenderSummary(const SummaryDocument& document, QPagedPaintDevice* device);

} // namespace lumo
