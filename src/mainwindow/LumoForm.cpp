/*
 * Builds the program's main window at a fixed size from positions given in twips, and carries out
 * the display calls that HistoryPresenter makes on it. Button clicks and list events go to the
 * presenter, which answers by changing captions, rows, balls and enabled commands here. The game
 * shown is held in m_game and m_naming; showGame updates both before it rebuilds the balls and
 * renames texts, since those steps read them. The controls must be built before a command is
 * enabled or a text is set, because the setters use the widgets directly.
 */
#include "LumoForm.h"

#include "ViewGame.h"
#include "widgets/BallBoxes.h"
#include "widgets/BallShape.h"
#include "widgets/FormKeyboard.h"
#include "widgets/FormLayout.h"
#include "widgets/FormPalette.h"
#include "widgets/FormWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>

namespace lumo {

namespace {

// Twips are 1440 to the inch. At 15 twips to the pixel, the client area of 8775 by 6300 comes to
// 585 by 420 pixels.
constexpr int ClientWidthTwips = 8775;
constexpr int ClientHeightTwips = 6300;
constexpr int StatusBarHeightTwips = 315;
constexpr int FirstGamePanelWidthTwips = 1635;
constexpr int LastGamePanelWidthTwips = 1620;
// The commands that have a push button, searched by keepFocusOffCommands. Print is left out
// because it is an action and commandButton returns null for it.
constexpr MainCommand AllCommands[] = {
    MainCommand::StartSimulation, MainCommand::StopSimulation, MainCommand::ContinueSimulation,
    MainCommand::QuickPick,       MainCommand::SuperPick,      MainCommand::Overdue,
    MainCommand::History};

// The commands that are not usable before the statistics are loaded.
constexpr MainCommand NeedStatistics[] = {MainCommand::StartSimulation, MainCommand::Overdue,
                                          MainCommand::QuickPick,       MainCommand::Print,
                                          MainCommand::StopSimulation,  MainCommand::ContinueSimulation,
                                          MainCommand::SuperPick};

// Where the balls of a game with mains main and bonuses bonus numbers stand:
// Lumoria's six where they always stood; any other row beside the frames, as
// far right as the window.
BallRowPlaces MainBallPlaces(int mains, int bonuses)
{
    static constexpr BallRowLayout Lumoria{
        {2880, 3660, 4440, 5220, 6000, 7080}, 1140, {3000, 3780, 4560, 5340, 6120, 7200}, 1260};
    // The row limits keep clear of the frames: the widest frame ends at 360 + 1455 = 1815 twips,
    // and 2160 is also the left edge of the main list.
    return SpreadBallRow(Lumoria, mains, bonuses, 2160, 8460);
}

// The word for the bonus numbers in a list's name: "Lumo Balls", "Bonuses".
QString Plural(const QString& name)
{
    return name + (name.endsWith(QLatin1Char('s')) ? QStringLiteral("es") : QStringLiteral("s"));
}

// The design font of a caption. setCaption goes back to it for each new text instead of reading
// the label's font, which an earlier fitting may have narrowed.
QFont CaptionFont(MainCaption which)
{
    switch (which) {
    case MainCaption::Heading:
        return FormFont(QStringLiteral("Arial"), 14.25, true);
    case MainCaption::ListCaption:
        return FormFont(QStringLiteral("Arial"), 12, true);
    case MainCaption::GameCount:
        break;
    }
    return FormFont(QStringLiteral("Arial"), 9.75, true);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip,
                        const QFont& font)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(toolTip);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

QTreeWidget* MakeList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setToolTip(QStringLiteral("DoubleClick a number for more details"));
    // A list's accessible interface does not fall back on its tool tip.
    list->setAccessibleDescription(list->toolTip());
    // These settings make the tree behave as a flat table: no expand marks, no editing, and whole
    // rows selected at a time.
    list->setRootIsDecorated(false);
    // Lets Qt measure one row and use its height for the rest, so the rows must all be equally
    // high.
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->setFont(FormFont(QStringLiteral("MS Sans Serif"), 8.25));
    return list;
}

} // namespace

// The presenter's constructor only stores the references it is given, so *this can be passed
// before the controls exist. The presenter must not call the window until they have been built.
LumoForm::LumoForm(SessionState& state, HistoryStore& store, Services services, Settings settings,
                   QWidget* parent)
    : QMainWindow(parent), m_state(state), m_services(services), m_settings(std::move(settings)),
      m_history(state, store, *this, services)
{
    setObjectName(QStringLiteral("LumoForm"));
    // Used in closeEvent to close the other windows that are still open.
    m_windows = new WindowWatcher(this, this);
    setWindowTitle(QStringLiteral("Lumoria"));
    // With CustomizeWindowHint only the listed title bar parts appear, so there is no maximize
    // button on this fixed-size window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    // Passes each completed load on as a signal, so that listeners need not know the presenter. It
    // fires before the main window shows the new view.
    m_history.onLoaded = [this](const QList<DrawingRecord>& drawings) { Q_EMIT historyLoaded(drawings); };

    // The menu comes first because buildControls adds m_filtersAction to the Quick Pick button,
    // and the loop below reaches m_printAction through setCommandEnabled.
    buildMenu();
    buildControls();
    buildStatusBar();
    // The window takes its size from its contents and cannot be resized by dragging, which the
    // absolute positions depend on.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Start-up: only the commands that need no statistics are usable.
    for (MainCommand command : NeedStatistics)
        setCommandEnabled(command, false);
    createListColumns();
    // When the setting is off, the generator keeps the state it came with in the session.
    if (m_settings.seedRandomFromClock)
        m_state.random.seedFromClock();
    m_historyButton->setFocus();
    // The command buttons down the left side first, then the lists and the buttons under them.
    SetTabOrderByPlace(this, Px(300));

    // The final size has to be known before the window can be centred by it.
    adjustSize();
    CenterOnScreen(this);
}

LumoForm::~LumoForm() = default;

// Creates the widgets in the central area at absolute positions. The order matters for stacking,
// because later siblings are drawn over earlier ones, and for pointers that later steps use.
void LumoForm::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Px(ClientWidthTwips), Px(ClientHeightTwips));
    setCentralWidget(client);

    const QFont buttonFont = FormFont(QStringLiteral("Tahoma"), 8.25);
    const QFont frameFont = FormFont(QStringLiteral("Arial"), 9);

    // Frames first, so that the buttons placed over them stay in front.
    struct FrameBox
    {
        const char* name;
        const char* title;
        int left, top, width, height;
    };
    std::array<QGroupBox*, 3> frames{};
    std::size_t frameIndex = 0;
    // The order of these boxes fixes the indexes used below: frames[0] holds the simulator
    // buttons, frames[1] the pick buttons and frames[2] the results button. Adding a box also
    // means enlarging the array, since at() throws past its end.
    for (const FrameBox& box : {FrameBox{"Frame1", "LU Simulator", 360, 1080, 1395, 2115},
                                FrameBox{"Frame2", "Generate Pick", 360, 3480, 1395, 1515},
                                FrameBox{"Frame3", "Add New Data", 360, 5340, 1455, 855}}) {
        auto* frame = new QGroupBox(QLatin1String(box.title), client);
        frame->setObjectName(QLatin1String(box.name));
        frame->setFont(frameFont);
        PlaceTwips(frame, box.left, box.top, box.width, box.height);
        frames.at(frameIndex++) = frame;
    }
    // The buttons of a group are its children, so that a screen reader names the
    // group with them; they stand where they would on the client.
    auto placeInFrame = [](QWidget* widget, int left, int top, int width, int height) {
        // Child positions count from the frame, but the numbers passed in count from the client.
        // Start at 480, 1440 in the frame at 360, 1080 thus ends up 120 to the right and 360 down
        // inside it. Subtracting after placement, in pixels, keeps the rounding the same as on the
        // client.
        const QPoint origin = widget->parentWidget()->pos();
        PlaceTwips(widget, left, top, width, height);
        widget->move(widget->pos() - origin);
    };

    m_logo = new QLabel(client);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setToolTip(QStringLiteral("Click here to go to the Lumoria Home Page"));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setAccessibleName(QStringLiteral("Lumoria Home Page"));
    m_logo->setPixmap(QIcon(QStringLiteral(":/lumoria/logo.svg")).pixmap(QSize(80, 48)));
    // If the image cannot be loaded, the name stands in its place so that the link can still be
    // seen and clicked.
    if (m_logo->pixmap().isNull())
        m_logo->setText(QStringLiteral("Lumoria"));
    PlaceTwips(m_logo, 480, 180, 1200, 720);
    // A QLabel has no clicked signal, so its mouse release is caught in eventFilter.
    m_logo->installEventFilter(this);

    m_heading = MakeLabel(client, "Label7", QStringLiteral("Top Lumoria Numbers Picked"),
                          CaptionFont(MainCaption::Heading));
    PlaceTwips(m_heading, 2460, 360, 5475, 375);

    // The bonus label does not exist yet, so placeBalls skips it here and it is placed separately
    // once made.
    placeBalls();
    m_bonusLabel =
        MakeLabel(client, "Label2", QStringLiteral("LB"), FormFont(QStringLiteral("Verdana"), 14.25));
    placeBonusLabel();

    m_listCaption = MakeLabel(client, "Label8", QStringLiteral("Click Load History to get started"),
                              CaptionFont(MainCaption::ListCaption));
    PlaceTwips(m_listCaption, 2820, 2400, 4635, 375);

    m_mainList = MakeList(client, "ListView1");
    PlaceTwips(m_mainList, 2160, 2940, 2955, 1815);
    m_bonusList = MakeList(client, "ListView2");
    PlaceTwips(m_bonusList, 5400, 2940, 3015, 1815);
    m_mainList->setAccessibleName(QStringLiteral("Numbers"));
    m_bonusList->setAccessibleName(QStringLiteral("Lumo Balls"));
    for (QTreeWidget* list : {m_mainList, m_bonusList}) {
        // Both objects need the filter: a double-click arrives at the viewport, a key press at the
        // list itself.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // Column 2 holds the last-drawn text. A single click only stores it; the drawing is looked
        // up on a double-click or Enter.
        connect(list, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem* item) { m_history.onItemClicked(item->text(2)); });
    }

    m_startButton = MakeButton(frames[0], "Command1", QStringLiteral("Start"),
                               QStringLiteral("Start New Drawing Simulations"), buttonFont);
    placeInFrame(m_startButton, 480, 1440, 1095, 375);
    m_stopButton = MakeButton(frames[0], "Quit", QStringLiteral("Stop"),
                              QStringLiteral("Stop Glimball Drawing Simulations"), buttonFont);
    placeInFrame(m_stopButton, 480, 2040, 1095, 375);
    m_continueButton = MakeButton(frames[0], "Continue", QStringLiteral("Continue"),
                                  QStringLiteral("Pick up where you left off"), buttonFont);
    placeInFrame(m_continueButton, 480, 2640, 1095, 375);
    m_quickPickButton = MakeButton(frames[1], "QuickPick", QStringLiteral("Quick Pick"),
                                   QStringLiteral("Generate a QuickPick"), buttonFont);
    placeInFrame(m_quickPickButton, 480, 3840, 1095, 375);
    // A right click on Quick Pick offers the filters it draws under.
    m_quickPickButton->addAction(m_filtersAction);
    // With this policy Qt builds the right-click menu from the actions added to the button, with
    // no handler needed.
    m_quickPickButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_superPickButton = MakeButton(frames[1], "SuperPick", QStringLiteral("Super Picks"),
                                   QStringLiteral("Generate a SuperPick"), buttonFont);
    placeInFrame(m_superPickButton, 480, 4440, 1095, 375);
    // The window's cancel button: Esc clicks it, but only while it is enabled.
    m_superPickButton->setShortcut(QKeySequence(Qt::Key_Escape));
    m_enterResultsButton =
        MakeButton(frames[2], "EnterResults", QStringLiteral("Enter Results"),
                   QStringLiteral("Enter new Lumoria drawing results into the database"), buttonFont);
    placeInFrame(m_enterResultsButton, 480, 5640, 1215, 375);

    const QFont sansSerif = FormFont(QStringLiteral("MS Sans Serif"), 8.25);
    m_historyButton = MakeButton(client, "History", QStringLiteral("Load History"),
                                 QStringLiteral("Load Previous Winners"), sansSerif);
    PlaceTwips(m_historyButton, 3000, 4920, 1215, 375);
    m_overdueButton =
        MakeButton(client, "Overdue", QStringLiteral("Overdue"),
                   QStringLiteral("View Numbers that haven't been picked in a while"), sansSerif);
    PlaceTwips(m_overdueButton, 4560, 4920, 1215, 375);
    m_exitButton = MakeButton(client, "Command2", QStringLiteral("Exit"), QString(), sansSerif);
    PlaceTwips(m_exitButton, 6120, 4920, 1215, 375);

    m_gameCount = MakeLabel(client, "Games", QStringLiteral("History Games:"),
                            CaptionFont(MainCaption::GameCount), Qt::AlignLeft | Qt::AlignVCenter);
    PlaceTwips(m_gameCount, 4020, 5700, 2295, 255);

    connect(m_historyButton, &QPushButton::clicked, this, [this] { m_history.onHistoryClicked(); });
    connect(m_overdueButton, &QPushButton::clicked, this, [this] { m_history.onOverdueClicked(); });
    connect(m_exitButton, &QPushButton::clicked, this, &LumoForm::exitProgram);
}

// Replaces the ball widgets with a row for the game in m_naming, which must already be set. It
// runs once at start-up and again from showGame when the balls differ.
void LumoForm::placeBalls()
{
    // The widgets are deleted at once, and both lists hold dead pointers until they are reassigned
    // below, so nothing in between may use them. Each deleted widget also removes itself from its
    // parent, which will not delete it a second time.
    qDeleteAll(m_shapes);
    qDeleteAll(m_balls);
    QWidget* client = centralWidget();
    const BallRowPlaces places = MainBallPlaces(m_naming.mainCount, m_naming.bonusCount);
    const BallLabelRow row = MakeBallLabels(client, places);
    m_shapes = row.shapes;
    m_balls = row.numbers;
    // Balls made for another game after the window came up show at once.
    if (client->isVisible()) {
        for (QWidget* ball : m_shapes)
            ball->show();
        for (QWidget* ball : m_balls)
            ball->show();
    }
    // Null during the first call from buildControls, before the label has been made.
    if (m_bonusLabel)
        placeBonusLabel();
}

// Places the caption of the bonus balls. Lumoria gets a short "LB" at its fixed spot, another game
// with a bonus gets the full name centred under its bonus balls, and a game without one has the
// label hidden.
void LumoForm::placeBonusLabel()
{
    const BallRowPlaces places = MainBallPlaces(m_naming.mainCount, m_naming.bonusCount);
    colourBonusLabel();
    // Set anew on each call, because the branch for other games changes the alignment and Lumoria
    // may follow such a game.
    m_bonusLabel->setAlignment(Qt::AlignCenter);
    if (m_naming.mainCount == 5 && m_naming.bonusCount == 1 &&
        m_naming.bonusName == QLatin1String("Lumo Ball")) {
        m_bonusLabel->setText(QStringLiteral("LB"));
        m_bonusLabel->setFont(FormFont(QStringLiteral("Verdana"), 14.25));
        PlaceTwips(m_bonusLabel, 7260, 1860, 435, 375);
    } else if (m_naming.bonusCount > 0) {
        // Another game's bonus is named in full under its balls.
        const int left = places.shapeLefts.at(places.bonusFrom);
        const int right = places.shapeLefts.constLast() + places.shapeWidth;
        // At least 1200 twips wide, else 120 wider than the balls on either side. For bonus balls
        // from 8000 to 8460, 460 + 240 = 700 is raised to 1200. Centring would give a left edge of
        // 7630, which is held to 8775 - 1200 = 7575 so that the label stays inside the window.
        const int width = qMax(1200, right - left + 240);
        m_bonusLabel->setText(m_naming.bonusName);
        m_bonusLabel->setFont(FormFont(QStringLiteral("Verdana"), 9.75, true));
        m_bonusLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        PlaceTwips(m_bonusLabel, qMin((left + right - width) / 2, ClientWidthTwips - width), 1860, width,
                   375);
        FitCaption(m_bonusLabel, m_bonusLabel->font());
    }
    m_bonusLabel->setVisible(m_naming.bonusCount > 0);
}

void LumoForm::showGame(const GameRules& rules)
{
    const BallNaming naming{rules.mainCount, rules.bonusCount, rules.bonusName};
    // Compared before m_naming is overwritten. An unchanged set of balls is kept, which spares
    // rebuilding the widgets and leaves their numbers standing.
    const bool sameBalls = naming.mainCount == m_naming.mainCount &&
                           naming.bonusCount == m_naming.bonusCount && naming.bonusName == m_naming.bonusName;
    m_game = rules;
    m_naming = naming;
    if (!sameBalls)
        placeBalls();
    nameGameTexts();
}

void LumoForm::nameGameTexts()
{
    // Every text names the game as Lumoria's texts name Lumoria.
    const QString& game = m_game.gameName;
    m_enterResultsButton->setToolTip(
        QStringLiteral("Enter new %1 drawing results into the database").arg(game));
    const bool lumoBall = m_game.hasBonus() && m_game.bonusName == QLatin1String("Lumo Ball");
    // The column header writes the Lumoria bonus as one word; another game's bonus name is used as
    // it is.
    m_bonusList->headerItem()->setText(0, lumoBall ? QStringLiteral("Lumoball") : m_game.bonusName);
    m_bonusList->setAccessibleName(Plural(m_game.bonusName));
    // A game without bonus numbers hides the whole list, so the header and name set above do not
    // show.
    m_bonusList->setVisible(m_game.hasBonus());
}

// Puts the window back to its state before any load, for the given game. It changes only the
// display and leaves the session's history tables alone.
void LumoForm::startOver(const GameRules& rules)
{
    // Comes first, because the loop over the balls below must work on the new game's row and not
    // on widgets about to be deleted.
    showGame(rules);
    setWindowTitle(rules.gameName);
    setCaption(MainCaption::Heading, QStringLiteral("Top %1 Numbers Picked").arg(rules.gameName));
    setCaption(MainCaption::ListCaption, QStringLiteral("Click Load History to get started"));
    setCaption(MainCaption::GameCount, QStringLiteral("History Games:"));
    setStatusTexts(QStringLiteral("First Game in History:"), QStringLiteral("Last Game in History:"));
    for (int k = 0; k < ballCount(); ++k) {
        setBallText(k, QString());
        // Balls may have been hidden one by one; showing the first bonus ball also brings back the
        // bonus label.
        setBallVisible(k, true);
    }
    setListRows({}, {});
    m_startButton->setText(QStringLiteral("Start"));
    m_historyButton->setText(QStringLiteral("Load History"));
    for (MainCommand command : NeedStatistics)
        setCommandEnabled(command, false);
    // Enabled before it is given the focus, since Qt does not focus a disabled widget.
    setCommandEnabled(MainCommand::History, true);
    m_historyButton->setFocus(Qt::OtherFocusReason);
}

void LumoForm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedSize(Px(ClientWidthTwips), Px(StatusBarHeightTwips));
    const QFont font = FormFont(QStringLiteral("MS Sans Serif"), 8.25);
    // Makes one sunken panel and adds it to the bar from left to right, so the order of the calls
    // is the order on screen.
    auto panel = [&](const char* name, const QString& text, int widthTwips) {
        auto* label = new QLabel(text, bar);
        label->setObjectName(QLatin1String(name));
        label->setFont(font);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setFixedWidth(Px(widthTwips));
        bar->addWidget(label);
        return label;
    };
    m_firstGamePanel =
        panel("StatusBar1_Panel1", QStringLiteral("First Game in History:"), FirstGamePanelWidthTwips);
    // The middle panel takes the rest: bar width less the other two and 40 twips.
    m_notePanel = panel("StatusBar1_Panel2", QString(),
                        ClientWidthTwips - (LastGamePanelWidthTwips + FirstGamePanelWidthTwips) - 40);
    m_lastGamePanel =
        panel("StatusBar1_Panel3", QStringLiteral("Last Game in History:"), LastGamePanelWidthTwips);
    fitStatusPanels();
}

// Maps a command to its button. Print gives null, so callers either deal with Print first or test
// the result. The switch has no default, which lets a compiler warn when a new command is not
// handled.
QPushButton* LumoForm::commandButton(MainCommand command) const
{
    switch (command) {
    case MainCommand::StartSimulation:
        return m_startButton;
    case MainCommand::StopSimulation:
        return m_stopButton;
    case MainCommand::ContinueSimulation:
        return m_continueButton;
    case MainCommand::QuickPick:
        return m_quickPickButton;
    case MainCommand::SuperPick:
        return m_superPickButton;
    case MainCommand::Overdue:
        return m_overdueButton;
    case MainCommand::History:
        return m_historyButton;
    case MainCommand::Print:
        return nullptr;
    }
    return nullptr;
}

bool LumoForm::isCommandEnabled(MainCommand command) const
{
    if (command == MainCommand::Print)
        return m_printAction->isEnabled();
    return commandButton(command)->isEnabled();
}

// Apart from Print, a command is expected to have a button, and the pointer is used without a
// test. A new command without one needs its own branch here, in isCommandEnabled and in
// setCommandCaption.
void LumoForm::setCommandEnabled(MainCommand command, bool enabled)
{
    if (command == MainCommand::Print)
        m_printAction->setEnabled(enabled);
    else
        commandButton(command)->setEnabled(enabled);
}

void LumoForm::setCommandCaption(MainCommand command, const QString& caption)
{
    if (command == MainCommand::Print)
        m_printAction->setText(caption);
    else
        commandButton(command)->setText(caption);
}

void LumoForm::focusCommand(MainCommand command)
{
    if (QPushButton* button = commandButton(command))
        button->setFocus(Qt::OtherFocusReason);
}

// Moves the focus to the empty client area if a command button holds it. Qt passes the focus on to
// another widget when the focused one is disabled, so without this it could land on a neighbouring
// button.
void LumoForm::keepFocusOffCommands()
{
    QWidget* focused = focusWidget();
    // The test of focused matters when nothing has the focus: a null there must not count as a
    // match.
    const bool onCommand =
        std::any_of(std::begin(AllCommands), std::end(AllCommands),
                    [&](MainCommand command) { return focused && focused == commandButton(command); });
    if (onCommand)
        centralWidget()->setFocus(Qt::OtherFocusReason);
}

// Forces a fresh read and tells whether it worked. A failed read returns before DisplayHistory
// clears the stale flag, so a flag still set means failure.
bool LumoForm::reloadHistory()
{
    m_state.markHistoryStale();
    m_history.onHistoryClicked();
    return !m_state.history.HistoryStale;
}

void LumoForm::setCaption(MainCaption which, const QString& text, int indent)
{
    QLabel* label = which == MainCaption::Heading       ? m_heading
                    : which == MainCaption::ListCaption ? m_listCaption
                                                        : m_gameCount;
    label->setText(text);
    // The indent is given in spaces and turned into pixels with the caption's design font. Zero or
    // less passes -1, which tells QLabel to use its own default.
    label->setIndent(
        indent > 0 ? indent * QFontMetrics(CaptionFont(which)).horizontalAdvance(QLatin1Char(' ')) : -1);
    // A long caption ("Simulations: 2,100,000,001") is narrowed to fit rather than cut.
    FitCaption(label, CaptionFont(which));
}

void LumoForm::setWindowCaption(const QString& text)
{
    setWindowTitle(text);
}

void LumoForm::setStatusTexts(const QString& firstGame, const QString& lastGame)
{
    m_firstGamePanel->setText(firstGame);
    m_lastGamePanel->setText(lastGame);
    // The outer panels may grow or shrink with their new texts, so the widths are shared out
    // again.
    fitStatusPanels();
}

void LumoForm::showStatusNote(const QString& text, const QString& toolTip)
{
    // The full note is kept here because the panel itself may show only a shortened form of it.
    m_statusNote = text;
    // The tool tip starts with the full note, so a shortened one can still be read, and adds the
    // extra text on a second line unless it is empty or the same.
    m_notePanel->setToolTip(toolTip.isEmpty() || toolTip == text ? text : text + QLatin1Char('\n') + toolTip);
    m_notePanel->setAccessibleName(text);
    fitStatusPanels();
}

void LumoForm::fitStatusPanels()
{
    // Panels 1 and 3 keep their set widths unless their text needs more, so a
    // date never gets cut off; the middle panel takes what is left.
    auto fit = [](QLabel* panel, int widthTwips) {
        // Text width plus both frame edges and 6 pixels to spare. A 110 pixel text in a 1 pixel
        // frame needs 110 + 2 + 6 = 118, which beats the 109 pixels that 1635 twips make at 15 to
        // the pixel.
        const int needed =
            panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth() + 6;
        panel->setFixedWidth(qMax(Px(widthTwips), needed));
    };
    fit(m_firstGamePanel, FirstGamePanelWidthTwips);
    fit(m_lastGamePanel, LastGamePanelWidthTwips);
    // Depends on the two widths just set, so it has to follow them. The limit of 0 covers outer
    // texts so long that nothing is left over.
    m_notePanel->setFixedWidth(qMax(0, Px(ClientWidthTwips) - m_firstGamePanel->width() -
                                           m_lastGamePanel->width() - Px(40) -
                                           statusBar()->layout()->spacing() * 2 - 8));
    const int room = m_notePanel->width() - 2 * m_notePanel->frameWidth() - 6;
    // Shortened from the stored note and not from the panel's current text, so the lost middle
    // part returns when there is room again.
    m_notePanel->setText(m_notePanel->fontMetrics().elidedText(m_statusNote, Qt::ElideMiddle, qMax(0, room)));
}

void LumoForm::colourBonusLabel()
{
    // "LB" stands on the window itself, not on a ball: red, made lighter on a
    // dark background so that it stays readable there.
    QPalette red = m_bonusLabel->palette();
    red.setColor(QPalette::WindowText, IsDarkPalette(palette()) ? QColor(255, 128, 128) : QColor(Qt::red));
    // A palette set on the label itself does not follow the window's colours, which is why
    // changeEvent has to call this again.
    m_bonusLabel->setPalette(red);
}

void LumoForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        colourBonusLabel();
    QMainWindow::changeEvent(event);
}

// Sets the number on one ball, counted from 0 with the main balls first. An index outside the row
// is ignored.
void LumoForm::setBallText(int index, const QString& text)
{
    // A game with fewer balls than a view fills shows those it has.
    if (index < 0 || index >= m_balls.size())
        return;
    QLabel* ball = m_balls.at(index);
    ball->setText(text);
    // A screen reader hears "Ball 1: 23"; an empty ball says nothing.
    ball->setAccessibleName(BallAccessibleName(m_naming, index, text));
}

void LumoForm::setBallVisible(int index, bool visible)
{
    if (index < 0 || index >= m_balls.size())
        return;
    m_balls.at(index)->setVisible(visible);
    // Shapes and numbers are parallel lists made together in placeBalls, so one range check serves
    // for both.
    m_shapes.at(index)->setVisible(visible);
    // This index is the first bonus ball, and the label goes with it. With 5 main numbers that is
    // index 5, the sixth ball.
    if (index == m_naming.mainCount)
        m_bonusLabel->setVisible(visible);
}

void LumoForm::repaintNow()
{
    if (QWidget* client = centralWidget())
        client->repaint();
}

// Handles the events that the logo and the lists have no suitable signal for. Returning true ends
// the handling of an event; the others go on to the base class.
bool LumoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openPage(m_settings.gameHomePage);
        return true;
    }
    for (NumberList list : {NumberList::Main, NumberList::Bonus}) {
        QTreeWidget* view = listView(list);
        if (watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            // The first click of the pair has already stored the row's date through itemClicked,
            // so only the look-up is left to do.
            showSelectedDrawing(list);
            return true;
        }
        // From the keyboard, Enter on the current row does what a click and a
        // double-click on it do.
        if (watched == view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Without a current row, as in an empty list, the key is passed on as usual.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && view->currentItem()) {
                // No mouse click came before this, so the date has to be stored here first;
                // otherwise the look-up would use the row clicked last.
                m_history.onItemClicked(view->currentItem()->text(2));
                showSelectedDrawing(list);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void LumoForm::closeEvent(QCloseEvent* event)
{
    // Set before the signal and before the other windows close, so that code run by either can
    // tell that the program is ending.
    m_closing = true;
    Q_EMIT closing();
    // Every other window of the program closes with the main window, the most
    // recently opened first.
    m_windows->closeOpenWindows();
    event->accept();
    QCoreApplication::quit();
}

} // namespace lumo
