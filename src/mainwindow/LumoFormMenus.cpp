// The main window's menu bar and what its own entries do (Exit, Help, the
// home page); the entries other parts handle are connected by LumoriaApp.
#include "LumoForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>

namespace lumo {

// Must run once, before anything calls setRecentHistories or setEras, since both use menus that
// are created here. Entries kept in members are handed out by the accessors for others to connect;
// Exit and Help stay local because they are connected on the spot. The object names are separate
// from the visible texts, so a caption can change without changing the name an entry is found by.
void LumoForm::buildMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_printAction = file->addAction(QStringLiteral("&Print Winning Number Summary"));
    m_printAction->setObjectName(QStringLiteral("mnuFPrint"));
    m_printAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    file->addSeparator();
    // One history file per game: a new one, another one, or one opened before.
    m_newHistoryAction = file->addAction(QStringLiteral("&New History…"));
    m_newHistoryAction->setObjectName(QStringLiteral("mnuFNewHistory"));
    m_openHistoryAction = file->addAction(QStringLiteral("&Open History…"));
    m_openHistoryAction->setObjectName(QStringLiteral("mnuFOpenHistory"));
    m_openHistoryAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    m_recentMenu = file->addMenu(QStringLiteral("&Recent Histories"));
    m_recentMenu->setObjectName(QStringLiteral("mnuFRecent"));
    // Called with no paths so that the submenu starts with its disabled placeholder instead of
    // opening empty.
    setRecentHistories({});
    file->addSeparator();
    m_importAction = file->addAction(QStringLiteral("&Import Results…"));
    m_importAction->setObjectName(QStringLiteral("mnuFImport"));
    m_importAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    m_downloadAction = file->addAction(QStringLiteral("&Download Results…"));
    m_downloadAction->setObjectName(QStringLiteral("mnuFDownload"));
    m_exportAction = file->addAction(QStringLiteral("&Export Results…"));
    m_exportAction->setObjectName(QStringLiteral("mnuFExport"));
    m_undoAction = file->addAction(QStringLiteral("&Undo Last Change…"));
    m_undoAction->setObjectName(QStringLiteral("mnuFUndo"));
    file->addSeparator();
    QAction* exitAction = file->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("mnuFExit"));
    exitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    connect(exitAction, &QAction::triggered, this, &LumoForm::exitProgram);

    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    search->setObjectName(QStringLiteral("mnuSearch"));
    m_searchAction = search->addAction(QStringLiteral("&Get results for a specific date"));
    m_searchAction->setObjectName(QStringLiteral("mnuByDate"));
    m_searchAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_checkAction = search->addAction(QStringLiteral("&Check History…"));
    m_checkAction->setObjectName(QStringLiteral("mnuSCheck"));
    m_analysisAction = search->addAction(QStringLiteral("&Analysis…"));
    m_analysisAction->setObjectName(QStringLiteral("mnuAnalysis"));
    m_analysisAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    // The statistics are of one era of the game's rules, the current one unless the user chooses another.
    m_eraMenu = search->addMenu(QStringLiteral("Rules &Era"));
    m_eraMenu->setObjectName(QStringLiteral("mnuEra"));
    // The group belongs to the window, not to the menu, so it outlives each clearing of the era
    // menu and can take the next set of entries. Being exclusive, it unchecks the old era when
    // another is chosen.
    m_eraGroup = new QActionGroup(this);
    m_eraGroup->setExclusive(true);
    // Has to follow the creation of both the menu and the group: it clears the first and adds to
    // the second.
    setEras(GameEras(), 0);

    QMenu* play = menuBar()->addMenu(QStringLiteral("&Play"));
    play->setObjectName(QStringLiteral("mnuPlay"));
    m_wheelsAction = play->addAction(QStringLiteral("&Wheels…"));
    m_wheelsAction->setObjectName(QStringLiteral("mnuWheels"));
    m_wheelsAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    // The filters Quick Pick draws its tickets under.
    m_filtersAction = play->addAction(QStringLiteral("&Filters…"));
    m_filtersAction->setObjectName(QStringLiteral("mnuFilters"));
    m_filtersAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    m_ticketBookAction = play->addAction(QStringLiteral("&My Tickets…"));
    m_ticketBookAction->setObjectName(QStringLiteral("mnuTicketBook"));
    m_ticketBookAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    m_ticketValueAction = play->addAction(QStringLiteral("Ticket &Value…"));
    m_ticketValueAction->setObjectName(QStringLiteral("mnuTicketValue"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* helpAction = help->addAction(QStringLiteral("NY Lottery Quorvex &Help"));
    helpAction->setObjectName(QStringLiteral("mnuHPB"));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    // The path is read from the settings when the entry is chosen, and fromLocalFile turns it into
    // a file URL, which openPage can pass on like a web address.
    connect(helpAction, &QAction::triggered, this,
            [this] { openPage(QUrl::fromLocalFile(m_settings.helpPage)); });
    m_aboutAction = help->addAction(QStringLiteral("&About the NY Lottery Quorvex"));
    m_aboutAction->setObjectName(QStringLiteral("mnuHAbout"));
    m_aboutAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));

    // Shortcuts work from anywhere in the window, menus open or not.
    for (QAction* action :
         {m_printAction, m_openHistoryAction, m_importAction, exitAction, m_searchAction, helpAction,
          m_aboutAction, m_analysisAction, m_wheelsAction, m_filtersAction, m_ticketBookAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window as well as to its menu ties the shortcut to the window
        // itself. An entry that is given a shortcut above belongs in this list too.
        addAction(action);
    }
}

// Rebuilds the whole submenu from the list, keeping its order. Nothing is sorted, shortened or
// checked for duplicates here, so a path given twice appears twice.
void LumoForm::setRecentHistories(const QStringList& paths)
{
    m_recentMenu->clear();
    int number = 0;
    for (const QString& path : paths) {
        ++number;
        // The first nine are chosen by their digit.
        // An "&" of the path is shown, not taken for the entry's letter.
        const QString shown = QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // On Windows the third path C:/R&D/a becomes "&3 C:\R&&D\a", which shows a single "&" and
        // answers to the key 3. From the tenth on there is no digit, as "&10" would claim the key
        // 1 again. The number is filled in before the path, so a "%1" or "%2" within the path is
        // left alone.
        QAction* entry =
            m_recentMenu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(shown) : shown);
        entry->setObjectName(QStringLiteral("mnuFRecent%1").arg(number));
        // Keeps the path as it was given; the entry's text has changed separators and doubled
        // ampersands and can't serve as a file name.
        entry->setData(path);
        // The path is captured by value because the loop's reference is gone by the time the entry
        // is chosen. The callback is looked up only then, so it may be set after the menu was
        // filled; while unset, choosing does nothing.
        connect(entry, &QAction::triggered, this, [this, path] {
            if (onRecentChosen)
                onRecentChosen(path);
        });
    }
    if (paths.isEmpty()) {
        QAction* none = m_recentMenu->addAction(QStringLiteral("(none yet)"));
        none->setEnabled(false);
    }
}

// Replaces all entries, one for each era in the order of eras. If selected matches no index, no
// entry is checked.
void LumoForm::setEras(const GameEras& eras, int selected)
{
    m_eraMenu->clear(); // deletes the entries, which leave the group as they go
    for (int index = 0; index < eras.count(); ++index) {
        const RuleEra& era = eras.era(index);
        // An era without a valid start date has no lower limit to show; one starting on 7 October
        // 2015 reads "From 2015-10-07".
        const QString from = era.from.isValid()
                                 ? QStringLiteral("From %1").arg(era.from.toString(Qt::ISODate))
                                 : QStringLiteral("Every drawing");
        QAction* entry = m_eraMenu->addAction(QStringLiteral("%1: %2").arg(from, GameShapeText(era.rules)));
        entry->setObjectName(QStringLiteral("mnuEra%1").arg(index));
        entry->setCheckable(true);
        entry->setChecked(index == selected);
        m_eraGroup->addAction(entry);
        // Connected to triggered, which setChecked does not emit, so filling the menu never
        // reports a choice. Choosing the era already checked does report it again.
        connect(entry, &QAction::triggered, this, [this, index] {
            if (onEraChosen)
                onEraChosen(index);
        });
    }
    // With one era there is nothing to choose.
    m_eraMenu->setEnabled(eras.count() > 1);
}

// Success is silent. On failure the user is shown the address, and the caller gets no result to
// act on.
void LumoForm::openPage(const QUrl& address)
{
    if (!m_services.browser.open(address))
        m_services.messages.inform(
            QStringLiteral("Could not open %1 in your web browser.").arg(address.toDisplayString()),
            MessageService::Icon::Information);
}

void LumoForm::exitProgram()
{
    // Closing comes first so that the window's closeEvent runs before the application is asked to
    // quit. The result of close() is not looked at: quit() follows either way, so ending does not
    // depend on this being the last open window.
    close();
    QCoreApplication::quit();
}

} // namespace lumo
