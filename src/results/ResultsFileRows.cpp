/*
 * Turns the split fields of a results file's lines into checked drawings. Classify tells a header
 * from a title line or a drawing, ColumnsFromHeader or ColumnsFromSource works out where the date
 * and the numbers stand, and CheckRow reads a row through the resulting Columns and fills a
 * PackedDrawing. The Columns must therefore be settled before the first row is checked. Nothing is
 * kept between calls: the layout, the eras and today's date are passed in. Settling columns and
 * checking a row both report through the returned text, where empty means success and anything
 * else is the reason for the refusal.
 */
#include "ResultsFileRows.h"

#include "domain/DrawingChecks.h"

#include <algorithm>

namespace lumo::importing {

namespace {

// Folds A to Z and leaves the other bytes alone, so the UTF-8 bytes of an accented letter stay
// intact; such a letter keeps its case.
QByteArray Lowered(QByteArrayView text)
{
    QByteArray lowered = text.toByteArray();
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lowered;
}

// A title padded with separators, such as "Results,,,", counts as 1 here, which lets IsHeader and
// Classify treat it as a single name.
qsizetype NonEmptyFields(const Fields& fields)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < fields.count(); ++i)
        n += fields.field(i).isEmpty() ? 0 : 1;
    return n;
}

// A header is a line of two or more names, none of them a date, one of which
// reads like a column name of a results file.
bool IsHeader(const Fields& fields, DateForm form)
{
    // These are looked for anywhere inside a lowered name, so "number" also finds "Winning
    // Numbers" and "draw" finds "Draw Date".
    static const char* const words[] = {"date", "ball", "lumo", "bonus", "number", "draw", "winning"};
    if (NonEmptyFields(fields) < 2)
        return false;
    bool named = false;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        // One valid date settles it, even after an earlier name has matched: a row with a date is
        // data, whatever words its other fields hold.
        if (ParseImportDate(fields.field(i), form).isValid())
            return false;
        const QByteArray name = Lowered(fields.field(i));
        for (const char* word : words)
            named = named || name.contains(word);
    }
    return named;
}

// Which main number a column name such as "Ball 1", "Number 3" or "Winning
// Number #5" names (1 to 8); 0 for any other name.
int BallColumn(const QByteArray& lowered)
{
    // Blanks and signs are dropped first, so "Winning Number #5" becomes "winningnumber5", which
    // splits into the known word "winningnumber" and the number 5. The name must come in lowered,
    // as capitals would be dropped too.
    QByteArray name;
    for (char c : lowered) {
        if ((c >= 'a' && c <= 'z') || IsDigit(c))
            name.append(c);
    }
    // The number is the last character alone. "Ball 12" leaves the word "ball1", which matches no
    // known word, so it gives 0 rather than ball 2.
    if (name.size() < 2 || name.back() < '1' || name.back() > '0' + MaxMainCount)
        return 0;
    const QByteArrayView word = QByteArrayView(name).chopped(1);
    static const char* const words[] = {"ball", "number", "mainball", "mainnumber", "winningnumber"};
    for (const char* known : words) {
        if (word == known)
            return name.back() - '0';
    }
    return 0;
}

// The letters of a name, lowered, without blanks or signs: "Lumo Ball" -> "lumoball".
QByteArray Letters(const QByteArray& lowered)
{
    QByteArray letters;
    for (char c : lowered) {
        if (c >= 'a' && c <= 'z')
            letters.append(c);
    }
    return letters;
}

// Whether a column name names a bonus number: "Lumo Ball", "Bonus", or the
// bonus's name in any era ("Star 1"); number gets the number after it (0 when none).
bool IsBonusColumn(const QByteArray& lowered, const GameEras& eras, int& number)
{
    // The number is set before the name is tested, so it may be non-zero when the result is false;
    // it means something only for a bonus column.
    number = 0;
    if (!lowered.isEmpty() && IsDigit(lowered.back()))
        number = lowered.back() - '0';
    if (lowered.contains("lumo") || lowered.contains("bonus"))
        return true;
    // An era's bonus name has to match whole, letters against letters: "Star 1" becomes "star" and
    // fits a bonus called "Star", while "Starting" does not. A bonus name without any letter from
    // a to z is passed over below, or a column named just "1" would match it.
    const QByteArray letters = Letters(lowered);
    for (const RuleEra& era : eras.eras()) {
        const QByteArray name = Letters(era.rules.bonusName.toLower().toUtf8());
        if (era.rules.hasBonus() && !name.isEmpty() && letters == name)
            return true;
    }
    return false;
}

QString Quoted(QByteArrayView text)
{
    return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"');
}

// True for a history of one era with Lumoria's rules. It selects the fixed Lumoria wording of the
// messages and the field count that CheckRow tests before it knows the date.
bool IsLumoriaHistory(const GameEras& eras)
{
    return eras.count() == 1 && eras.current().isLumoria();
}

// The name of a ball in a reason: "ball 1" .. "ball K", or the bonus's name.
QString BallName(int position, const GameRules& rules)
{
    // Positions count from 0, mains first. With five mains and two bonus numbers, position 4 is
    // "ball 5" and position 6 is the bonus's name followed by 6 - 5 + 1 = 2.
    if (position < rules.mainCount)
        return QStringLiteral("ball %1").arg(position + 1);
    if (rules.bonusCount > 1)
        return QStringLiteral("%1 %2").arg(rules.bonusName).arg(position - rules.mainCount + 1);
    return rules.bonusName;
}

// A ball's text as a whole number; an empty message when it is one within
// the era's range. position is 0 .. K - 1 for the mains, then the bonus numbers.
QString ReadBall(QByteArrayView text, int position, const RuleEra& era, bool lumoria, int& value)
{
    const GameRules& rules = era.rules;
    const bool main = position < rules.mainCount;
    const int low = main ? rules.mainLow : rules.bonusNumberLow();
    const int high = main ? rules.mainHigh : rules.bonusNumberHigh();
    QByteArrayView digits = text;
    // The sign is taken off before the digits are read, so "+7" passes as 7 and "-3" is refused as
    // out of range instead of as no number.
    const bool negative = digits.startsWith('-');
    if (negative || digits.startsWith('+'))
        digits = digits.sliced(1);
    value = Digits(digits);
    // A negative result from Digits means the text is no number. This has to be tested before the
    // sign is put back, or a real "-3" could not be told from a failure.
    if (value < 0)
        return QStringLiteral("%1: %2 is not a whole number").arg(BallName(position, rules), Quoted(text));
    if (negative)
        value = -value;
    if (value >= low && value <= high)
        return QString();
    if (lumoria)
        return QStringLiteral("%1: %2 is not from 1 to %3")
            .arg(BallName(position, rules))
            .arg(value)
            .arg(high);
    const QString what = main ? QStringLiteral("main number") : rules.bonusName;
    // An era with a start date is named by that date, so the user sees which rules applied; an era
    // without one is named by the game.
    const QString when = era.from.isValid()
                             ? QStringLiteral("for drawings from %1 on").arg(era.from.toString(Qt::ISODate))
                             : QStringLiteral("of %1").arg(rules.gameName);
    if (value > high)
        return QStringLiteral("%1: %2 is above %3, the highest %4 %5")
            .arg(BallName(position, rules))
            .arg(value)
            .arg(high)
            .arg(what, when);
    return QStringLiteral("%1: %2 is below %3, the lowest %4 %5")
        .arg(BallName(position, rules))
        .arg(value)
        .arg(low)
        .arg(what, when);
}

} // namespace

Columns Columns::forEras(const GameEras& eras)
{
    // The layout follows the current era: with five mains and one bonus number the balls stand in
    // fields 1 to 5, the bonus in field 6, and 7 fields are needed. Unused places get -1, which
    // the other functions read as no column.
    Columns columns;
    const GameRules& rules = eras.current();
    for (int k = 0; k < MaxMainCount; ++k)
        columns.balls[std::size_t(k)] = k < rules.mainCount ? k + 1 : -1;
    for (int k = 0; k < MaxBonusCount; ++k)
        columns.bonus[std::size_t(k)] = k < rules.bonusCount ? 1 + rules.mainCount + k : -1;
    columns.needed = 1 + rules.mainCount + rules.bonusCount;
    return columns;
}

// The columns a header names; an empty message when they are usable.
QString ColumnsFromHeader(const Fields& fields, const GameEras& eras, Columns& columns, bool bonusMayBeLast)
{
    const bool lumoria = IsLumoriaHistory(eras);
    // A header has to satisfy just the era that draws the fewest numbers. With eras of five and
    // six mains, "Ball 1" to "Ball 5" is enough here, and CheckRow refuses a row of the six-number
    // era when it finds no column for ball 6.
    int fewestMains = MaxMainCount, fewestBonus = MaxBonusCount;
    for (const RuleEra& era : eras.eras()) {
        fewestMains = std::min(fewestMains, era.rules.mainCount);
        fewestBonus = std::min(fewestBonus, era.rules.bonusCount);
    }
    qsizetype date = -1, winning = -1, numbers = -1;
    std::array<qsizetype, MaxBonusCount> bonus;
    bonus.fill(-1);
    std::array<qsizetype, MaxMainCount> balls;
    balls.fill(-1);
    for (qsizetype i = 0; i < fields.count(); ++i) {
        const QByteArray name = Lowered(fields.field(i));
        int bonusNumber = 0;
        const bool isBonus = IsBonusColumn(name, eras, bonusNumber);
        // A name that counts as a bonus is not tried as a main number, so one column can't serve
        // as both.
        const int ball = isBonus ? 0 : BallColumn(name);
        // The order of these tests matters, and the first column found for a place keeps it.
        // "Winning Number 1" must be taken as a ball before the test for "winning", or it would
        // pass for the column that holds the whole list.
        if (date < 0 && name.contains("date")) {
            date = i;
        } else if (ball > 0 && balls[std::size_t(ball - 1)] < 0) {
            balls[std::size_t(ball - 1)] = i;
        } else if (winning < 0 && !isBonus && name.contains("winning")) {
            winning = i;
        } else if (numbers < 0 && !isBonus && name.contains("numbers")) {
            numbers = i;
        } else if (isBonus) {
            // A numbered bonus column goes to its own place. One without a usable number takes the
            // first place if it is free and the second otherwise, so two columns both named
            // "Bonus" fill places 0 and 1.
            const int at = bonusNumber >= 1 && bonusNumber <= MaxBonusCount ? bonusNumber - 1
                           : bonus[0] < 0                                   ? 0
                                                                            : 1;
            if (bonus[std::size_t(at)] < 0)
                bonus[std::size_t(at)] = i;
        }
    }
    // A "winning" column is preferred to another "numbers" column, wherever the two stand.
    if (winning >= 0)
        numbers = winning;
    const bool ballColumns =
        std::all_of(balls.begin(), balls.begin() + fewestMains, [](qsizetype i) { return i >= 0; });
    const bool bonusColumns =
        std::all_of(bonus.begin(), bonus.begin() + fewestBonus, [](qsizetype i) { return i >= 0; });
    const Columns positional = Columns::forEras(eras);
    // "date,ball1,...,ball5,lumoball", our own export, is the seven-column shape.
    const bool seven = lumoria && fields.count() == 7 && date == 0 && bonus[0] == 6 &&
                       std::equal(positional.balls.begin(), positional.balls.end(), balls.begin());
    // A column holding the list of numbers wins over separate ball columns when a header has both.
    if (numbers >= 0 || (ballColumns && !seven)) {
        if (date < 0)
            return QStringLiteral("names no date column (such as \"Draw Date\")");
        // The bonus is looked for at the end of the list only when the caller allows it and the
        // header has no first bonus column.
        const bool last = bonusMayBeLast && numbers >= 0 && bonus[0] < 0;
        if (!bonusColumns && !last)
            return lumoria ? QStringLiteral("names no Lumo Ball column (such as \"Lumo Ball\" or \"Bonus\")")
                           : QStringLiteral("names no %1 column (such as \"%1\" or \"Bonus\")")
                                 .arg(eras.current().bonusName);
        columns.shape = numbers >= 0 ? Columns::Shape::NumbersColumn : Columns::Shape::BallColumns;
        columns.date = date;
        columns.numbers = numbers;
        columns.balls = balls;
        columns.bonus = bonus;
        columns.bonusLast = last;
        // One more than the highest index in use; the -1 of unused places never wins. Date 0,
        // numbers 1 and bonus 2 give 3.
        columns.needed = std::max({date, numbers, *std::max_element(bonus.begin(), bonus.end()),
                                   *std::max_element(balls.begin(), balls.end())}) +
                         1;
        return QString();
    }
    // A header with unfamiliar names but the right number of fields is read by position. Only
    // headed changes, so columns must already hold the positional layout when it is passed in.
    if (fields.count() == positional.needed) {
        columns.headed = true; // date, the main numbers, the bonus numbers
        return QString();
    }
    if (lumoria)
        return QStringLiteral(
            "names neither a column of the five main numbers (such as \"Winning Numbers\"), nor a "
            "column for each of them (\"Ball 1\" to \"Ball 5\"), nor seven columns (date, five main "
            "numbers, Lumo Ball)");
    return QStringLiteral("names neither a column of the main numbers (such as \"Winning Numbers\"), nor a "
                          "column for each of them (\"Ball 1\" to \"Ball %1\"), nor %2 columns (date, the "
                          "main numbers, the bonus numbers)")
        .arg(eras.current().mainCount)
        .arg(positional.needed);
}

namespace {

// Where a source's field stands: its place, or the header field of its name; -1 when none.
qsizetype SourceFieldAt(const SourceField& field, const Fields* header)
{
    // A source counts its fields from 1, so position 3 is index 2. A position takes precedence
    // over a name and works without a header.
    if (field.position > 0)
        return field.position - 1;
    if (header == nullptr)
        return -1;
    const QByteArray name = field.name.trimmed().toUtf8();
    for (qsizetype i = 0; i < header->count(); ++i) {
        // Compared as Unicode text, so accented letters match in either case, unlike with Lowered.
        // The first of several equal names is taken.
        if (QString::fromUtf8(header->field(i)).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

bool NamesSourceColumns(const Fields& fields, const SourceColumns& source)
{
    // A field given by position counts as found, even beyond the end of this row, so among the
    // fields only a missing name can turn the row down.
    const auto found = [&fields](const SourceField& field) {
        return field.position > 0 || SourceFieldAt(field, &fields) >= 0;
    };
    return source.named() && found(source.date) &&
           std::all_of(source.mains.begin(), source.mains.end(), found) &&
           std::all_of(source.bonus.begin(), source.bonus.end(), found);
}

QString ColumnsFromSource(const SourceColumns& source, const Fields* header, const GameEras& eras,
                          Columns& columns)
{
    // The opposite of ColumnsFromHeader: the source must give columns for the era that draws the
    // most numbers. Five named mains are refused when one era draws six.
    int mostMains = 0, mostBonus = 0;
    for (const RuleEra& era : eras.eras()) {
        mostMains = std::max(mostMains, era.rules.mainCount);
        mostBonus = std::max(mostBonus, era.rules.bonusCount);
    }
    const auto at = [header](const SourceField& field) { return SourceFieldAt(field, header); };
    const auto missing = [](const SourceField& field) {
        return QStringLiteral("has no field named \"%1\", which the source's columns name").arg(field.name);
    };
    // The layout is built aside and copied to columns at the very end, so a refusal leaves the
    // caller's columns as they were. The date form is the one setting carried over; the rest
    // starts from the defaults.
    Columns read;
    read.dateForm = columns.dateForm;
    read.date = at(source.date);
    if (read.date < 0)
        return missing(source.date);
    qsizetype last = read.date;
    // A single main field stands for the column that holds the whole list; otherwise each main
    // number has a field of its own.
    if (source.mains.size() == 1) {
        read.shape = Columns::Shape::NumbersColumn;
        read.numbers = at(source.mains.constFirst());
        if (read.numbers < 0)
            return missing(source.mains.constFirst());
        last = std::max(last, read.numbers);
    } else {
        if (source.mains.size() < mostMains)
            return QStringLiteral("is read with the source's columns, which name %1 main numbers where the "
                                  "game draws %2")
                .arg(source.mains.size())
                .arg(mostMains);
        read.shape = Columns::Shape::BallColumns;
        read.balls.fill(-1);
        for (qsizetype k = 0; k < source.mains.size(); ++k) {
            read.balls[std::size_t(k)] = at(source.mains.at(k));
            if (read.balls[std::size_t(k)] < 0)
                return missing(source.mains.at(k));
            last = std::max(last, read.balls[std::size_t(k)]);
        }
    }
    read.bonus.fill(-1);
    // When the bonus numbers end the list, their places stay at -1 and CheckRow takes them from
    // the list's last numbers.
    read.bonusLast = source.bonusLast;
    if (!source.bonusLast) {
        if (source.bonus.size() < mostBonus)
            return QStringLiteral("is read with the source's columns, which name %1 bonus numbers where the "
                                  "game draws %2 (bonus=last: they end the field of numbers)")
                .arg(source.bonus.size())
                .arg(mostBonus);
        for (qsizetype k = 0; k < source.bonus.size(); ++k) {
            read.bonus[std::size_t(k)] = at(source.bonus.at(k));
            if (read.bonus[std::size_t(k)] < 0)
                return missing(source.bonus.at(k));
            last = std::max(last, read.bonus[std::size_t(k)]);
        }
    }
    // Source positions 1, 3 and 4 are the indexes 0, 2 and 3, so a row needs 4 fields.
    read.needed = last + 1;
    columns = read;
    return QString();
}

Leading Classify(const Fields& fields, const GameEras& eras, DateForm form)
{
    if (IsHeader(fields, form))
        return Leading::Header;
    // The range is widened over the eras, as the line's date, and so its era, is not known yet.
    // Starting low at the highest ball number lets the first era set it. It is then raised to at
    // least 1, so that neither a 0 nor the negative result of a text that is no number counts as a
    // ball.
    int low = HighestBallNumber, high = 0;
    for (const RuleEra& era : eras.eras()) {
        low = std::min(low, era.rules.mainLow);
        high = std::max(high, era.rules.mainHigh);
    }
    low = std::max(low, 1);
    bool number = false;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        if (ParseImportDate(fields.field(i), form).isValid())
            return Leading::Drawing;
        const int value = Digits(fields.field(i));
        number = number || (value >= low && value <= high);
    }
    // A lone "42" is a title, but "Results,42" is a drawing: CheckRow then refuses it with a
    // reason, so a damaged row is reported and not skipped as a title. A lone date has already
    // returned as a drawing above.
    return NonEmptyFields(fields) <= 1 || !number ? Leading::Title : Leading::Drawing;
}

// Checks one row as the entry window checks a drawing: the date, the main
// numbers, the bonus numbers, then repeated numbers. An empty message when it
// passes.
QString CheckRow(const Fields& fields, const Columns& columns, QDate today, const GameEras& eras,
                 PackedDrawing& row)
{
    using Shape = Columns::Shape;
    const bool lumoria = IsLumoriaHistory(eras);
    const qsizetype count = fields.count();
    // Under a header a row must have exactly 7 fields; without one, fields after the seventh are
    // ignored.
    if (lumoria && columns.shape == Shape::Seven && (columns.headed ? count != 7 : count < 7))
        return QStringLiteral("expected 7 fields (date, five main numbers, Lumo Ball), found %1").arg(count);
    // Another game's columns are counted for the era of the row's date below.
    if (count < columns.needed && lumoria)
        return QStringLiteral("expected at least %1 fields, found %2").arg(columns.needed).arg(count);
    // Needed for other games, whose rows have not been counted yet: the date field is read next.
    if (count <= columns.date)
        return QStringLiteral("expected at least %1 fields, found %2").arg(columns.date + 1).arg(count);

    const QByteArrayView dateText = fields.field(columns.date);
    const QDate date = ParseImportDate(dateText, columns.dateForm);
    if (!date.isValid()) {
        if (columns.dateForm != DateForm::Auto)
            return QStringLiteral("%1 is not a date of the form %2")
                .arg(Quoted(dateText), DateFormText(columns.dateForm));
        // A day-first date read month first: say how it would read, so that
        // the user can give the date form rather than guess why.
        const QDate dayFirst = ParseImportDate(dateText, DateForm::DayMonthYear);
        // "25/12/2026" fails month first, as there is no month 25, and is reported as 2026-12-25.
        // A date valid both ways, such as 05/12/2026, never gets here: it has been read as May 12.
        if (dayFirst.isValid())
            return QStringLiteral("%1 is not a date (YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY); read day first "
                                  "(DD/MM/YYYY) it is %2")
                .arg(Quoted(dateText), dayFirst.toString(Qt::ISODate));
        return QStringLiteral("%1 is not a date (YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY)").arg(Quoted(dateText));
    }
    // The date picks the era, and the era gives the counts, ranges and drawing days used from here
    // on, so the numbers can't be checked before the date.
    const int eraIndex = eras.eraIndexOn(date);
    if (eraIndex < 0)
        return QStringLiteral("the date is before %1, the first drawing date of the game's rules")
            .arg(eras.era(0).from.toString(Qt::ISODate));
    const RuleEra& era = eras.era(eraIndex);
    const GameRules& rules = era.rules;
    switch (CheckDrawingDate(date, today, rules)) {
    case DateVerdict::LaterThanToday:
        return QStringLiteral("the date is later than today");
    case DateVerdict::BeforeFirstYear:
        return QStringLiteral("the date is before %1, the game's first possible year").arg(FirstDrawingYear);
    case DateVerdict::NotDrawingDay:
        if (rules.drawDays == GameRules::Lumoria().drawDays)
            return QStringLiteral("the date is not a Tuesday or a Friday");
        return QStringLiteral("the date is not a drawing day (%1)").arg(DrawDaysText(rules.drawDays));
    case DateVerdict::Accepted:
        break;
    }
    const int mainCount = rules.mainCount;
    const int bonusCount = rules.bonusCount;
    if (!lumoria && columns.shape != Shape::Seven) {
        // The columns this era's numbers stand in; an era that draws fewer
        // numbers leaves the others empty (a row's empty fields at its end are no fields).
        qsizetype needed = std::max(columns.date, columns.numbers) + 1;
        // A place without a column holds -1 and adds nothing to the count; it is caught below with
        // a message that names the missing ball. With the date in field 0, the list in field 1 and
        // one bonus in field 2, 3 fields are needed.
        for (int k = 0; k < mainCount && columns.shape == Shape::BallColumns; ++k)
            needed = std::max(needed, columns.balls[std::size_t(k)] + 1);
        for (int k = 0; k < bonusCount && !columns.bonusLast; ++k)
            needed = std::max(needed, columns.bonus[std::size_t(k)] + 1);
        if (count < needed)
            return QStringLiteral("expected at least %1 fields, found %2").arg(needed).arg(count);
    }
    if (columns.shape == Shape::Seven && !lumoria) {
        // Six mains and two bonus numbers make 1 + 6 + 2 = 9 fields: exactly that many under a
        // header, at least that many without one.
        const qsizetype needed = 1 + mainCount + bonusCount;
        if (columns.headed ? count != needed : count < needed)
            return QStringLiteral("expected %1 fields (date, %2 main numbers, %3 bonus numbers), found %4")
                .arg(needed)
                .arg(mainCount)
                .arg(bonusCount)
                .arg(count);
    }

    // These are views into the row's fields, not copies. The bonus numbers follow straight after
    // the era's mains, at mainCount, and not at the fixed place they get in the packed row.
    std::array<QByteArrayView, MaxMainCount + MaxBonusCount> texts;
    if (columns.shape == Shape::NumbersColumn) {
        const QByteArrayView list = fields.field(columns.numbers);
        qsizetype found = 0;
        qsizetype pos = 0;
        while (pos < list.size()) {
            while (pos < list.size() && IsSpace(list[pos]))
                ++pos;
            const qsizetype start = pos;
            while (pos < list.size() && !IsSpace(list[pos]))
                ++pos;
            if (pos > start) {
                // Numbers past the expected total are counted but not stored, which keeps the
                // index within texts and still lets the message give the true count. For five
                // mains and a bonus, "3 14 22 31 40 7" gives 6, with "7" in place 5.
                if (found < mainCount + bonusCount)
                    texts[std::size_t(found)] = list.sliced(start, pos - start);
                ++found;
            }
        }
        if (columns.bonusLast && found != mainCount + bonusCount) {
            if (bonusCount == 1)
                return QStringLiteral(
                           "expected %1 numbers separated by blanks (%2 main numbers, then the %3), "
                           "found %4")
                    .arg(mainCount + bonusCount)
                    .arg(mainCount)
                    .arg(rules.bonusName)
                    .arg(found);
            return QStringLiteral("expected %1 numbers separated by blanks (%2 main numbers, then %3 bonus "
                                  "numbers), found %4")
                .arg(mainCount + bonusCount)
                .arg(mainCount)
                .arg(bonusCount)
                .arg(found);
        }
        // With a bonus column of its own the list must hold the mains alone. A sixth number in a
        // game of five may have been stored above, but the row is refused here before it is read.
        if (!columns.bonusLast && found != mainCount) {
            if (lumoria)
                return QStringLiteral("expected five main numbers separated by blanks, found %1").arg(found);
            return QStringLiteral("expected %1 main numbers separated by blanks, found %2")
                .arg(mainCount)
                .arg(found);
        }
    } else if (columns.shape == Shape::BallColumns) {
        for (int k = 0; k < mainCount; ++k) {
            const qsizetype at = columns.balls[std::size_t(k)];
            // Reached when the era of the row's date draws more mains than the header has columns
            // for.
            if (at < 0 || at >= count)
                return QStringLiteral("the header names no column for ball %1").arg(k + 1);
            texts[std::size_t(k)] = fields.field(at);
        }
    } else {
        for (int k = 0; k < mainCount; ++k)
            texts[std::size_t(k)] = fields.field(1 + k);
    }
    // Skipped when the bonus numbers ended the list, as they are already in texts.
    for (int k = 0; k < bonusCount && !columns.bonusLast; ++k) {
        const qsizetype at =
            columns.shape == Shape::Seven ? 1 + mainCount + k : columns.bonus[std::size_t(k)];
        if (at < 0 || at >= count)
            return QStringLiteral("the header names no column for %1").arg(BallName(mainCount + k, rules));
        texts[std::size_t(mainCount + k)] = fields.field(at);
    }

    std::array<int, MaxMainCount + MaxBonusCount> values{};
    // The first number that fails ends the check, mains before bonus numbers, so a refused row
    // gives one reason.
    for (int k = 0; k < mainCount + bonusCount; ++k) {
        if (QString problem = ReadBall(texts[std::size_t(k)], k, era, lumoria, values[std::size_t(k)]);
            !problem.isEmpty())
            return problem;
    }
    // Values are compared, not texts, so "7" and "07" count as a repeat.
    for (int i = 0; i < mainCount; ++i) {
        for (int j = i + 1; j < mainCount; ++j) {
            if (values[std::size_t(i)] == values[std::size_t(j)])
                return QStringLiteral("the main number %1 is repeated").arg(values[std::size_t(i)]);
        }
    }
    for (int i = mainCount; i < mainCount + bonusCount; ++i) {
        for (int j = i + 1; j < mainCount + bonusCount; ++j) {
            if (values[std::size_t(i)] == values[std::size_t(j)])
                return QStringLiteral("the %1 %2 is repeated")
                    .arg(rules.bonusName)
                    .arg(values[std::size_t(i)]);
        }
        // From a shared drum a ball can be drawn once, so a bonus equal to a main is refused. With
        // a drum of its own the bonus may repeat a main number.
        if (rules.bonusDrum == BonusDrum::Same) {
            for (int j = 0; j < mainCount; ++j) {
                if (values[std::size_t(i)] == values[std::size_t(j)])
                    return QStringLiteral("the %1 %2 is one of the main numbers")
                        .arg(rules.bonusName)
                        .arg(values[std::size_t(i)]);
            }
        }
    }

    // Written after the last check, so a refused row leaves the caller's drawing untouched. Places
    // beyond the era's counts are not cleared here and keep what the caller put there.
    row.day = qint32(date.toJulianDay());
    for (int k = 0; k < mainCount; ++k)
        row.balls[std::size_t(k)] = quint8(values[std::size_t(k)]);
    // The bonus numbers start at a fixed place, however many mains the era draws.
    for (int k = 0; k < bonusCount; ++k)
        row.balls[std::size_t(PackedDrawing::BonusAt + k)] = quint8(values[std::size_t(mainCount + k)]);
    return QString();
}

} // namespace lumo::importing
