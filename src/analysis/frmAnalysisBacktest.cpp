// The Analysis window's Backtest tab: its controls, the plan of a run, the
// run on a worker thread with its progress, and the comparison it ends with.
#include "ChartPanel.h"
#include "domain/DateText.h"
#include "frmAnalysis.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

// Expects the tab to have a QVBoxLayout already. The From range and the status text are left blank
// here; resetBacktest() fills them from the history, and it needs the widgets made here to exist.
void frmAnalysis::buildBacktestTab(QWidget* tab)
{
    m_tickets = new QSpinBox(tab);
    m_tickets->setObjectName(QStringLiteral("Tickets"));
    m_tickets->setRange(1, MaxBacktestTickets);
    m_tickets->setValue(DefaultBacktestTickets);
    m_seed = new QLineEdit(tab);
    m_seed->setObjectName(QStringLiteral("Seed"));
    m_from = new QDateEdit(tab);
    m_from->setObjectName(QStringLiteral("From"));
    m_from->setCalendarPopup(true);
    m_from->setDisplayFormat(ShortDateFormat());
    // Qt shows this text in place of the date while the box stands at its minimum date.
    // resetBacktest() sets that minimum and chosenFrom() reads it back as the default start, so
    // the three must change together.
    m_from->setSpecialValueText(QStringLiteral("%1th drawing").arg(DefaultBacktestStart));
    m_from->setToolTip(QStringLiteral("The first drawing tested is the first on or after this date; by "
                                      "default the %1th drawing by date.")
                           .arg(DefaultBacktestStart));
    connect(m_from, &QDateEdit::dateChanged, this, &frmAnalysis::showBacktestPlan);
    m_run = new QPushButton(QStringLiteral("&Run"), tab);
    m_run->setObjectName(QStringLiteral("RunBacktest"));
    m_cancel = new QPushButton(QStringLiteral("Ca&ncel"), tab);
    m_cancel->setObjectName(QStringLiteral("CancelBacktest"));
    for (QPushButton* button : {m_run, m_cancel})
        button->setAutoDefault(false);
    connect(m_run, &QPushButton::clicked, this, &frmAnalysis::onRunBacktest);
    // Cancel only asks the job to stop. The controls stay locked until onBacktestCancelled() or
    // onBacktestFinished() unlocks them.
    connect(m_cancel, &QPushButton::clicked, &m_job, &BacktestJob::cancel);
    m_progress = new QProgressBar(tab);
    m_progress->setObjectName(QStringLiteral("BacktestProgress"));
    m_progress->setAccessibleName(QStringLiteral("Backtest progress"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    // The widest seed a quint64 can hold has 20 digits; the box is sized to show it whole, with 16
    // pixels to spare for the frame and margins.
    m_seed->setMinimumWidth(m_seed->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615")) +
                            16);
    // One field a row: the page stays narrow enough for a small window.
    auto* form = new QFormLayout();
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("&Tickets per drawing:"), m_tickets);
    form->addRow(QStringLiteral("&Seed:"), m_seed);
    form->addRow(QStringLiteral("Fro&m:"), m_from);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_run);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_progress, 1);
    auto* about = MakeText(
        tab, "BacktestMethod",
        QStringLiteral(
            "Quick Pick and Super Pick are replayed over the history in date order: for every drawing "
            "from the start, each method makes its tickets from the drawings before it alone (exactly "
            "what Load History would have shown then) and they are tallied against that drawing. The "
            "same seed gives the same tally here and in lumoria-cli backtest. A drawing's Super Picks all "
            "come from one pool of 18 numbers, so they meet it or miss it together; the test therefore "
            "draws every drawing again at random many times, keeping its tickets, and compares the tally "
            "with those of the redrawn drawings."));

    m_backtestStatus = MakeText(tab, "BacktestStatus");
    m_backtestTable = MakeTableView(
        tab, "BacktestTable", QStringLiteral("Backtest outcomes of both methods beside random tickets"));
    m_quickFit = MakeText(tab, "QuickFit");
    m_superFit = MakeText(tab, "SuperFit");
    m_pooled = MakeText(tab, "PooledOutcomes");

    // The cast is unchecked: a tab with another kind of layout, or none, would break here.
    auto* layout = static_cast<QVBoxLayout*>(tab->layout());
    layout->addWidget(about);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_backtestStatus);
    layout->addWidget(m_backtestTable);
    layout->addWidget(m_quickFit);
    layout->addWidget(m_superFit);
    layout->addWidget(m_pooled);
    layout->addStretch(1);
    m_seed->setText(QString::number(m_initialSeed));
    m_cancel->setEnabled(false);
}

// Turns the box's minimum date into an invalid QDate, which stands for the default start. With a
// first drawing on 5 March the minimum is 4 March: 4 March gives an invalid date, while 5 March is
// passed on as a real choice.
QDate frmAnalysis::chosenFrom() const
{
    return m_from->date() == m_from->minimumDate() ? QDate() : m_from->date();
}

// Runs on every change of the From date and at the end of resetBacktest(). It only writes the
// status line and starts nothing.
void frmAnalysis::showBacktestPlan()
{
    if (!m_available)
        return;
    const QDate from = chosenFrom();
    const QString nothing =
        NothingToTestText(m_history, from, [](QDate date) { return ShortDateText(date); });
    if (!nothing.isEmpty()) {
        m_backtestStatus->setText(nothing);
        return;
    }
    // Reached only when there is something to test, because start is used below to index the
    // drawings. With 500 drawings and a start index of 100, the text promises 400.
    const qsizetype start = BacktestStartIndex(m_history, from);
    m_backtestStatus->setText(
        QStringLiteral("Press Run to replay both methods over %1 drawings, from %2 to %3.")
            .arg(GroupedNumber(m_history.size() - start), ShortDateText(m_history.drawings[start].GameDate),
                 ShortDateText(m_history.lastDate())));
}

// Returns the tab to its state before a run, for the history now in m_history. The ticket count
// and the seed keep what the user entered.
void frmAnalysis::resetBacktest()
{
    {
        // The day before the first drawing stands for the default start.
        const QSignalBlocker quiet(m_from);
        // The signal is blocked because both calls can change the date, and each change would
        // rewrite the plan halfway through. The plan is written once, at the end.
        m_from->setDateRange(m_history.firstDate().addDays(-1), m_history.lastDate());
        m_from->setDate(m_from->minimumDate());
    }
    ClearTable(m_backtestTable);
    m_backtestTable->hide(); // until there is a tally to show
    m_quickFit->clear();
    m_superFit->clear();
    m_pooled->clear();
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    showBacktestPlan();
}

// Checks the input first and touches the earlier results only once a run is certain, so a refused
// seed or an empty plan leaves the last table on show.
void frmAnalysis::onRunBacktest()
{
    if (!m_available || m_job.isRunning())
        return;
    const auto seed = ParseSeedText(m_seed->text());
    if (!seed) {
        inform(SeedRefusalMessage());
        m_seed->setFocus();
        m_seed->selectAll();
        return;
    }
    BacktestOptions options;
    options.ticketsPerDrawing = m_tickets->value();
    options.seed = *seed;
    options.from = chosenFrom();
    const QString nothing =
        NothingToTestText(m_history, options.from, [](QDate date) { return ShortDateText(date); });
    if (!nothing.isEmpty()) {
        m_backtestStatus->setText(nothing);
        return;
    }
    ClearTable(m_backtestTable);
    m_backtestTable->hide(); // until there is a tally to show
    m_quickFit->clear();
    m_superFit->clear();
    m_pooled->clear();
    // A range of 0 to 0 makes Qt show a busy bar; the first onBacktestProgress() call replaces it
    // with a real range.
    m_progress->setRange(0, 0);
    m_backtestStatus->setText(QStringLiteral("Running…"));
    setBacktestRunning(true);
    m_runTime.start();
    // Recorded before the job starts, so that onBacktestFinished() can tell whether the history
    // has changed since. A run begun at generation 3 that ends when the window is at 4 is dropped.
    m_runGeneration = m_historyGeneration;
    m_job.start(m_history, options);
}

void frmAnalysis::onBacktestProgress(int done, int total)
{
    // At least 1, since a total of 0 would turn the bar back into a busy indicator.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
}

void frmAnalysis::onBacktestFinished(const BacktestComparison& comparison)
{
    // Must come before anything is shown: firstIndex counts into the history the run was given,
    // and below it indexes m_history.
    if (m_runGeneration != m_historyGeneration) {
        // Made for a history this window no longer shows.
        onBacktestCancelled();
        return;
    }
    setBacktestRunning(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    FitTableToContents(m_backtestTable,
                       ShowTable(m_backtestTable, BacktestTable(comparison.quick, comparison.super)));
    m_backtestTable->show();
    m_quickFit->setText(BacktestFitSentence(comparison.quick));
    m_superFit->setText(BacktestFitSentence(comparison.super));
    m_pooled->setText(PooledOutcomesSentence(comparison.quick.fit, comparison.quick.rules));
    const BacktestResult& run = comparison.quick;
    // The table and sentences filled in above stay visible; only the closing status line differs.
    if (!run.fit.test.valid()) {
        m_backtestStatus->setText(TooFewTicketsText(run));
        return;
    }
    // The time runs from the press of Run to this point, in milliseconds: 2340 is shown as 2.34 s.
    m_backtestStatus->setText(QStringLiteral("%1 drawings from %2 to %3, %4 tickets per method, in %5 s.")
                                  .arg(GroupedNumber(run.drawingsTested),
                                       ShortDateText(m_history.drawings[run.firstIndex].GameDate),
                                       ShortDateText(m_history.lastDate()), GroupedNumber(run.tickets),
                                       QString::number(double(m_runTime.elapsed()) / 1000, 'f', 2)));
}

// Also the way out for a finished run whose history has been replaced. No results need clearing,
// as onRunBacktest() emptied them before starting.
void frmAnalysis::onBacktestCancelled()
{
    setBacktestRunning(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_backtestStatus->setText(QStringLiteral("Cancelled."));
}

// Locks the inputs for the length of a run and leaves Cancel as the opposite of Run.
void frmAnalysis::setBacktestRunning(bool running)
{
    for (QWidget* input : std::initializer_list<QWidget*>{m_tickets, m_seed, m_from, m_run})
        input->setEnabled(!running);
    m_cancel->setEnabled(running);
    // Focus moves after the enabling above, because a disabled widget cannot take it. When a run
    // ends, Run gets the focus only if Cancel held it or nothing did, so a user who has moved
    // elsewhere in the window is not interrupted.
    if (running)
        m_cancel->setFocus();
    else if (m_cancel->hasFocus() || !focusWidget())
        m_run->setFocus();
}

} // namespace lumo
