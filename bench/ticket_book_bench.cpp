// bench_ticket_book: My Tickets over a full ticket book.
//
//   bench_ticket_book [runs] [tickets]
//
// Builds a book of 100,000 tickets (or as many as asked) in a temporary folder,
// each played for 104 drawings, checked against a year of stored drawings; then
// times, over the runs: opening the window (read and check the book, build the
// window, show it and paint it once), a refresh, scrolling to the last row and
// painting, and selecting every row. Prints the minimum and median of each and
// the process's peak memory. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include "BenchSupport.h"
#include "domain/RandomSource.h"
#include "tickets/TicketBookFile.h"
#include "tickets/frmTicketBook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

using namespace lumo;

namespace {

// A year of drawings on Tuesdays and Fridays from 1/2/2026.
QList<DrawingRecord> YearOfDrawings()
{
    RandomSource random(7);
    QList<DrawingRecord> drawings;
    for (QDate date(2026, 1, 2); date.year() == 2026; date = bench::NextDrawingDate(date)) {
        int balls[6];
        bench::DrawBalls(random, balls);
        drawings.append({date, balls[0], balls[1], balls[2], balls[3], balls[4], balls[5]});
    }
    return drawings;
}

long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const int count = argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 100000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tickets.db"));
    RandomSource random(11);
    QList<BookTicket> tickets;
    tickets.reserve(count);
    for (int i = 0; i < count; ++i) {
        int balls[6];
        bench::DrawBalls(random, balls);
        BookTicket ticket;
        ticket.numbers = Pick{{balls[0], balls[1], balls[2], balls[3], balls[4]}, {balls[5]}};
        std::sort(ticket.numbers.main.begin(), ticket.numbers.main.end());
        ticket.firstDate = QDate(2026, 1, 2);
        ticket.draws = 104;
        tickets.append(ticket);
    }
    QElapsedTimer timer;
    timer.start();
    if (const auto added = TicketBookFile(path).addTickets(tickets); !added) {
        err << added.error() << Qt::endl;
        return 1;
    }
    out << "book of " << count << " tickets written in " << timer.elapsed() << " ms\n";

    const QList<DrawingRecord> drawings = YearOfDrawings();
    bench::QuietServices quiet;
    TicketBookSources sources;
    sources.history = [&] { return Expected<QList<DrawingRecord>>(drawings); };
    sources.quickPick = [] { return Pick{{1, 2, 3, 4, 5}, {6}}; };
    sources.superPick = [] { return std::optional<Pick>(); };

    bench::Figures opening, refreshing, scrolling, selecting;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        auto window = std::make_unique<frmTicketBook>(TicketBookFile(path), quiet.services(), quiet, sources);
        window->show();
        window->repaint();
        QCoreApplication::processEvents();
        opening.add(timer.nsecsElapsed());

        timer.restart();
        window->refresh();
        window->repaint();
        refreshing.add(timer.nsecsElapsed());

        auto* table = window->findChild<QTableView*>(QStringLiteral("TicketTable"));
        rows = table->model()->rowCount();
        timer.restart();
        table->scrollToBottom();
        table->viewport()->repaint();
        scrolling.add(timer.nsecsElapsed());

        timer.restart();
        table->selectAll();
        const auto selected = window->selectedTickets().size();
        selecting.add(timer.nsecsElapsed());
        if (selected != rows) {
            err << "selected " << selected << " of " << rows << " rows" << Qt::endl;
            return 1;
        }
    }
    out << rows << " rows, " << drawings.size() << " drawings stored; " << runs << " runs\n";
    out << "work\tmin ms\tmedian ms\n";
    const auto line = [&](const char* name, const bench::Figures& figures) {
        out << name << '\t' << QString::number(figures.min(), 'f', 1) << '\t'
            << QString::number(figures.median(), 'f', 1) << '\n';
    };
    line("open", opening);
    line("refresh", refreshing);
    line("scroll to end", scrolling);
    line("select all", selecting);
    out << "peak memory: " << PeakKilobytes() / 1024 << " MiB\n";
    return 0;
}
