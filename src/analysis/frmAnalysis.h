#pragma once

#include "AnalysisTables.h"
#include "BacktestJob.h"
#include "NumberFigures.h"
#include "domain/DrawingChecks.h"
#include "platform/PlatformServices.h"
#include "stats/UsableHistory.h"

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace lumo {

class ChartPanel;

// "Analysis": the history as charts (times drawn, drawings since last drawn),
// the fairness test, the ticket check and the backtest of the picks. Modeless
// and resizable; destroyed when closed. It shows whatever history it is given
// last and says so when there is none.
class frmAnalysis final : public QWidget
{
    Q_OBJECT
public:
    // seed: the one the backtest offers first.
    frmAnalysis(Services services, FileDialogService& fileDialogs, quint64 seed, QWidget* parent = nullptr);
    ~frmAnalysis() override;

    // Shows this history everywhere; a running backtest is cancelled. Its era
    // chooser lists only the era of the history given.
    void setHistory(const UsableHistory& history);
    // Shows era `era` of the stored drawings (CurrentEra, an index, or AllEras)
    // and lets the user choose another of eras or all of them: the window keeps
    // the stored drawings to count the era chosen.
    void setHistory(const QList<DrawingRecord>& stored, const GameEras& eras, int era = CurrentEra);
    // No history to show, and why.
    void setUnavailable(const QString& reason);

    const UsableHistory& history() const { return m_history; }
    ChartPanel* chartPanel(const QString& name) const;
    BacktestJob& backtestJob() { return m_job; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum Tab
    {
        TimesDrawnTab,
        SinceLastDrawnTab,
        FairnessTab,
        TicketCheckTab,
        BacktestTab,
        TabCount
    };

    void buildTab(int index);
    void buildChartTab(QWidget* tab, const QString& name, const QString& note,
                       std::array<ChartPanel*, 2>& panels);
    void buildFairnessTab(QWidget* tab);
    void buildTicketTab(QWidget* tab);
    // The ticket boxes of the shown era's tickets: its main numbers, then the
    // bonus numbers its players pick.
    void layoutTicketBoxes();
    void orderTicketFocus();
    void showHistory(const UsableHistory& history);
    void fillEraChooser();
    void onEraChosen(int item);
    void buildBacktestTab(QWidget* tab);
    void showStatus(const QString& text);
    // A message box over this window.
    void inform(const QString& text);

    // Tabs are built when first shown and filled when first shown after a
    // change of history: opening the window lays out one tab, not all of them.
    void fillTab(int index);
    void fillChartTab(Tab tab);
    void fillFairnessTab();
    void resetBacktest();
    // The start the From box names: invalid for the default start.
    QDate chosenFrom() const;
    // What Run would replay, or why there is nothing to test.
    void showBacktestPlan();

    void onCheckTicket();
    void showTicketReport();
    void onRunBacktest();
    void onBacktestProgress(int done, int total);
    void onBacktestFinished(const BacktestComparison& comparison);
    void onBacktestCancelled();
    void setBacktestRunning(bool running);

    Services m_services;
    FileDialogService& m_fileDialogs;
    UsableHistory m_history;
    bool m_available = false;
    NumberFigures m_main;
    NumberFigures m_bonus;
    quint64 m_initialSeed = 0;
    std::array<bool, TabCount> m_built{};
    std::array<bool, TabCount> m_filled{};

    QLabel* m_summary = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_noHistory = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_status = nullptr;
    std::array<ChartPanel*, 2> m_timesDrawn{};
    std::array<ChartPanel*, 2> m_gaps{};

    QTableView* m_fairnessTable = nullptr;
    QLabel* m_mainVerdict = nullptr;
    QLabel* m_bonusVerdict = nullptr;

    // The eras the chooser offers and the drawings to count them from; empty
    // when the window was given one history as it is.
    QList<DrawingRecord> m_stored;
    bool m_hasStored = false;
    QComboBox* m_eraChooser = nullptr;
    QLabel* m_eraNote = nullptr;
    QWidget* m_eraRow = nullptr;

    QList<QLineEdit*> m_ticketBoxes;
    QList<QLabel*> m_ticketCaptions;
    QGridLayout* m_ticketGrid = nullptr;
    QPushButton* m_checkTicket = nullptr;
    QLabel* m_hitsHeading = nullptr;
    QLabel* m_fairnessMethod = nullptr;
    GameRules m_ticketShape;      // the rules the ticket boxes were laid out for
    std::optional<Pick> m_ticket; // the last ticket checked
    QLabel* m_ticketSummary = nullptr;
    QTableView* m_outcomeTable = nullptr;
    QTableView* m_hitsTable = nullptr;

    QSpinBox* m_tickets = nullptr;
    QLineEdit* m_seed = nullptr;
    QDateEdit* m_from = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_backtestStatus = nullptr;
    QTableView* m_backtestTable = nullptr;
    QLabel* m_quickFit = nullptr;
    QLabel* m_superFit = nullptr;
    QLabel* m_pooled = nullptr;
    BacktestJob m_job;
    QElapsedTimer m_runTime;
    int m_historyGeneration = 0;
    int m_runGeneration = 0;
};

} // namespace lumo
