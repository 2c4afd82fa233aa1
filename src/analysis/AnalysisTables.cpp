/*
 * Turns the results of the analyses into text for display: tables whose cells are all strings,
 * tooltips, one-line descriptions and summary sentences. The functions keep no state between calls
 * and leave the results they are given unchanged; the figures come ready-made, and the work here
 * is choosing, rounding and wording them. Outcome tables and sentences share one convention: an
 * outcome is an index into a GameOutcomes built from the result's own rules, and that index also
 * picks its count and its expected value. The one function that goes the other way reads a seed
 * typed as text back into a number.
 */
#include "AnalysisTables.h"

#include "domain/DateText.h"

#include <QRegularExpression>

namespace lumo {

namespace {

// QString::number formats in the C locale, so the decimal sign is a point whatever locale the
// dates around it use. Trailing zeros are kept: 12 with one decimal gives "12.0", which keeps a
// column even.
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A chance as a percentage, or as odds ("1 in 2,500") once it is too small to
// show as one.
QString Percent(double chance)
{
    // A chance of 0.123 gives "12.3%". A chance of 0.0004 is 0.04 percent, which one decimal would
    // show as "0.0%", so it goes to OddsText instead. Exactly zero stays a percentage, since it
    // has no odds of the form "1 in n".
    const double percent = chance * 100;
    return percent >= 0.1 || percent == 0 ? Fixed(percent, 1) + QLatin1Char('%') : OddsText(chance);
}

// "1 2 3 4 5 LB 6" for Lumoria; another game's bonus numbers follow its name
// for them ("Star 4 9"), a game without one shows its main numbers only.
QString Numbers(const DrawingRecord& drawing, const GameRules& rules)
{
    QStringList balls;
    for (int ball : drawing.main)
        balls.append(QString::number(ball));
    // Returning before the label is added keeps a bonus name from standing at the end with no
    // number after it.
    if (drawing.bonus.empty())
        return balls.join(QLatin1Char(' '));
    // The label is an item of the list like the balls, so the join puts the spaces around it.
    balls.append(rules.isLumoria() ? QStringLiteral("LB") : rules.bonusName);
    for (int ball : drawing.bonus)
        balls.append(QString::number(ball));
    return balls.join(QLatin1Char(' '));
}

// The heading of a number of the kind: "Number", or the bonus by its name.
QString NumberHeading(const NumberFigures& figures)
{
    return figures.kind == BallKind::Main ? QStringLiteral("Number") : figures.rules.bonusName;
}

// Only 1 takes the singular; 0 reads "0 main numbers", which TicketSummary can show for a ticket
// that met nothing.
QString MainsAsWords(int mains)
{
    return mains == 1 ? QStringLiteral("1 main number") : QStringLiteral("%1 main numbers").arg(mains);
}

} // namespace

QString AnalysisDateText(QDate date, const QLocale& locale)
{
    // An invalid QDate is how the figures mark a number that was never drawn, so it must be caught
    // before the date is formatted.
    return date.isValid() ? ShortDateText(date, locale) : NeverText();
}

QString HistorySummary(const UsableHistory& history, const QLocale& locale)
{
    // An empty history has no first or last date to show, so it is answered before either is asked
    // for.
    if (history.isEmpty())
        return QStringLiteral("The history holds no drawings: there is nothing to analyse.");
    QString summary = QStringLiteral("%1 drawings from %2 to %3.")
                          .arg(GroupedNumber(history.size()), ShortDateText(history.firstDate(), locale),
                               ShortDateText(history.lastDate(), locale));
    // The sentence about left-out rows is added only when there are some, so a history without
    // them gets the one sentence.
    if (history.skipped.skippedRows > 0)
        summary += QStringLiteral(" %1 stored row(s) that are not valid drawings are left out, %2.")
                       .arg(GroupedNumber(history.skipped.skippedRows), FirstSkippedRowText(history.skipped));
    return summary;
}

// Gives one row for each number, in the order of figures.numbers. The cells are matched to the
// headers by position alone, so a column added or moved must change in the headers, the tooltips
// and the row together.
TextTable TimesDrawnTable(const NumberFigures& figures, const QLocale& locale)
{
    TextTable table;
    table.headers = {NumberHeading(figures), QStringLiteral("Drawn"), QStringLiteral("Expected"),
                     QStringLiteral("In band"), QStringLiteral("Last drawn")};
    // Runs parallel to the headers: the empty string holds the place of the number column, and
    // without it each tooltip would move one column to the left.
    table.headerToolTips = {QString(), QStringLiteral("Times drawn"),
                            QStringLiteral("Times a fair draw gives on average"),
                            QStringLiteral("Within ±2 standard deviations of the expected count"),
                            QStringLiteral("The date it was last drawn")};
    for (const NumberFigure& figure : figures.numbers) {
        // The expected count is read from the single figure, not from figures.expectedCount, so it
        // may differ from row to row. The yes or no comes from outsideBand, the same test that
        // TimesDrawnDescription counts with, so table and description agree.
        table.rows.append({QString::number(figure.number), QString::number(figure.count),
                           Fixed(figure.expected, 1),
                           figures.outsideBand(figure) ? QStringLiteral("No") : QStringLiteral("Yes"),
                           AnalysisDateText(figure.lastDate, locale)});
    }
    return table;
}

// Built like TimesDrawnTable, with headers, tooltips and cells matched by position. The rows
// follow figures.numbers and are not sorted by gap.
TextTable GapTable(const NumberFigures& figures, const QLocale& locale)
{
    TextTable table;
    table.headers = {NumberHeading(figures), QStringLiteral("Gap"), QStringLiteral("Expected"),
                     QStringLiteral("Chance"), QStringLiteral("Last drawn")};
    table.headerToolTips = {QString(), QStringLiteral("Drawings since it was last drawn"),
                            QStringLiteral("The gap a fair draw gives on average"),
                            QStringLiteral("A fair draw's chance that the longest gap of all the "
                                           "numbers is at least this long"),
                            QStringLiteral("The date it was last drawn")};
    for (const NumberFigure& figure : figures.numbers) {
        // The expected gap belongs to the whole set of figures, so each row repeats the same
        // value; the gap, its chance and the date are the number's own. Percent switches very
        // small chances to odds.
        table.rows.append({QString::number(figure.number), QString::number(figure.gap),
                           Fixed(figures.expectedGap, 1), Percent(figure.gapChance),
                           AnalysisDateText(figure.lastDate, locale)});
    }
    return table;
}

QString TimesDrawnToolTip(const NumberFigures& figures, const NumberFigure& figure, const QLocale& locale)
{
    return QStringLiteral("%1 %2: drawn %3 times, expected %4 (±2 SD: %5 to %6); last drawn %7")
        .arg(NumberHeading(figures))
        .arg(figure.number)
        .arg(figure.count)
        .arg(Fixed(figure.expected, 1), Fixed(figure.expected - 2 * figure.deviation, 1),
             Fixed(figure.expected + 2 * figure.deviation, 1), AnalysisDateText(figure.lastDate, locale));
}

QString GapToolTip(const NumberFigures& figures, const NumberFigure& figure, const QLocale& locale)
{
    // A number never drawn has no last date to count from. Its gap is then worded as the count of
    // drawings it has been missing from, and no date is given.
    const QString gap = figure.drawn() ? QStringLiteral("%1 drawings since last drawn (%2)")
                                             .arg(figure.gap)
                                             .arg(AnalysisDateText(figure.lastDate, locale))
                                       : QStringLiteral("never drawn in %1 drawings").arg(figure.gap);
    // The chance is that of some number, not this one, reaching such a gap: with many numbers in
    // play, one long gap among them is far less unusual than a long gap of a number chosen
    // beforehand.
    return QStringLiteral("%1 %2: %3; expected gap %4; a fair draw leaves some number undrawn this long %5 "
                          "of the time")
        .arg(NumberHeading(figures))
        .arg(figure.number)
        .arg(gap, Fixed(figures.expectedGap, 1), Percent(figure.gapChance));
}

// Finds the extremes and the count outside the band in one pass over the numbers, without needing
// them sorted by count.
QString TimesDrawnDescription(const NumberFigures& figures)
{
    int outside = 0;
    // The pointers refer to elements of figures.numbers, which is not changed here, so they stay
    // valid to the end. They remain null only when the list is empty.
    const NumberFigure* most = nullptr;
    const NumberFigure* least = nullptr;
    for (const NumberFigure& figure : figures.numbers) {
        outside += figures.outsideBand(figure) ? 1 : 0;
        // The comparison is strict, so on a tie the number that comes first in the list is named:
        // with counts 7, 9, 9 the second is the most, and the third does not replace it.
        if (!most || figure.count > most->count)
            most = &figure;
        if (!least || figure.count < least->count)
            least = &figure;
    }
    // For an empty list the null checks below print 0 for the counts and the numbers. The expected
    // count is the one figure for the kind, not the value of a single number.
    return QStringLiteral(
               "Times drawn, %1: expected %2 each; most %3 (number %4), fewest %5 (number %6); "
               "%7 of %8 outside ±2 standard deviations. The table beside the chart lists every number.")
        .arg(BallKindName(figures.kind, figures.rules).toLower(), Fixed(figures.expectedCount, 1))
        .arg(most ? most->count : 0)
        .arg(most ? most->number : 0)
        .arg(least ? least->count : 0)
        .arg(least ? least->number : 0)
        .arg(outside)
        .arg(figures.numbers.size());
}

// Works like TimesDrawnDescription: the longest gap is found in one pass, a tie goes to the number
// listed first, and an empty list prints zeros.
QString GapDescription(const NumberFigures& figures)
{
    const NumberFigure* longest = nullptr;
    for (const NumberFigure& figure : figures.numbers) {
        if (!longest || figure.gap > longest->gap)
            longest = &figure;
    }
    return QStringLiteral("Drawings since last drawn, %1: expected gap %2; longest %3 (number %4). The table "
                          "beside the chart lists every number.")
        .arg(BallKindName(figures.kind, figures.rules).toLower(), Fixed(figures.expectedGap, 1))
        .arg(longest ? longest->gap : 0)
        .arg(longest ? longest->number : 0);
}

// Under a normal distribution about 4.6 percent of values lie more than two standard deviations
// from the mean, which is the "one in twenty". Among 60 numbers, two or three outside the band are
// ordinary. The text has to change if the width of the band does.
QString TimesDrawnNote()
{
    return QStringLiteral(
        "The line is the count a fair draw gives on average, the band ±2 standard deviations "
        "around it; about one number in twenty lands outside the band by chance alone.");
}

QString GapNote()
{
    return QStringLiteral(
        "A long gap does not make a number more likely: every drawing is independent of the "
        "ones before it, so each number keeps the same chance in the next drawing.");
}

// Gives two rows, the main numbers first and then the bonus, whether or not their tests could be
// made. The caller passes the rules the tests were made for, as they supply the names of both
// kinds.
TextTable FairnessTable(const ChiSquareTest& main, const ChiSquareTest& bonus, const GameRules& rules)
{
    TextTable table;
    table.headers = {
        QStringLiteral("Numbers"), QStringLiteral("Chi-square"), QStringLiteral("Degrees of freedom"),
        QStringLiteral("p-value"), QStringLiteral("p from"),     QStringLiteral("Verdict")};
    table.headerToolTips = {QString(),
                            QString(),
                            QString(),
                            QString(),
                            QStringLiteral("The chi-square distribution, or simulated fair histories of the "
                                           "same size where some number expects fewer than five draws"),
                            QString()};
    // A test that is not valid still fills all six cells: the figures stay empty and the verdict
    // gives the reason, so the columns keep their places. Should several reasons be set, the first
    // in the chain is shown, with too few drawings ahead of mixed eras and those ahead of no
    // numbers.
    const auto row = [&](BallKind kind, const ChiSquareTest& test) {
        if (!test.valid())
            return QStringList{BallKindName(kind, rules),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               test.tooFew      ? QStringLiteral("Too few drawings to test")
                               : test.mixed     ? QStringLiteral("Tested era by era only")
                               : test.noNumbers ? QStringLiteral("None drawn")
                                                : QStringLiteral("No test")};
        // A simulation count above zero shows that p came from simulated histories; otherwise it
        // is credited to the chi-square distribution. A p exactly at UnusualBelow still counts as
        // consistent, the same boundary that BacktestFitSentence uses.
        return QStringList{BallKindName(kind, rules),
                           Fixed(test.statistic, 2),
                           QString::number(test.degreesOfFreedom),
                           PValueText(test.p),
                           test.simulations > 0
                               ? QStringLiteral("%1 simulated histories").arg(GroupedNumber(test.simulations))
                               : QStringLiteral("Chi-square distribution"),
                           test.p >= UnusualBelow ? QStringLiteral("Consistent with a fair draw")
                                                  : QStringLiteral("Unusual")};
    };
    table.rows = {row(BallKind::Main, main), row(BallKind::Bonus, bonus)};
    return table;
}

// Lists every outcome of the game, also those the ticket never met, so a zero can be compared with
// what was expected.
TextTable TicketOutcomeTable(const TicketReport& report)
{
    TextTable table;
    table.headers = {QStringLiteral("Outcome"), QStringLiteral("Drawings met"),
                     QStringLiteral("Expected for a random ticket")};
    // Built from the report's own rules, because counts and expected are indexed by the outcomes
    // of that game. Other rules would put names beside the wrong figures.
    const GameOutcomes outcomes(report.rules);
    for (int i = 0; i < outcomes.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Three decimals, as the rare outcomes have small expected values: 0.004 would read "0.0"
        // with one.
        table.rows.append(
            {outcomes.name(i), QString::number(report.counts[at]), Fixed(report.expected[at], 3)});
    }
    return table;
}

// One row for each hit, in the order the report holds them. A hit stores its outcome as an index,
// so the name has to be looked up with the same rules.
TextTable TicketHitsTable(const TicketReport& report, const QLocale& locale)
{
    TextTable table;
    table.headers = {QStringLiteral("Date"), QStringLiteral("Outcome"), QStringLiteral("Drawing")};
    const GameOutcomes outcomes(report.rules);
    for (const TicketHit& hit : report.hits)
        table.rows.append({ShortDateText(hit.drawing.GameDate, locale), outcomes.name(hit.outcome),
                           Numbers(hit.drawing, report.rules)});
    return table;
}

// Compares what the ticket met with what a random ticket would meet, then names its best outcome
// and the eras left out of the count.
QString TicketSummary(const TicketReport& report)
{
    const GameOutcomes outcomes(report.rules);
    // Empty for a game without a bonus; the wording of the condition below tests for that.
    const QString bonus =
        report.rules.hasBonus() ? QStringLiteral("the ") + report.rules.bonusName : QString();
    double expected = 0;
    for (int i = 0; i < outcomes.count(); ++i) {
        // Adds up the expected values of outcomes with three or more mains, or with any bonus met:
        // two mains alone are left out, no mains with the bonus are counted. The sum is printed
        // beside report.hits.size(), so this condition, the wording in met and the rule that fills
        // hits must stay the same.
        if (outcomes.mains(i) >= 3 || outcomes.bonusMet(i) > 0)
            expected += report.expected[static_cast<std::size_t>(i)];
    }
    // The search takes the first index with a count above zero as the best, so it relies on
    // outcomes being numbered from the best down. If none has a count, the last outcome stands.
    int best = outcomes.count() - 1;
    for (int i = 0; i < outcomes.count(); ++i) {
        if (report.counts[static_cast<std::size_t>(i)] > 0) {
            best = i;
            break;
        }
    }
    const QString met = bonus.isEmpty() ? QStringLiteral("three or more main numbers")
                                        : QStringLiteral("three or more main numbers or %1").arg(bonus);
    QString summary = QStringLiteral("In %1 drawings this ticket met %2 %3 "
                                     "times; a random ticket does so %4 times on average. Its best: %5%6.")
                          .arg(GroupedNumber(report.drawings), met)
                          .arg(report.hits.size())
                          .arg(Fixed(expected, 1), MainsAsWords(outcomes.mains(best)),
                               outcomes.bonusMet(best) > 0 ? QStringLiteral(" and ") + bonus : QString());
    // The drawings of eras whose rules the ticket does not fit are left out, and said to be.
    for (const SkippedEra& skipped : report.skipped) {
        // An era without a valid start date is the one that reaches back to the beginning, so
        // words replace the date. Dates are written in ISO form here, as the function is given no
        // locale.
        summary += QStringLiteral(" It does not fit the rules of the era from %1, whose %2 drawing(s) are "
                                  "left out.")
                       .arg(skipped.from.isValid() ? skipped.from.toString(Qt::ISODate)
                                                   : QStringLiteral("the first drawing"),
                            GroupedNumber(skipped.drawings));
    }
    return summary;
}

// The outcomes and the expected column are taken from quick alone. The super column is comparable
// only when both runs used the same game and tested the same number of tickets.
TextTable BacktestTable(const BacktestResult& quick, const BacktestResult& super)
{
    TextTable table;
    table.headers = {QStringLiteral("Outcome"), QStringLiteral("Expected of random tickets"),
                     PickMethodName(PickMethod::Quick), PickMethodName(PickMethod::Super)};
    const GameOutcomes outcomes(quick.rules);
    for (int i = 0; i < outcomes.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        table.rows.append({outcomes.name(i), Fixed(quick.expected[at], 3), QString::number(quick.counts[at]),
                           QString::number(super.counts[at])});
    }
    // The second column repeats quick's ticket count, because that is the number its expected
    // values were worked out for.
    table.rows.append({QStringLiteral("Tickets"), GroupedNumber(quick.tickets), GroupedNumber(quick.tickets),
                       GroupedNumber(super.tickets)});
    return table;
}

QString BacktestFitSentence(const BacktestResult& result)
{
    const QString name = PickMethodName(result.method);
    const ChiSquareTest& test = result.fit.test;
    // The statistic and p have no meaning without a valid test, so that case is answered before
    // either is read.
    if (!test.valid())
        return QStringLiteral("%1: too few tickets for a test.").arg(name);
    const QString figures = QStringLiteral("chi-square %1 with %2 degrees of freedom; %3 from %4 random "
                                           "redraws of the drawings")
                                .arg(Fixed(test.statistic, 2))
                                .arg(test.degreesOfFreedom)
                                .arg(PEqualsText(test.p), GroupedNumber(result.fit.redraws));
    // A p equal to the limit counts as no difference. Name and figures go into one arg call, which
    // fills both places in a single pass and does not search the inserted text for further
    // markers.
    if (test.p >= UnusualBelow)
        return QStringLiteral("%1: no difference from random tickets was found (%2).").arg(name, figures);
    return QStringLiteral("%1: its tickets fared differently from random tickets (%2).").arg(name, figures);
}

// The groups hold outcome indexes, so the rules must be those the fit was made with. Names within
// a pool are separated by commas and pools by semicolons: groups {0,1,2}, {3}, {4,5} read as three
// names, a semicolon, then two names.
QString PooledOutcomesSentence(const FitTest& fit, const GameRules& rules)
{
    const GameOutcomes outcomes(rules);
    QStringList pools;
    for (const QList<int>& group : fit.groups) {
        // A group of one outcome was tested alone, so it is not pooled and not mentioned.
        if (group.size() < 2)
            continue;
        QStringList names;
        for (int index : group)
            names.append(outcomes.name(index));
        pools.append(names.join(QStringLiteral(", ")));
    }
    if (pools.isEmpty())
        return QString();
    return QStringLiteral("Outcomes too rare to test alone are pooled, rarest first: %1.")
        .arg(pools.join(QStringLiteral("; ")));
}

// The patterns decide which base applies and let nothing but digits through, so a sign or a space
// inside the text is refused. Giving the base outright means "010" is ten, not an octal eight, and
// "0x1F" is 31.
std::optional<quint64> ParseSeedText(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression hex(QStringLiteral("^0[xX][0-9A-Fa-f]+$"));
    const QString trimmed = text.trimmed();
    bool ok = false;
    quint64 seed = 0;
    if (decimal.match(trimmed).hasMatch())
        seed = trimmed.toULongLong(&ok, 10);
    else if (hex.match(trimmed).hasMatch())
        seed = trimmed.mid(2).toULongLong(&ok, 16);
    // Covers both refusals: ok is still false when neither pattern matched, and the conversion
    // clears it when the value does not fit in 64 bits, as with 18446744073709551616.
    if (!ok)
        return std::nullopt;
    return seed;
}

// The limit in the text is 2^64−1, the largest quint64, and so the largest seed ParseSeedText
// returns.
QString SeedRefusalMessage()
{
    return QStringLiteral("The seed must be a whole number from 0 to 18446744073709551615 (or 0x and hex "
                          "digits).");
}

} // namespace lumo
