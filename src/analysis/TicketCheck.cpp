/*
 * Reads a typed ticket and plays it against the stored drawings. The CheckTicketTexts overloads
 * turn ball texts into a Pick or a message of refusal; the general one hands Lumoria's six texts
 * to the other. CheckTicket takes a Pick, matches it with each drawing whose era it fits, and sets
 * the counts beside the expected figures. It does not refuse a ticket that fits no era: every
 * drawing is then reported as skipped.
 */
#include "TicketCheck.h"

#include <algorithm>

namespace lumo {

TicketVerdict CheckTicketTexts(const BallTexts& texts)
{
    TicketVerdict verdict;
    const GameRules lumoria = GameRules::Lumoria();
    for (int number = 1; number <= BallBoxCount; ++number) {
        // The first five boxes are held against 56 and the sixth against 52.
        const int highest = number <= lumoria.mainCount ? lumoria.mainHigh : lumoria.bonusHigh;
        if (!IsBallTextAllowed(texts[static_cast<std::size_t>(number - 1)], highest)) {
            verdict.box = BoxAt(number);
            // number counts from 1 and refused from 0, so the sixth box is reported as position 5.
            verdict.refused = number - 1;
            verdict.message = BallRangeMessage(verdict.box);
            return verdict;
        }
    }
    // The texts are converted only after each has passed its range check. The date plays no part
    // here and is left invalid.
    const DrawingRecord balls = DrawingFromTexts(QDate(), texts);
    const auto main = balls.main;
    for (int i = 0; i < main.size(); ++i) {
        for (int j = i + 1; j < main.size(); ++j) {
            if (main[i] == main[j]) {
                // box and refused keep their defaults, because a repeat involves two boxes and
                // neither alone is wrong.
                verdict.message = DuplicateNumberMessage();
                return verdict;
            }
        }
    }
    verdict.ticket.main = main;
    verdict.ticket.bonus = {balls.bonus.value(0)};
    return verdict;
}

namespace {

// A ball text that reads as a whole number from low to high, as short as the boxes allow.
bool IsAllowedIn(const QString& text, int low, int high)
{
    if (text.size() > BallTextMaxLength || !IsNumberText(text))
        return false;
    // The range is tested on the parsed double, before BallTextValue turns the text into an int.
    const double value = LeadingNumber(text);
    return value >= low && value <= high;
}

template <typename List> bool HasRepeat(const List& numbers)
{
    for (int i = 0; i < numbers.size(); ++i) {
        for (int j = i + 1; j < numbers.size(); ++j) {
            if (numbers[i] == numbers[j])
                return true;
        }
    }
    return false;
}

} // namespace

TicketVerdict CheckTicketTexts(const QStringList& texts, const GameRules& rules)
{
    const int mains = rules.mainCount;
    const int bonuses = rules.ticketBonusCount();
    // The size test matters: std::copy writes into six as it stands and does not make room. Any
    // other number of texts goes on to the general check of the count.
    if (rules.isLumoria() && texts.size() == BallBoxCount) {
        BallTexts six;
        std::copy(texts.begin(), texts.end(), six.begin());
        return CheckTicketTexts(six);
    }
    TicketVerdict verdict;
    if (texts.size() != mains + bonuses) {
        verdict.message =
            bonuses > 0
                ? QStringLiteral("A ticket of %1 holds %2 main numbers and %3 %4 number(s).")
                      .arg(rules.gameName)
                      .arg(mains)
                      .arg(bonuses)
                      .arg(rules.bonusName)
                : QStringLiteral("A ticket of %1 holds %2 main numbers.").arg(rules.gameName).arg(mains);
        return verdict;
    }
    // The texts run main numbers first, then bonus numbers, so k < mains decides which range
    // applies.
    for (int k = 0; k < texts.size(); ++k) {
        const bool main = k < mains;
        const int low = main ? rules.mainLow : rules.bonusLow;
        const int high = main ? rules.mainHigh : rules.bonusHigh;
        if (IsAllowedIn(texts[k], low, high))
            continue;
        verdict.refused = k;
        // Several bonus numbers are told apart by their own count: with five main numbers and two
        // bonuses, k = 6 is named as number 6 − 5 + 1 = 2 of the bonus.
        verdict.message =
            main ? QStringLiteral("Ball # %1:  Only Numbers from %2 - %3 are allowed!")
                       .arg(k + 1)
                       .arg(low)
                       .arg(high)
                 : QStringLiteral("%1: Only %2 Numbers from %3 - %4 are allowed!")
                       .arg(bonuses == 1 ? rules.bonusName
                                         : QStringLiteral("%1 %2").arg(rules.bonusName).arg(k - mains + 1),
                            rules.bonusName)
                       .arg(low)
                       .arg(high);
        return verdict;
    }
    for (int k = 0; k < texts.size(); ++k) {
        // A second pass, so the ticket starts to fill only when every text has been accepted.
        const int value = BallTextValue(texts[k]);
        if (k < mains)
            verdict.ticket.main.push_back(value);
        else
            verdict.ticket.bonus.push_back(value);
    }
    // Each kind is searched by itself: the same number may stand once among the main numbers and
    // once among the bonus numbers.
    if (HasRepeat(verdict.ticket.main) || HasRepeat(verdict.ticket.bonus)) {
        verdict.message = DuplicateNumberMessage();
        // The ticket was already filled, so it is emptied again; a refused verdict carries no
        // numbers.
        verdict.ticket = Pick{};
    }
    return verdict;
}

bool IsNotableOutcome(const GameOutcomes& outcomes, int outcome)
{
    return outcomes.mains(outcome) >= 3 || outcomes.bonusMet(outcome) > 0;
}

bool TicketFits(const Pick& ticket, const GameRules& rules)
{
    if (ticket.main.size() != rules.mainCount || ticket.bonus.size() != rules.ticketBonusCount())
        return false;
    if (!std::ranges::all_of(ticket.main, [&](int n) { return rules.isMain(n); }))
        return false;
    // all_of holds for an empty list, so a game whose ticket picks no bonus passes here.
    return std::ranges::all_of(ticket.bonus,
                               [&](int n) { return n >= rules.bonusLow && n <= rules.bonusHigh; });
}

TicketReport CheckTicket(const UsableHistory& history, const Pick& ticket)
{
    TicketReport report;
    const GameEras& eras = history.eras;
    // The rules the outcomes are numbered by: the history's era, or the latest the ticket fits.
    report.rules = history.rules();
    if (history.allEras()) {
        // Searched from the latest era backwards. If the ticket fits none, the history's own rules
        // stay.
        for (int e = eras.count() - 1; e >= 0; --e) {
            if (TicketFits(ticket, eras.era(e).rules)) {
                report.rules = eras.era(e).rules;
                break;
            }
        }
    }
    const GameOutcomes outcomes(report.rules);
    // Outcomes of another era are the same outcomes when the shape is the same.
    const auto fits = [&](const GameRules& rules) {
        // The number ranges may differ between eras; the counts of balls and the drum must agree,
        // because the outcome indexes of all fitting eras are added into the same slots.
        return TicketFits(ticket, rules) && rules.mainCount == report.rules.mainCount &&
               rules.bonusCount == report.rules.bonusCount && rules.bonusDrum == report.rules.bonusDrum;
    };
    QList<bool> fitting;
    for (const RuleEra& era : eras.eras())
        fitting.append(fits(era.rules));
    QList<int> skippedByEra(eras.count(), 0);

    const NumberSet ticketMain = NumberSet::of(ticket.main);
    const NumberSet ticketBonus = NumberSet::of(ticket.bonus);
    QList<double> chances(outcomes.count(), 0.0);
    // The drawings are stored oldest first, so walking them backwards gives the hits newest first.
    for (auto it = history.drawings.crbegin(); it != history.drawings.crend(); ++it) {
        // A date for which the lookup gives a negative index counts as the first era. With a
        // single era no date is looked up.
        const int era = eras.count() == 1 ? 0 : std::max(0, eras.eraIndexOn(it->GameDate));
        if (!fitting[era]) {
            ++skippedByEra[era];
            continue;
        }
        ++report.drawings;
        const int outcome =
            outcomes.match(ticketMain, ticketBonus, NumberSet::of(it->main), NumberSet::of(it->bonus));
        ++report.counts[static_cast<std::size_t>(outcome)];
        if (IsNotableOutcome(outcomes, outcome))
            report.hits.append({*it, outcome});
    }
    if (eras.count() == 1) {
        report.expected = outcomes.expected(double(report.drawings));
    } else {
        // Each drawing is expected under its own era's rules.
        for (int e = 0; e < eras.count(); ++e) {
            if (!fitting[e])
                continue;
            qsizetype drawn = 0;
            // The same clamp as in the loop above, so that the expected figures cover exactly the
            // drawings that were counted.
            for (const DrawingRecord& drawing : history.drawings)
                drawn += std::max(0, eras.eraIndexOn(drawing.GameDate)) == e ? 1 : 0;
            // The chances depend on the era's own ranges, so each era is worked out under its own
            // rules and then added outcome by outcome.
            const OutcomeFigures part = GameOutcomes(eras.era(e).rules).expected(double(drawn));
            for (int i = 0; i < outcomes.count(); ++i)
                report.expected[static_cast<std::size_t>(i)] += part[static_cast<std::size_t>(i)];
        }
    }
    for (int e = 0; e < eras.count(); ++e) {
        if (skippedByEra[e] > 0)
            report.skipped.append({eras.era(e).from, skippedByEra[e]});
    }
    return report;
}

} // namespace lumo
