#include "ResultsSource.h"

#include "BallList.h"

#include <QUrl>
#include <algorithm>

namespace lumo {

QString SourceFormatText(ResultsSource::Format format)
{
    switch (format) {
    case ResultsSource::Format::Csv:
        return QStringLiteral("csv");
    case ResultsSource::Format::Json:
        return QStringLiteral("json");
    case ResultsSource::Format::Auto:
        break;
    }
    return QStringLiteral("auto");
}

QString ReadSourceFormat(const QString& text, ResultsSource::Format& format)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("csv"))
        format = ResultsSource::Format::Csv;
    else if (name == QLatin1String("json"))
        format = ResultsSource::Format::Json;
    else if (name == QLatin1String("auto"))
        format = ResultsSource::Format::Auto;
    else
        return QStringLiteral("\"%1\" is not a format: write csv, json or auto.").arg(text.left(80));
    return {};
}

QString SourceAddressProblem(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return QStringLiteral("\"%1\" is not a web address: a results source starts with http:// or https:// "
                              "and names a host.")
            .arg(address.left(80));
    return {};
}

QString SourceColumnsProblem(const QString& columns)
{
    SourceColumns read;
    return ReadSourceColumns(columns, read);
}

QString SourceDateFormProblem(const QString& dateForm)
{
    DateForm form = DateForm::Auto;
    return ReadDateForm(dateForm, form);
}

namespace {

struct FormName
{
    DateForm form;
    const char* text;
};
constexpr FormName FormNames[] = {
    {DateForm::MonthDayYear, "M/D/YYYY"},
    {DateForm::YearMonthDay, "YYYY-MM-DD"},
    {DateForm::DayMonthYear, "DD/MM/YYYY"},
    {DateForm::DayMonYear, "DD-Mon-YYYY"},
};

} // namespace

QString DateFormText(DateForm form)
{
    for (const FormName& name : FormNames) {
        if (name.form == form)
            return QString::fromLatin1(name.text);
    }
    return QString();
}

QString ReadDateForm(const QString& text, DateForm& form)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        form = DateForm::Auto;
        return {};
    }
    for (const FormName& name : FormNames) {
        if (trimmed.compare(QLatin1String(name.text), Qt::CaseInsensitive) == 0) {
            form = name.form;
            return {};
        }
    }
    return QStringLiteral("\"%1\" is not a date form: write M/D/YYYY, YYYY-MM-DD, DD/MM/YYYY or DD-Mon-YYYY.")
        .arg(text.left(80));
}

bool SourceColumns::named() const
{
    const auto isNamed = [](const SourceField& field) { return field.position == 0; };
    return set && (isNamed(date) || std::any_of(mains.begin(), mains.end(), isNamed) ||
                   std::any_of(bonus.begin(), bonus.end(), isNamed));
}

QString ReadSourceColumns(const QString& text, SourceColumns& columns)
{
    columns = SourceColumns();
    if (text.trimmed().isEmpty())
        return {};
    const auto problem = [&text](const QString& why) {
        return QStringLiteral("The columns \"%1\" cannot be read: %2. Write them as "
                              "date=<name or number>,mains=<names or numbers, or one name>,"
                              "bonus=<names, numbers, or last>.")
            .arg(text.left(200), why);
    };
    SourceColumns read;
    read.set = true;
    QList<SourceField> date;
    bool seen[3] = {false, false, false};
    QList<SourceField>* lists[3] = {&date, &read.mains, &read.bonus};
    int key = -1;
    bool last = false;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        QString item = piece.trimmed();
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            const QString name = item.left(equals).trimmed().toLower();
            key = name == QLatin1String("date")    ? 0
                  : name == QLatin1String("mains") ? 1
                  : name == QLatin1String("bonus") ? 2
                                                   : -1;
            if (key < 0)
                return problem(QStringLiteral("\"%1\" is none of date, mains and bonus").arg(name.left(40)));
            if (seen[key])
                return problem(QStringLiteral("%1 is given twice").arg(name));
            seen[key] = true;
            item = item.mid(equals + 1).trimmed();
        } else if (key < 0) {
            return problem(QStringLiteral("\"%1\" comes before date=, mains= or bonus=").arg(item.left(40)));
        }
        if (item.isEmpty())
            return problem(QStringLiteral("a name or number is empty"));
        if (key == 2 && item.compare(QLatin1String("last"), Qt::CaseInsensitive) == 0) {
            last = true;
            continue;
        }
        SourceField field;
        bool number = !item.isEmpty() && item.size() <= 4;
        for (const QChar c : item)
            number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (number) {
            field.position = item.toInt();
            if (field.position < 1)
                return problem(QStringLiteral("the field numbers start at 1"));
        } else {
            field.name = item;
        }
        lists[key]->append(field);
    }
    if (date.size() != 1)
        return problem(date.isEmpty() ? QStringLiteral("it names no date field")
                                      : QStringLiteral("it names more than one date field"));
    if (read.mains.isEmpty())
        return problem(QStringLiteral("it names no field of main numbers"));
    if (read.mains.size() > MaxMainCount)
        return problem(QStringLiteral("it names more than %1 main numbers").arg(MaxMainCount));
    if (last && !read.bonus.isEmpty())
        return problem(QStringLiteral("bonus=last names no other field"));
    if (last && read.mains.size() != 1)
        return problem(QStringLiteral("bonus=last needs one field holding all the numbers"));
    if (read.bonus.size() > MaxBonusCount)
        return problem(QStringLiteral("it names more than %1 bonus numbers").arg(MaxBonusCount));
    read.date = date.constFirst();
    read.bonusLast = last;
    columns = read;
    return {};
}

} // namespace lumo
