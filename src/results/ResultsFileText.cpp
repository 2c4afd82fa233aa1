#include "ResultsFileText.h"

#include "ResultsImport.h"

#include <QDir>

namespace lumo {

namespace importing {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString OneLine(QByteArrayView text)
{
    QByteArray line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line.append(c == '\r' || c == '\n' ? ' ' : c);
    }
    return QString::fromUtf8(line);
}

} // namespace importing

using namespace importing;

QDate ParseImportDate(QByteArrayView text)
{
    const QByteArrayView date = Trimmed(text);
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        const int year = Digits(date.sliced(0, 4)), month = Digits(date.sliced(5, 2)),
                  day = Digits(date.sliced(8, 2));
        return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
    }
    const qsizetype slash1 = date.indexOf('/');
    const qsizetype slash2 = slash1 < 0 ? -1 : date.sliced(slash1 + 1).indexOf('/');
    if (slash1 < 1 || slash1 > 2 || slash2 < 1 || slash2 > 2)
        return QDate();
    const QByteArrayView yearText = date.sliced(slash1 + slash2 + 2);
    if (yearText.size() != 4)
        return QDate();
    const int month = Digits(date.sliced(0, slash1)), day = Digits(date.sliced(slash1 + 1, slash2)),
              year = Digits(yearText);
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

char DetectSeparator(QByteArrayView line)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

bool SplitFields(QByteArrayView line, char separator, QList<QByteArray>& fields)
{
    Fields splitter;
    const bool closed = splitter.split(line, separator);
    fields.clear();
    for (qsizetype i = 0; i < splitter.count(); ++i)
        fields.append(splitter.field(i).toByteArray());
    return closed;
}

} // namespace lumo
