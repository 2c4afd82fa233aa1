// The game's numbers live in src/domain alone: every other folder takes them
// from a game's rules. This reads the code of every other folder, with its
// comments and texts taken out (a Lumoria text may say "1 to 56"), and looks
// for Lumoria's ranges and counts written as numbers.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The code of a C++ source without its comments, string and character
// literals (each replaced by a blank, so that lines keep their numbers).
QString CodeOnly(const QString& source)
{
    // The scan is a state machine that is in one state at a time, so a quote inside a comment or a
    // // inside a string opens nothing. Only the Code state copies ordinary characters; the others
    // let through newlines at most, and a closed literal leaves one blank.
    QString code;
    // Enough for the whole result, because no character read adds more than one character to the
    // output.
    code.reserve(source.size());
    enum class In
    {
        Code,
        LineComment,
        BlockComment,
        String,
        Char,
        RawString
    } in = In::Code;
    QString rawEnd;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        const QChar next = i + 1 < source.size() ? source[i + 1] : QChar();
        switch (in) {
        case In::Code:
            if (c == u'/' && next == u'/') {
                in = In::LineComment;
                // Skips the second character of the marker; otherwise the star of a block
                // comment's opening could be read again as the start of its end.
                ++i;
            } else if (c == u'/' && next == u'*') {
                in = In::BlockComment;
                ++i;
            } else if (c == u'R' && next == u'"' && (i == 0 || !source[i - 1].isLetterOrNumber())) {
                // The text between the quote and the parenthesis is the raw string's delimiter.
                // For R"x(56)x" it is x, so rawEnd becomes )x" and a lone quote inside the text
                // does not end the literal.
                const qsizetype open = source.indexOf(u'(', i + 2);
                rawEnd = u')' + source.mid(i + 2, open - i - 2) + u'"';
                in = In::RawString;
                i = open;
            } else if (c == u'"') {
                in = In::String;
            } else if (c == u'\'' && !(i > 0 && source[i - 1].isDigit())) {
                in = In::Char; // a digit separator (1'000) is no character literal
            } else {
                code += c;
            }
            break;
        case In::LineComment:
            if (c == u'\n') {
                in = In::Code;
                code += c;
            }
            break;
        case In::BlockComment:
            if (c == u'\n')
                code += c;
            if (c == u'*' && next == u'/') {
                in = In::Code;
                ++i;
            }
            break;
        case In::String:
        case In::Char:
            // A backslash takes the next character with it, so an escaped quote does not close the
            // literal.
            if (c == u'\\')
                ++i;
            else if ((in == In::String && c == u'"') || (in == In::Char && c == u'\'')) {
                in = In::Code;
                code += u' ';
            } else if (c == u'\n')
                code += c;
            break;
        case In::RawString:
            if (source.mid(i, rawEnd.size()) == rawEnd) {
                in = In::Code;
                // One less than the length, because the loop's own ++i takes the last step: for
                // )x" it adds 2 here and 1 there.
                i += rawEnd.size() - 1;
                code += u' ';
            } else if (c == u'\n')
                code += c;
            break;
        }
    }
    return code;
}

} // namespace

class TestRulesStayInDomain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codeOnlyDropsCommentsAndTexts();
    void noFolderButTheDomainNamesTheGamesNumbers();
};

void TestRulesStayInDomain::codeOnlyDropsCommentsAndTexts()
{
    // simplified() folds every run of blanks and newlines into one blank, so these checks are
    // about what is kept, not about spacing.
    QCOMPARE(CodeOnly(QStringLiteral("int a = 56; // 52\n")).simplified(), QStringLiteral("int a = 56;"));
    QCOMPARE(CodeOnly(QStringLiteral("f(\"1 to 56\", '5', 52) /* 56\n */ g(1'000);")).simplified(),
             QStringLiteral("f( , , 52) g(1'000);"));
    QCOMPARE(CodeOnly(QStringLiteral("s = R\"x(56 \"52\")x\" + 3;")).simplified(),
             QStringLiteral("s = + 3;"));
    QCOMPARE(CodeOnly(QStringLiteral("q(\"a \\\" 56\") + 52")).simplified(), QStringLiteral("q( ) + 52"));
}

void TestRulesStayInDomain::noFolderButTheDomainNamesTheGamesNumbers()
{
    // The look-arounds demand a number standing alone: 56 and 56u match, while 156, x56, 1.52 and
    // 56.0 do not.
    static const QRegularExpression number(
        QStringLiteral("(?<![\\w.])(56|52|3819816|198630432)[uUlL]*(?![\\w.])"));
    const QString src = QStringLiteral(LUMORIA_SOURCE_DIR "/src");
    QStringList found;
    int files = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inl")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The slash after domain keeps a folder whose name merely begins with "domain" in the
        // search.
        if (path.startsWith(src + QStringLiteral("/domain/")))
            continue;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        ++files;
        // The whole file is stripped before it is split, since block comments and raw strings can
        // run over several lines.
        const QStringList lines = CodeOnly(QString::fromUtf8(file.readAll())).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (number.match(lines[i]).hasMatch())
                found << QStringLiteral("%1:%2: %3")
                             .arg(path.mid(src.size() + 1))
                             .arg(i + 1)
                             .arg(lines[i].trimmed());
        }
    }
    // Without this a wrong source folder would pass: no files read would mean nothing found.
    QVERIFY(files > 50);
    // Findings are gathered first and reported together, so one run names every offending line.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestRulesStayInDomain)
#include "test_rules_stay_in_domain.moc"
