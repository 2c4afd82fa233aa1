// The main window's menu bar and what its own entries do (Exit, Help, the
// home page); the entries other parts handle are connected by LumoriaApp.
#include "LumoForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

namespace lumo {

void LumoForm::buildMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_printAction = file->addAction(QStringLiteral("&Print Winning Number Summary"));
    m_printAction->setObjectName(QStringLiteral("mnuFPrint"));
    m_printAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    file->addSeparator();
    m_importAction = file->addAction(QStringLiteral("&Import Results…"));
    m_importAction->setObjectName(QStringLiteral("mnuFImport"));
    m_importAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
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
    connect(helpAction, &QAction::triggered, this,
            [this] { openPage(QUrl::fromLocalFile(m_settings.helpPage)); });
    m_aboutAction = help->addAction(QStringLiteral("&About the NY Lottery Quorvex"));
    m_aboutAction->setObjectName(QStringLiteral("mnuHAbout"));
    m_aboutAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));

    // Shortcuts work from anywhere in the window, menus open or not.
    for (QAction* action :
         {m_printAction, m_importAction, exitAction, m_searchAction, helpAction, m_aboutAction,
          m_analysisAction, m_wheelsAction, m_filtersAction, m_ticketBookAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

void LumoForm::openPage(const QUrl& address)
{
    if (!m_services.browser.open(address))
        m_services.messages.inform(
            QStringLiteral("Could not open %1 in your web browser.").arg(address.toDisplayString()),
            MessageService::Icon::Information);
}

void LumoForm::exitProgram()
{
    close();
    QCoreApplication::quit();
}

} // namespace lumo
