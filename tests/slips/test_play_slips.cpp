// Play slips as values: every ticket once, in order, five to a slip, on pages
// of A4 and Letter with nothing outside the printable area and nothing
// overlapping; the refusals; the dates; and the PDF they are saved as.
#include "slips/PlaySlips.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

using namespace lumo;

namespace {

// count different tickets, some without a Lumo Ball.
QList<Pick> Tickets(int count)
{
    QList<Pick> tickets;
    for (int t = 0; t < count; ++t) {
        Pick ticket;
        for (int b = 0; b < MainBallCount; ++b)
            ticket.main.push_back((t + b * 11) % MainNumberMax + 1);
        std::sort(ticket.main.begin(), ticket.main.end());
        ticket.bonus = {t % 7 == 3 ? NoLumoBall : t % BonusNumberMax + 1};
        tickets.append(ticket);
    }
    return tickets;
}

bool Inside(const QRectF& outer, const QRectF& inner)
{
    constexpr double slack = 1e-6;
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

QString Describe(const QRectF& rect)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

int PdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

} // namespace

class TestPlaySlips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void refusals_data();
    void refusals();
    void drawingDates();
    void savedPdf_data();
    void savedPdf();
    void failedSaveKeepsTheOldFile();
};

void TestPlaySlips::layout_data()
{
    QTest::addColumn<int>("tickets");
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::addColumn<SlipMode>("mode");
    QTest::addColumn<int>("pages");
    // Six slips (30 tickets) a page on both sizes; 94 list lines on A4, 88 on Letter.
    struct Row
    {
        int tickets;
        int slipPages;
        int listPagesA4;
        int listPagesLetter;
    };
    for (const Row row : {Row{1, 1, 1, 1}, Row{5, 1, 1, 1}, Row{6, 1, 1, 1}, Row{23, 1, 1, 1},
                          Row{30, 1, 1, 1}, Row{31, 2, 1, 1}, Row{94, 4, 1, 2}, Row{200, 7, 3, 3}}) {
        for (const auto& [size, sizeName] :
             {std::pair{QPageSize::A4, "A4"}, std::pair{QPageSize::Letter, "Letter"}}) {
            QTest::addRow("%d slips %s", row.tickets, sizeName)
                << row.tickets << size << SlipMode::Slips << row.slipPages;
            QTest::addRow("%d list %s", row.tickets, sizeName)
                << row.tickets << size << SlipMode::PlainList
                << (size == QPageSize::A4 ? row.listPagesA4 : row.listPagesLetter);
        }
    }
}

void TestPlaySlips::layout()
{
    QFETCH(int, tickets);
    QFETCH(QPageSize::PageSizeId, size);
    QFETCH(SlipMode, mode);
    QFETCH(int, pages);
    PlaySlipsRequest request;
    request.tickets = Tickets(tickets);
    request.mode = mode;
    request.firstDate = QDate(2026, 12, 15);
    request.drawings = 8;
    request.label = QStringLiteral("Friday Club");
    QCOMPARE(PlaySlipsProblem(request), QString());
    const PlaySlipsLayout layout = LayOutPlaySlips(request, QPageSize(size));
    QVERIFY(Inside(layout.page, layout.printable));
    QCOMPARE(layout.pages.size(), pages);

    QList<int> seen;
    auto inPrintable = [&](const QRectF& rect) {
        if (!Inside(layout.printable, rect))
            qWarning("%s is outside the printable area %s", qPrintable(Describe(rect)),
                     qPrintable(Describe(layout.printable)));
        return Inside(layout.printable, rect);
    };
    for (qsizetype p = 0; p < layout.pages.size(); ++p) {
        const SlipsPage& page = layout.pages[p];
        QCOMPARE(page.footer.text, QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        QVERIFY(inPrintable(page.footer.rect));
        for (const SlipText& text : page.heading)
            QVERIFY(inPrintable(text.rect));
        if (mode == SlipMode::Slips) {
            QVERIFY(page.lines.isEmpty());
            QVERIFY(!page.slips.isEmpty());
            for (qsizetype s = 0; s < page.slips.size(); ++s) {
                const Slip& slip = page.slips[s];
                QVERIFY(inPrintable(slip.rect));
                QVERIFY(!slip.rect.intersects(page.footer.rect));
                for (qsizetype other = 0; other < s; ++other)
                    QVERIFY2(!slip.rect.intersects(page.slips[other].rect),
                             qPrintable(Describe(slip.rect) + Describe(page.slips[other].rect)));
                const bool last = p == layout.pages.size() - 1 && s == page.slips.size() - 1;
                QVERIFY(!slip.rows.isEmpty());
                QVERIFY(slip.rows.size() <= TicketsPerSlip);
                if (!last)
                    QCOMPARE(slip.rows.size(), TicketsPerSlip);
                // The label and the dates on every slip.
                QStringList heading;
                for (const SlipText& text : slip.heading) {
                    QVERIFY(Inside(slip.rect, text.rect));
                    heading << text.text;
                }
                QVERIFY(heading.contains(QStringLiteral("Friday Club")));
                QVERIFY(heading.contains(QStringLiteral("Tue 15 Dec 2026 to Fri 8 Jan 2027: 8 drawings")));
                QList<QRectF> boxes;
                for (qsizetype r = 0; r < slip.rows.size(); ++r) {
                    const SlipRow& row = slip.rows[r];
                    QCOMPARE(row.letter.text, QString(QChar(u'A' + static_cast<int>(r))));
                    const Pick& ticket = request.tickets[row.ticket];
                    for (int b = 0; b < MainBallCount; ++b) {
                        const SlipText& ball = row.mains[static_cast<std::size_t>(b)];
                        QCOMPARE(ball.text, QString::number(ticket.main[static_cast<std::size_t>(b)]));
                        // Large enough to copy at a counter.
                        QVERIFY(ball.pointSize >= 16);
                        QVERIFY(ball.rect.width() >= 24 && ball.rect.height() >= 24);
                        boxes << ball.rect;
                    }
                    QCOMPARE(row.bonus.value(0).text, ticket.bonus.value(0) == NoLumoBall
                                                    ? QStringLiteral("any")
                                                    : QString::number(ticket.bonus.value(0)));
                    boxes << row.bonus.value(0).rect << row.letter.rect;
                    seen << row.ticket;
                }
                for (qsizetype i = 0; i < boxes.size(); ++i) {
                    QVERIFY(Inside(slip.rect, boxes[i]));
                    for (qsizetype j = 0; j < i; ++j)
                        QVERIFY(!boxes[i].intersects(boxes[j]));
                }
            }
        } else {
            QVERIFY(page.slips.isEmpty());
            QVERIFY(!page.lines.isEmpty());
            QStringList heading;
            for (const SlipText& text : page.heading)
                heading << text.text;
            QVERIFY(heading.contains(QStringLiteral("Friday Club: tickets")));
            for (qsizetype l = 0; l < page.lines.size(); ++l) {
                const ListLine& line = page.lines[l];
                QVERIFY(inPrintable(line.rect));
                QVERIFY(!line.rect.intersects(page.footer.rect));
                for (const SlipText& text : page.heading)
                    QVERIFY(!line.rect.intersects(text.rect));
                for (qsizetype other = 0; other < l; ++other)
                    QVERIFY(!line.rect.intersects(page.lines[other].rect));
                const Pick& ticket = request.tickets[line.ticket];
                QStringList texts;
                for (const SlipText& cell : line.cells) {
                    QVERIFY(Inside(line.rect, cell.rect));
                    texts << cell.text;
                }
                QStringList expected{QStringLiteral("%1.").arg(line.ticket + 1)};
                for (int n : ticket.main)
                    expected << QString::number(n);
                expected << (ticket.bonus.value(0) == NoLumoBall
                                 ? QStringLiteral("LB any")
                                 : QStringLiteral("LB %1").arg(ticket.bonus.value(0)));
                QCOMPARE(texts, expected);
                seen << line.ticket;
            }
        }
    }
    // Every ticket exactly once, in the order given.
    QList<int> all(tickets);
    std::iota(all.begin(), all.end(), 0);
    QCOMPARE(seen, all);
}

void TestPlaySlips::refusals_data()
{
    QTest::addColumn<QList<Pick>>("tickets");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("drawings");
    QTest::addColumn<QString>("problem");
    const QList<Pick> good = Tickets(3);
    auto with = [&](int index, Pick ticket) {
        QList<Pick> tickets = good;
        tickets[index] = ticket;
        return tickets;
    };
    QTest::newRow("no tickets") << QList<Pick>() << QDate() << 0 << "no tickets";
    QTest::newRow("twice the same main") << with(1, Pick{{1, 2, 3, 3, 5}, {6}}) << QDate() << 0 << "Ticket 2";
    QTest::newRow("main 57") << with(2, Pick{{1, 2, 3, 4, 57}, {6}}) << QDate() << 0 << "Ticket 3";
    QTest::newRow("main 0") << with(0, Pick{{0, 2, 3, 4, 5}, {6}}) << QDate() << 0 << "Ticket 1";
    QTest::newRow("Lumo Ball 53") << with(0, Pick{{1, 2, 3, 4, 5}, {53}}) << QDate() << 0 << "Ticket 1";
    QTest::newRow("a Monday") << good << QDate(2026, 12, 14) << 1 << "not a Tuesday or a Friday";
    QTest::newRow("no drawings") << good << QDate(2026, 12, 15) << 0 << "from 1 to 104";
    QTest::newRow("too many drawings") << good << QDate(2026, 12, 15) << 105 << "from 1 to 104";
}

void TestPlaySlips::refusals()
{
    QFETCH(QList<Pick>, tickets);
    QFETCH(QDate, first);
    QFETCH(int, drawings);
    QFETCH(QString, problem);
    PlaySlipsRequest request{tickets, first, drawings, QString(), SlipMode::Slips, GameRules::Lumoria()};
    QVERIFY2(PlaySlipsProblem(request).contains(problem), qPrintable(PlaySlipsProblem(request)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slips.pdf"));
    const auto saved = SavePlaySlipsPdf(request, QPageSize(QPageSize::A4), path);
    QVERIFY(!saved.ok());
    QVERIFY(saved.error().contains(problem));
    QVERIFY(!QFile::exists(path));
}

void TestPlaySlips::drawingDates()
{
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 15), 1), QDate(2026, 12, 15));
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 15), 2), QDate(2026, 12, 18));
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 18), 2), QDate(2026, 12, 22));
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 15), 8), QDate(2027, 1, 8));
    PlaySlipsRequest request{Tickets(1), QDate(2027, 1, 1), 1, QString(), SlipMode::Slips, GameRules::Lumoria()};
    QCOMPARE(DrawingDatesText(request), QStringLiteral("Fri 1 Jan 2027: 1 drawing"));
    request.firstDate = QDate();
    QCOMPARE(DrawingDatesText(request), QString());
}

void TestPlaySlips::savedPdf_data()
{
    QTest::addColumn<int>("tickets");
    QTest::addColumn<SlipMode>("mode");
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::newRow("23 slips A4") << 23 << SlipMode::Slips << QPageSize::A4;
    QTest::newRow("200 slips Letter") << 200 << SlipMode::Slips << QPageSize::Letter;
    QTest::newRow("200 list A4") << 200 << SlipMode::PlainList << QPageSize::A4;
}

void TestPlaySlips::savedPdf()
{
    QFETCH(int, tickets);
    QFETCH(SlipMode, mode);
    QFETCH(QPageSize::PageSizeId, size);
    PlaySlipsRequest request{Tickets(tickets), QDate(2026, 12, 18), 4, QStringLiteral("Club"), mode, GameRules::Lumoria()};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slips.pdf"));
    const auto saved = SavePlaySlipsPdf(request, QPageSize(size), path);
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    QCOMPARE(*saved, LayOutPlaySlips(request, QPageSize(size)).pages.size());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(PdfPageCount(pdf), *saved);
}

void TestPlaySlips::failedSaveKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slips.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A bad ticket: refused before anything is written.
    PlaySlipsRequest request{{Pick{{1, 1, 2, 3, 4}, {5}}}, QDate(), 0, QString(), SlipMode::Slips, GameRules::Lumoria()};
    QVERIFY(!SavePlaySlipsPdf(request, QPageSize(QPageSize::A4), path).ok());
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    // A folder that does not exist: nothing is written anywhere.
    request.tickets = Tickets(2);
    const QString missing = dir.filePath(QStringLiteral("missing/slips.pdf"));
    const auto saved = SavePlaySlipsPdf(request, QPageSize(QPageSize::A4), missing);
    QVERIFY(!saved.ok());
    QVERIFY2(saved.error().contains(QStringLiteral("could not be saved")), qPrintable(saved.error()));
    QVERIFY(!QFile::exists(missing));
}

QTEST_MAIN(TestPlaySlips)
#include "test_play_slips.moc"
