// lumoria-cli history, overdue and find, run as a user's script would run them,
// under the C locale so that every date reads M/D/YYYY.
#include "CliRun.h"
#include "HistoryFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <utility>

using namespace lumo;
using fixture::Drawing;

namespace {

using Outcome = test::CliOutcome;
using Locale = test::EnvironmentVariables;
using Variables = test::EnvironmentVariables;
using test::RunCli;

// Seven drawings, not in date order, two of them on 2005-01-07. Main counts
// 3 and 7: 6, 22: 4, 41: 3, 1 2 4 5 56: 2, 6 8 11 13 15 17: 1 (the last four only
// before the cut-off day); bonus counts 9: 3, 12: 2, 6 and 52: 1.
const QList<DrawingRecord> SevenDrawings = {
    Drawing("2005-01-07", 7, 3, 22, 41, 1, 9), Drawing("1996-08-30", 7, 11, 13, 15, 17, 52),
    Drawing("2005-01-14", 7, 3, 5, 6, 8, 12),  Drawing("1996-09-06", 7, 3, 22, 41, 56, 9),
    Drawing("2005-01-11", 7, 3, 22, 2, 4, 12), Drawing("2005-01-04", 7, 3, 22, 41, 56, 9),
    Drawing("2005-01-07", 1, 2, 3, 4, 5, 6),
};

// Takes the list by value, so the caller's lines keep their order. Comparisons of tied numbers
// sort both sides with it, because numbers with equal counts come out in random order.
QStringList Sorted(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// A QtTest class whose private slots are the test functions; a slot ending in _data fills the
// table for the slot of the same name. The tests share only m_dir, which is made anew before a
// test or table row and removed after it, so what one run stores can't reach the next. The usual
// path is: write a history file into m_dir, run the program with that folder as its working
// directory, then check exit status, standard output and standard error separately.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init and cleanup by name around each test function and, for a test with a
    // table, around each of its rows. Renaming either would silently turn it into an ordinary
    // test.
    void init();
    void cleanup();

    void usage_data();
    void usage();
    void helpPageNamesEveryCommand();
    void history();
    void unwritableOutput_data();
    void unwritableOutput();
    void overdue();
    void emptyStore();
    void rowOutsideTheRangesIsLeftOut();
    void findRefusesARowThatIsNoDrawing();
    void historyThatIsNoRegularFile_data();
    void historyThatIsNoRegularFile();
    void find_data();
    void find();
    void missingDatabase_data();
    void missingDatabase();
    void defaultDatabase_data();
    void defaultDatabase();
    void addWithoutDbGoesToTheDataFolder();
    void datesFollowTheUsersLocale_data();
    void datesFollowTheUsersLocale();

private:
    // A plain private method rather than a slot, since QtTest would otherwise run it as a test.
    // The name is taken relative to m_dir and may hold a subfolder, as in "work/NY-Lumo.mdb";
    // callers make that folder first. The default is the name the program looks for when no --db
    // is given.
    void writeHistory(const QList<DrawingRecord>& rows, const QString& name = QStringLiteral("NY-Lumo.mdb"))
    {
        const QString failure = fixture::WriteHistoryFile(m_dir->filePath(name), rows);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Held in an optional so that one test object can own a new folder for each run: emplace makes
    // it, and reset destroys the object, which deletes the folder with its contents.
    std::optional<QTemporaryDir> m_dir;
};

void TestCli::init()
{
    // Creates the folder on disk. This has to come before any use of m_dir->path(), which the
    // tests call without checking that the optional is filled.
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestCli::cleanup()
{
    m_dir.reset();
}

// Each row is a command line, the status it must end with, and a piece of text that must appear.
// Status 0 means the text is looked for in standard output, any other status means standard error,
// so the exitCode column also picks the stream.
void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");

    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << QStringLiteral("Usage: lumoria-cli");
    QTest::newRow("--help names --version")
        << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("-v, --version");
    // LUMORIA_VERSION is pasted between two string literals, so the build has to define it as a
    // quoted string. The line break is part of the expected text, which fixes the version as the
    // end of its line.
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("lumoria-cli " LUMORIA_VERSION "\n");
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0
                        << QStringLiteral("lumoria-cli " LUMORIA_VERSION "\n");
    QTest::newRow("history --help") << QStringList{QStringLiteral("history"), QStringLiteral("--help")} << 0
                                    << QStringLiteral("--db");
    QTest::newRow("overdue --help") << QStringList{QStringLiteral("overdue"), QStringLiteral("--help")} << 0
                                    << QStringLiteral("--db");
    QTest::newRow("find --help") << QStringList{QStringLiteral("find"), QStringLiteral("--help")} << 0
                                 << QStringLiteral("Usage: lumoria-cli find [options] YYYY-MM-DD\n");
    QTest::newRow("pick --help") << QStringList{QStringLiteral("pick"), QStringLiteral("--help")} << 0
                                 << QStringLiteral("Usage: lumoria-cli pick [options] quick|super\n");
    QTest::newRow("extra argument to history")
        << QStringList{QStringLiteral("history"), QStringLiteral("everything")} << 2
        << QStringLiteral("\"everything\"");
    // The surplus arguments are expected joined by a blank inside one pair of quotes: "1" and "2"
    // are reported as "1 2".
    QTest::newRow("extra argument to overdue")
        << QStringList{QStringLiteral("overdue"), QStringLiteral("1"), QStringLiteral("2")} << 2
        << QStringLiteral("\"1 2\"");
    // The leading dash makes the date look like an option, so the complaint expected is the one
    // about options and not the one about date forms.
    QTest::newRow("negative date") << QStringList{QStringLiteral("find"), QStringLiteral("-2005-01-07")} << 2
                                   << QStringLiteral("\"-2005-01-07\" is not an option");
    // A null QString reaches the program as an empty argument. It must be refused by name and not
    // treated as though --db had been left out.
    QTest::newRow("empty --db") << QStringList{QStringLiteral("history"), QStringLiteral("--db"), QString()}
                                << 2 << QStringLiteral("given an empty one");
    // The add arguments are complete and valid, so the one thing left to complain about is the
    // --db at the end with nothing after it.
    QTest::newRow("--db without its value")
        << QStringList{QStringLiteral("add"), QStringLiteral("2005-01-18"), QStringLiteral("1"),
                       QStringLiteral("2"),   QStringLiteral("3"),          QStringLiteral("4"),
                       QStringLiteral("5"),   QStringLiteral("6"),          QStringLiteral("--db")}
        << 2 << QStringLiteral("--db needs the path");
    // Taken literally, --db would swallow "--seed" as its path and leave "5" as a stray argument.
    // The message must quote "--seed", which shows that the option name was recognised where a
    // path belonged.
    QTest::newRow("--db taking the next option")
        << QStringList{QStringLiteral("pick"), QStringLiteral("quick"), QStringLiteral("--db"),
                       QStringLiteral("--seed"), QStringLiteral("5")}
        << 2 << QStringLiteral("not \"--seed\"");
    // Many number parsers skip leading blanks and would read " 5" as 5; here the seed has to be
    // refused.
    QTest::newRow("seed with a blank") << QStringList{QStringLiteral("pick"), QStringLiteral("quick"),
                                                      QStringLiteral("--seed"), QStringLiteral(" 5")}
                                       << 2 << QStringLiteral("--seed must be");
    // 18446744073709551616 is 2 to the power 64, one more than the largest unsigned 64-bit value.
    // The program must refuse it and not wrap it round to 0 or clamp it.
    QTest::newRow("seed beyond 64 bits")
        << QStringList{QStringLiteral("simulate"), QStringLiteral("--games"), QStringLiteral("1000"),
                       QStringLiteral("--seed"), QStringLiteral("18446744073709551616")}
        << 2 << QStringLiteral("--seed must be");
    // The same usage text as --help, but not asked for: it goes to standard error with status 2,
    // so a script that forgot the command doesn't take the page for data.
    QTest::newRow("no command") << QStringList{} << 2 << QStringLiteral("Usage: lumoria-cli");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("draw")} << 2
                                     << QStringLiteral("\"draw\"");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("history"), QStringLiteral("--sorted")} << 2
                                    << QStringLiteral("sorted");
}

void TestCli::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    // Written even for rows that need no history, so that a complaint about a missing file can't
    // stand in for the complaint about the arguments.
    writeHistory(SevenDrawings);
    const Outcome outcome = RunCli(arguments, m_dir->path());
    QCOMPARE(outcome.exitCode, exitCode);
    // Help goes to standard output, complaints to standard error.
    const QString& where = exitCode == 0 ? outcome.out : outcome.err;
    QVERIFY2(where.contains(shown), qPrintable(outcome.out + outcome.err));
    QVERIFY(!(exitCode == 0 ? outcome.out : outcome.err).isEmpty());
    // A successful help or version request must also keep standard error empty. Failing rows have
    // no matching check on standard output.
    if (exitCode == 0)
        QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
}

// Takes the command names from the program's own --help output and searches the help page's source
// for each, so a command added to the program but not to the page fails here without any list to
// maintain in this test.
void TestCli::helpPageNamesEveryCommand()
{
    const Outcome usage = RunCli({QStringLiteral("--help")}, m_dir->path());
    QCOMPARE(usage.exitCode, 0);
    // The first section call keeps what follows the "Commands:" heading, the second cuts that at
    // the first blank line. If the heading is missing the result is empty, which the size check
    // below catches.
    const QString listed =
        usage.out.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList commands;
    // simplified() strips the indentation and folds runs of blanks, so the first field is the
    // command name and the description after it is dropped.
    for (const QString& line : listed.split(u'\n', Qt::SkipEmptyParts))
        commands << line.simplified().section(u' ', 0, 0);
    // Guards the loop below, which would pass without checking anything if the parsing above found
    // no commands. Taking a command out of the program may require lowering this bound.
    QVERIFY2(commands.size() >= 19, qPrintable(usage.out));

    QFile file(QStringLiteral(LUMORIA_HELP_SOURCE));
    QVERIFY2(file.open(QIODevice::ReadOnly), LUMORIA_HELP_SOURCE);
    const QString page = QString::fromUtf8(file.readAll());
    // Missing names are gathered first, so a single failure message lists them all.
    QStringList unnamed;
    for (const QString& command : std::as_const(commands)) {
        // The page must show the command as it is typed, after "lumoria-cli ". The \b keeps a name
        // from being satisfied by a longer one that starts with it: "find" would not match
        // "finder". The name goes into the pattern unescaped, so it must hold no characters
        // special to regular expressions.
        if (!page.contains(QRegularExpression(QStringLiteral("lumoria-cli %1\\b").arg(command))))
            unnamed << command;
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
}

// Two groups of rows. Where the command itself succeeds, lost output turns the status into 3 and
// the message mentions standard output. Where the command has refused or failed already, its own
// status 1 or 2 and its own message are expected instead.
void TestCli::unwritableOutput_data()
{
    // A piece of shell text that is appended to the command line: >/dev/full makes writes fail as
    // on a full disk, and >&- starts the program with standard output closed.
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on standard error
    const QString lost = QStringLiteral("standard output");
    QTest::newRow("history to a full disk")
        << QStringLiteral(">/dev/full") << QStringList{QStringLiteral("history")} << 3 << lost;
    QTest::newRow("find to a closed output")
        << QStringLiteral(">&-") << QStringList{QStringLiteral("find"), QStringLiteral("2005-01-07")} << 3
        << lost;
    QTest::newRow("help to a full disk")
        << QStringLiteral(">/dev/full") << QStringList{QStringLiteral("--help")} << 3 << lost;
    QTest::newRow("add to a full disk")
        << QStringLiteral(">/dev/full")
        << QStringList{QStringLiteral("add"), QStringLiteral("2005-01-18"), QStringLiteral("1"),
                       QStringLiteral("2"),   QStringLiteral("3"),          QStringLiteral("4"),
                       QStringLiteral("5"),   QStringLiteral("6")}
        << 3 << lost;
    // What was done, or refused, says more than the lost output: its status stands.
    QTest::newRow("refused add to a closed output")
        << QStringLiteral(">&-")
        << QStringList{QStringLiteral("add"), QStringLiteral("2005-01-18"), QStringLiteral("1"),
                       QStringLiteral("2"),   QStringLiteral("3"),          QStringLiteral("4"),
                       QStringLiteral("5"),   QStringLiteral("99")}
        << 2 << QStringLiteral("Lumo Ball");
    // refused.csv, written by the test, holds one line whose last number is 99, so the import has
    // refused its input before the lost output matters.
    QTest::newRow("import with refused lines to a full disk")
        << QStringLiteral(">/dev/full")
        << QStringList{QStringLiteral("import"), QStringLiteral("refused.csv")} << 1
        << QStringLiteral("Nothing was stored");
    // The book's path runs through NY-Lumo.mdb, which is a regular file and not a folder, so no
    // file can be opened or created there. That makes the import fail for a reason of its own,
    // whatever happens to the output.
    QTest::newRow("failed tickets import to a full disk")
        << QStringLiteral(">/dev/full")
        << QStringList{QStringLiteral("tickets"),
                       QStringLiteral("import"),
                       QStringLiteral("tickets.txt"),
                       QStringLiteral("--date"),
                       QStringLiteral("2005-01-18"),
                       QStringLiteral("--book"),
                       QStringLiteral("NY-Lumo.mdb/book.db")}
        << 2 << QStringLiteral("No ticket was stored");
}

void TestCli::unwritableOutput()
{
    // Output that never arrives is a failure the caller must hear of; for add,
    // the message also says that the drawing itself was stored.
    QFETCH(QString, redirection);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    writeHistory(SevenDrawings);
    // Both input files are written for every row, although just the two import rows read them.
    // Each QFile closes at the end of its turn of the loop, which flushes the text to disk before
    // the shell starts.
    for (const auto& [name, text] :
         {std::pair{"refused.csv", "2005-01-18,1,2,3,4,5,99\n"}, std::pair{"tickets.txt", "1,2,3,4,5,6\n"}}) {
        QFile file(m_dir->filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(text) > 0);
    }
    // A real shell is used here and not RunCli because the redirections are shell syntax.
    QProcess shell;
    shell.setWorkingDirectory(m_dir->path());
    // With sh -c, the first argument after the script becomes $0 and the rest become "$@". The
    // program's path and arguments are thus passed on as they are, without quoting, and only the
    // redirection is read as shell text. exec replaces the shell with the program, so the exit
    // status seen below is the program's own.
    const QStringList shellArguments =
        QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" ") + redirection,
                    QStringLiteral(LUMORIA_CLI_PATH)} +
        arguments;
    shell.start(QStringLiteral("/bin/sh"), shellArguments);
    QVERIFY(shell.waitForFinished(60000));
    const QString err = QString::fromUtf8(shell.readAllStandardError());
    QCOMPARE(shell.exitCode(), exitCode);
    QVERIFY2(err.contains(said), qPrintable(err));
    // The add rows also check what became of the drawing, through a second run whose output is
    // intact. Status 3 means it was stored and the message must say so; with the refused 99, find
    // must answer 1, its status for a date without a drawing.
    if (arguments.first() == QLatin1String("add")) {
        const Outcome found = RunCli({QStringLiteral("find"), QStringLiteral("2005-01-18")}, m_dir->path());
        if (exitCode == 3) {
            QVERIFY2(err.contains(QLatin1String("the command itself finished")), qPrintable(err));
            QCOMPARE(found.out, QStringLiteral("2005-01-18\t1\t2\t3\t4\t5\t6\n"));
        } else {
            QCOMPARE(found.exitCode, 1);
        }
    }
    // The history file was never taken for standard output.
    const Outcome history = RunCli({QStringLiteral("history")}, m_dir->path());
    // A newly opened file gets the lowest free descriptor. With >&- that is number 1, so a history
    // opened first could receive the text meant for standard output. A history that still reads
    // with status 0 shows that this didn't happen.
    QCOMPARE(history.exitCode, 0);
}

void TestCli::history()
{
    writeHistory(SevenDrawings);
    const Outcome outcome = RunCli({QStringLiteral("history")}, m_dir->path());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    QVERIFY(outcome.out.endsWith(QLatin1Char('\n')));

    // The closing line break, checked just above, is cut off first; otherwise split would add an
    // empty last element and the count of lines would be one too high.
    const QStringList lines = outcome.out.chopped(1).split(QLatin1Char('\n'));
    // Three heading lines, then one line for each main number from 1 to 56 and one for each bonus
    // number from 1 to 52, drawn or not: 111 lines.
    QCOMPARE(lines.size(), 3 + 56 + 52);
    QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("games\t7"), QStringLiteral("first\t8/30/1996"),
                                           QStringLiteral("last\t1/14/2005")}));
    // Most drawn first; numbers of equal count stand together in the order of the ranking.
    const QStringList mainLines = lines.mid(3, 56);
    QCOMPARE(Sorted(mainLines.mid(0, 2)),
             Sorted({QStringLiteral("main\t3\t6\t1/14/2005"), QStringLiteral("main\t7\t6\t1/14/2005")}));
    // No tie here, so the order is checked as printed. 22 was drawn on 1996-09-06 and 2005-01-04,
    // 01-07 and 01-11, which gives the count 4 and the last date 1/11/2005.
    QCOMPARE(mainLines.mid(2, 2), (QStringList{QStringLiteral("main\t22\t4\t1/11/2005"),
                                               QStringLiteral("main\t41\t3\t1/7/2005")}));
    QCOMPARE(Sorted(mainLines.mid(4, 5)),
             Sorted({QStringLiteral("main\t1\t2\t1/7/2005"), QStringLiteral("main\t2\t2\t1/11/2005"),
                     QStringLiteral("main\t4\t2\t1/11/2005"), QStringLiteral("main\t5\t2\t1/14/2005"),
                     QStringLiteral("main\t56\t2\t1/4/2005")}));
    // 11, 13, 15 and 17 come from the drawing of 1996-08-30 alone. That drawing still counts,
    // hence the 1, but it lies before the cut-off day, so the date column says Never. 6 and 8 have
    // the same count with a date.
    QCOMPARE(Sorted(mainLines.mid(9, 6)),
             Sorted({QStringLiteral("main\t6\t1\t1/14/2005"), QStringLiteral("main\t8\t1\t1/14/2005"),
                     QStringLiteral("main\t11\t1\tNever"), QStringLiteral("main\t13\t1\tNever"),
                     QStringLiteral("main\t15\t1\tNever"), QStringLiteral("main\t17\t1\tNever")}));
    // The 41 main numbers left over were not drawn at all. Their order is random, so each line is
    // checked for its form and the set below for completeness.
    for (const QString& line : mainLines.mid(15)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[0], QStringLiteral("main"));
        QCOMPARE(fields.mid(2), (QStringList{QStringLiteral("0"), QStringLiteral("Never")}));
    }
    // With 56 lines, a set of 56 means that no line is repeated. Since the lines with count 0
    // differ in their number alone, a number listed twice would shrink the set.
    QCOMPARE(QSet<QString>(mainLines.begin(), mainLines.end()).size(), 56);

    // 59 is the 3 heading lines plus the 56 main lines.
    const QStringList bonusLines = lines.mid(59);
    QCOMPARE(bonusLines.mid(0, 2), (QStringList{QStringLiteral("bonus\t9\t3\t1/7/2005"),
                                                QStringLiteral("bonus\t12\t2\t1/14/2005")}));
    // 52 was the bonus number of 1996-08-30, before the cut-off day, so it has a count but no
    // date. 6 comes from the second drawing stored for 2005-01-07, which shows that both drawings
    // of a day are counted.
    QCOMPARE(Sorted(bonusLines.mid(2, 2)),
             Sorted({QStringLiteral("bonus\t52\t1\tNever"), QStringLiteral("bonus\t6\t1\t1/7/2005")}));
    for (const QString& line : bonusLines.mid(4))
        QVERIFY2(line.startsWith(QLatin1String("bonus\t")) && line.endsWith(QLatin1String("\t0\tNever")),
                 qPrintable(line));
    QCOMPARE(QSet<QString>(bonusLines.begin(), bonusLines.end()).size(), 52);

    // --db names any file, whatever its name and folder.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("elsewhere")));
    // Renamed and not copied, so that the working directory no longer has a history under the
    // default name and the run below depends on --db. The relative path is resolved against the
    // working directory given to RunCli.
    QVERIFY(QFile::rename(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
                          m_dir->filePath(QStringLiteral("elsewhere/copy.db"))));
    const Outcome named =
        RunCli({QStringLiteral("history"), QStringLiteral("--db"), QStringLiteral("elsewhere/copy.db")},
               m_dir->path());
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(named.out.section(QLatin1Char('\n'), 0, 2),
             QStringLiteral("games\t7\nfirst\t8/30/1996\nlast\t1/14/2005"));
}

void TestCli::overdue()
{
    // The cut-off day itself and the day after.
    writeHistory({Drawing("1996-09-05", 1, 2, 3, 4, 5, 1), Drawing("1996-09-06", 6, 7, 8, 9, 10, 2)});
    const Outcome outcome = RunCli({QStringLiteral("overdue")}, m_dir->path());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));

    // The whole output is compared as one text, so for overdue the order among equals is fixed
    // too, unlike in history. Numbers not drawn come first, then those drawn on the cut-off day,
    // which show Never, then those of the day after, which show a date.
    QString expected = QStringLiteral("games\t2\nfirst\t9/5/1996\nlast\t9/6/1996\n");
    // 11 to 56 occur in neither drawing: 46 lines, which with the two groups of five below make
    // 56.
    for (int n = 11; n <= 56; ++n)
        expected += QStringLiteral("main\t%1\t0\tNever\n").arg(n);
    // The count is 1 although the date says Never: a drawing on 1996-09-05 is counted, but only a
    // later day is shown as a date. Within each group of five, the drawing's first number comes
    // after the other four.
    for (int n : {2, 3, 4, 5, 1})
        expected += QStringLiteral("main\t%1\t1\tNever\n").arg(n);
    for (int n : {7, 8, 9, 10, 6})
        expected += QStringLiteral("main\t%1\t1\t9/6/1996\n").arg(n);
    for (int n = 3; n <= 52; ++n)
        expected += QStringLiteral("bonus\t%1\t0\tNever\n").arg(n);
    // The same boundary for the bonus numbers: 1 was drawn on the cut-off day and shows Never, 2
    // was drawn a day later and shows its date.
    expected += QStringLiteral("bonus\t1\t1\tNever\nbonus\t2\t1\t9/6/1996\n");
    QCOMPARE(outcome.out, expected);
}

// A history file without drawings is valid: both lists still print every number, with status 0 and
// no complaint. A file that isn't there is a different case, which missingDatabase expects to end
// with status 2.
void TestCli::emptyStore()
{
    writeHistory({});
    for (const QString& command : {QStringLiteral("history"), QStringLiteral("overdue")}) {
        const QDate today = QDate::currentDate();
        const Outcome outcome = RunCli({command}, m_dir->path());
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
        const QStringList lines = outcome.out.chopped(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3 + 56 + 52);
        QCOMPARE(lines[0], QStringLiteral("games\t0"));
        // Without drawings the first date falls back to the current day, while the last date stays
        // empty after its tab. The month and day are written without leading zeros, as in the
        // other heading lines.
        QCOMPARE(lines[1],
                 QStringLiteral("first\t%1/%2/%3").arg(today.month()).arg(today.day()).arg(today.year()));
        QCOMPARE(lines[2], QStringLiteral("last\t"));
        for (const QString& line : lines.mid(3))
            QVERIFY2(line.endsWith(QLatin1String("\t0\tNever")), qPrintable(line));
    }
}

// The added row has the main number 60, above the highest main number, 56. The lists must go on
// without it: still seven games, and a last date of 1/14/2005 and not 1/18/2005. The status stays
// 0, and the row is reported on standard error with its date and the file's name.
void TestCli::rowOutsideTheRangesIsLeftOut()
{
    writeHistory(SevenDrawings + QList<DrawingRecord>{Drawing("2005-01-18", 1, 2, 3, 4, 60, 9)});
    const Outcome outcome = RunCli({QStringLiteral("history")}, m_dir->path());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.out.startsWith(QLatin1String("games\t7\nfirst\t8/30/1996\nlast\t1/14/2005\n")),
             qPrintable(outcome.out.left(80)));
    QVERIFY2(outcome.err.startsWith(QLatin1String("1 drawing")), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(QLatin1String("1/18/2005")), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(QLatin1String("NY-Lumo.mdb")), qPrintable(outcome.err));
}

// The row for the date asked for exists but repeats 5 among its main numbers. find must end with 2
// and print nothing on standard output, so that a script can't mistake the row for a drawing, nor
// the outcome for status 1, no drawing on that date.
void TestCli::findRefusesARowThatIsNoDrawing()
{
    writeHistory({Drawing("2005-01-14", 7, 3, 5, 6, 8, 12), Drawing("2005-01-18", 5, 5, 5, 5, 5, 6)});
    const Outcome outcome = RunCli({QStringLiteral("find"), QStringLiteral("2005-01-18")}, m_dir->path());
    QCOMPARE(outcome.exitCode, 2);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.contains(QLatin1String("not a valid drawing")), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(QLatin1String("drawn twice")), qPrintable(outcome.err));
}

void TestCli::historyThatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    // Three kinds of file and three commands give nine rows, named for example "link to a pipe
    // find".
    for (const char* kind : {"pipe", "folder", "link to a pipe"}) {
        for (const char* command : {"history", "find", "pick"})
            QTest::addRow("%s %s", kind, command)
                << QString::fromLatin1(kind) << QString::fromLatin1(command);
    }
}

void TestCli::historyThatIsNoRegularFile()
{
    // Opening a pipe would wait for a writer forever: refused at once instead.
    QFETCH(QString, kind);
    QFETCH(QString, command);
    const QString path = m_dir->filePath(QStringLiteral("NY-Lumo.mdb"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("NY-Lumo.mdb")));
    } else if (kind == QLatin1String("pipe")) {
        // encodeName turns the path into the bytes the file system uses, as the C function needs.
        // 0600 lets the owner read and write, so the refusal can't come from missing permissions.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        const QString pipe = m_dir->filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The history's name becomes a link whose target is the pipe. A check that looked at the
        // link itself and not at what it leads to would miss this case.
        QVERIFY(QFile::link(pipe, path));
    }
    // find and pick get the argument they require; without it they could end with status 2 over
    // their arguments before looking at the file.
    QStringList arguments{command};
    if (command == QLatin1String("find"))
        arguments << QStringLiteral("2005-01-07");
    if (command == QLatin1String("pick"))
        arguments << QStringLiteral("super");
    const Outcome outcome = RunCli(arguments, m_dir->path());
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(QLatin1String("not a regular file")), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(QLatin1String("NY-Lumo.mdb")), qPrintable(outcome.err));
}

void TestCli::find_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errorShows");

    // Builds a find command line from plain literals, so that a row shows just what follows the
    // command. An empty list gives find with no date at all.
    const auto find = [](std::initializer_list<const char*> rest) {
        QStringList arguments{QStringLiteral("find")};
        for (const char* argument : rest)
            arguments.append(QString::fromLatin1(argument));
        return arguments;
    };
    QTest::newRow("found") << find({"2005-01-14"}) << 0 << QStringLiteral("2005-01-14\t7\t3\t5\t6\t8\t12\n")
                           << QString();
    // SevenDrawings holds two drawings for 2005-01-07, at its first and last place. find prints
    // one line, for the one stored first.
    QTest::newRow("first of a date stored twice")
        << find({"2005-01-07"}) << 0 << QStringLiteral("2005-01-07\t7\t3\t22\t41\t1\t9\n") << QString();
    // Status 1 means a proper date with no drawing; the rows for dates that can't be read expect
    // 2, so a script can tell the two apart.
    QTest::newRow("not found") << find({"2005-01-18"}) << 1 << QString() << QStringLiteral("2005-01-18");
    QTest::newRow("no such day") << find({"2005-02-30"}) << 2 << QString() << QStringLiteral("2005-02-30");
    QTest::newRow("not zero-padded") << find({"2005-1-7"}) << 2 << QString() << QStringLiteral("2005-1-7");
    // As history prints its dates.
    QTest::newRow("month/day/year") << find({"1/7/2005"}) << 0
                                    << QStringLiteral("2005-01-07\t7\t3\t22\t41\t1\t9\n") << QString();
    QTest::newRow("month/day/year zero-padded")
        << find({"01/14/2005"}) << 0 << QStringLiteral("2005-01-14\t7\t3\t5\t6\t8\t12\n") << QString();
    // Read as month/day/year, 14 is no month. The date must be refused and not quietly read with
    // day and month exchanged.
    QTest::newRow("day/month/year") << find({"14/1/2005"}) << 2 << QString()
                                    << QStringLiteral(
                                           "\"14/1/2005\" is not a date of the form YYYY-MM-DD or M/D/YYYY");
    QTest::newRow("two-digit year") << find({"1/7/05"}) << 2 << QString() << QStringLiteral("1/7/05");
    QTest::newRow("words") << find({"yesterday"}) << 2 << QString() << QStringLiteral("yesterday");
    QTest::newRow("no date") << find({}) << 2 << QString() << QStringLiteral("date");
    QTest::newRow("two dates") << find({"2005-01-07", "2005-01-14"}) << 2 << QString()
                               << QStringLiteral("date");
}

void TestCli::find()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errorShows);
    writeHistory(SevenDrawings);
    const Outcome outcome = RunCli(arguments, m_dir->path());
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.out, out);
    if (errorShows.isEmpty())
        QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    else
        QVERIFY2(outcome.err.contains(errorShows), qPrintable(outcome.err));
}

// The second column is the file name the complaint must show: the default name without --db, and
// the name as given with it.
void TestCli::missingDatabase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fileName");
    for (const char* command : {"history", "overdue"}) {
        QTest::addRow("%s", command) << QStringList{QString::fromLatin1(command)}
                                     << QStringLiteral("NY-Lumo.mdb");
        QTest::addRow("%s --db", command)
            << QStringList{QString::fromLatin1(command), QStringLiteral("--db"), QStringLiteral("other.mdb")}
            << QStringLiteral("other.mdb");
    }
    QTest::newRow("find") << QStringList{QStringLiteral("find"), QStringLiteral("2005-01-07")}
                          << QStringLiteral("NY-Lumo.mdb");
    QTest::newRow("find --db") << QStringList{QStringLiteral("find"), QStringLiteral("2005-01-07"),
                                              QStringLiteral("--db"), QStringLiteral("other.mdb")}
                               << QStringLiteral("other.mdb");
}

void TestCli::missingDatabase()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fileName);
    // Without --db the data folder is the next place looked in: here one that
    // cannot be made, so no history is found there either.
    QTemporaryDir elsewhere;
    // A regular file takes the place where a folder would be needed, so "blocked/lumoria" can't be
    // created, whatever the user's permissions. It lies in a temporary folder of its own because
    // m_dir must be found empty at the end.
    QFile blocker(elsewhere.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const Outcome outcome =
        RunCli(arguments, m_dir->path(), {{QStringLiteral("LC_ALL"), QStringLiteral("C")}},
               {{QStringLiteral("LUMORIA_DATA_DIR"), elsewhere.filePath(QStringLiteral("blocked/lumoria"))}});
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(outcome.out.isEmpty());
    QVERIFY2(outcome.err.contains(fileName), qPrintable(outcome.err));
    QVERIFY(QDir(m_dir->path()).isEmpty()); // nothing was created
}

// Without --db: the working directory's history, else the data folder's, else
// the shipped sample copied into the data folder first.
void TestCli::defaultDatabase_data()
{
    // The number of drawings marks which file was read: 7 in the working directory against 2 in
    // the data folder. A row that gave both the same count could not tell them apart.
    QTest::addColumn<int>("workingGames"); // drawings of a history in the working directory; -1: none
    QTest::addColumn<int>("dataGames");    // the same for the data folder
    QTest::addColumn<QString>("dataFileName");
    QTest::addColumn<int>("printedGames"); // -1: the shipped sample's
    QTest::addColumn<bool>("sampleCopied");

    QTest::newRow("the working directory's first") << 7 << 2 << QStringLiteral("NY-Lumo.mdb") << 7 << false;
    QTest::newRow("else the data folder's") << -1 << 2 << QStringLiteral("NY-Lumo.mdb") << 2 << false;
    // The file is found although its name differs in case from the default. The test also expects
    // it to remain the one file there, so no second history may appear beside it.
    QTest::newRow("the data folder's under another case")
        << -1 << 2 << QStringLiteral("ny-LUMO.mdb") << 2 << false;
    QTest::newRow("else the sample, copied on first use")
        << -1 << -1 << QStringLiteral("NY-Lumo.mdb") << -1 << true;
}

void TestCli::defaultDatabase()
{
    QFETCH(int, workingGames);
    QFETCH(int, dataGames);
    QFETCH(QString, dataFileName);
    QFETCH(int, printedGames);
    QFETCH(bool, sampleCopied);
    const QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("work")));
    // Only the path is composed here. The folder is made below if the row wants a history in it;
    // in the sample row it doesn't exist yet, and the program has to create it.
    const QString data = root.filePath(QStringLiteral("home/lumoria"));
    // mid(0, n) takes the first n of the seven drawings, so the value in the column is also the
    // games count to be printed. -1 writes no file, which differs from 0, a file without drawings.
    if (workingGames >= 0)
        writeHistory(SevenDrawings.mid(0, workingGames), QStringLiteral("work/NY-Lumo.mdb"));
    if (dataGames >= 0) {
        QVERIFY(QDir().mkpath(data));
        writeHistory(SevenDrawings.mid(0, dataGames), QStringLiteral("home/lumoria/") + dataFileName);
    }
    const Locale c{{QStringLiteral("LC_ALL"), QStringLiteral("C")}};
    const Variables dataFolder{{QStringLiteral("LUMORIA_DATA_DIR"), data}};

    const Outcome outcome =
        RunCli({QStringLiteral("history")}, root.filePath(QStringLiteral("work")), c, dataFolder);
    QCOMPARE(outcome.exitCode, 0);
    if (printedGames >= 0) {
        QVERIFY2(outcome.out.startsWith(QStringLiteral("games\t%1\n").arg(printedGames)),
                 qPrintable(outcome.out.left(40)));
    } else {
        // The shipped sample's counts aren't written into the test. The sample is read through
        // --db and its output serves as the expected one, so the sample can change without an edit
        // here.
        const Outcome sample = RunCli(
            {QStringLiteral("history"), QStringLiteral("--db"), QStringLiteral(LUMORIA_SHIPPED_SAMPLE)},
            root.path(), c, dataFolder);
        QCOMPARE(sample.exitCode, 0);
        // Numbers drawn equally often are ranked in random order: compare the rows.
        QCOMPARE(Sorted(outcome.out.split(QLatin1Char('\n'))), Sorted(sample.out.split(QLatin1Char('\n'))));
    }
    const QString copy = QDir(data).filePath(QStringLiteral("NY-Lumo.mdb"));
    if (sampleCopied) {
        QCOMPARE(
            outcome.err,
            QStringLiteral("Copied the sample history to %1: made-up drawings, not any lottery's results.\n")
                .arg(copy));
        QFile copied(copy);
        // The copy must equal the shipped file byte for byte, not merely print the same lists.
        QFile shipped(QStringLiteral(LUMORIA_SHIPPED_SAMPLE));
        QVERIFY(copied.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), shipped.readAll());
    } else {
        QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
        // Where a history was found, the data folder must hold exactly what the test put there. In
        // the working directory's row that proves the other history was left alone; a data folder
        // that doesn't exist would list as empty.
        QCOMPARE(QDir(data).entryList(QDir::Files),
                 dataGames >= 0 ? QStringList{dataFileName} : QStringList());
    }
    // The working directory gets nothing.
    QCOMPARE(QDir(root.filePath(QStringLiteral("work"))).entryList(QDir::Files),
             workingGames >= 0 ? QStringList{QStringLiteral("NY-Lumo.mdb")} : QStringList());
}

// A drawing added without --db outside the history's folder goes into the data
// folder's history, with the backup beside it.
void TestCli::addWithoutDbGoesToTheDataFolder()
{
    const QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("work")) && root.mkpath(QStringLiteral("data")));
    writeHistory(SevenDrawings, QStringLiteral("data/NY-Lumo.mdb"));
    const Locale c{{QStringLiteral("LC_ALL"), QStringLiteral("C")}};
    const Variables dataFolder{{QStringLiteral("LUMORIA_DATA_DIR"), root.filePath(QStringLiteral("data"))}};

    const Outcome added =
        RunCli({QStringLiteral("add"), QStringLiteral("2005-01-21"), QStringLiteral("1"), QStringLiteral("2"),
                QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
               root.filePath(QStringLiteral("work")), c, dataFolder);
    QCOMPARE(added.exitCode, 0);
    QVERIFY2(added.err.isEmpty(), qPrintable(added.err));
    // Neither a new history nor a backup may appear in the folder the command was run from.
    QVERIFY(QDir(root.filePath(QStringLiteral("work"))).isEmpty());
    // entryList sorts by name by default, so the backup comes before the history. An exact
    // comparison also rules out leftover temporary files that aren't hidden.
    QCOMPARE(QDir(root.filePath(QStringLiteral("data"))).entryList(QDir::Files),
             (QStringList{QStringLiteral("NY-Lumo.bak"), QStringLiteral("NY-Lumo.mdb")}));

    // Names the file through --db and runs from another folder, so the check doesn't rest on the
    // default lookup that add has just used.
    const Outcome found = RunCli({QStringLiteral("find"), QStringLiteral("2005-01-21"),
                                  QStringLiteral("--db"), QStringLiteral("data/NY-Lumo.mdb")},
                                 root.path(), c, dataFolder);
    QCOMPARE(found.out, QStringLiteral("2005-01-21\t1\t2\t3\t4\t5\t6\n"));
}

// The lists show dates in the user's short form (taken from LC_TIME when it is
// set), with the United States form under C and POSIX; the first and last game
// lines are always M/D/YYYY.
void TestCli::datesFollowTheUsersLocale_data()
{
    // The column type is the alias for the environment list, and QFETCH must ask for the same
    // type. Each row holds the variables handed to the program as its locale.
    QTest::addColumn<Locale>("locale");
    QTest::addColumn<QString>("lastDrawn");

    const auto var = [](const char* name, const char* value) {
        return std::pair{QString::fromLatin1(name), QString::fromLatin1(value)};
    };
    QTest::newRow("LC_ALL=POSIX") << Locale{var("LC_ALL", "POSIX")} << QStringLiteral("1/14/2005");
    QTest::newRow("LANG=C.UTF-8") << Locale{var("LANG", "C.UTF-8")} << QStringLiteral("1/14/2005");
    QTest::newRow("LANG=en_US.UTF-8") << Locale{var("LANG", "en_US.UTF-8")} << QStringLiteral("1/14/2005");
    QTest::newRow("LANG=de_DE.UTF-8") << Locale{var("LANG", "de_DE.UTF-8")} << QStringLiteral("14.01.2005");
    // The mixed rows show that LC_TIME wins over LANG, in both directions: a German LC_TIME gives
    // 14.01.2005 under a C LANG, and a C LC_TIME gives 1/14/2005 under a German one.
    QTest::newRow("LANG=C.UTF-8 LC_TIME=de_DE.UTF-8")
        << Locale{var("LANG", "C.UTF-8"), var("LC_TIME", "de_DE.UTF-8")} << QStringLiteral("14.01.2005");
    QTest::newRow("LANG=de_DE.UTF-8 LC_TIME=C")
        << Locale{var("LANG", "de_DE.UTF-8"), var("LC_TIME", "C")} << QStringLiteral("1/14/2005");
    QTest::newRow("LANG=en_US.UTF-8 LC_TIME=en_GB.UTF-8")
        << Locale{var("LANG", "en_US.UTF-8"), var("LC_TIME", "en_GB.UTF-8")} << QStringLiteral("14/01/2005");
}

void TestCli::datesFollowTheUsersLocale()
{
    QFETCH(Locale, locale);
    QFETCH(QString, lastDrawn);
    // 7, 3, 22 and 41 are in both drawings, so four numbers tie at count 2 with the last date
    // 2005-01-14. Whichever of them the random order puts first, the line checked below has the
    // same count and date.
    writeHistory({Drawing("2005-01-14", 7, 3, 22, 41, 56, 9), Drawing("1996-08-30", 7, 3, 22, 41, 1, 9)});
    const Outcome outcome = RunCli({QStringLiteral("history")}, m_dir->path(), locale);
    QCOMPARE(outcome.exitCode, 0);
    const QStringList lines = outcome.out.split(QLatin1Char('\n'));
    // Even under the German and British rows these two lines keep the M/D/YYYY form, so a script
    // can read them without knowing the locale.
    QCOMPARE(lines.mid(1, 2),
             (QStringList{QStringLiteral("first\t8/30/1996"), QStringLiteral("last\t1/14/2005")}));
    QCOMPARE(lines[3].section(QLatin1Char('\t'), 2), QStringLiteral("2\t") + lastDrawn);
    QCOMPARE(lines.constLast(), QString()); // ends with a line break
}

// Runs the slots with a plain core application, so no display is needed. The moc file is included
// at the end because the Q_OBJECT class is defined in this source file and its generated code
// needs that definition.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
