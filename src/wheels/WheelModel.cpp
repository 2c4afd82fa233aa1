/*
 * Turns typed text into wheel requests, checks them, and lists and formats tickets. The parsers
 * refuse bad text one field at a time; WheelRequestProblem then checks how the fields fit
 * together, and SearchProblem and FullWheelProblem add their own size limits on top of it. A
 * request has to pass these checks before FullWheelSize and FullWheel run, because their subset
 * arithmetic relies on the keys fitting a ticket and the pool filling one. WheelTickets takes the
 * resulting sets, sorts them and deals out the bonus numbers, so equal sets print alike. Nothing
 * here keeps state between calls apart from two compiled patterns.
 */
#include "WheelModel.h"

#include "domain/DateText.h"
#include "domain/Outcomes.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>

namespace lumo {

NumberSet WheelRequest::poolSet() const
{
    return NumbersSet(pool);
}

NumberSet WheelRequest::keySet() const
{
    return NumbersSet(keys);
}

namespace {

// Runs of commas, semicolons and white space count as one separator, and empty parts are dropped:
// ",3,,7;" gives "3" and "7". Text made only of separators gives an empty list, which ParseNumbers
// reports as empty.
QStringList SplitEntries(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    return trimmed.split(separators, Qt::SkipEmptyParts);
}

// Stops at the first bad entry, so the message names just that one. The numbers keep the order in
// which they were typed; a caller that needs them ascending sorts them itself.
Expected<QList<int>> ParseNumbers(const QString& text, const QString& what, int low, int high,
                                  bool allowRepeats)
{
    const QStringList entries = SplitEntries(text);
    if (entries.isEmpty())
        return Expected<QList<int>>::failure(QStringLiteral("The %1 is empty.").arg(what));
    QList<int> numbers;
    for (const QString& entry : entries) {
        bool ok = false;
        const int number = entry.toInt(&ok);
        // An entry too large for an int also ends here, since toInt fails on overflow. The text is
        // filled in with one two-argument arg call, so a "%1" typed by the user is shown as it
        // stands and not replaced.
        if (!ok)
            return Expected<QList<int>>::failure(
                QStringLiteral("The %1 entry \"%2\" is not a whole number.").arg(what, entry));
        if (number < low || number > high)
            return Expected<QList<int>>::failure(QStringLiteral("The %1 entry %2 is outside %3 to %4.")
                                                     .arg(what)
                                                     .arg(number)
                                                     .arg(low)
                                                     .arg(high));
        if (!allowRepeats && numbers.contains(number))
            return Expected<QList<int>>::failure(
                QStringLiteral("The %1 holds %2 twice.").arg(what).arg(number));
        numbers.append(number);
    }
    return numbers;
}

} // namespace

// Sorted because a request's pool is ascending, and FullWheel takes the order of its tickets from
// it.
Expected<QList<int>> ParseMainNumbers(const QString& text, const QString& what, const GameRules& rules)
{
    auto numbers = ParseNumbers(text, what, rules.mainLow, rules.mainHigh, false);
    if (numbers)
        std::sort(numbers.value().begin(), numbers.value().end());
    return numbers;
}

// Left in typed order, unlike the mains: WheelTickets deals the list out in turn, so its order
// decides which ticket gets which number.
Expected<QList<int>> ParseBonusNumbers(const QString& text, const GameRules& rules)
{
    // A repeat is refused by WheelRequestProblem where it would put one number
    // twice on a ticket (two or more a ticket, taken from the list in turn).
    return ParseNumbers(text, rules.bonusName + QStringLiteral(" list"), rules.bonusNumberLow(),
                        rules.bonusNumberHigh(), true);
}

// Reads the form only; WheelRequestProblem checks the ranges of T and M. A number too large for an
// int comes back from toInt as 0, which that check refuses.
Expected<Guarantee> ParseGuarantee(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\s*(?:/|if)\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return Expected<Guarantee>::failure(
            QStringLiteral("The guarantee \"%1\" is not of the form T/M, such as 3/4.").arg(text));
    return Guarantee{match.captured(1).toInt(), match.captured(2).toInt()};
}

// Returns the first problem found. The order matters: later checks lean on earlier ones, and the
// binomial at the end needs M no larger than the pool and no more keys than M.
QString WheelRequestProblem(const WheelRequest& wheelRequest)
{
    const GameRules& rules = wheelRequest.rules;
    const int v = static_cast<int>(wheelRequest.pool.size());
    const int drawn = rules.mainCount;
    for (qsizetype i = 0; i < wheelRequest.pool.size(); ++i) {
        if (!rules.isMain(wheelRequest.pool[i]))
            return QStringLiteral("The pool entry %1 is outside %2 to %3.")
                .arg(wheelRequest.pool[i])
                .arg(rules.mainLow)
                .arg(rules.mainHigh);
        // indexOf finds the first place of a number, so a different index means that it stood
        // earlier in the list.
        if (wheelRequest.pool.indexOf(wheelRequest.pool[i]) != i)
            return QStringLiteral("The pool holds %1 twice.").arg(wheelRequest.pool[i]);
    }
    if (v < drawn)
        return QStringLiteral("The pool holds %1 numbers: a wheel needs at least %2.").arg(v).arg(drawn);
    const auto [t, m] = wheelRequest.guarantee;
    if (m < 1 || m > drawn)
        return QStringLiteral("The guarantee's M is %1: it must be 1 to %2, the main numbers drawn.")
            .arg(m)
            .arg(drawn);
    if (t < 1 || t > m)
        return QStringLiteral("The guarantee's T is %1: it must be 1 to M (%2).").arg(t).arg(m);
    if (wheelRequest.keys.size() > MaxWheelKeys)
        return QStringLiteral("There are %1 keys: at most %2 are allowed.")
            .arg(wheelRequest.keys.size())
            .arg(MaxWheelKeys);
    for (qsizetype i = 0; i < wheelRequest.keys.size(); ++i) {
        if (!wheelRequest.pool.contains(wheelRequest.keys[i]))
            return QStringLiteral("The key %1 is not in the pool.").arg(wheelRequest.keys[i]);
        if (wheelRequest.keys.indexOf(wheelRequest.keys[i]) != i)
            return QStringLiteral("The keys hold %1 twice.").arg(wheelRequest.keys[i]);
    }
    // As M is at most the main numbers drawn, this also keeps the keys within a ticket's size,
    // which FullWheel needs.
    if (wheelRequest.keys.size() > m)
        return QStringLiteral("There are %1 keys but the guarantee's M is %2: a drawing of M pool numbers "
                              "cannot hold every key.")
            .arg(wheelRequest.keys.size())
            .arg(m);
    const int bonusEach = rules.ticketBonusCount();
    if (bonusEach == 0 && !wheelRequest.bonusNumbers.isEmpty())
        return QStringLiteral("A ticket of %1 holds no %2 number: the player does not pick it.")
            .arg(rules.gameName, rules.bonusName);
    for (int ball : wheelRequest.bonusNumbers)
        if (!rules.isBonus(ball))
            return QStringLiteral("The %1 %2 is outside %3 to %4.")
                .arg(rules.bonusName)
                .arg(ball)
                .arg(rules.bonusNumberLow())
                .arg(rules.bonusNumberHigh());
    // With 2 a ticket and the list 3, 9, 3, the second ticket would take entries 2 and 0, which
    // are both 3. An empty list passes, since the bonus range is then used in turn.
    if (bonusEach > 1 && !wheelRequest.bonusNumbers.isEmpty()) {
        // Taken in turn, the list puts the same number twice on a ticket
        // unless it holds each once and at least as many as a ticket does.
        for (qsizetype i = 0; i < wheelRequest.bonusNumbers.size(); ++i)
            if (wheelRequest.bonusNumbers.indexOf(wheelRequest.bonusNumbers[i]) != i)
                return QStringLiteral("The %1 list holds %2 twice: with %3 a ticket, taken in turn, it "
                                      "would put it twice on a ticket.")
                    .arg(rules.bonusName)
                    .arg(wheelRequest.bonusNumbers[i])
                    .arg(bonusEach);
        if (wheelRequest.bonusNumbers.size() < bonusEach)
            return QStringLiteral("The %1 list holds %2 numbers: a ticket takes %3.")
                .arg(rules.bonusName)
                .arg(wheelRequest.bonusNumbers.size())
                .arg(bonusEach);
    }
    // The keys belong to each set counted, so only the other M − keys numbers are chosen: a pool
    // of 10 with 1 key and M = 4 leaves C(9, 3) = 84. ProveWheel goes through the same sets.
    const qint64 subsets = Binomial(v - static_cast<int>(wheelRequest.keys.size()),
                                    m - static_cast<int>(wheelRequest.keys.size()));
    if (subsets > MaxProofSubsets)
        return QStringLiteral("The pool and guarantee leave %1 sets of %2 pool numbers to check: a wheel "
                              "is proven on at most %3.")
            .arg(GroupedNumber(subsets))
            .arg(m)
            .arg(GroupedNumber(MaxProofSubsets));
    return {};
}

QString SearchProblem(const WheelRequest& wheelRequest)
{
    QString problem = WheelRequestProblem(wheelRequest);
    if (problem.isEmpty() && wheelRequest.pool.size() > MaxSearchPool)
        problem = QStringLiteral("The pool holds %1 numbers: a search takes at most %2, since the "
                                 "m-subsets it must cover grow too fast beyond that.")
                      .arg(wheelRequest.pool.size())
                      .arg(MaxSearchPool);
    const int keys = static_cast<int>(wheelRequest.keys.size());
    if (problem.isEmpty()) {
        // This limit is tighter than the one for proofs: 36 numbers without keys pass at M = 5
        // (376,992) but not at M = 6 (1,947,792), although such a wheel could still be proven.
        const qint64 subsets =
            Binomial(static_cast<int>(wheelRequest.pool.size()) - keys, wheelRequest.guarantee.m - keys);
        if (subsets > MaxSearchSubsets)
            problem = QStringLiteral("The pool and guarantee leave %1 m-subsets to cover: a search takes at "
                                     "most %2.")
                          .arg(GroupedNumber(subsets), GroupedNumber(MaxSearchSubsets));
    }
    return problem;
}

QString FullWheelProblem(const WheelRequest& wheelRequest)
{
    QString problem = WheelRequestProblem(wheelRequest);
    // The size is worked out only once the request is valid, so neither argument of its binomial
    // is negative.
    if (problem.isEmpty() && FullWheelSize(wheelRequest) > MaxFullWheelTickets)
        problem = QStringLiteral("The full wheel of this pool has %1 tickets: at most %2 are allowed.")
                      .arg(GroupedNumber(FullWheelSize(wheelRequest)), GroupedNumber(MaxFullWheelTickets));
    return problem;
}

// The keys take up places on the ticket and leave the pool: 10 numbers, tickets of 5 and 2 keys
// give C(8, 3) = 56.
qint64 FullWheelSize(const WheelRequest& wheelRequest)
{
    const int free = static_cast<int>(wheelRequest.pool.size() - wheelRequest.keys.size());
    return Binomial(free, wheelRequest.ticketSize() - static_cast<int>(wheelRequest.keys.size()));
}

QList<NumberSet> FullWheel(const WheelRequest& wheelRequest)
{
    const NumberSet keys = wheelRequest.keySet();
    QList<int> free;
    // Keeps the pool's ascending order. Adding the same keys to two combinations does not change
    // which comes first, so the tickets come out ascending too.
    for (int n : wheelRequest.pool)
        if (!wheelRequest.keys.contains(n))
            free.append(n);
    const int choose = wheelRequest.ticketSize() - static_cast<int>(wheelRequest.keys.size());
    QList<NumberSet> wheel;
    wheel.reserve(FullWheelSize(wheelRequest));
    // Positions idx[0] < ... < idx[choose-1] into free, advanced lexicographically.
    QList<int> idx(choose);
    for (int i = 0; i < choose; ++i)
        idx[i] = i;
    const int n = static_cast<int>(free.size());
    // When the keys fill the ticket, choose is 0: the keys alone are added once and the loop ends.
    while (true) {
        NumberSet set = keys;
        for (int i : idx)
            set.add(free[i]);
        wheel.append(set);
        int i = choose - 1;
        // Position i can go no higher than n − choose + i. With n = 5 and choose = 3, {0, 3, 4}
        // has its last two at their highest, so the first moves up and the rest follow it: {1, 2,
        // 3}. After {2, 3, 4} no position can move and i falls to −1.
        while (i >= 0 && idx[i] == n - choose + i)
            --i;
        if (i < 0)
            break;
        ++idx[i];
        for (int j = i + 1; j < choose; ++j)
            idx[j] = idx[j - 1] + 1;
    }
    return wheel;
}

QList<Pick> WheelTickets(const WheelRequest& wheelRequest, QList<NumberSet> sets)
{
    // Sorting comes before the bonus numbers are dealt, as these depend on a ticket's place.
    // Otherwise the same sets in another order would get other bonus numbers.
    std::sort(sets.begin(), sets.end(),
              [](const NumberSet& a, const NumberSet& b) { return SetNumbers(a) < SetNumbers(b); });
    const GameRules& rules = wheelRequest.rules;
    const int bonusEach = rules.ticketBonusCount();
    const int bonusRange = rules.bonusRange();
    QList<Pick> tickets;
    tickets.reserve(sets.size());
    for (qsizetype i = 0; i < sets.size(); ++i) {
        Pick ticket;
        const QList<int> numbers = SetNumbers(sets[i]);
        for (int j = 0; j < wheelRequest.ticketSize() && j < numbers.size(); ++j)
            ticket.main.push_back(numbers[j]);
        for (int j = 0; j < bonusEach; ++j) {
            // Counts bonus places across the whole wheel, so each ticket goes on where the last
            // one stopped. With 2 a ticket and the list 3, 5, 9, the tickets get 3 5, then 9 3,
            // then 5 9.
            const qint64 at = i * bonusEach + j;
            ticket.bonus.push_back(
                wheelRequest.bonusNumbers.isEmpty()
                    ? rules.bonusNumberLow() + static_cast<int>(at % bonusRange)
                    : wheelRequest
                          .bonusNumbers[static_cast<qsizetype>(at % wheelRequest.bonusNumbers.size())]);
        }
        tickets.append(ticket);
    }
    return tickets;
}

// Names the first ticket that does not fit, counting from 1. An empty list of tickets gives no
// problem.
QString TicketShapeProblem(const GameRules& rules, const QList<Pick>& tickets)
{
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const Pick& ticket = tickets[i];
        bool fits = ticket.main.size() == rules.mainCount && ticket.bonus.size() == rules.ticketBonusCount();
        for (int n : ticket.main)
            fits = fits && rules.isMain(n);
        for (int n : ticket.bonus)
            fits = fits && rules.isBonus(n);
        if (!fits)
            return QStringLiteral("Ticket %1 of the file is not a ticket of %2 (%3).")
                .arg(i + 1)
                .arg(rules.gameName, GameShapeText(rules));
    }
    return {};
}

QList<int> SetNumbers(const NumberSet& set)
{
    QList<int> numbers;
    numbers.reserve(set.count());
    // The ascending order comes from forEach, as nothing is sorted here; WheelTickets relies on it
    // to compare sets and to fill in the mains.
    set.forEach([&](int n) { numbers.append(n); });
    return numbers;
}

NumberSet NumbersSet(const QList<int>& numbers)
{
    return NumberSet::of(numbers);
}

QString NumbersText(const QList<int>& numbers, QChar separator)
{
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::number(n));
    return texts.join(separator);
}

QString BonusNumbersName(const GameRules& rules)
{
    return rules.isLumoria() ? QStringLiteral("Lumo Balls") : rules.bonusName + QStringLiteral(" numbers");
}

// The conjunction goes before the last part, which is the keys when tickets hold no bonus number:
// "the pool, guarantee or keys".
QString RequestPartsText(const GameRules& rules, const QString& conjunction)
{
    if (rules.ticketBonusCount() == 0)
        return QStringLiteral("the pool, guarantee %1 keys").arg(conjunction);
    return QStringLiteral("the pool, guarantee, keys %1 %2").arg(conjunction, BonusNumbersName(rules));
}

// ParseGuarantee can read this form back.
QString GuaranteeText(Guarantee guarantee)
{
    return QStringLiteral("%1 if %2").arg(guarantee.t).arg(guarantee.m);
}

} // namespace lumo
