#pragma once

#include "HistoryPresenter.h"
#include "MainWindowView.h"
#include "ViewGame.h"
#include "WindowWatcher.h"
#include "domain/GameEras.h"
#include "widgets/BallBoxes.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QActionGroup;
class QGroupBox;
class QMenu;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace lumo {

class BallShape;

// The main window: two number lists, a row of balls (Lumoria's six, or as
// many as the game draws), the command buttons and the menu. It owns its layout and the enabled state of its
// commands; every command's work is done by the part it hands over to.
class LumoForm final : public QMainWindow, public MainWindowView
{
    Q_OBJECT
public:
    struct Settings
    {
        QUrl gameHomePage;
        QUrl lotteryHomePage; // opened by the results entry window's picture
        QString helpPage;     // absolute path of the help page
        bool seedRandomFromClock = true;
    };

    LumoForm(SessionState& state, HistoryStore& store, Services services, Settings settings,
             QWidget* parent = nullptr);
    ~LumoForm() override;

    // MainWindowView
    bool isCommandEnabled(MainCommand command) const override;
    void setCommandEnabled(MainCommand command, bool enabled) override;
    void setCommandCaption(MainCommand command, const QString& caption) override;
    void focusCommand(MainCommand command) override;
    void keepFocusOffCommands() override;
    void setCaption(MainCaption which, const QString& text, int indent = 0) override;
    void setWindowCaption(const QString& text) override;
    void setStatusTexts(const QString& firstGame, const QString& lastGame) override;
    void showStatusMessage(const QString& text) override { showStatusNote(text, QString()); }
    void setBallText(int index, const QString& text) override;
    void setBallVisible(int index, bool visible) override;
    void setListRows(const QList<ListRow>& mainRows, const QList<ListRow>& bonusRows) override;
    int ballCount() const override { return int(m_balls.size()); }
    int mainBallCount() const override { return m_naming.mainCount; }
    void repaintNow() override;
    bool windowClosing() const override { return m_closing; }

    // A note in the middle panel of the status bar, such as what the first start
    // set up. Shortened in the middle when the panel is too narrow; its tool tip
    // and accessible name carry it whole, the tool tip with toolTip besides.
    void showStatusNote(const QString& text, const QString& toolTip);

    // Reads the history file again and shows the history view, as "Load
    // History" does after a change; false when the file could not be read (the
    // user was told why).
    bool reloadHistory();
    // The history file was changed by another program (see HistoryPresenter).
    void historyChangedElsewhere() { m_history.onHistoryChangedElsewhere(); }

    // Lays the balls out for the game (as many as its rules draw, named by the
    // game) and names the window's texts after it; Lumoria's rules give the
    // window as it always was.
    void showGame(const GameRules& rules);
    const GameRules& game() const { return m_game; }
    // Puts the window back as it starts, with nothing loaded, for another
    // history of the game given: empty balls and lists, only the commands
    // that need no statistics usable, the focus on Load History.
    void startOver(const GameRules& rules);

    // The File menu's recent histories, the latest first; choosing one calls onRecentChosen.
    void setRecentHistories(const QStringList& paths);
    std::function<void(const QString&)> onRecentChosen;
    // The Search menu's eras of the history's rules, selected checked; choosing
    // one calls onEraChosen with its index.
    void setEras(const GameEras& eras, int selected);
    std::function<void(int)> onEraChosen;

    // The buttons and menu entries that other parts connect to.
    QPushButton* commandButton(MainCommand command) const;
    QPushButton* enterResultsButton() const { return m_enterResultsButton; }
    QAction* printAction() const { return m_printAction; }
    QAction* searchAction() const { return m_searchAction; }
    QAction* aboutAction() const { return m_aboutAction; }
    QAction* analysisAction() const { return m_analysisAction; }
    QAction* wheelsAction() const { return m_wheelsAction; }
    QAction* importAction() const { return m_importAction; }
    QAction* exportAction() const { return m_exportAction; }
    QAction* downloadAction() const { return m_downloadAction; }
    QAction* undoAction() const { return m_undoAction; }
    QAction* checkAction() const { return m_checkAction; }
    QAction* filtersAction() const { return m_filtersAction; }
    QAction* ticketValueAction() const { return m_ticketValueAction; }
    QAction* ticketBookAction() const { return m_ticketBookAction; }
    QAction* newHistoryAction() const { return m_newHistoryAction; }
    QAction* openHistoryAction() const { return m_openHistoryAction; }
    QMenu* recentMenu() const { return m_recentMenu; }
    QMenu* eraMenu() const { return m_eraMenu; }
    ViewGame* drawingViewer() const { return m_viewer; }
    // The program's other windows and whether a modal box or a menu is up.
    WindowWatcher& windowWatcher() { return *m_windows; }

Q_SIGNALS:
    void closing();
    // A history load has completed; drawings are the rows it read, in store order.
    void historyLoaded(const QList<lumo::DrawingRecord>& drawings);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void buildStatusBar();
    void placeBalls();
    void placeBonusLabel();
    void nameGameTexts();
    void fitStatusPanels();
    void colourBonusLabel();
    void createListColumns();
    void exitProgram();
    void openPage(const QUrl& address);
    void showSelectedDrawing(NumberList list);
    QTreeWidget* listView(NumberList list) const;

    SessionState& m_state;
    Services m_services;
    Settings m_settings;
    HistoryPresenter m_history;

    QLabel* m_logo = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_listCaption = nullptr;
    QLabel* m_gameCount = nullptr;
    QLabel* m_bonusLabel = nullptr;
    GameRules m_game;
    BallNaming m_naming;
    QList<BallShape*> m_shapes;
    QList<QLabel*> m_balls;
    QTreeWidget* m_mainList = nullptr;
    QTreeWidget* m_bonusList = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_continueButton = nullptr;
    QPushButton* m_quickPickButton = nullptr;
    QPushButton* m_superPickButton = nullptr;
    QPushButton* m_enterResultsButton = nullptr;
    QPushButton* m_historyButton = nullptr;
    QPushButton* m_overdueButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_searchAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_analysisAction = nullptr;
    QAction* m_wheelsAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_downloadAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_checkAction = nullptr;
    QAction* m_filtersAction = nullptr;
    QAction* m_ticketValueAction = nullptr;
    QAction* m_ticketBookAction = nullptr;
    QAction* m_newHistoryAction = nullptr;
    QAction* m_openHistoryAction = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_eraMenu = nullptr;
    QActionGroup* m_eraGroup = nullptr;
    QLabel* m_firstGamePanel = nullptr;
    QLabel* m_notePanel = nullptr;
    QLabel* m_lastGamePanel = nullptr;
    QString m_statusNote;
    QPointer<ViewGame> m_viewer;
    bool m_closing = false;
    WindowWatcher* m_windows = nullptr;
};

} // namespace lumo
