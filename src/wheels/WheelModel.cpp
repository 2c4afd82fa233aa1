#include "WheelModel.h"

#include "domain/DateText.h"
#include "domain/Outcomes.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>

namespace lumo {

MainMask WheelRequest::poolSet() const
{
    return NumbersSet(pool);
}

MainMask WheelRequest::keySet() const
{
    return NumbersSet(keys);
}

namespace {

QStringList SplitEntries(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    return trimmed.split(separators, Qt::SkipEmptyParts);
}

Expected<QList<int>> ParseNumbers(const QString& text, const QString& what, int max, bool allowRepeats)
{
    const QStringList entries = SplitEntries(text);
    if (entries.isEmpty())
        return Expected<QList<int>>::failure(QStringLiteral("The %1 is empty.").arg(what));
    QList<int> numbers;
    for (const QString& entry : entries) {
        bool ok = false;
        const int number = entry.toInt(&ok);
        if (!ok)
            return Expected<QList<int>>::failure(
                QStringLiteral("The %1 entry \"%2\" is not a whole number.").arg(what, entry));
        if (number < 1 || number > max)
            return Expected<QList<int>>::failure(
                QStringLiteral("The %1 entry %2 is outside 1 to %3.").arg(what).arg(number).arg(max));
        if (!allowRepeats && numbers.contains(number))
            return Expected<QList<int>>::failure(
                QStringLiteral("The %1 holds %2 twice.").arg(what).arg(number));
        numbers.append(number);
    }
    return numbers;
}

} // namespace

Expected<QList<int>> ParseMainNumbers(const QString& text, const QString& what)
{
    auto numbers = ParseNumbers(text, what, MainNumberMax, false);
    if (numbers)
        std::sort(numbers.value().begin(), numbers.value().end());
    return numbers;
}

Expected<QList<int>> ParseLumoBalls(const QString& text)
{
    return ParseNumbers(text, QStringLiteral("Lumo Ball list"), BonusNumberMax, true);
}

Expected<Guarantee> ParseGuarantee(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\s*(?:/|if)\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return Expected<Guarantee>::failure(
            QStringLiteral("The guarantee \"%1\" is not of the form T/M, such as 3/4.").arg(text));
    return Guarantee{match.captured(1).toInt(), match.captured(2).toInt()};
}

QString WheelSpecProblem(const WheelRequest& wheelRequest)
{
    const int v = static_cast<int>(wheelRequest.pool.size());
    for (qsizetype i = 0; i < wheelRequest.pool.size(); ++i) {
        if (!IsMainNumber(wheelRequest.pool[i]))
            return QStringLiteral("The pool entry %1 is outside 1 to %2.")
                .arg(wheelRequest.pool[i])
                .arg(MainNumberMax);
        if (wheelRequest.pool.indexOf(wheelRequest.pool[i]) != i)
            return QStringLiteral("The pool holds %1 twice.").arg(wheelRequest.pool[i]);
    }
    if (v < MinWheelPool)
        return QStringLiteral("The pool holds %1 numbers: a wheel needs at least %2.")
            .arg(v)
            .arg(MinWheelPool);
    const auto [t, m] = wheelRequest.guarantee;
    if (m < 1 || m > MainBallCount)
        return QStringLiteral("The guarantee's M is %1: it must be 1 to %2, the main numbers drawn.")
            .arg(m)
            .arg(MainBallCount);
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
    if (wheelRequest.keys.size() > m)
        return QStringLiteral("There are %1 keys but the guarantee's M is %2: a drawing of M pool numbers "
                              "cannot hold every key.")
            .arg(wheelRequest.keys.size())
            .arg(m);
    for (int ball : wheelRequest.lumoBalls)
        if (!IsBonusNumber(ball))
            return QStringLiteral("The Lumo Ball %1 is outside 1 to %2.").arg(ball).arg(BonusNumberMax);
    return {};
}

QString SearchProblem(const WheelRequest& wheelRequest)
{
    QString problem = WheelSpecProblem(wheelRequest);
    if (problem.isEmpty() && wheelRequest.pool.size() > MaxSearchPool)
        problem = QStringLiteral("The pool holds %1 numbers: a search takes at most %2, since the "
                                 "m-subsets it must cover grow too fast beyond that.")
                      .arg(wheelRequest.pool.size())
                      .arg(MaxSearchPool);
    return problem;
}

QString FullWheelProblem(const WheelRequest& wheelRequest)
{
    QString problem = WheelSpecProblem(wheelRequest);
    if (problem.isEmpty() && FullWheelSize(wheelRequest) > MaxFullWheelTickets)
        problem = QStringLiteral("The full wheel of this pool has %1 tickets: at most %2 are allowed.")
                      .arg(GroupedNumber(FullWheelSize(wheelRequest)), GroupedNumber(MaxFullWheelTickets));
    return problem;
}

qint64 FullWheelSize(const WheelRequest& wheelRequest)
{
    const int free = static_cast<int>(wheelRequest.pool.size() - wheelRequest.keys.size());
    return Binomial(free, MainBallCount - static_cast<int>(wheelRequest.keys.size()));
}

QList<MainMask> FullWheel(const WheelRequest& wheelRequest)
{
    const MainMask keys = wheelRequest.keySet();
    QList<int> free;
    for (int n : wheelRequest.pool)
        if (!wheelRequest.keys.contains(n))
            free.append(n);
    const int choose = MainBallCount - static_cast<int>(wheelRequest.keys.size());
    QList<MainMask> wheel;
    wheel.reserve(FullWheelSize(wheelRequest));
    // Positions idx[0] < ... < idx[choose-1] into free, advanced lexicographically.
    QList<int> idx(choose);
    for (int i = 0; i < choose; ++i)
        idx[i] = i;
    const int n = static_cast<int>(free.size());
    while (true) {
        MainMask set = keys;
        for (int i : idx)
            set |= MainMask(1) << free[i];
        wheel.append(set);
        int i = choose - 1;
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

QList<Pick> WheelTickets(const WheelRequest& wheelRequest, QList<MainMask> sets)
{
    std::sort(sets.begin(), sets.end(), [](MainMask a, MainMask b) { return SetNumbers(a) < SetNumbers(b); });
    QList<Pick> tickets;
    tickets.reserve(sets.size());
    for (qsizetype i = 0; i < sets.size(); ++i) {
        Pick ticket;
        const QList<int> numbers = SetNumbers(sets[i]);
        for (int j = 0; j < MainBallCount && j < numbers.size(); ++j)
            ticket.main.push_back(numbers[j]);
        ticket.bonus = {wheelRequest.lumoBalls.isEmpty()
                            ? static_cast<int>(i % BonusNumberMax) + 1
                            : wheelRequest.lumoBalls[i % wheelRequest.lumoBalls.size()]};
        tickets.append(ticket);
    }
    return tickets;
}

QList<int> SetNumbers(MainMask set)
{
    QList<int> numbers;
    numbers.reserve(std::popcount(set));
    while (set != 0) {
        numbers.append(std::countr_zero(set));
        set &= set - 1;
    }
    return numbers;
}

MainMask NumbersSet(const QList<int>& numbers)
{
    MainMask set = 0;
    for (int n : numbers)
        if (n >= 0 && n < 64)
            set |= MainMask(1) << n;
    return set;
}

QString NumbersText(const QList<int>& numbers, QChar separator)
{
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::number(n));
    return texts.join(separator);
}

QString GuaranteeText(Guarantee guarantee)
{
    return QStringLiteral("%1 if %2").arg(guarantee.t).arg(guarantee.m);
}

} // namespace lumo
