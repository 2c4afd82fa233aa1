/*
 * Wires the main window's commands to the parts that carry them out and keeps the data those parts
 * share. A history load travels from the form's historyLoaded signal into m_loadedDrawings, then
 * on to the ticket news, the Analysis window and a filter that depends on the latest drawing.
 * Writes by the program mark m_state stale, which is how the file watcher tells them from changes
 * made elsewhere. Tool windows are made on demand and held through QPointer. Opening another
 * history replaces the store, the eras and the cached drawings together, so a new cache must be
 * cleared there too.
 */
#include "LumoriaApp.h"

#include "mainwindow/frmNewHistory.h"
#include "picks/Picks.h"
#include "platform/QtDownloadService.h"
#include "store/SqliteFile.h"
#include "widgets/FormAccessible.h"
#include "widgets/FormLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>

namespace lumo {

// Members are built in the order the header declares them, not the order written here, and two
// things rest on that: m_lotteryHomePage copies its URL before settings is moved into the form,
// and the pacer and the file dialogs exist before m_picks and m_fileDialogs refer to them.
// Reordering the declarations would break this without any change in this list.
LumoriaApp::LumoriaApp(Services services, LumoForm::Settings settings, const QDir& dataFolder,
                       Overrides overrides)
    : m_store(dataFolder), m_services(services), m_lotteryHomePage(settings.lotteryHomePage),
      m_form(std::make_unique<LumoForm>(m_state, m_store, services, std::move(settings))),
      m_qtFileDialogs(m_form.get()),
      m_fileDialogs(overrides.fileDialogs ? *overrides.fileDialogs : m_qtFileDialogs),
      m_picks(m_state, *m_form, services.sound, overrides.pacer ? *overrides.pacer : m_eventLoopPacer),
      m_simulator(
          std::make_unique<SimulationPresenter>(m_state, *m_form, services.messages, overrides.simulation)),
      m_ticketBookPath(overrides.ticketBookPath), m_readEras(std::move(overrides.readEras)),
      m_makeDownloads(std::move(overrides.makeDownloads)), m_recent(overrides.settingsFile)
{
    // A filter on the application object sees events before the widgets they are meant for, so one
    // instance serves dialogs opened later as well.
    QCoreApplication::instance()->installEventFilter(&m_enterPressesButtons);
    ReportProgramWindowsAsWindows();

    SimulationPresenter* simulator = m_simulator.get();
    QObject::connect(m_form->commandButton(MainCommand::StartSimulation), &QPushButton::clicked, simulator,
                     &SimulationPresenter::onStartClicked);
    QObject::connect(m_form->commandButton(MainCommand::StopSimulation), &QPushButton::clicked, simulator,
                     &SimulationPresenter::onStopClicked);
    QObject::connect(m_form->commandButton(MainCommand::ContinueSimulation), &QPushButton::clicked, simulator,
                     &SimulationPresenter::onContinueClicked);
    QObject::connect(m_form.get(), &LumoForm::closing, simulator, &SimulationPresenter::shutdown);
    // A pick reveal suspends the run when it starts and resumes it when it ends; the two hooks
    // belong together, for a suspend without its resume would leave the run waiting.
    m_picks.onPickStarted = [simulator] { simulator->suspend(); };
    m_picks.onPickFinished = [simulator] { simulator->resumeAfterSuspend(); };
    // A modal box or an open menu holds the run as a reveal does.
    m_form->windowWatcher().onBlocked = [simulator] { simulator->suspend(); };
    m_form->windowWatcher().onUnblocked = [simulator] { simulator->resumeAfterSuspend(); };

    // The form is the context object of these connections, so Qt drops the lambdas, which capture
    // this, when the form is destroyed.
    QObject::connect(m_form->printAction(), &QAction::triggered, m_form.get(), [this] {
        PrintWinningNumberSummary(m_state.history, m_services.messages, m_services.printer, m_fileDialogs);
    });
    QObject::connect(m_form->commandButton(MainCommand::QuickPick), &QPushButton::clicked, m_form.get(),
                     [this] { m_picks.runQuickPick(); });
    QObject::connect(m_form->commandButton(MainCommand::SuperPick), &QPushButton::clicked, m_form.get(),
                     [this] { m_picks.runSuperPick(); });
    QObject::connect(m_form->aboutAction(), &QAction::triggered, m_form.get(), [this] { showAbout(); });
    QObject::connect(m_form->enterResultsButton(), &QPushButton::clicked, m_form.get(),
                     [this] { showEnterResults(); });
    QObject::connect(m_form->searchAction(), &QAction::triggered, m_form.get(), [this] { showSearch(); });
    QObject::connect(m_form->analysisAction(), &QAction::triggered, m_form.get(), [this] { showAnalysis(); });
    QObject::connect(m_form->wheelsAction(), &QAction::triggered, m_form.get(), [this] { showWheels(); });
    QObject::connect(m_form->filtersAction(), &QAction::triggered, m_form.get(), [this] { showFilters(); });
    QObject::connect(m_form->ticketValueAction(), &QAction::triggered, m_form.get(),
                     [this] { showTicketValue(); });
    QObject::connect(m_form->ticketBookAction(), &QAction::triggered, m_form.get(),
                     [this] { showTicketBook(); });
    watchHistory();
    QObject::connect(m_form->newHistoryAction(), &QAction::triggered, m_form.get(), [this] { newHistory(); });
    QObject::connect(m_form->openHistoryAction(), &QAction::triggered, m_form.get(),
                     [this] { chooseHistory(); });
    // The result is not needed here: openHistory has already told the user why it refused.
    m_form->onRecentChosen = [this](const QString& path) { openHistory(path); };
    m_form->onEraChosen = [this](int index) { useEra(index); };
    m_form->setRecentHistories(m_recent.paths());
    // A history whose rules cannot be read shows as Lumoria's until a command reads it and says why.
    if (const auto eras = readEras(m_store)) {
        m_eras = *eras;
        m_eraIndex = m_eras.currentIndex();
    }
    m_form->showGame(m_eras.current());
    m_simulator->setRules(m_eras.current());
    // Only another game needs the form started over at this point; openHistory does it for
    // whatever game it opens.
    if (!m_eras.current().isLumoria())
        m_form->startOver(m_eras.current());
    m_form->setEras(m_eras, m_eraIndex);
    QObject::connect(m_form.get(), &LumoForm::historyLoaded, m_form.get(),
                     [this](const QList<DrawingRecord>& drawings) {
                         // What was read is what the window shows now.
                         if (m_watcher)
                             m_watcher->acknowledge();
                         // Stored before the ticket news is reported, because that refreshes an
                         // open ticket book, and the book's history source hands out
                         // m_loadedDrawings while the history is not stale.
                         m_loadedDrawings = drawings;
                         // Before the ticket news, which tells more when there is some.
                         if (resultsSource().isSet() && historyBehind(drawings))
                             m_form->showStatusNote(
                                 QStringLiteral("New results may be available: File > Download Results…"),
                                 QStringLiteral("Drawing days have passed since the latest drawing of the "
                                                "history."));
                         reportTicketNews(drawings);
                         if (m_analysis)
                             m_analysis->setHistory(drawings, m_eras, m_eraIndex);
                         // last<=N follows the latest drawing.
                         if (m_filteredPicks && m_filteredPicks->filter().usesLatestDrawing())
                             useQuickPickFilter(m_filteredPicks->filter());
                     });

    // The form is the parent and deletes this object, so the class keeps a plain pointer and must
    // not delete it. It has to exist before a download window can report an import through it.
    m_historyFile = new HistoryFileActions(m_store, services, m_fileDialogs, m_form.get());
    HistoryFileActions* historyFile = m_historyFile;
    historyFile->historyChanged = [this] { m_state.markHistoryStale(); };
    // A change the user made from the window shows in the statistics at once.
    historyFile->reloadHistory = [this] { return m_form->reloadHistory(); };
    QObject::connect(m_form->importAction(), &QAction::triggered, historyFile,
                     &HistoryFileActions::importResults);
    QObject::connect(m_form->downloadAction(), &QAction::triggered, m_form.get(),
                     [this] { showDownloadResults(); });
    QObject::connect(m_form->exportAction(), &QAction::triggered, historyFile,
                     &HistoryFileActions::exportResults);
    QObject::connect(m_form->undoAction(), &QAction::triggered, historyFile,
                     &HistoryFileActions::undoLastChange);
    QObject::connect(m_form->checkAction(), &QAction::triggered, historyFile,
                     &HistoryFileActions::checkHistory);
}

// Starts watching the file m_store names now, so it must run again whenever the store is replaced.
// Changes fall into two kinds: those seen while the history is marked stale count as the program's
// own, and the others are passed to the form.
void LumoriaApp::watchHistory()
{
    // The old watcher goes first, and its connection with it. The pointer is then cleared because
    // a history without a path gets no new watcher, and the load handler tests m_watcher for null.
    delete m_watcher;
    m_watcher = nullptr;
    if (const QString path = m_store.databasePath(); !path.isEmpty()) {
        m_watcher = new HistoryWatcher(path, m_form.get());
        QObject::connect(m_watcher, &HistoryWatcher::changedElsewhere, m_form.get(), [this] {
            // The program's own writes (entry, import, undo) mark the history
            // stale as soon as they are stored: a change seen while it is
            // marked is theirs, and the next command reads it anyway.
            if (m_state.history.HistoryStale) {
                m_watcher->acknowledge();
                // The drawings are read at once, though the statistics wait for the next command,
                // so that ticket news follows an entry directly. This also moves m_newsBase
                // forward, so the load that comes later finds no new dates and does not tell the
                // same news twice. A failed read tells nothing.
                if (const auto drawings = m_store.ReadDrawings())
                    reportTicketNews(*drawings);
            } else
                m_form->historyChangedElsewhere();
        });
    }
}

namespace {

// A window that has been closed is on its way out: the next opening starts afresh.
template <typename Window> bool IsOpen(const QPointer<Window>& window)
{
    // The QPointer turns null once the window is deleted; a window closed but not yet deleted is
    // hidden. A minimized window is neither, so it counts as open and is not made a second time.
    return window && !window->isHidden();
}

void BringForward(QWidget* window)
{
    // Shown first, since a hidden window cannot be activated; raise() changes the stacking order
    // and activateWindow() asks for the keyboard focus.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void LumoriaApp::showAbout()
{
    if (!IsOpen(m_about))
        m_about = new frmCLQ_About(m_form.get());
    // Set on an open window too, so the icon follows the main window's present one.
    m_about->setMainIcon(m_form->windowIcon());
    BringForward(m_about);
}

void LumoriaApp::showEnterResults()
{
    if (!IsOpen(m_enterResults)) {
        m_enterResults = new frmEnterResults(m_store, m_services, m_lotteryHomePage, m_form.get());
        // Marking the history stale does not reload it: the next command that needs the statistics
        // reads them again.
        m_enterResults->historyChanged = [this] { m_state.markHistoryStale(); };
    }
    BringForward(m_enterResults);
}

void LumoriaApp::showDownloadResults()
{
    if (!IsOpen(m_download)) {
        // The service is made at the first opening and kept for later ones. The window works with
        // a reference to it, so the service has to outlive the window; the destructor sees to
        // that.
        if (!m_downloads)
            m_downloads = m_makeDownloads
                              ? m_makeDownloads()
                              : std::make_unique<QtDownloadService>(QStringLiteral(LUMORIA_VERSION));
        m_download = new frmDownloadResults(*m_downloads, m_store, m_services, resultsSource(), m_form.get());
        m_download->saveSource = [this](const ResultsSource& source) { return saveResultsSource(source); };
        // The window hands its finished plan over by move, and the report is shown by the same
        // object that handles imports from files.
        m_download->showReport = [this](ImportPlan plan) { m_historyFile->reportImport(std::move(plan)); };
    }
    BringForward(m_download);
}

ResultsSource LumoriaApp::resultsSource()
{
    // A source that cannot be read is none here; the window's Save says why it cannot be kept.
    const auto source = m_store.readSource();
    return source ? *source : ResultsSource();
}

Status LumoriaApp::saveResultsSource(const ResultsSource& source)
{
    // Kept in the history file through its write session, with a backup.
    const auto kept = m_store.readSource();
    // An unchanged source causes no write, hence no backup either. When the kept source cannot be
    // read, the code goes on to setSource, and its Status reaches the caller.
    if (kept && *kept == source)
        return {};
    return m_store.setSource(source);
}

// Looks for drawing days between the latest stored drawing and today, using the rules in force on
// that latest date rather than the era on show. A history without a dated drawing is not called
// behind.
bool LumoriaApp::historyBehind(const QList<DrawingRecord>& drawings) const
{
    QDate latest;
    // The list is not taken to be in date order. With drawings of 3, 10 and 7 May, latest becomes
    // the 3rd, then the 10th, and stays there.
    for (const DrawingRecord& drawing : drawings)
        if (!latest.isValid() || drawing.GameDate > latest)
            latest = drawing.GameDate;
    if (!latest.isValid())
        return false;
    // Today comes from the clock service and not from the system directly, so a test can set the
    // date.
    const QDate today = m_services.clock.today();
    return !m_eras.rulesOn(latest).drawingDaysBetween(latest, today).isEmpty();
}

void LumoriaApp::showSearch()
{
    if (!IsOpen(m_search))
        m_search = new frmSearchResults(m_store, m_services, m_form.get());
    BringForward(m_search);
}

void LumoriaApp::showAnalysis()
{
    if (!IsOpen(m_analysis)) {
        m_analysis = new frmAnalysis(m_services, m_fileDialogs, m_state.random.nextSeed(), m_form.get());
        // The main window's load comes first so that both windows count the same drawings. The
        // store is read when nothing has been loaded, and a failed read leaves the window open
        // with the reason in it. Later loads and era changes reach the window through setHistory.
        if (m_loadedDrawings) {
            m_analysis->setHistory(*m_loadedDrawings, m_eras, m_eraIndex);
        } else if (const auto drawings = m_store.ReadDrawings()) {
            m_analysis->setHistory(*drawings, m_eras, m_eraIndex);
        } else {
            m_analysis->setUnavailable(
                QStringLiteral("The history could not be read: %1").arg(drawings.error()));
        }
    }
    BringForward(m_analysis);
}

void LumoriaApp::showWheels()
{
    if (!IsOpen(m_wheels)) {
        m_wheels = new frmWheels(m_services, m_fileDialogs, m_eras.current(), m_form.get());
        // The odds rank outcomes by the book's prizes; a book that cannot be read has the default ones.
        m_wheels->setPrizeSource([this] {
            // The prizes are read at each call, not once at opening, so prizes changed in the book
            // count the next time the window asks.
            const auto prizes = ticketBook().readPrizes();
            return prizes ? *prizes : DefaultPrizes(m_eras.current());
        });
    }
    BringForward(m_wheels);
}

// Prepares the latest load, or a fresh read of the store when there is none; a failed read gives
// an empty history, which callers must expect. The stale mark is not looked at here: a filter that
// uses the latest drawing is rebuilt by the historyLoaded handler after the next load. A fresh
// read is not kept in m_loadedDrawings.
UsableHistory LumoriaApp::currentHistory()
{
    if (m_loadedDrawings)
        return PrepareHistory(*m_loadedDrawings, m_eras);
    if (const auto drawings = m_store.ReadDrawings())
        return PrepareHistory(*drawings, m_eras);
    return {};
}

void LumoriaApp::showFilters()
{
    if (!IsOpen(m_filters)) {
        // The dialog starts from the filter now in use, so opening and accepting it unchanged
        // keeps the same conditions.
        m_filters = new FiltersDialog(quickPickFilter(), currentHistory(), m_eras, m_form.get());
        m_filters->setAttribute(Qt::WA_DeleteOnClose);
        // Deletion on close waits for the event loop, so the dialog can still be asked for its
        // filter when accepted arrives; the QPointer test covers the case where it is already
        // gone.
        QObject::connect(m_filters, &QDialog::accepted, m_form.get(), [this] {
            if (m_filters)
                useQuickPickFilter(m_filters->filter());
        });
        // Centered only when newly made, so a window already open stays where the user moved it.
        CenterOnScreen(m_filters);
    }
    BringForward(m_filters);
}

void LumoriaApp::showTicketValue()
{
    if (!IsOpen(m_ticketValue)) {
        m_ticketValue = new ValueDialog(m_eras.current(), m_form.get());
        m_ticketValue->setAttribute(Qt::WA_DeleteOnClose);
        CenterOnScreen(m_ticketValue);
    }
    BringForward(m_ticketValue);
}

// Builds the book's file object anew at each call from the present store path and eras, so after
// another history is opened the next call names that history's book.
TicketBookFile LumoriaApp::ticketBook() const
{
    // A test's book stands in for the player's one book, which is Lumoria's;
    // another game's book lives beside its history.
    if (!m_ticketBookPath.isEmpty() && m_eras.current().isLumoria())
        return TicketBookFile(m_ticketBookPath, m_eras.current());
    return TicketBookForHistory(m_store.databasePath(), m_eras);
}

QString LumoriaApp::ticketBookPath() const
{
    return ticketBook().path();
}

void LumoriaApp::showTicketBook()
{
    if (!IsOpen(m_ticketBook)) {
        TicketBookSources sources;
        // The return type is spelled out because the two returns have different types, a plain
        // list and an Expected, which a lambda cannot deduce.
        sources.history = [this]() -> Expected<QList<DrawingRecord>> {
            // After an entry the latest load is stale: the book is checked against the file.
            if (m_loadedDrawings && !m_state.history.HistoryStale)
                return *m_loadedDrawings;
            return m_store.ReadDrawings();
        };
        // Quick Picks for the book follow the filter Quick Pick draws under.
        sources.quickPick = [this] {
            // Looked up at each call, so a filter set or dropped while the book is open counts for
            // its next Quick Pick. An empty function means no filter is in use.
            return m_picks.drawQuickPick ? m_picks.drawQuickPick(m_state.random)
                                         : QuickPick(m_eras.current(), m_state.random);
        };
        sources.superPick = [this]() -> std::optional<Pick> {
            // The statistics of an older era of another shape cannot pick a ticket for the next drawing.
            if (!m_state.history.HistoryLoaded || !m_state.rules().sameShape(m_eras.current()))
                return std::nullopt;
            return SuperPick(m_state.history, m_state.random).pick;
        };
        sources.eras = [this] { return m_eras; };
        m_ticketBook =
            new frmTicketBook(ticketBook(), m_services, m_fileDialogs, std::move(sources), m_form.get());
        CenterOnScreen(m_ticketBook);
    }
    BringForward(m_ticketBook);
}

// Compares drawings by date alone: a corrected drawing under a date already known is not news,
// though the open book is still refreshed for it.
void LumoriaApp::reportTicketNews(const QList<DrawingRecord>& now)
{
    // An empty list is a base like any other, so the first drawing entered into an empty history
    // is news; only a missing base makes this the first look.
    if (m_newsBase) {
        QSet<QDate> before;
        for (const DrawingRecord& drawing : *m_newsBase)
            before.insert(drawing.GameDate);
        QList<QDate> added;
        // With a base of 1 and 4 March and drawings now of 1, 4, 8 and 8 March, added holds 8
        // March once.
        for (const DrawingRecord& drawing : now) {
            if (!before.contains(drawing.GameDate) && !added.contains(drawing.GameDate))
                added.append(drawing.GameDate);
        }
        if (!added.isEmpty()) {
            // A book that cannot be read tells nothing here; its window names the problem.
            if (const auto book = ticketBook().read(); book && !book->tickets.isEmpty()) {
                if (const QString news = BookNewsText(*book, now, added, QLocale(), m_eras); !news.isEmpty())
                    m_form->showStatusNote(news, QString());
            }
        }
    }
    // Replaced even when the book could not be read or had no tickets, so those drawings are not
    // reported later.
    m_newsBase = now;
    if (IsOpen(m_ticketBook))
        m_ticketBook->refresh();
}

TicketFilter LumoriaApp::quickPickFilter() const
{
    return m_filteredPicks ? m_filteredPicks->filter() : TicketFilter(m_eras.current());
}

// Puts the filter in force for Quick Pick, or takes filtering away. The previous filter is dropped
// before anything is tested, so both early returns leave Quick Pick drawing from every ticket, and
// each outcome is told in the status bar.
void LumoriaApp::useQuickPickFilter(const TicketFilter& filter)
{
    m_filteredPicks.reset();
    m_picks.drawQuickPick = nullptr;
    // A filter equal to the default one for the current rules keeps every ticket, so the plain
    // Quick Pick does the same work.
    if (filter == TicketFilter(m_eras.current())) {
        m_form->showStatusNote(QStringLiteral("Quick Pick draws from every ticket"), QString());
        return;
    }
    const UsableHistory history = currentHistory();
    auto picks = FilteredQuickPick::make(filter, LatestDrawingMask(history));
    // Two cases end here: the filter could not be made into a picker, which brings an error to
    // show, or it depends on the latest drawing and there is none, which has no error text.
    if (!picks || (filter.usesLatestDrawing() && history.isEmpty())) {
        m_form->showStatusNote(QStringLiteral("Quick Pick draws from every ticket: the filters keep none"),
                               picks ? QString() : picks.error());
        return;
    }
    // Shared because two holders need it: m_filteredPicks, which answers what filter is in use,
    // and the closure in m_picks, which draws. std::function also needs a closure that can be
    // copied, which a unique_ptr would prevent.
    auto shared = std::make_shared<const FilteredQuickPick>(std::move(picks.value()));
    m_filteredPicks = shared;
    m_picks.drawQuickPick = [shared](RandomSource& random) { return shared->draw(random); };
    m_form->showStatusNote(QStringLiteral("Quick Pick uses filters"),
                           filter.conditionsText() + QLatin1Char('\n') + FilterChanceSentence());
}

// Takes the store as an argument so that openHistory can read the eras of a file before it
// replaces m_store.
Expected<GameEras> LumoriaApp::readEras(HistoryStore& store)
{
    return m_readEras ? m_readEras(store) : store.readEras();
}

// Tests from the cheapest to the most telling: a regular file at the path, then the stored file
// check, then a query that needs the expected table. The first failure is returned, and the
// session is not touched.
Status LumoriaApp::checkHistoryFile(const QString& path)
{
    const QFileInfo file(path);
    // False for a folder as well as for a missing path, so both get this message.
    if (!file.isFile())
        return Status::failure(
            QStringLiteral("There is no history file \"%1\".").arg(QDir::toNativeSeparators(path)));
    // A history file is a database with drawings in GameData; what its rows
    // hold is read, and told about, by the commands that read them.
    const StoredFileKind kind = HistoryFileKind();
    if (const Status stored = checkStoredFile(file.absoluteFilePath(), kind); !stored)
        return stored;
    ScopedConnection connection(file.absoluteFilePath(), true);
    // Declared after the connection so that it is destroyed before it: a query must not outlive
    // the database connection it uses.
    QSqlQuery probe(connection.db());
    // When the connection did not open, the message carries the connection's error, since the
    // query then has nothing useful to tell; otherwise it carries the query's.
    if (!connection.db().isOpen() || !probe.exec(kind.probeQuery))
        return Status::failure(
            sqlMessage(kind, file.absoluteFilePath(), QStringLiteral("read"),
                       connection.db().isOpen() ? probe.lastError() : connection.db().lastError()));
    return {};
}

// Everything that can refuse comes before the first change, so a refused file leaves the open
// history as it was. From the closing of the windows onward no step turns back; a new check
// belongs above that point.
bool LumoriaApp::openHistory(const QString& path)
{
    auto refuse = [this](const QString& text) {
        m_services.messages.inform(text, MessageService::Icon::Warning);
        return false;
    };
    // The Stop command being enabled is taken as the sign that a simulation is under way.
    if (m_form->isCommandEnabled(MainCommand::StopSimulation))
        return refuse(QStringLiteral("Stop the simulation before you open another history."));
    if (const Status history = checkHistoryFile(path); !history)
        return refuse(history.error());
    const QFileInfo file(path);
    // Held in a local store until its eras have been read; only then does it take the place of
    // m_store.
    HistoryStore opened = HistoryStore::forFile(file.absoluteFilePath());
    const auto eras = readEras(opened);
    if (!eras)
        return refuse(eras.error());

    // Every window that showed the other history goes with it.
    m_form->windowWatcher().closeOpenWindows();
    // Copied before the assignment below, after which the old path could no longer be asked for.
    const QString previous = m_store.databasePath();
    m_store = std::move(opened);
    m_state.history = HistoryTables{};
    m_state.SelectedGameDate.clear();
    m_loadedDrawings.reset();
    // Without this, the first load of the new history would be compared with the old one's
    // drawings, and dates the old one lacked would be told as ticket news.
    m_newsBase.reset();
    m_filteredPicks.reset();
    m_picks.drawQuickPick = nullptr;
    m_eras = *eras;
    m_eraIndex = m_eras.currentIndex();
    m_state.eras = m_eras;
    m_state.eraIndex = -1; // the current era of the history opened
    // Needs the new store in place, since it takes the path from m_store.
    watchHistory();
    m_form->startOver(m_eras.current());
    m_simulator->setRules(m_eras.current());
    m_form->setEras(m_eras, m_eraIndex);
    // The history left stays one step away, as does the one opened.
    if (!previous.isEmpty() && QFileInfo(previous).isFile())
        m_recent.add(previous);
    // Added after the previous history, so that the one just opened is the latest.
    m_recent.add(m_store.databasePath());
    m_form->setRecentHistories(m_recent.paths());
    m_form->showStatusNote(QStringLiteral("Opened %1").arg(QDir::toNativeSeparators(m_store.databasePath())),
                           QString());
    return true;
}

void LumoriaApp::chooseHistory()
{
    const QString path = m_fileDialogs.openFileName(
        QStringLiteral("Open History"), QFileInfo(m_store.databasePath()).absolutePath(),
        QStringLiteral("History files (*.mdb);;All files (*)"), m_form.get());
    // An empty path means the chooser was cancelled, and nothing changes.
    if (!path.isEmpty())
        openHistory(path);
}

void LumoriaApp::newHistory()
{
    frmNewHistory dialog(
        m_services.messages, m_fileDialogs, QFileInfo(m_store.databasePath()).absolutePath(),
        [](const QString& path, const RuleEra& era) {
            // The dialog gives one era, so a new history begins with a single set of rules.
            return HistoryStore::createHistory(path, GameEras({era}));
        },
        m_form.get());
    CenterOnScreen(&dialog);
    // The created file goes through openHistory and its checks like any other. If that refuses,
    // the file stays on disk and the present history stays open.
    if (dialog.exec() == QDialog::Accepted && !dialog.createdPath().isEmpty())
        openHistory(dialog.createdPath());
}

// Changes which era the statistics, the form and the simulator follow. Wheels, filters, ticket
// values and the ticket book go on using m_eras.current(), because they concern tickets for coming
// drawings.
void LumoriaApp::useEra(int index)
{
    // With three eras, 0 to 2 are valid; choosing the era already shown does nothing and so costs
    // no reload.
    if (index < 0 || index >= m_eras.count() || index == m_eraIndex)
        return;
    m_eraIndex = index;
    m_form->setEras(m_eras, m_eraIndex);
    m_form->showGame(m_eras.era(index).rules);
    m_simulator->setRules(m_eras.era(index).rules);
    // The statistics and the Analysis window count the chosen era, read afresh.
    m_state.eraIndex = index;
    // Updated here because the branch without loaded statistics starts no load that would do it.
    if (m_analysis && m_loadedDrawings)
        m_analysis->setHistory(*m_loadedDrawings, m_eras, m_eraIndex);
    // Statistics already on show are counted again at once; otherwise the mark leaves the reading
    // to the next command that needs them.
    if (m_state.history.HistoryLoaded)
        m_form->reloadHistory();
    else
        m_state.markHistoryStale();
}

// Members are destroyed in reverse order of declaration, so m_downloads would go before m_form,
// and with it before the download window the form owns. That window is therefore deleted by hand;
// when it is already gone the pointer is null and the delete does nothing.
LumoriaApp::~LumoriaApp()
{
    // The workers stop before the window they report to goes.
    m_simulator.reset();
    // The download window ends its download before the service goes.
    delete m_download;
}

// A copied sample is told in preference to a problem; when both fields are empty the status bar is
// left alone.
void LumoriaApp::showHistoryFolderNote(const HistoryFolder& folder)
{
    if (!folder.copiedTo.isEmpty()) {
        const QFileInfo copy(folder.copiedTo);
        // The shipped drawings were made up to show the program: the player
        // must not take them for any lottery's results. The note is short
        // enough to show whole beside the panels of a loaded history.
        m_form->showStatusNote(
            QStringLiteral("Made-up sample drawings copied to %1").arg(HomeRelativePath(copy.absolutePath())),
            QStringLiteral("They are not any lottery's results: enter real ones, or put a history of your "
                           "own in their place.\n%1")
                .arg(QDir::toNativeSeparators(copy.absoluteFilePath())));
    } else if (!folder.problem.isEmpty()) {
        m_form->showStatusNote(folder.problem, QString());
    }
}

LumoForm::Settings LumoriaApp::defaultSettings()
{
    LumoForm::Settings settings;
    settings.gameHomePage = QUrl(QStringLiteral(LUMORIA_GAME_HOME_PAGE));
    settings.lotteryHomePage = QUrl(QStringLiteral(LUMORIA_LOTTERY_HOME_PAGE));
    // Beside the program in the build tree, in <prefix>/share/lumoria once installed.
    const QString helpPage = QStringLiteral("nyqvhelp.htm");
    // An empty result means the page was not found. The path beside the program is then set
    // anyway, without a test that the file exists, so helpPage names a definite place.
    settings.helpPage = FindInFolders(ShippedFolders(), helpPage);
    if (settings.helpPage.isEmpty())
        settings.helpPage = QCoreApplication::applicationDirPath() + QLatin1Char('/') + helpPage;
    return settings;
}

} // namespace lumo
