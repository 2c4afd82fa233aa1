// The reading of a ticket file the user hands in: what is no regular file, too
// large, or no text of tickets is refused at once, naming the file and line,
// and what is refused quotes the user's text only in part.
#include "domain/TicketFile.h"
#include "domain/UserFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace lumo;

// Qt Test calls the private slots in the order declared, and refusedFiles once for each row that
// refusedFiles_data adds. All rows and slots share the one folder m_dir, so a file left by one row
// is still there for the next.
class TestTicketFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedFiles_data();
    void refusedFiles();
    void readsUpToTheLimit();
    void quotesLongLinesShort();

private:
    // Gives back the path, or an empty string when the file can't be opened or takes fewer bytes
    // than given; callers test for the empty string before reading. The file is closed as the
    // function returns, so the bytes are out of Qt's buffer by the time a caller opens the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    QTemporaryDir m_dir;
};

void TestTicketFile::refusedFiles_data()
{
    // The kind picks how refusedFiles sets up the path; the bytes matter only to the kinds "file"
    // and "huge", which write them.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // FILE stands for the file's path
    // Sizes and limits in the messages are grouped as the default locale does it, so the expected
    // text is built with the same locale instead of fixed digits.
    const QLocale locale;
    QTest::newRow("pipe")
        << "pipe" << QByteArray()
        << "\"FILE\" is not a ticket file: it is a pipe, a device or a socket, not a regular "
           "file.";
    QTest::newRow("device")
        << "device" << QByteArray()
        << "\"FILE\" is not a ticket file: it is a pipe, a device or a socket, not a regular "
           "file.";
    QTest::newRow("folder") << "folder" << QByteArray() << "\"FILE\" is a folder, not a ticket file.";
    QTest::newRow("missing") << "missing" << QByteArray() << "The file \"FILE\" was not found.";
    QTest::newRow("too large") << "huge" << QByteArray("1,2,3,4,5,6\n")
                               << QStringLiteral(
                                      "The file \"FILE\" is too large to read (%1 bytes; a ticket file "
                                      "has at most %2 bytes, 64 MiB).")
                                      .arg(locale.toString(UserFileMaxBytes + 1),
                                           locale.toString(UserFileMaxBytes));
    QTest::newRow("long line")
        << "file"
        << "1,2,3,4,5,6\r" + QByteArray(4097, '7') + "\n"
        << "Line 2 of \"FILE\" is longer than 4096 characters: this is not a ticket file.";
    QTest::newRow("binary") << "file" << QByteArray("1,2,3,4,5,6\n\n1,2\0003,4,5,6\n", 23)
                            << "The file \"FILE\" is not a text file (line 3 holds binary data).";
    // The literal is split after the byte-order mark because a hex escape takes every hex digit
    // that follows and would swallow the 1.
    QTest::newRow("UTF-16")
        << "file"
        << QByteArray("\xFF\xFE"
                      "1\0,\0")
        << "The file \"FILE\" is UTF-16 text. Save it as UTF-8 (or plain text) and try again.";
    QTest::newRow("more tickets than a book holds")
        << "file"
        << "# tickets\n" + QByteArray("1 2 3 4 5 6\n").repeated(TicketFileRowsMax) + "1 2 3 4 5 99\n"
        << QStringLiteral(
               "The ticket file \"FILE\" is refused. It holds more than %1 tickets (reading stopped "
               "at line %2); a ticket file holds at most %1.")
               .arg(locale.toString(TicketFileRowsMax))
               .arg(TicketFileRowsMax + 2);
}

void TestTicketFile::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(m_dir.isValid());
    QString path = m_dir.filePath(QStringLiteral("tickets.txt"));
    if (kind == QLatin1String("pipe")) {
        // mkfifo fails if the name is taken, so whatever an earlier row left goes first.
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("folder")) {
        path = m_dir.path();
    } else if (kind == QLatin1String("missing")) {
        path = m_dir.filePath(QStringLiteral("missing.txt"));
    } else {
        // Opening a leftover pipe for writing would wait for a reader, so the name is cleared
        // before write uses it. The result is not checked, as there may be nothing to remove.
        QFile::remove(path);
        path = write(QStringLiteral("tickets.txt"), bytes);
        QVERIFY(!path.isEmpty());
        if (kind == QLatin1String("huge"))
            QVERIFY(QFile(path).resize(UserFileMaxBytes + 1)); // sparse: no time or disk spent
    }
    const QString expected = message.replace(QStringLiteral("FILE"), QDir::toNativeSeparators(path));
    // Nobody writes to the pipe, so a scan that simply opened it for reading would hang here
    // instead of failing.
    const auto lines = ScanTicketFile(path);
    QVERIFY(!lines);
    QCOMPARE(lines.error(), expected);
    // Both ways into a ticket file must refuse with the very same words.
    const auto tickets = ReadTicketFile(path, LumoBallInFile::Optional);
    QVERIFY(!tickets);
    QCOMPARE(tickets.error(), expected);
    if (kind == QLatin1String("pipe"))
        QVERIFY(QFile::remove(path));
}

// As many tickets as a book holds are read; comments, blank lines and the
// heading are no tickets and do not count.
void TestTicketFile::readsUpToTheLimit()
{
    QVERIFY(m_dir.isValid());
    // Three lines that are no tickets come before exactly TicketFileRowsMax tickets, so counting
    // even one of them would push the file over the limit. Lines end in a lone carriage return,
    // and the heading uses commas where the tickets use semicolons.
    const QString path =
        write(QStringLiteral("full.csv"), "Ball1,Ball2,Ball3,Ball4,Ball5,LumoBall\r# full\r\r" +
                                              QByteArray("7;8;9;10;11;12\r").repeated(TicketFileRowsMax));
    QVERIFY(!path.isEmpty());
    const auto tickets = ReadTicketFile(path);
    QVERIFY2(tickets, qPrintable(tickets.error()));
    QCOMPARE(tickets->size(), TicketFileRowsMax);
    // The inner parentheses keep the macro from splitting the array at its commas.
    QCOMPARE(tickets->constLast().main, (std::array<int, 5>{7, 8, 9, 10, 11}));
    QCOMPARE(tickets->constLast().bonus.value(0), 12);
}

// A refused line is quoted in part, however long: the report and the message
// tell which line, not the whole of what it holds.
void TestTicketFile::quotesLongLinesShort()
{
    QVERIFY(m_dir.isValid());
    // With 3000 letters the lines have 3010 and 3000 characters, below the 4096 at which the whole
    // file would be refused, so each is refused as a line.
    const QByteArray word(3000, 'x');
    const QString path =
        write(QStringLiteral("long.csv"), "1,2,3,4,5,6\n1,2,3,4,5," + word + "\n" + word + "\n");
    QVERIFY(!path.isEmpty());
    const auto lines = ScanTicketFile(path);
    QVERIFY2(lines, qPrintable(lines.error()));
    QCOMPARE(lines->tickets.size(), 1);
    QCOMPARE(lines->refused.size(), 2);
    // The reason and message may add 120 and 140 characters of their own around the quote; the
    // closing ellipsis counts towards the quote's own limit.
    for (const RefusedTicketLine& line : lines->refused) {
        QVERIFY2(line.text.size() <= QuotedTextMaxChars, qPrintable(line.text));
        QVERIFY2(line.reason.size() <= QuotedTextMaxChars + 120, qPrintable(line.reason));
        QVERIFY2(line.message.size() <= QuotedTextMaxChars + 140, qPrintable(line.message));
        QVERIFY(line.text.endsWith(QChar(0x2026)));
    }
    QCOMPARE(lines->refused.at(0).line, 2);
    QVERIFY(lines->refused.at(0).text.startsWith(QStringLiteral("1,2,3,4,5,xxx")));
    QCOMPARE(lines->refused.at(1).line, 3);
}

QTEST_GUILESS_MAIN(TestTicketFile)
#include "test_ticket_file.moc"
