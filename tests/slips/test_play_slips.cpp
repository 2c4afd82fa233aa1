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

// count different tickets of the game, some without their bonus numbers (Lumoria's Lumo Ball).
QList<Pick> Tickets(int count, const GameRules& rules = GameRules::Lumoria())
{
    // The step between a ticket's mains: 49 / 6 = 8 for 6/49, so ticket 0 is 1, 9, 17, 25, 33, 41.
    // The last offset stays below the range, so no main comes twice in a ticket.
    const int spread = rules.mainRange() / rules.mainCount;
    QList<Pick> tickets;
    for (int t = 0; t < count; ++t) {
        QList<int> mains;
        for (int b = 0; b < rules.mainCount; ++b)
            mains.append(rules.mainLow + (t + b * spread) % rules.mainRange());
        // The remainder can wrap the later numbers round to the low end: ticket 10 of 6/49 comes
        // out as 11, 19, 27, 35, 43, 2 and is sorted to begin with 2.
        std::sort(mains.begin(), mains.end());
        Pick ticket;
        ticket.main = MainBalls::from(mains);
        if (rules.isLumoria()) {
            // Tickets 3, 10, 17 and so on carry NoLumoBall; the others run from 1 up to bonusHigh
            // and start again.
            ticket.bonus = {t % 7 == 3 ? NoLumoBall : t % rules.bonusHigh + 1};
        } else if (t % 7 != 3) {
            // In other games the tickets without bonus numbers keep an empty list instead of a
            // marker. The numbers are not sorted: ticket 8 of 5/50+2/12 gets 9 and then 2. Where
            // tickets pick no bonus numbers the loop adds nothing.
            for (int b = 0; b < rules.ticketBonusCount(); ++b)
                ticket.bonus.push_back(rules.bonusLow + (t + b * 5) % rules.bonusRange());
        }
        tickets.append(ticket);
    }
    return tickets;
}

GameRules Rules(const char* gameShape, const char* name, const char* bonusName)
{
    GameRules rules;
    // ReadGameShape answers with the problem, or an empty text when the shape was read. A bad
    // shape here is a mistake in the test itself, so the whole program ends.
    if (const QString problem = ReadGameShape(QString::fromLatin1(gameShape), rules); !problem.isEmpty())
        qFatal("%s: %s", gameShape, qPrintable(problem));
    rules.gameName = QString::fromLatin1(name);
    rules.bonusName = QString::fromLatin1(bonusName);
    return rules;
}

bool Inside(const QRectF& outer, const QRectF& inner)
{
    // Takes up the rounding of floating-point sums, so that a box lying exactly on the edge still
    // counts as inside.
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
    // The character after "Page" must not be an s, which leaves out the "/Type /Pages" nodes that
    // only group pages. Latin-1 turns each byte into one character, so the binary parts of the
    // file do no harm to the search.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

} // namespace

// The tests follow a request through three steps: PlaySlipsProblem says why it is refused,
// LayOutPlaySlips turns it into pages of rectangles and texts, and SavePlaySlipsPdf writes those
// to a file. Most geometry is checked on the layout value, without drawing; the PDF tests look at
// page counts and at what is left on disk.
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
    void otherGames_data();
    void otherGames();
    void otherGamesRefusals();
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
    // The counts sit on both sides of the limits. 30 tickets fill six slips and one page, and 31
    // need a seventh slip and a second page. 94 tickets make 19 slips on 4 pages, while as a list
    // they just fit one A4 page but need two of Letter. 200 make 40 slips on 7 pages, and lists of
    // 94 + 94 + 12 or 88 + 88 + 24 lines.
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
    // A Tuesday. Eight drawings from here fall on 15, 18, 22, 25 and 29 December and 1, 5 and 8
    // January, which gives the dates expected on each slip below.
    request.firstDate = QDate(2026, 12, 15);
    request.drawings = 8;
    request.label = QStringLiteral("Friday Club");
    // An empty text means the request is accepted; the layout is asked for only after that.
    QCOMPARE(PlaySlipsProblem(request), QString());
    const PlaySlipsLayout layout = LayOutPlaySlips(request, QPageSize(size));
    QVERIFY(Inside(layout.page, layout.printable));
    QCOMPARE(layout.pages.size(), pages);

    QList<int> seen;
    // Prints both rectangles before it fails, as QVERIFY alone would show just the expression and
    // not where the box lies.
    auto inPrintable = [&](const QRectF& rect) {
        if (!Inside(layout.printable, rect))
            qWarning("%s is outside the printable area %s", qPrintable(Describe(rect)),
                     qPrintable(Describe(layout.printable)));
        return Inside(layout.printable, rect);
    };
    for (qsizetype p = 0; p < layout.pages.size(); ++p) {
        const SlipsPage& page = layout.pages[p];
        // Pages count from 1 in the footer, and each names the total, so the number of pages has
        // to be known when the first is finished.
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
                // QRectF::intersects wants a shared area: boxes that merely touch along an edge
                // pass.
                QVERIFY(!slip.rect.intersects(page.footer.rect));
                // Comparing with the earlier slips alone still covers each pair on the page once.
                for (qsizetype other = 0; other < s; ++other)
                    QVERIFY2(!slip.rect.intersects(page.slips[other].rect),
                             qPrintable(Describe(slip.rect) + Describe(page.slips[other].rect)));
                // Only the very last slip of the whole request may be short: 23 tickets give four
                // slips of five and one of three. A short slip in the middle would mean tickets
                // were split at a page break.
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
                // Gathers the boxes of all rows on the slip, so that the check after the loop
                // finds an overlap between two rows as well as one within a row.
                QList<QRectF> boxes;
                for (qsizetype r = 0; r < slip.rows.size(); ++r) {
                    const SlipRow& row = slip.rows[r];
                    // The letters start again at A on every slip; they give the place on the slip,
                    // not the ticket's number.
                    QCOMPARE(row.letter.text, QString(QChar(u'A' + static_cast<int>(r))));
                    // A row holds an index into the request's tickets, and the numbers printed are
                    // compared with that ticket.
                    const Pick& ticket = request.tickets[row.ticket];
                    for (int b = 0; b < GameRules::Lumoria().mainCount; ++b) {
                        const SlipText& ball = row.mains[static_cast<std::size_t>(b)];
                        QCOMPARE(ball.text, QString::number(ticket.main[static_cast<std::size_t>(b)]));
                        // Large enough to copy at a counter.
                        QVERIFY(ball.pointSize >= 16);
                        QVERIFY(ball.rect.width() >= 24 && ball.rect.height() >= 24);
                        boxes << ball.rect;
                    }
                    // A ticket without a Lumo Ball says "any" in the bonus box, so the box is
                    // never left blank or filled with the marker's number.
                    QCOMPARE(row.bonus.value(0).text, ticket.bonus.value(0) == NoLumoBall
                                                          ? QStringLiteral("any")
                                                          : QString::number(ticket.bonus.value(0)));
                    boxes << row.bonus.value(0).rect << row.letter.rect;
                    // Indexes are noted in reading order, page by page and slip by slip, for the
                    // comparison at the end.
                    seen << row.ticket;
                }
                // Five full rows of five mains, a bonus and a letter make 35 boxes, each compared
                // with those before it.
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
            // The heading is repeated on every list page, so a loose sheet still tells whose
            // tickets it holds.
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
                // The index counts from 0 and the printed number from 1. The cells of ticket 0
                // begin with "1." and end with "LB 1"; those of ticket 3, which has no Lumo Ball,
                // end with "LB any".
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
    // Fills the list with 0, 1, 2 and so on. Comparing whole lists catches a ticket that is
    // missing, printed twice or out of place.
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
    // Swaps one ticket in a copy of the good set, so the refusal can come from that ticket alone.
    // The index counts from 0 and the message from 1: with(1, ...) expects "Ticket 2".
    auto with = [&](int index, Pick ticket) {
        QList<Pick> tickets = good;
        tickets[index] = ticket;
        return tickets;
    };
    // An invalid date with 0 drawings stands for slips without dates, which is allowed; these rows
    // are refused for their tickets.
    QTest::newRow("no tickets") << QList<Pick>() << QDate() << 0 << "no tickets";
    QTest::newRow("twice the same main") << with(1, Pick{{1, 2, 3, 3, 5}, {6}}) << QDate() << 0 << "Ticket 2";
    QTest::newRow("main 57") << with(2, Pick{{1, 2, 3, 4, 57}, {6}}) << QDate() << 0 << "Ticket 3";
    QTest::newRow("main 0") << with(0, Pick{{0, 2, 3, 4, 5}, {6}}) << QDate() << 0 << "Ticket 1";
    QTest::newRow("Lumo Ball 53") << with(0, Pick{{1, 2, 3, 4, 5}, {53}}) << QDate() << 0 << "Ticket 1";
    // The tickets and the single drawing are fine here, which leaves the weekday as the reason.
    QTest::newRow("a Monday") << good << QDate(2026, 12, 14) << 1 << "not a Tuesday or a Friday";
    // Once a date is given the number of drawings counts too; 0 and 105 lie just outside the
    // limits.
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
    // Saving has to check the request by itself, give the same reason and leave no file, as a
    // caller may not have asked PlaySlipsProblem first.
    const auto saved = SavePlaySlipsPdf(request, QPageSize(QPageSize::A4), path);
    QVERIFY(!saved.ok());
    QVERIFY(saved.error().contains(problem));
    QVERIFY(!QFile::exists(path));
}

void TestPlaySlips::drawingDates()
{
    // The first date is itself drawing number one, so one drawing ends on the day it starts.
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 15), 1), QDate(2026, 12, 15));
    // The steps alternate: three days from Tuesday to Friday, then four from Friday to Tuesday.
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 15), 2), QDate(2026, 12, 18));
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 18), 2), QDate(2026, 12, 22));
    QCOMPARE(LastDrawingPlayed(QDate(2026, 12, 15), 8), QDate(2027, 1, 8));
    PlaySlipsRequest request{Tickets(1), QDate(2027, 1, 1), 1,
                             QString(),  SlipMode::Slips,   GameRules::Lumoria()};
    // A single drawing shows one date and the singular word, not a span from a day to itself.
    QCOMPARE(DrawingDatesText(request), QStringLiteral("Fri 1 Jan 2027: 1 drawing"));
    // Without a first date there is no text at all, though the request still says one drawing.
    request.firstDate = QDate();
    QCOMPARE(DrawingDatesText(request), QString());
}

void TestPlaySlips::savedPdf_data()
{
    QTest::addColumn<int>("tickets");
    QTest::addColumn<SlipMode>("mode");
    QTest::addColumn<QPageSize::PageSizeId>("size");
    // By the limits of the layout these come to 1, 7 and 3 pages.
    QTest::newRow("23 slips A4") << 23 << SlipMode::Slips << QPageSize::A4;
    QTest::newRow("200 slips Letter") << 200 << SlipMode::Slips << QPageSize::Letter;
    QTest::newRow("200 list A4") << 200 << SlipMode::PlainList << QPageSize::A4;
}

void TestPlaySlips::savedPdf()
{
    QFETCH(int, tickets);
    QFETCH(SlipMode, mode);
    QFETCH(QPageSize::PageSizeId, size);
    PlaySlipsRequest request{Tickets(tickets),    QDate(2026, 12, 18), 4, QStringLiteral("Club"), mode,
                             GameRules::Lumoria()};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slips.pdf"));
    const auto saved = SavePlaySlipsPdf(request, QPageSize(size), path);
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    // A successful save holds the number of pages written. It is compared with the layout's count
    // here and with the pages found in the file below, so the three have to agree.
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
        // The block closes the file at its end, so the old bytes are on disk before the save is
        // tried.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A bad ticket: refused before anything is written.
    PlaySlipsRequest request{{Pick{{1, 1, 2, 3, 4}, {5}}}, QDate(), 0, QString(), SlipMode::Slips,
                             GameRules::Lumoria()};
    QVERIFY(!SavePlaySlipsPdf(request, QPageSize(QPageSize::A4), path).ok());
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The earlier file has to keep its content, not merely still exist.
    QCOMPARE(old.readAll(), QByteArray("old"));
    // A folder that does not exist: nothing is written anywhere.
    request.tickets = Tickets(2);
    // The tickets are good by now, so the missing folder is what makes this save fail.
    const QString missing = dir.filePath(QStringLiteral("missing/slips.pdf"));
    const auto saved = SavePlaySlipsPdf(request, QPageSize(QPageSize::A4), missing);
    QVERIFY(!saved.ok());
    // The wording tells a failure to write from a refused ticket.
    QVERIFY2(saved.error().contains(QStringLiteral("could not be saved")), qPrintable(saved.error()));
    QVERIFY(!QFile::exists(missing));
}

void TestPlaySlips::otherGames_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("mainCaption");
    QTest::addColumn<QString>("bonusCaption");
    // The shapes differ in what a ticket holds. In 6/49+1same the bonus comes from the same drum
    // and tickets do not pick it, so no bonus caption is expected; 5/50+2/12 has two bonus numbers
    // to pick.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("6 numbers 1–49")
                                << QString();
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("5 numbers 1–50")
                               << QStringLiteral("Star 1–12");
    QTest::newRow("8/90+1/20") << QStringLiteral("8/90+1/20") << QStringLiteral("8 numbers 1–90")
                               << QStringLiteral("Star 1–20");
    // The lowest number is 0 here: ticket 0 is 0, 13, 26, so zero has to be printed like any other
    // number.
    QTest::newRow("3/0-38") << QStringLiteral("3/0-38") << QStringLiteral("3 numbers 0–38") << QString();
}

void TestPlaySlips::otherGames()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, mainCaption);
    QFETCH(QString, bonusCaption);
    const GameRules rules = Rules(qPrintable(gameShape), "Other", "Star");
    const int bonusCount = rules.ticketBonusCount();
    // 23 tickets make five slips, the last with three rows; tickets 3, 10 and 17 are left without
    // bonus numbers.
    PlaySlipsRequest request{Tickets(23, rules), QDate(2026, 12, 18), 4, QString(), SlipMode::Slips, rules};
    QCOMPARE(PlaySlipsProblem(request), QString());
    for (const QPageSize& size : {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}) {
        const PlaySlipsLayout layout = LayOutPlaySlips(request, size);
        QList<int> seen;
        for (const SlipsPage& page : layout.pages)
            for (const Slip& slip : page.slips) {
                QVERIFY2(Inside(layout.printable, slip.rect), qPrintable(Describe(slip.rect)));
                QStringList headings;
                for (const SlipText& text : slip.heading)
                    headings << text.text;
                // No label is given, and the game's name comes first on the slip.
                QCOMPARE(headings.constFirst(), QStringLiteral("Other"));
                QVERIFY2(headings.contains(mainCaption), qPrintable(headings.join(u'|')));
                // Where the game has a bonus caption it must be among the headings; where it has
                // none, no blank heading may stand in its place.
                QCOMPARE(headings.contains(bonusCaption), !bonusCaption.isEmpty());
                for (const SlipRow& row : slip.rows) {
                    const Pick& ticket = request.tickets[row.ticket];
                    QCOMPARE(row.mains.size(), rules.mainCount);
                    // The number of bonus boxes follows the game, not the ticket: ticket 3 of
                    // 5/50+2/12 has no bonus numbers, yet its row has two boxes, each saying
                    // "any".
                    QCOMPARE(row.bonus.size(), bonusCount);
                    QList<QRectF> boxes{row.letter.rect};
                    for (qsizetype b = 0; b < row.mains.size(); ++b) {
                        QCOMPARE(row.mains[b].text, QString::number(ticket.main[int(b)]));
                        boxes << row.mains[b].rect;
                    }
                    for (qsizetype b = 0; b < row.bonus.size(); ++b) {
                        QCOMPARE(row.bonus[b].text, ticket.bonus.empty()
                                                        ? QStringLiteral("any")
                                                        : QString::number(ticket.bonus[int(b)]));
                        boxes << row.bonus[b].rect;
                    }
                    // The letter, mains and bonus boxes of one row are compared with each other,
                    // since their number changes with the game and eight mains leave the least
                    // room.
                    for (qsizetype i = 0; i < boxes.size(); ++i) {
                        QVERIFY2(Inside(slip.rect, boxes[i]), qPrintable(Describe(boxes[i])));
                        for (qsizetype j = 0; j < i; ++j)
                            QVERIFY(!boxes[i].intersects(boxes[j]));
                    }
                    seen << row.ticket;
                }
            }
        QList<int> all(23);
        std::iota(all.begin(), all.end(), 0);
        // Checked for each paper size on its own, as seen starts empty for each layout.
        QCOMPARE(seen, all);
    }

    // The list: the ticket's number, its mains and, where its tickets pick
    // them, the bonus numbers under the bonus name's initial.
    request.mode = SlipMode::PlainList;
    const PlaySlipsLayout list = LayOutPlaySlips(request, QPageSize(QPageSize::A4));
    // With no label the list's heading falls back on the game's name.
    QCOMPARE(list.pages.constFirst().heading.constFirst().text, QStringLiteral("Other tickets"));
    const ListLine& first = list.pages.constFirst().lines.constFirst();
    QCOMPARE(first.cells.size(), 1 + rules.mainCount + (bonusCount > 0 ? 1 : 0));
    if (bonusCount > 0) {
        QStringList bonus;
        for (int n : request.tickets.constFirst().bonus)
            bonus << QString::number(n);
        // Ticket 0 of 5/50+2/12 has the bonus numbers 1 and 6, so its last cell reads "S 1 6".
        QCOMPARE(first.cells.constLast().text, QStringLiteral("S ") + bonus.join(u' '));
    }
    for (const SlipsPage& page : list.pages)
        for (const ListLine& line : page.lines) {
            QVERIFY(Inside(list.printable, line.rect));
            for (const SlipText& cell : line.cells)
                QVERIFY(Inside(line.rect, cell.rect));
        }
}

void TestPlaySlips::otherGamesRefusals()
{
    const GameRules six = Rules("6/49+1same", "Sixes", "Bonus");
    const GameRules stars = Rules("5/50+2/12", "Stars", "Star");
    struct Case
    {
        // A game, one ticket for it and a part of the refusal expected; the message stays empty
        // for the tickets that fit.
        GameRules rules;
        Pick ticket;
        const char* message;
    };
    // The first ticket has six good mains and is refused for its bonus number alone, as a
    // same-drum game's tickets pick none. The others have too few mains, a main above the range,
    // one bonus number instead of two, the same one twice, and one above the range.
    for (const Case& refused : {
             Case{six,
                  {MainBalls{1, 2, 3, 4, 5, 6}, BonusBalls{7}},
                  "not 6 different main numbers from 1 to 49."},
             Case{six, {MainBalls{1, 2, 3, 4, 5}, BonusBalls{}}, "not 6 different main numbers"},
             Case{six, {MainBalls{1, 2, 3, 4, 5, 50}, BonusBalls{}}, "from 1 to 49"},
             Case{stars,
                  {MainBalls{1, 2, 3, 4, 5}, BonusBalls{3}},
                  "and 2 different Star numbers from 1 to 12"},
             Case{stars, {MainBalls{1, 2, 3, 4, 5}, BonusBalls{3, 3}}, "2 different Star numbers"},
             Case{stars, {MainBalls{1, 2, 3, 4, 5}, BonusBalls{3, 13}}, "from 1 to 12"},
         }) {
        // Without dates, so that a refusal can only be about the ticket.
        const PlaySlipsRequest request{{refused.ticket}, QDate(),         0,
                                       QString(),        SlipMode::Slips, refused.rules};
        QVERIFY2(PlaySlipsProblem(request).contains(QLatin1String(refused.message)),
                 qPrintable(PlaySlipsProblem(request)));
    }
    // Tickets that fit: a same-drum game's without bonus numbers, a Star game's with none (any) or both.
    for (const Case& fits : {Case{six, {MainBalls{1, 2, 3, 4, 5, 6}, BonusBalls{}}, ""},
                             Case{stars, {MainBalls{1, 2, 3, 4, 5}, BonusBalls{}}, ""},
                             Case{stars, {MainBalls{1, 2, 3, 4, 5}, BonusBalls{12, 1}}, ""}}) {
        // The last of these gives its bonus numbers as 12 and 1: they need not be in ascending
        // order.
        const PlaySlipsRequest request{{fits.ticket}, QDate(), 0, QString(), SlipMode::Slips, fits.rules};
        QCOMPARE(PlaySlipsProblem(request), QString());
    }
    // A game drawn on Wednesdays and Saturdays: its days, not Lumoria's.
    GameRules midweek = six;
    // midweek is a copy of six with other days, so it keeps the name "Sixes" that the refusal
    // below mentions.
    QVERIFY(ReadDrawDays(QStringLiteral("wed,sat"), midweek.drawDays).isEmpty());
    PlaySlipsRequest request{
        {Pick{MainBalls{1, 2, 3, 4, 5, 6}, {}}}, QDate(2026, 12, 18), 3, QString(), SlipMode::Slips, midweek};
    // 18 December 2026 is a Friday, a day Lumoria's rules would take; the refusal shows that the
    // request's own rules decide.
    QVERIFY(PlaySlipsProblem(request).contains(QLatin1String("not a drawing day of Sixes (wed,sat)")));
    request.firstDate = QDate(2026, 12, 16); // a Wednesday
    QCOMPARE(PlaySlipsProblem(request), QString());
    // 12/16, 12/19, 12/23.
    QCOMPARE(LastDrawingPlayed(request.firstDate, 3, midweek), QDate(2026, 12, 23));
    // The text takes its last date from the request's rules, and so ends on the same Wednesday.
    QCOMPARE(DrawingDatesText(request), QStringLiteral("Wed 16 Dec 2026 to Wed 23 Dec 2026: 3 drawings"));
}

// The test class is defined in this source file, so the moc output for its Q_OBJECT has to be
// included after it.
QTEST_MAIN(TestPlaySlips)
#include "test_play_slips.moc"
