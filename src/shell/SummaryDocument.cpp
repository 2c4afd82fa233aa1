/*
 * Turns the ranking tables into lines of text cells at character columns, and turns those lines
 * into plain text or painted pages. BuildSummaryDocument() makes one section for the main numbers
 * and, where there is a bonus ranking, a second for the bonus. PlainText() and RenderSummary()
 * both read that same document, so a change of layout made in the sections reaches both.
 */
#include "SummaryDocument.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace lumo {

namespace {

constexpr int FirstColumn = 1;
constexpr int CountHeadingColumn = 20;
constexpr int DateHeadingColumn = 40;
constexpr int CountColumn = 25;
constexpr int DateColumn = 45;

SummaryLine TextLine(const QString& text)
{
    return {{{FirstColumn, text}}};
}

SummaryLine Columns(const QString& first, const QString& count, const QString& date, int countColumn,
                    int dateColumn)
{
    return {{{FirstColumn, first}, {countColumn, count}, {dateColumn, date}}};
}

QString Underscores(qsizetype count)
{
    return QString(count, QLatin1Char('_'));
}

// Row i joins ranking[i] with lastDrawnTexts[i], so the texts must be in ranking order, not keyed
// by the drawn number. A row with no text keeps an empty date cell.
SummarySection Section(const QString& title, const QString& numberHeading, qsizetype numberUnderscores,
                       const NumberTable<RankEntry>& ranking, const NumberTable<QString>& lastDrawnTexts)
{
    const int N = ranking.size();
    const QString countHeading = QStringLiteral("Times Picked");
    const QString dateHeading = QStringLiteral("Last Date Picked");
    SummarySection section;
    // The five extra lines are the title, a blank, the headings, their underscores and another
    // blank.
    section.lines.reserve(N + 5);
    section.lines << TextLine(title) << SummaryLine{}
                  << Columns(numberHeading, countHeading, dateHeading, CountHeadingColumn, DateHeadingColumn)
                  << Columns(Underscores(numberUnderscores), Underscores(countHeading.size()),
                             Underscores(dateHeading.size()), CountHeadingColumn, DateHeadingColumn)
                  << SummaryLine{};
    for (int i = 1; i <= N; ++i) {
        section.lines << Columns(SummaryNumberText(ranking[i].Number), SummaryNumberText(ranking[i].Count),
                                 lastDrawnTexts.holds(i) ? lastDrawnTexts[i] : QString(), CountColumn,
                                 DateColumn);
    }
    return section;
}

} // namespace

QString PrintSummaryQuestion()
{
    return QStringLiteral("Do you want to print a Winning Number Summary?");
}

SummaryDocument BuildSummaryDocument(const HistoryTables& tables)
{
    SummaryDocument document;
    document.sections << Section(QStringLiteral("Numbers Picked Info"), QStringLiteral("Number"), 6,
                                 tables.MainRanking, tables.MainLastDrawnText);
    if (tables.BonusRanking.empty())
        return document;
    // The bonus heading's rule is one underscore longer than the word.
    const QString bonusWord = tables.rules.isLumoria() ? QStringLiteral("Glimball") : tables.rules.bonusName;
    SummarySection bonus = Section(QStringLiteral("%1 Numbers Picked Info").arg(bonusWord), bonusWord,
                                   bonusWord.size() + 1, tables.BonusRanking, tables.BonusLastDrawnText);
    // Set on the bonus section alone, so the main section begins wherever the output begins.
    bonus.startsNewPage = true;
    document.sections << bonus;
    return document;
}

QString SummaryNumberText(int value)
{
    const QString digits = QString::number(value);
    // The blank stands where a minus sign would, so 7 becomes " 7 " and -7 becomes "-7 ", both
    // three characters wide.
    return (value < 0 ? digits : QLatin1Char(' ') + digits) + QLatin1Char(' ');
}

QString PlainTextLine(const SummaryLine& line)
{
    QString text;
    for (const SummaryCell& cell : line.cells) {
        // Columns count from 1 and string positions from 0. A cell at column 25 starts at position
        // 24, so after the three characters of " 7 " it is preceded by 21 added blanks.
        const qsizetype start = cell.column - 1;
        if (text.size() < start)
            text += QString(start - text.size(), QLatin1Char(' '));
        text += cell.text;
    }
    return text;
}

QStringList PlainTextLines(const SummarySection& section)
{
    QStringList lines;
    lines.reserve(section.lines.size());
    for (const SummaryLine& line : section.lines)
        lines << PlainTextLine(line);
    return lines;
}

QString PlainText(const SummaryDocument& document)
{
    QString text;
    for (const SummarySection& section : document.sections) {
        // The check for empty text keeps a form feed from opening the output, which would give a
        // blank first page.
        if (section.startsNewPage && !text.isEmpty())
            text += QLatin1Char('\f');
        for (const QString& line : PlainTextLines(section))
            text += line + QLatin1Char('\n');
    }
    return text;
}

bool RenderSummary(const SummaryDocument& document, QPagedPaintDevice* device)
{
    if (device == nullptr)
        return false;
    QPainter painter;
    if (!painter.begin(device))
        return false;

    // Measured against the device, because a printer's resolution differs from the screen's and
    // the positions below are in device units.
    const QFontMetricsF metrics(painter.font(), device);
    const qreal columnWidth = metrics.averageCharWidth();
    const qreal lineHeight = metrics.lineSpacing();
    const qreal pageHeight = device->height();

    bool pageUsed = false;
    qreal top = 0;
    auto nextPage = [&] {
        device->newPage();
        top = 0;
        pageUsed = false;
    };
    for (const SummarySection& section : document.sections) {
        // A section that wants a new page gets none if the current page is still bare.
        if (section.startsNewPage && pageUsed)
            nextPage();
        for (const SummaryLine& line : section.lines) {
            if (pageUsed && top + lineHeight > pageHeight)
                nextPage();
            // drawText() takes the baseline, not the top of the letters, so the ascent is added;
            // without it the first line would be cut off at the top.
            const qreal baseline = top + metrics.ascent();
            for (const SummaryCell& cell : line.cells)
                painter.drawText(QPointF((cell.column - 1) * columnWidth, baseline), cell.text);
            top += lineHeight;
            // Blank lines count as use of the page too, since they take up height.
            pageUsed = true;
        }
    }
    return painter.end();
}

} // namespace lumo
