/*
 * Checks the stored rows for gaps, repeated dates, left-out rows, wrong weekdays and future dates,
 * and words the findings as tab-separated lines and as sentences. CheckHistory sets the left-out
 * rows aside, sorts the rest by day and handles them one date at a time; the dates that pass set a
 * range, which is then walked along the eras' drawing days to find gaps and the days not stored
 * yet. The text functions work from the finished report or a single problem alone, and read
 * neither rows nor eras.
 */
#include "HistoryCheck.h"

#include "DrawingNumbers.h"
#include "domain/DateText.h"
#include "domain/GameRules.h"

#include <algorithm>
#include <vector>

namespace lumo {

namespace {

using Kind = HistoryProblem::Kind;

// A usable row as its Julian day and its position in the caller's list, so that sorting moves two
// integers instead of whole drawings.
struct DatedRow
{
    qint64 day;
    qsizetype index;
};

HistoryProblem Dated(Kind kind, QDate date)
{
    HistoryProblem problem;
    problem.kind = kind;
    problem.date = date;
    return problem;
}

// The first drawing day on or after date under the eras' draw days, each era's
// from its first date on.
QDate NextDrawingDayOf(const GameEras& eras, QDate date)
{
    int index = eras.eraIndexOn(date);
    // A date before the first era has no rules of its own; the search starts at that era's first
    // date.
    if (index < 0) {
        index = 0;
        date = eras.era(0).from;
    }
    for (;;) {
        const QDate next = eras.era(index).rules.nextDrawingDay(date);
        const QDate end = eras.endOf(index);
        // A hit on or after the era's end falls under the next era's rules, so the search restarts
        // at the end date. With Tuesday and Friday draws ending on Thursday 2024-03-07, a search
        // from Wednesday finds Friday the 8th, rejects it and asks the next era from the 7th on.
        // An invalid end means that no later era takes over.
        if (!end.isValid() || next < end)
            return next;
        date = end;
        ++index;
    }
}

} // namespace

HistoryCheckReport CheckHistory(const QList<StoredRow>& rows, QDate today, const GameEras& eras)
{
    HistoryCheckReport report;
    report.rows = rows.size();
    for (const RuleEra& era : eras.eras())
        report.tuesdayAndFriday = report.tuesdayAndFriday && era.rules.drawDays == TuesdayAndFriday;
    const qint64 todayDay = today.toJulianDay();

    QList<HistoryProblem> badRows;
    std::vector<DatedRow> used;
    used.reserve(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StoredRow& row = rows.at(i);
        // A left-out row never reaches used, so it cannot make a duplicate or widen the range. If
        // it is the only row for a drawing day inside the range, that day is also reported as
        // missing.
        if (!row.leftOutReason.isEmpty()) {
            HistoryProblem problem;
            problem.kind = Kind::BadRow;
            problem.rowid = row.rowid;
            problem.reason = row.leftOutReason;
            const StoredDrawing stored{row.rowid, row.drawing, row.texts};
            problem.date = row.drawing.GameDate;
            problem.numbers = NumbersText(stored);
            // ProblemText names the row by storedDate when its date is invalid, so an invalid date
            // without a stored text still needs a placeholder.
            if (const StoredText* date = stored.textOf(0))
                problem.storedDate = StoredValueText(*date);
            else if (!problem.date.isValid())
                problem.storedDate = QStringLiteral("[no date]");
            badRows.append(problem);
            continue;
        }
        used.push_back({row.drawing.GameDate.toJulianDay(), i});
    }
    // std::sort does not keep the order of equal elements; the index settles ties, so the first
    // row listed for a date leads its group.
    std::sort(used.begin(), used.end(), [](const DatedRow& a, const DatedRow& b) {
        return a.day != b.day ? a.day < b.day : a.index < b.index;
    });
    std::sort(badRows.begin(), badRows.end(),
              [](const HistoryProblem& a, const HistoryProblem& b) { return a.rowid < b.rowid; });

    QList<HistoryProblem> duplicates, otherDays, future;
    std::vector<qint64> drawingDays; // distinct dates that set the range, ascending
    // Each pass takes one run of equal days, from first up to but not including last. Days 10, 10,
    // 12 give the runs 0 to 2 and 2 to 3, so a date stored three times still makes a single
    // duplicate finding.
    for (std::size_t first = 0; first < used.size();) {
        std::size_t last = first + 1;
        while (last < used.size() && used[last].day == used[first].day)
            ++last;
        const DrawingRecord& drawing = rows.at(used[first].index).drawing;
        const QDate date = drawing.GameDate;
        if (last - first > 1) {
            HistoryProblem problem = Dated(Kind::Duplicate, date);
            // Comparing with the first row is enough: rows that all equal it also equal each
            // other.
            for (std::size_t i = first + 1; i < last; ++i)
                problem.conflicting =
                    problem.conflicting || !SameNumbers(rows.at(used[i].index).drawing, drawing);
            duplicates.append(problem);
        }
        const GameRules& rules = eras.rulesOn(date);
        const bool drawingDay = rules.isDrawingDay(date);
        if (!drawingDay) {
            HistoryProblem problem = Dated(Kind::NotDrawingDay, date);
            // An empty reason makes ProblemText fall back on its Tuesday or Friday wording.
            if (rules.drawDays != TuesdayAndFriday)
                problem.reason = DrawDaysText(rules.drawDays);
            otherDays.append(problem);
        }
        // Future dates stay out of the range: one row with a year far ahead would otherwise turn
        // every drawing day up to it into a gap. A future date on a wrong weekday gets both
        // findings.
        if (used[first].day > todayDay)
            future.append(Dated(Kind::Future, date));
        else if (drawingDay)
            drawingDays.push_back(used[first].day);
        first = last;
    }

    QList<HistoryProblem> missing;
    // Without a date to set the range, first and last stay invalid and nothing can be missing.
    if (!drawingDays.empty()) {
        report.first = QDate::fromJulianDay(drawingDays.front());
        report.last = QDate::fromJulianDay(drawingDays.back());
        std::size_t next = 0;
        // Expected days and stored days both ascend, so next only moves forward and one pass is
        // enough. With 2024-03-05 and 2024-03-12 stored under Tuesday and Friday draws, the walk
        // visits the 5th, 8th and 12th; on the 8th next already points at the 12th, so the 8th is
        // missing.
        for (QDate date = report.first; date <= report.last; date = NextDrawingDayOf(eras, date.addDays(1))) {
            while (next < drawingDays.size() && drawingDays[next] < date.toJulianDay())
                ++next;
            if (next == drawingDays.size() || drawingDays[next] != date.toJulianDay())
                missing.append(Dated(Kind::Missing, date));
        }
    }

    // The date lists were filled in ascending order and badRows was sorted by rowid, so joining
    // them needs no further sort.
    report.problems = missing + duplicates + badRows + otherDays + future;
    if (report.last.isValid() && today.isValid()) {
        // Today is left out, as its drawing may still be to come. With the last drawing on Friday
        // 2024-03-08 and today Friday 2024-03-15, only Tuesday the 12th is listed.
        for (QDate date = NextDrawingDayOf(eras, report.last.addDays(1)); date.isValid() && date < today;
             date = NextDrawingDayOf(eras, date.addDays(1)))
            report.notStoredYet.append(date);
    }
    return report;
}

QString BehindLine(const HistoryCheckReport& report)
{
    if (report.notStoredYet.isEmpty())
        return QString();
    // With a single day outstanding, the same date stands as both first and last.
    return QStringLiteral("behind\t%1\t%2\t%3")
        .arg(report.notStoredYet.size())
        .arg(report.notStoredYet.constFirst().toString(Qt::ISODate),
             report.notStoredYet.constLast().toString(Qt::ISODate));
}

// Fixed words and ISO dates keep the line the same in every locale. A bad row goes by its rowid,
// since its date may be unreadable.
QString ProblemLine(const HistoryProblem& problem)
{
    const QString date = problem.date.toString(Qt::ISODate);
    switch (problem.kind) {
    case Kind::Missing:
        return QStringLiteral("missing\t") + date;
    case Kind::Duplicate:
        return QStringLiteral("duplicate\t") + date +
               (problem.conflicting ? QStringLiteral("\tconflicting") : QStringLiteral("\tidentical"));
    case Kind::BadRow:
        return QStringLiteral("bad-row\t%1\t%2").arg(problem.rowid).arg(problem.reason);
    case Kind::NotDrawingDay:
        return QStringLiteral("not-drawing-day\t") + date;
    case Kind::Future:
        return QStringLiteral("future\t") + date;
    }
    return QString();
}

QString ProblemText(const HistoryProblem& problem, const QLocale& locale)
{
    const QString date = ShortDateText(problem.date, locale);
    // Only a bad row can come with an invalid date, and its sentence does not use the weekday.
    const QString weekday = locale.dayName(problem.date.dayOfWeek(), QLocale::LongFormat);
    switch (problem.kind) {
    case Kind::Missing:
        return QStringLiteral("No drawing is stored for %1, %2.").arg(weekday, date);
    case Kind::Duplicate:
        return problem.conflicting
                   ? QStringLiteral("%1 is stored more than once, with different numbers.").arg(date)
                   : QStringLiteral("%1 is stored more than once, with the same numbers.").arg(date);
    case Kind::BadRow:
        // The texts go in through one arg call, so a percent sign and digit inside a stored value
        // is not taken for a further marker.
        return QStringLiteral("The row %1   %2 is left out of the statistics: %3.")
            .arg(problem.date.isValid() ? date : problem.storedDate, problem.numbers, problem.reason);
    case Kind::NotDrawingDay:
        if (!problem.reason.isEmpty())
            return QStringLiteral("%1 is a %2, not a drawing day (%3).").arg(date, weekday, problem.reason);
        return QStringLiteral("%1 is a %2, not a drawing day (Tuesday or Friday).").arg(date, weekday);
    case Kind::Future:
        return QStringLiteral("%1 is later than today.").arg(date);
    }
    return QString();
}

namespace {

// "5 drawings after 12/11/2026 are not stored yet: 12/15/2026, ... and 12/29/2026."
QString BehindText(const HistoryCheckReport& report, const QLocale& locale)
{
    const QList<QDate>& dates = report.notStoredYet;
    const QString after = ShortDateText(report.last, locale);
    if (dates.size() == 1)
        return QStringLiteral("The drawing of %1 is not stored yet.")
            .arg(ShortDateText(dates.constFirst(), locale));
    // A short list is named in full; a long one by its first and last date.
    constexpr qsizetype NamedInFull = 6;
    QString which;
    if (dates.size() <= NamedInFull) {
        QStringList texts;
        for (const QDate date : dates)
            texts.append(ShortDateText(date, locale));
        // A single date has returned above, so at least one text is left to stand before the
        // "and".
        const QString lastText = texts.takeLast();
        which = texts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + lastText;
    } else {
        which = QStringLiteral("from %1 to %2")
                    .arg(ShortDateText(dates.constFirst(), locale), ShortDateText(dates.constLast(), locale));
    }
    return QStringLiteral("%1 drawings after %2 are not stored yet: %3.")
        .arg(locale.toString(dates.size()), after, which);
}

QString CheckFindingsText(const HistoryCheckReport& report, const QLocale& locale)
{
    if (report.clean()) {
        // Clean without a range means that there were no rows at all: a left-out row, a wrong
        // weekday or a future date would each have been listed as a problem.
        if (!report.first.isValid())
            return QStringLiteral("The history holds no drawings, so nothing is missing.");
        const QString days =
            report.tuesdayAndFriday ? QStringLiteral("Tuesday and Friday") : QStringLiteral("drawing day");
        // "All is well" is dropped here because CheckSummaryText goes on to say which drawings are
        // not stored yet.
        if (!report.notStoredYet.isEmpty())
            return QStringLiteral("Every %1 from %2 to %3 has exactly one drawing, and the "
                                  "statistics use every row.")
                .arg(days, ShortDateText(report.first, locale), ShortDateText(report.last, locale));
        return QStringLiteral("All is well: every %1 from %2 to %3 has exactly one drawing, "
                              "and the statistics use every row.")
            .arg(days, ShortDateText(report.first, locale), ShortDateText(report.last, locale));
    }
    const QString count = report.problems.size() == 1
                              ? QStringLiteral("1 problem")
                              : QStringLiteral("%1 problems").arg(locale.toString(report.problems.size()));
    // Problems without a range occur when, for example, every row is left out.
    if (!report.first.isValid())
        return QStringLiteral("The check found %1 in %2 stored rows.")
            .arg(count, locale.toString(report.rows));
    return QStringLiteral("The check found %1 in %2 stored rows (drawings from %3 to %4).")
        .arg(count, locale.toString(report.rows))
        .arg(ShortDateText(report.first, locale), ShortDateText(report.last, locale));
}

} // namespace

QString CheckSummaryText(const HistoryCheckReport& report, const QLocale& locale)
{
    const QString findings = CheckFindingsText(report, locale);
    if (report.notStoredYet.isEmpty())
        return findings;
    return findings + QLatin1Char(' ') + BehindText(report, locale);
}

} // namespace lumo
