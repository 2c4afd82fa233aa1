#pragma once

#include "RecentHistories.h"
#include "SummaryPrinting.h"
#include "analysis/frmAnalysis.h"
#include "frmCLQ_About.h"
#include "mainwindow/LumoForm.h"
#include "mainwindow/PickPresenter.h"
#include "mainwindow/SessionState.h"
#include "mainwindow/SimulationPresenter.h"
#include "platform/PlatformServices.h"
#include "platform/QtServices.h"
#include "results/HistoryFileActions.h"
#include "results/frmDownloadResults.h"
#include "results/frmEnterResults.h"
#include "results/frmSearchResults.h"
#include "store/AppFolders.h"
#include "store/HistoryStore.h"
#include "store/HistoryWatcher.h"
#include "tickets/FilterCount.h"
#include "tickets/FiltersDialog.h"
#include "tickets/ValueDialog.h"
#include "tickets/frmTicketBook.h"
#include "wheels/frmWheels.h"
#include "widgets/FormKeyboard.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace lumo {

// What tests replace beyond the platform services; null means the real one.
struct LumoriaOverrides
{
    RevealPacer* pacer = nullptr; // how pick reveals yield and pause
    FileDialogService* fileDialogs = nullptr;
    SimulationOptions simulation; // threads and maximum of the simulator
    QString ticketBookPath = {};  // Lumoria's ticket book; empty: the one in the data folder
    QString settingsFile = {};    // the recent histories' settings; empty: the user's
    // How a history's eras of rules are read; null: the store reads them from the file.
    std::function<Expected<GameEras>(HistoryStore&)> readEras = {};
    // Makes the downloads of File > Download Results...; null: the program's own.
    std::function<std::unique_ptr<DownloadService>()> makeDownloads = {};
};

// The composition of the program: the shared state, the history store, the
// main window and the parts wired to its commands. main() builds one with the
// real services; tests build one with doubles.
class LumoriaApp
{
public:
    using Overrides = LumoriaOverrides;

    LumoriaApp(Services services, LumoForm::Settings settings, const QDir& dataFolder = QDir::current(),
               Overrides overrides = {});
    ~LumoriaApp();
    LumoriaApp(const LumoriaApp&) = delete;
    LumoriaApp& operator=(const LumoriaApp&) = delete;

    SessionState& state() { return m_state; }
    HistoryStore& store() { return m_store; }
    LumoForm& mainWindow() { return *m_form; }
    PickPresenter& picks() { return m_picks; }
    SimulationPresenter& simulator() { return *m_simulator; }
    // File choosers of the import, export and save commands.
    FileDialogService& fileDialogs() { return m_fileDialogs; }
    // The About window while it is open.
    frmCLQ_About* aboutWindow() const { return m_about; }
    // Opens the About window, or brings the open one forward.
    void showAbout();
    // Import, export, check and undo of the history file (File and Search menus).
    HistoryFileActions& historyFileActions() { return *m_historyFile; }
    // The results entry and search windows while they are open.
    frmEnterResults* enterResultsWindow() const { return m_enterResults; }
    frmSearchResults* searchWindow() const { return m_search; }
    // File > Download Results...: the window while it is open; opens it, or
    // brings it forward.
    frmDownloadResults* downloadWindow() const { return m_download; }
    void showDownloadResults();
    // The open history's results source, and keeping a changed one with it.
    ResultsSource resultsSource();
    Status saveResultsSource(const ResultsSource& source);
    // Whether drawing days have passed since the history's latest drawing.
    bool historyBehind(const QList<DrawingRecord>& drawings) const;
    // Opens the window, or brings the open one forward.
    void showEnterResults();
    void showSearch();
    // The Analysis window while it is open; opens it, or brings the open one
    // forward. It shows the main window's latest history load, or reads the
    // store itself when nothing has been loaded yet.
    frmAnalysis* analysisWindow() const { return m_analysis; }
    void showAnalysis();
    frmWheels* wheelsWindow() const { return m_wheels; }
    void showWheels();
    // The Filters dialog while it is open; opens it, or brings the open one
    // forward. Its "Use for Quick Pick" sets the filter Quick Pick draws under.
    FiltersDialog* filtersWindow() const { return m_filters; }
    void showFilters();
    // The ticket value calculator while it is open; opens it, or brings it forward.
    ValueDialog* ticketValueWindow() const { return m_ticketValue; }
    void showTicketValue();
    // My Tickets, the ticket book's window, while it is open; opens it, or
    // brings it forward. It checks the book against the main window's latest
    // load (or the store when nothing was loaded) and follows every change.
    frmTicketBook* ticketBookWindow() const { return m_ticketBook; }
    void showTicketBook();
    // The open history's ticket book: for Lumoria's game the player's one book
    // (in the data folder unless a test names another), else the history's own.
    TicketBookFile ticketBook() const;
    QString ticketBookPath() const;
    // The filter Quick Pick draws under; the default keeps every ticket.
    TicketFilter quickPickFilter() const;

    // Tells in the status bar what finding the history did: the sample copied on
    // a first start, or why no history could be put in place. Nothing otherwise.
    void showHistoryFolderNote(const HistoryFolder& folder);

    // Opens the history file at path in place of the one open now: the store,
    // the session's statistics, the main window (laid out for the game) and the
    // watch on the file follow it, the windows that showed the other history
    // close, and it becomes the latest of the recent histories. A file that is
    // no history, or cannot be read, is told and changes nothing: false.
    bool openHistory(const QString& path);
    // Why the file at path cannot be opened as a history (none, not a database
    // with a table GameData, unreadable), naming it; success when it can.
    static Status checkHistoryFile(const QString& path);
    // File > New History… and File > Open History….
    void newHistory();
    void chooseHistory();
    // The game's eras of rules and the one the statistics are of.
    const GameEras& eras() const { return m_eras; }
    int eraIndex() const { return m_eraIndex; }
    // Makes the statistics and the window those of the era at index.
    void useEra(int index);
    RecentHistories& recentHistories() { return m_recent; }

    // Watches the history file for changes by another program; none when the
    // history has no path.
    HistoryWatcher* historyWatcher() const { return m_watcher; }

    // The settings the build was configured with (home page, help page beside the program).
    static LumoForm::Settings defaultSettings();

private:
    UsableHistory currentHistory();
    Expected<GameEras> readEras(HistoryStore& store);
    void watchHistory();
    void useQuickPickFilter(const TicketFilter& filter);
    // Tells in the status bar what the drawings stored since the last look
    // (now against m_newsBase) did for the ticket book, and shows the book's
    // window the change. The first look tells nothing.
    void reportTicketNews(const QList<DrawingRecord>& now);

    EnterPressesButtons m_enterPressesButtons; // first, so it outlives every window
    SessionState m_state;
    HistoryStore m_store;
    Services m_services;
    QUrl m_lotteryHomePage;
    std::unique_ptr<LumoForm> m_form;
    EventLoopPacer m_eventLoopPacer;
    QtFileDialogService m_qtFileDialogs;
    FileDialogService& m_fileDialogs;
    PickPresenter m_picks;
    std::unique_ptr<SimulationPresenter> m_simulator;
    HistoryFileActions* m_historyFile = nullptr; // owned by the main window
    HistoryWatcher* m_watcher = nullptr;         // owned by the main window
    QPointer<frmCLQ_About> m_about;
    QPointer<frmEnterResults> m_enterResults;
    QPointer<frmSearchResults> m_search;
    QPointer<frmDownloadResults> m_download;
    std::unique_ptr<DownloadService> m_downloads;
    // The histories' sources by file, kept here until the history file keeps them.
    QPointer<frmAnalysis> m_analysis;
    QPointer<frmWheels> m_wheels;
    QPointer<FiltersDialog> m_filters;
    QPointer<ValueDialog> m_ticketValue;
    QPointer<frmTicketBook> m_ticketBook;
    QString m_ticketBookPath;
    std::optional<QList<DrawingRecord>> m_newsBase;           // the drawings the last look saw
    std::shared_ptr<const FilteredQuickPick> m_filteredPicks; // none: every ticket
    std::optional<QList<DrawingRecord>> m_loadedDrawings;     // of the main window's latest load
    std::function<Expected<GameEras>(HistoryStore&)> m_readEras;
    std::function<std::unique_ptr<DownloadService>()> m_makeDownloads;
    RecentHistories m_recent;
    GameEras m_eras;
    int m_eraIndex = 0;
};

} // namespace lumo
