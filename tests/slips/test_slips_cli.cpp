// lumoria-cli slips, run as a user's script would run it: the PDF it writes
// and what it prints, and the input it refuses without writing anything.
#include "CliRun.h"
#include "HistoryFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using fixture::Drawing;

namespace {

// count tickets, one a line: "ticket" lines, or CSV rows of five mains
// (without a Lumo Ball) when withoutLumoBall.
QByteArray TicketText(int count, bool withoutLumoBall = false)
{
    QByteArray text;
    for (int t = 0; t < count; ++t) {
        QList<QByteArray> mains;
        for (int b = 0; b < 5; ++b)
            mains << QByteArray::number((t + b * 11) % 56 + 1);
        std::sort(mains.begin(), mains.end(),
                  [](const QByteArray& a, const QByteArray& b) { return a.toInt() < b.toInt(); });
        if (withoutLumoBall)
            text += mains.join(',') + '\n';
        else
            text += "ticket\t" + mains.join(' ') + '\t' + QByteArray::number(t % 52 + 1) + '\n';
    }
    return text;
}

QStringList Args(std::initializer_list<const char*> words)
{
    QStringList arguments;
    for (const char* word : words)
        arguments << QString::fromUtf8(word);
    return arguments;
}

int PdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

} // namespace

class TestSlipsCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void written_data();
    void written();
    void refusals_data();
    void refusals();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }
    test::CliOutcome run(const QStringList& arguments) { return test::RunCli(arguments, m_dir->path()); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSlipsCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString failure = fixture::WriteHistoryFile(path(QStringLiteral("NY-Lumo.mdb")),
                                                      {Drawing("2024-01-05", 10, 20, 30, 40, 50, 7)});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    writeFile(QStringLiteral("23.txt"), TicketText(23));
    writeFile(QStringLiteral("200.txt"), TicketText(200));
    writeFile(QStringLiteral("open.csv"), "Ball1,Ball2,Ball3,Ball4,Ball5\n" + TicketText(6, true));
    writeFile(QStringLiteral("empty.txt"), "# nothing\n");
    writeFile(QStringLiteral("bad.txt"), "1,2,3,4,60,5\n");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::copy(path(QStringLiteral("NY-Lumo.mdb")), path(QStringLiteral("club.db"))));
    QVERIFY(QFile::link(path(QStringLiteral("NY-Lumo.mdb")), path(QStringLiteral("link.pdf"))));
}

void TestSlipsCli::written_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("tickets");
    // Six slips of five a page on A4 and Letter; 94 list lines a page on A4.
    QTest::newRow("23 as slips on A4")
        << Args({"23.txt", "--page", "a4", "--date", "2026-12-15", "--draws", "8", "--label", "Friday Club"})
        << 1 << 23;
    QTest::newRow("200 as slips on Letter") << Args({"200.txt"}) << 7 << 200;
    QTest::newRow("200 as a list on A4") << Args({"200.txt", "--list", "--page", "A4"}) << 3 << 200;
    QTest::newRow("without Lumo Balls") << Args({"open.csv", "--date", "2026-12-18"}) << 1 << 6;
}

void TestSlipsCli::written()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, pages);
    QFETCH(int, tickets);
    const test::CliOutcome outcome = run(Args({"slips"}) + arguments + Args({"-o", "slips.pdf"}));
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QCOMPARE(outcome.lines(), (QStringList{QStringLiteral("pages\t%1").arg(pages),
                                           QStringLiteral("tickets\t%1").arg(tickets)}));
    QFile pdf(path(QStringLiteral("slips.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(PdfPageCount(bytes), pages);
}

void TestSlipsCli::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("target"); // must not be written
    const QStringList out = Args({"-o", "out.pdf"});
    QTest::newRow("no file") << Args({"missing.txt"}) + out << "was not found"
                             << "out.pdf";
    QTest::newRow("no tickets") << Args({"empty.txt"}) + out << "no tickets"
                                << "out.pdf";
    QTest::newRow("bad numbers") << Args({"bad.txt"}) + out << "the main number 60"
                                 << "out.pdf";
    QTest::newRow("a Monday") << Args({"23.txt", "--date", "2026-12-14"}) + out << "not a Tuesday or a Friday"
                              << "out.pdf";
    QTest::newRow("no date") << Args({"23.txt", "--date", "2026-13-01"}) + out << "YYYY-MM-DD"
                             << "out.pdf";
    QTest::newRow("draws without a date") << Args({"23.txt", "--draws", "4"}) + out << "--date"
                                          << "out.pdf";
    QTest::newRow("no drawings") << Args({"23.txt", "--date", "2026-12-15", "--draws", "0"}) + out
                                 << "from 1 to 104"
                                 << "out.pdf";
    QTest::newRow("other paper") << Args({"23.txt", "--page", "a5"}) + out << "a4 or letter"
                                 << "out.pdf";
    QTest::newRow("-o missing") << Args({"23.txt"}) << "-o"
                                << "";
    QTest::newRow("-o an option") << Args({"23.txt", "-o", "--list"}) << "./--list"
                                  << "--list";
    QTest::newRow("-o a folder") << Args({"23.txt", "-o", "folder"}) << "is a folder"
                                 << "";
    QTest::newRow("-o the history") << Args({"23.txt", "-o", "ny-lumo.mdb"}) << "history file"
                                    << "";
    QTest::newRow("-o the history by --db")
        << Args({"23.txt", "--db", "folder/../club.db", "-o", "./club.db"}) << "history file"
        << "";
}

void TestSlipsCli::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, target);
    QFile history(path(QStringLiteral("NY-Lumo.mdb")));
    QVERIFY(history.open(QIODevice::ReadOnly));
    const QByteArray before = history.readAll();
    history.close();
    const QStringList entriesBefore = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const test::CliOutcome outcome = run(Args({"slips"}) + arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(error), qPrintable(outcome.err));
    QCOMPARE(outcome.out, QString());
    if (!target.isEmpty())
        QVERIFY(!QFile::exists(path(target)));
    // Nothing was written: no new file, the history as it was.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entriesBefore);
    QVERIFY(QDir(path(QStringLiteral("folder"))).isEmpty());
    QVERIFY(history.open(QIODevice::ReadOnly));
    QCOMPARE(history.readAll(), before);
}

QTEST_GUILESS_MAIN(TestSlipsCli)
#include "test_slips_cli.moc"
