#pragma once

#include "domain/RandomSource.h"
#include "platform/PlatformServices.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTextStream>

// Pieces the benchmarks share: the making of large history files, the
// summing up of timed runs and the services of a window that is only timed.
namespace lumo::bench {

// The most drawings the 16-bit game counter allows: the largest store.
constexpr int LargestHistory = 32767;

// The next Tuesday or Friday after a drawing on a Tuesday or Friday.
QDate NextDrawingDate(QDate date);

// Five distinct main numbers (1-56) in draw order, then the Lumo Ball (1-52).
void DrawBalls(RandomSource& random, int (&balls)[6]);

// Writes a history file with the shipped file's table holding `drawings`
// random drawings (seeded alike every time) on every Tuesday and Friday from
// `first` on. Says on err what went wrong and returns false when it cannot.
bool MakeHistory(const QString& path, int drawings, QDate first, QTextStream& err);

double Min(const QList<double>& values);
double Median(QList<double> values);

// Times of the runs of one piece of work, in ms.
struct Figures
{
    QList<double> ms;
    void add(qint64 nanoseconds) { ms.append(static_cast<double>(nanoseconds) / 1e6); }
    double min() const { return Min(ms); }
    double median() const { return Median(ms); }
};

// Services for a window that is only timed: it asks nothing of them while it
// opens, and they show, play and print nothing.
struct QuietServices final : Clock,
                             MessageService,
                             BrowserService,
                             SoundService,
                             PrinterService,
                             FileDialogService
{
    QDate today() const override { return QDate(2026, 12, 15); }
    Answer show(const Message&) override { return Answer::Ok; }
    bool open(const QUrl&) override { return false; }
    void PlayWave(const QString&) override {}
    QString defaultPrinterName() const override { return QString(); }
    QString printOnDefaultPrinter(const PrintJob&) override { return QString(); }
    bool choosePrinter(QPrinter&, const QString&, QObject*) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&, QObject*) override
    {
        return QString();
    }
    QString saveFileName(const QString&, const QString&, const QString&, QObject*) override
    {
        return QString();
    }
    Services services() { return {*this, *this, *this, *this, *this}; }
};

} // namespace lumo::bench
