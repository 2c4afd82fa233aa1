/*
 * Builds the main window and carries out what the history code asks of it: enabling commands,
 * setting captions, balls, list rows and status texts. The constructor creates the menu, the
 * controls and the status bar in that order, then sizes the list columns from the finished lists.
 * Clicks on History, Overdue and list rows go to m_history, which was given this form as its view;
 * a double-click or Enter on a row asks it for a drawing and shows that in a viewer window.
 * Closing the window closes the program's other windows and ends the event loop.
 */
#include "LumoForm.h"

#include "BallShape.h"
#include "FormKeyboard.h"
#include "FormLayout.h"
#include "FormPalette.h"
#include "FormWidgets.h"
#include "ViewGame.h"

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

// The window is laid out in twips, 1440 to the inch, and Px turns them into pixels. At 96 dots per
// inch a pixel is 15 twips, so the client area is 585 by 420 pixels.
constexpr int ClientWidthTwips = 8775;
constexpr int ClientHeightTwips = 6300;
constexpr int StatusBarHeightTwips = 315;
constexpr int Panel1WidthTwips = 1635;
constexpr int Panel3WidthTwips = 1620;
// Names the dynamic property in which createListColumns leaves each list's set column widths for
// setListRows to start from.
constexpr const char* BaseColumnWidths = "baseColumnWidths";
// The commands that have a button and so can hold the focus. Print is left out because it exists
// only as a menu action; a new command with a button belongs here, or keepFocusOffCommands will
// overlook it.
constexpr MainCommand AllCommands[] = {MainCommand::Command1,  MainCommand::Quit,      MainCommand::Continue,
                                       MainCommand::QuickPick, MainCommand::SuperPick, MainCommand::Overdue,
                                       MainCommand::History};

// Gives the full-size font of a caption. setCaption starts from this font at each change instead
// of the label's current one, so a caption that was narrowed for a long text does not hand its
// smaller font on to the next.
QFont CaptionFont(MainCaption which)
{
    switch (which) {
    case MainCaption::Label7:
        return FormFont(QStringLiteral("Arial"), 14.25, true);
    case MainCaption::Label8:
        return FormFont(QStringLiteral("Arial"), 12, true);
    case MainCaption::Games:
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
    // Both lists share this hint because eventFilter treats a double-click in either of them
    // alike.
    list->setToolTip(QStringLiteral("DoubleClick a number for more details"));
    // A list's accessible interface does not fall back on its tool tip.
    list->setAccessibleDescription(list->toolTip());
    list->setRootIsDecorated(false);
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

// m_history is handed this form while none of its controls exist yet, so its constructor must not
// call back into the form. Calls become possible once the build methods below have run.
LumoForm::LumoForm(SessionState& state, HistoryStore& store, Services services, Settings settings,
                   QWidget* parent)
    : QMainWindow(parent), m_state(state), m_services(services), m_settings(std::move(settings)),
      m_history(state, store, *this, services)
{
    setObjectName(QStringLiteral("LumoForm"));
    m_windows = new WindowWatcher(this, this);
    setWindowTitle(QStringLiteral("Lumoria"));
    // With CustomizeWindowHint the title bar gets just the parts named here. The maximize button
    // is left out, which agrees with the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    // Passes the loaded drawings on as a signal, so that other parts can listen to the form
    // without knowing m_history.
    m_history.onLoaded = [this](const QList<DrawingRecord>& drawings) { Q_EMIT historyLoaded(drawings); };

    // The menu comes first because buildControls puts m_filtersAction on the Quick Pick button,
    // and that action is created in buildMenu.
    buildMenu();
    buildControls();
    buildStatusBar();
    // Holds the window at its size hint: the fixed client area plus the menu bar and the status
    // bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Start-up: only the commands that need no statistics are usable.
    for (MainCommand command :
         {MainCommand::Command1, MainCommand::Overdue, MainCommand::QuickPick, MainCommand::Print,
          MainCommand::Quit, MainCommand::Continue, MainCommand::SuperPick})
        setCommandEnabled(command, false);
    // The column widths are shares of m_list1's width, so this has to follow buildControls, which
    // places the lists.
    createListColumns();
    if (m_settings.seedRandomFromClock)
        m_state.random.SeedFromClock();
    // Load History was not disabled above and is the step the opening caption asks for, so it gets
    // the first focus.
    m_historyButton->setFocus();
    // The command buttons down the left side first, then the lists and the buttons under them.
    SetTabOrderByPlace(this, Px(300));

    // The size must be settled before centring, which would otherwise work from the wrong width
    // and height.
    adjustSize();
    CenterOnScreen(this);
}

LumoForm::~LumoForm() = default;

// Creates the menus and keeps most actions in members. Only Exit and Help are connected here,
// since the form carries them out by itself.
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
    m_ticketValueAction = play->addAction(QStringLiteral("Ticket &Value…"));
    m_ticketValueAction->setObjectName(QStringLiteral("mnuTicketValue"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* helpAction = help->addAction(QStringLiteral("NY Lottery Quorvex &Help"));
    helpAction->setObjectName(QStringLiteral("mnuHPB"));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    // The help page is read from the settings when the action is triggered, not when the menu is
    // built.
    connect(helpAction, &QAction::triggered, this,
            [this] { openPage(QUrl::fromLocalFile(m_settings.helpPage)); });
    m_aboutAction = help->addAction(QStringLiteral("&About the NY Lottery Quorvex"));
    m_aboutAction->setObjectName(QStringLiteral("mnuHAbout"));
    m_aboutAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));

    // Shortcuts work from anywhere in the window, menus open or not.
    for (QAction* action : {m_printAction, m_importAction, exitAction, m_searchAction, helpAction,
                            m_aboutAction, m_analysisAction, m_wheelsAction, m_filtersAction}) {
        // The actions missing from this list, such as Export and Undo, have no shortcut of their
        // own and work from the menu alone.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

// Places the controls at fixed positions, without a layout. Siblings created later lie in front of
// earlier ones, so the order of creation matters wherever controls overlap.
void LumoForm::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The children are placed by hand and give the client no size hint, so its size is set
    // outright; the window's fixed size follows from it.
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
    // Kept in order of creation: 0 is the simulator group, 1 the pick group and 2 the data group.
    // The buttons below choose their parent by this index.
    std::array<QGroupBox*, 3> frames{};
    std::size_t frameIndex = 0;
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
        // Positions are given in client coordinates, but a child is placed relative to its frame,
        // so the frame's corner is taken off. Command1 at 480, 1440 in the frame at 360, 1080
        // lands 120 twips right and 360 twips down inside it. The frame must already be in place.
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
    // If the image cannot be rendered, the name stands in for it. The label stays clickable either
    // way, because the event filter sits on the label and not on the picture.
    if (m_logo->pixmap().isNull())
        m_logo->setText(QStringLiteral("Lumoria"));
    PlaceTwips(m_logo, 480, 180, 1200, 720);
    // A plain QLabel has no click signal, so eventFilter watches for the release of the left
    // button.
    m_logo->installEventFilter(this);

    m_label7 = MakeLabel(client, "Label7", QStringLiteral("Top Lumoria Numbers Picked"),
                         CaptionFont(MainCaption::Label7));
    PlaceTwips(m_label7, 2460, 360, 5475, 375);

    // Each number sits in the middle of its circle: the circle is 735 twips wide and the label
    // 495, which leaves 120 on either side, so a circle at 2880 has its label at 3000. The balls
    // are 780 twips apart, with a wider step of 1080 before the last one.
    static constexpr int shapeLefts[] = {2880, 3660, 4440, 5220, 6000, 7080};
    static constexpr int labelLefts[] = {3000, 3780, 4560, 5340, 6120, 7200};
    const QFont ballFont = FormFont(QStringLiteral("MS Sans Serif"), 18, true);
    for (int k = 0; k < 6; ++k) {
        // Index 5 is the bonus ball. setBallVisible relies on the same position to show or hide
        // the "LB" caption with it.
        const bool bonus = k == 5;
        auto* shape = new BallShape(bonus ? LightYellow() : QColor(Qt::white), client);
        shape->setObjectName(QStringLiteral("Shape1_%1").arg(k));
        shape->setProperty("index", k);
        PlaceTwips(shape, shapeLefts[k], 1140, 735, 675);
        m_shapes[static_cast<std::size_t>(k)] = shape;

        auto* ball = new QLabel(client);
        ball->setObjectName(QStringLiteral("Label1_%1").arg(k));
        ball->setProperty("index", k);
        ball->setFont(ballFont);
        ball->setAlignment(Qt::AlignCenter);
        ball->setAttribute(Qt::WA_TranslucentBackground);
        // The circles are created in fixed light colours, so the numbers get fixed dark ones. Text
        // in the window's own colour would be hard to read on them under a dark palette.
        QPalette palette = ball->palette();
        palette.setColor(QPalette::WindowText, bonus ? QColor(Qt::black) : Navy());
        ball->setPalette(palette);
        PlaceTwips(ball, labelLefts[k], 1260, 495, 435);
        m_balls[static_cast<std::size_t>(k)] = ball;
    }
    m_lb = MakeLabel(client, "Label2", QStringLiteral("LB"), FormFont(QStringLiteral("Verdana"), 14.25));
    colourLabel2();
    PlaceTwips(m_lb, 7260, 1860, 435, 375);

    m_label8 = MakeLabel(client, "Label8", QStringLiteral("Click Load History to get started"),
                         CaptionFont(MainCaption::Label8));
    PlaceTwips(m_label8, 2820, 2400, 4635, 375);

    m_list1 = MakeList(client, "ListView1");
    PlaceTwips(m_list1, 2160, 2940, 2955, 1815);
    m_list2 = MakeList(client, "ListView2");
    PlaceTwips(m_list2, 5400, 2940, 3015, 1815);
    m_list1->setAccessibleName(QStringLiteral("Numbers"));
    m_list2->setAccessibleName(QStringLiteral("Lumo Balls"));
    for (QTreeWidget* list : {m_list1, m_list2}) {
        // Mouse events arrive at a list's viewport and key presses at the list itself, so
        // eventFilter has to be installed on both.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // Column 2 is the "Last Date" text, and it is what identifies the row to m_history.
        // Changing the column order means changing this and the Enter handling in eventFilter.
        connect(list, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem* item) { m_history.onItemClicked(item->text(2)); });
    }

    m_command1 = MakeButton(frames[0], "Command1", QStringLiteral("Start"),
                            QStringLiteral("Start New Drawing Simulations"), buttonFont);
    placeInFrame(m_command1, 480, 1440, 1095, 375);
    m_quit = MakeButton(frames[0], "Quit", QStringLiteral("Stop"),
                        QStringLiteral("Stop Glimball Drawing Simulations"), buttonFont);
    placeInFrame(m_quit, 480, 2040, 1095, 375);
    m_continue = MakeButton(frames[0], "Continue", QStringLiteral("Continue"),
                            QStringLiteral("Pick up where you left off"), buttonFont);
    placeInFrame(m_continue, 480, 2640, 1095, 375);
    m_quickPick = MakeButton(frames[1], "QuickPick", QStringLiteral("Quick Pick"),
                             QStringLiteral("Generate a QuickPick"), buttonFont);
    placeInFrame(m_quickPick, 480, 3840, 1095, 375);
    // A right click on Quick Pick offers the filters it draws under.
    m_quickPick->addAction(m_filtersAction);
    m_quickPick->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_superPick = MakeButton(frames[1], "SuperPick", QStringLiteral("Super Picks"),
                             QStringLiteral("Generate a SuperPick"), buttonFont);
    placeInFrame(m_superPick, 480, 4440, 1095, 375);
    // The window's cancel button: Esc clicks it, but only while it is enabled.
    m_superPick->setShortcut(QKeySequence(Qt::Key_Escape));
    m_enterResults =
        MakeButton(frames[2], "EnterResults", QStringLiteral("Enter Results"),
                   QStringLiteral("Enter new Lumoria drawing results into the database"), buttonFont);
    placeInFrame(m_enterResults, 480, 5640, 1215, 375);

    const QFont sansSerif = FormFont(QStringLiteral("MS Sans Serif"), 8.25);
    m_historyButton = MakeButton(client, "History", QStringLiteral("Load History"),
                                 QStringLiteral("Load Previous Winners"), sansSerif);
    PlaceTwips(m_historyButton, 3000, 4920, 1215, 375);
    m_overdue = MakeButton(client, "Overdue", QStringLiteral("Overdue"),
                           QStringLiteral("View Numbers that haven't been picked in a while"), sansSerif);
    PlaceTwips(m_overdue, 4560, 4920, 1215, 375);
    m_command2 = MakeButton(client, "Command2", QStringLiteral("Exit"), QString(), sansSerif);
    PlaceTwips(m_command2, 6120, 4920, 1215, 375);

    m_games = MakeLabel(client, "Games", QStringLiteral("History Games:"), CaptionFont(MainCaption::Games),
                        Qt::AlignLeft | Qt::AlignVCenter);
    PlaceTwips(m_games, 4020, 5700, 2295, 255);

    connect(m_historyButton, &QPushButton::clicked, this, [this] { m_history.onHistoryClicked(); });
    connect(m_overdue, &QPushButton::clicked, this, [this] { m_history.onOverdueClicked(); });
    connect(m_command2, &QPushButton::clicked, this, &LumoForm::exitProgram);
}

// Creates three sunken panels in a bar of fixed size: first game, note and last game. Their final
// widths come from fitStatusPanels.
void LumoForm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedSize(Px(ClientWidthTwips), Px(StatusBarHeightTwips));
    const QFont font = FormFont(QStringLiteral("MS Sans Serif"), 8.25);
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
    m_panel1 = panel("StatusBar1_Panel1", QStringLiteral("First Game in History:"), Panel1WidthTwips);
    // The middle panel takes the rest: bar width less the other two and 40 twips.
    m_panel2 =
        panel("StatusBar1_Panel2", QString(), ClientWidthTwips - (Panel3WidthTwips + Panel1WidthTwips) - 40);
    m_panel3 = panel("StatusBar1_Panel3", QStringLiteral("Last Game in History:"), Panel3WidthTwips);
    // The middle panel was created 8775 - (1620 + 1635) - 40 = 5480 twips wide. That is only a
    // start: this call sets it again from the real pixel widths, and needs all three panels to
    // exist.
    fitStatusPanels();
}

// Sets the headings and the set widths of both lists. With ListView1 at 197 pixels, its divisors
// 3.7, 3.8 and 2.8 give columns of 53, 51 and 70 pixels, fractions being dropped.
void LumoForm::createListColumns()
{
    // Every width is a share of ListView1's width, for both lists.
    struct Column
    {
        const char* title;
        double divisor;
    };
    auto create = [this](QTreeWidget* list, std::initializer_list<Column> columns) {
        QStringList titles;
        for (const Column& column : columns)
            titles << QLatin1String(column.title);
        list->setHeaderLabels(titles);
        QList<int> widths;
        for (const Column& column : columns)
            widths.append(static_cast<int>(m_list1->width() / column.divisor));
        // Stored apart from the live widths, so that setListRows begins from the same figures at
        // each fill and a column widened for one set of rows can shrink back for the next.
        list->setProperty(BaseColumnWidths, QVariant::fromValue(widths));
        for (int index = 0; index < widths.size(); ++index)
            list->setColumnWidth(index, widths.at(index));
        list->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    };
    create(m_list1, {{"Number", 3.7}, {"Won", 3.8}, {"Last Date", 2.8}});
    create(m_list2, {{"Lumoball", 3.5}, {"Won", 4.3}, {"Last Date", 2.6}});
}

// Maps a command to its button. Print has none and gives null, so callers must deal with Print
// first or test the result.
QPushButton* LumoForm::commandButton(MainCommand command) const
{
    switch (command) {
    case MainCommand::Command1:
        return m_command1;
    case MainCommand::Quit:
        return m_quit;
    case MainCommand::Continue:
        return m_continue;
    case MainCommand::QuickPick:
        return m_quickPick;
    case MainCommand::SuperPick:
        return m_superPick;
    case MainCommand::Overdue:
        return m_overdue;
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
    // A widget counts as enabled only while its parents are too, so this reports false for a
    // button whose frame or window is disabled, whatever setCommandEnabled last set.
    return commandButton(command)->isEnabled();
}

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
    // Print has no button to focus, so asking for it does nothing.
    if (QPushButton* button = commandButton(command))
        button->setFocus(Qt::OtherFocusReason);
}

// Moves the focus to the client area if a command button holds it, so that a key such as Space
// does not press that button. Focus on a list or another control is left where it is.
void LumoForm::keepFocusOffCommands()
{
    QWidget* focused = focusWidget();
    const bool onCommand =
        std::any_of(std::begin(AllCommands), std::end(AllCommands),
                    [&](MainCommand command) { return focused && focused == commandButton(command); });
    if (onCommand)
        centralWidget()->setFocus(Qt::OtherFocusReason);
}

// Marks the history as stale and then takes the same path as the Load History button. The flag is
// also the result: if it is still set afterwards, the load did not go through and false is
// returned.
bool LumoForm::reloadHistory()
{
    m_state.history.HistoryStale = true;
    m_history.onHistoryClicked();
    return !m_state.history.HistoryStale;
}

// Sets one of the three captions. The indent counts spaces: 3 with a space 4 pixels wide moves the
// text in by 12 pixels, and 0 or less passes -1, which gives QLabel its default indent back.
void LumoForm::setCaption(MainCaption which, const QString& text, int indent)
{
    QLabel* label = which == MainCaption::Label7   ? m_label7
                    : which == MainCaption::Label8 ? m_label8
                                                   : m_games;
    label->setText(text);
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
    m_panel1->setText(firstGame);
    m_panel3->setText(lastGame);
    fitStatusPanels();
}

// The full note is kept in m_statusNote because the panel may show it shortened. The tool tip and
// the accessible name carry the whole text, and a tool tip that merely repeats the note is not
// added a second time.
void LumoForm::showStatusNote(const QString& text, const QString& toolTip)
{
    m_statusNote = text;
    m_panel2->setToolTip(toolTip.isEmpty() || toolTip == text ? text : text + QLatin1Char('\n') + toolTip);
    m_panel2->setAccessibleName(text);
    fitStatusPanels();
}

void LumoForm::fitStatusPanels()
{
    // Panels 1 and 3 keep their set widths unless their text needs more, so a
    // date never gets cut off; the middle panel takes what is left.
    auto fit = [](QLabel* panel, int widthTwips) {
        // The text's width plus both frame edges and 6 pixels. A text of 130 pixels in a frame of
        // 1 needs 138, which wins over the 109 pixels that 1635 twips make at 96 dots per inch.
        const int needed =
            panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth() + 6;
        panel->setFixedWidth(qMax(Px(widthTwips), needed));
    };
    fit(m_panel1, Panel1WidthTwips);
    fit(m_panel3, Panel3WidthTwips);
    // Must follow the two fits above, since it subtracts their new widths. The subtraction can go
    // below zero when both outer texts are long, hence the floor of 0.
    m_panel2->setFixedWidth(qMax(0, Px(ClientWidthTwips) - m_panel1->width() - m_panel3->width() - Px(40) -
                                        statusBar()->layout()->spacing() * 2 - 8));
    const int room = m_panel2->width() - 2 * m_panel2->frameWidth() - 6;
    // Shortened from the stored note and not from the text on show, so that letters dropped
    // earlier come back when the panel grows.
    m_panel2->setText(m_panel2->fontMetrics().elidedText(m_statusNote, Qt::ElideMiddle, qMax(0, room)));
}

void LumoForm::colourLabel2()
{
    // "LB" stands on the window itself, not on a ball: red, made lighter on a
    // dark background so that it stays readable there.
    QPalette red = m_lb->palette();
    red.setColor(QPalette::WindowText, IsDarkPalette(palette()) ? QColor(255, 128, 128) : QColor(Qt::red));
    m_lb->setPalette(red);
}

void LumoForm::changeEvent(QEvent* event)
{
    // The window's palette changes with the system's theme, and "LB" has its own colour that must
    // be chosen anew. colourLabel2 changes the label's palette, not the form's, so it does not
    // bring this event about again.
    if (event->type() == QEvent::PaletteChange)
        colourLabel2();
    QMainWindow::changeEvent(event);
}

// The index runs from 0 to 5, in the order in which buildControls made the balls. An empty text
// blanks the ball but leaves its circle; hiding both is up to setBallVisible.
void LumoForm::setBallText(int index, const QString& text)
{
    QLabel* ball = m_balls.at(static_cast<std::size_t>(index));
    ball->setText(text);
    // A screen reader hears "Ball 1: 23"; an empty ball says nothing.
    ball->setAccessibleName(BallAccessibleName(index, text));
}

void LumoForm::setBallVisible(int index, bool visible)
{
    m_balls.at(static_cast<std::size_t>(index))->setVisible(visible);
    m_shapes.at(static_cast<std::size_t>(index))->setVisible(visible);
    if (index == 5)
        m_lb->setVisible(visible);
}

// Replaces the rows of both lists and fits their columns. Each column has three widths: the least
// that leaves its text whole, a comfortable one, and the starting width, which is never below the
// other two.
void LumoForm::setListRows(const QList<ListRow>& mainRows, const QList<ListRow>& bonusRows)
{
    auto fill = [](QTreeWidget* list, const QList<ListRow>& rows) {
        // Deletes the old items, and the current row with them, so no item pointer may be kept
        // across a refill. The new items belong to the list once they are added.
        list->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(rows.size());
        for (const ListRow& row : rows) {
            auto* item = new QTreeWidgetItem(QStringList{row.number, row.won, row.lastDate});
            item->setTextAlignment(1, Qt::AlignCenter);
            items.append(item);
        }
        list->addTopLevelItems(items);
        // A column keeps its set width unless a text needs more (a simulated
        // count runs to ten digits): then it widens rather than cut the number,
        // and the columns with room to spare give way, so that the last one
        // still ends before the scroll bar.
        const QList<int> base = list->property(BaseColumnWidths).value<QList<int>>();
        const QFontMetrics metrics = list->fontMetrics();
        QStyle* style = list->style();
        // Room around a text: comfortable, and the least that leaves it whole.
        const int comfortable = 2 * metrics.averageCharWidth() + 4;
        const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 2;
        const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header()) + 2;
        QList<int> widths, wanted, least;
        for (int column = 0; column < base.size(); ++column) {
            int widest = 0;
            for (const ListRow& row : rows)
                widest = qMax(widest, metrics.horizontalAdvance(column == 0   ? row.number
                                                                : column == 1 ? row.won
                                                                              : row.lastDate));
            const int header = metrics.horizontalAdvance(list->headerItem()->text(column)) + headerMargin;
            least.append(qMax(header, widest + cellMargin));
            wanted.append(qMax(least.last(), widest + comfortable));
            widths.append(qMax(base.at(column), wanted.last()));
        }
        // Room for a vertical scroll bar is set aside whether or not one is showing, so it cannot
        // cover the last column when it appears.
        const int room = list->width() - 2 * list->frameWidth() -
                         style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        int excess = std::accumulate(widths.cbegin(), widths.cend(), 0) - room;
        // Columns shrink from the left, first to their comfortable widths and then, if that falls
        // short, to the least. Say the widths are 53, 80, 70, wanted 48, 80, 66, least 44, 72, 58
        // and the room is 190: the excess is 13, the first pass takes 5 and 4, the second takes 4
        // more from the first column, and 44, 80, 66 fit exactly. Any excess left after both
        // passes stays, so text is not cut for it.
        for (const QList<int>& floor : {wanted, least}) {
            for (int column = 0; excess > 0 && column < widths.size(); ++column) {
                const int giving = qMax(0, qMin(excess, widths.at(column) - floor.at(column)));
                widths[column] -= giving;
                excess -= giving;
            }
        }
        for (int column = 0; column < widths.size(); ++column)
            list->setColumnWidth(column, widths.at(column));
    };
    fill(m_list1, mainRows);
    fill(m_list2, bonusRows);
}

void LumoForm::repaintNow()
{
    // repaint draws at once, where update would wait for the event loop. A long run that does not
    // return to the loop can still show its progress this way.
    if (QWidget* client = centralWidget())
        client->repaint();
}

QTreeWidget* LumoForm::listView(NumberList list) const
{
    return list == NumberList::Main ? m_list1 : m_list2;
}

// Handles clicks on the logo and the opening of a drawing from either list. Returning true ends
// the event here, so the widget's own handling of it does not run as well; other events go on to
// the base class.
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
            // The first click of the pair has already reached m_history through itemClicked, so
            // only the second step is left to do.
            showSelectedDrawing(list);
            return true;
        }
        // From the keyboard, Enter on the current row does what a click and a
        // double-click on it do.
        if (watched == view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && view->currentItem()) {
                // No click came before the key, so the click step is done here first, in the same
                // order as with the mouse.
                m_history.onItemClicked(view->currentItem()->text(2));
                showSelectedDrawing(list);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Shows the drawing that m_history finds for the list, or does nothing if it finds none. The
// viewer is created and centred when first needed and then reused, so it opens again where the
// user left it.
void LumoForm::showSelectedDrawing(NumberList list)
{
    const std::optional<ViewedDrawing> viewed = m_history.onListDoubleClicked(list);
    if (!viewed)
        return;
    if (!m_viewer) {
        m_viewer = new ViewGame(this);
        CenterOnScreen(m_viewer);
    }
    m_viewer->showDrawing(viewed->drawing, viewed->heading);
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

// Shared by the logo and the help command. A page that cannot be opened is reported with its
// address, so the user can still go there by hand.
void LumoForm::openPage(const QUrl& address)
{
    if (!m_services.browser.open(address))
        m_services.messages.inform(
            QStringLiteral("Could not open %1 in your web browser.").arg(address.toDisplayString()),
            MessageService::Icon::Information);
}

void LumoForm::exitProgram()
{
    // close runs closeEvent before it returns, so listeners have been told and the other windows
    // dealt with by the time quit is called.
    close();
    QCoreApplication::quit();
}

void LumoForm::closeEvent(QCloseEvent* event)
{
    // Set before the signal goes out, so that code running in answer to it already finds the form
    // marked as closing.
    m_closing = true;
    Q_EMIT closing();
    // Every other window of the program closes with the main window, the most
    // recently opened first.
    m_windows->closeOpenWindows();
    // The close is accepted without conditions; nothing that runs above can call it off. quit then
    // ends the event loop even if some window is still open.
    event->accept();
    QCoreApplication::quit();
}

} // namespace lumo
