// The Wheels window: its controls, their layout and its closing, which ends a run.
#include "frmWheels.h"

#include "platform/QtServices.h"
#include "widgets/FormKeyboard.h"
#include "widgets/FormLayout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Width of the pool grid: the button for a number sits at its offset from the range's lowest
// number, divided by this for the row, with the remainder as the column.
constexpr int GridColumns = 8;

// The bonus field's label, its shortcut on the first of its letters that no
// other control of the window takes: "&Lumo Balls:", "&Bonus numbers:", and
// "St&ar numbers:" where S and T are taken by Save as CSV and Search time.
QString BonusLabel(const QString& name)
{
    const QString taken = QStringLiteral("pngktfusrcoi");
    QString label = name;
    for (qsizetype i = 0; i < label.size(); ++i)
        if (label[i].isLetter() && !taken.contains(label[i].toLower())) {
            // The break has to follow the insertion: the letter has now moved to i + 1, so a
            // further pass would find it again and put another ampersand before it, without end.
            // When every letter is taken, the label gets no shortcut.
            label.insert(i, QLatin1Char('&'));
            break;
        }
    return label + QLatin1Char(':');
}

// Builds both the entries of the guarantee list and the text that selects its default, so the two
// match exactly.
QString GuaranteeChoice(int t, int m)
{
    return QStringLiteral("%1 if %2").arg(t).arg(m);
}

} // namespace

frmWheels::frmWheels(Services services, FileDialogService& fileDialogs, QWidget* parent)
    : frmWheels(services, fileDialogs, GameRules::Lumoria(), parent)
{
}

// The order of the members in the class matters here: m_messages is built before m_services, which
// is made from it. The rules are copied into m_rules, so the caller's object need not outlive the
// window.
frmWheels::frmWheels(Services services, FileDialogService& fileDialogs, const GameRules& rules,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_messages(services.messages, this),
      m_services(WithMessages(services, m_messages)), m_fileDialogs(fileDialogs, this), m_rules(rules)
{
    setObjectName(QStringLiteral("frmWheels"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Wheels"));
    CloseOnEscape(this);
    buildControls();
    connect(&m_job, &WheelJob::finished, this, &frmWheels::onFinished);
    // The timer is only prepared here, to fire every 100 ms once started; a new window has no run
    // to report on.
    m_tick = new QTimer(this);
    m_tick->setInterval(100);
    connect(m_tick, &QTimer::timeout, this, &frmWheels::onProgressTick);
    // Comes after buildControls because it needs the controls in place; it gives the summary its
    // first text, since no control has changed yet to trigger it.
    refreshSummary();
}

frmWheels::~frmWheels()
{
    // closeEvent does the same, but a window deleted directly, for instance along with its parent,
    // gets no close event. The job must have ended before the members it belongs with are
    // destroyed.
    m_job.cancel();
    m_job.wait();
}

void frmWheels::buildControls()
{
    auto* layout = new QHBoxLayout(this);
    buildRequestPanel(layout);

    // Right: the wheel, its proof and its odds.
    auto* right = new QVBoxLayout;
    // The stretch of 1 hands spare width to the wheel's side, while the request panel has no
    // stretch of its own.
    layout->addLayout(right, 1);
    buildWheelPanel(right);
    buildWheelActions(right);
    // Last, because the window's minimum size is known only when both sides hold their controls.
    fitToScreen();
}

void frmWheels::buildRequestPanel(QHBoxLayout* layout)
{
    // Left: what the wheel is to be; it scrolls on a screen too small for all of it.
    auto* request = new QWidget;
    request->setObjectName(QStringLiteral("Request"));
    auto* left = new QVBoxLayout(request);
    left->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("RequestScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With no sideways scrolling, anything wider than the area would be cut off, which is why a
    // minimum width is set once the panel is filled.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll);
    left->addWidget(buildPoolGrid(request));

    auto* form = new QFormLayout;
    left->addLayout(form);
    m_pool = new QLineEdit(this);
    m_pool->setObjectName(QStringLiteral("PoolText"));
    m_pool->setAccessibleName(QStringLiteral("Pool numbers"));
    m_pool->setPlaceholderText(QStringLiteral("such as 3, 7, 12, 19, 25, 33"));
    form->addRow(QStringLiteral("Pool &numbers:"), m_pool);
    // Fires when Enter is pressed or the field loses focus, so a half-typed list is not taken for
    // the pool. The keys and bonus fields below refresh the summary at each change instead.
    connect(m_pool, &QLineEdit::editingFinished, this, &frmWheels::onPoolTyped);
    m_guarantee = new QComboBox(this);
    m_guarantee->setObjectName(QStringLiteral("Guarantee"));
    m_guarantee->setAccessibleName(QStringLiteral("Guarantee"));
    // Lists every pair with 1 <= t <= m <= mainCount, ordered by m and then t; five main numbers
    // give 1 + 2 + 3 + 4 + 5 = 15 entries. Each entry carries its pair as a QPoint, with t in x
    // and m in y, so readers need not parse the text.
    for (int m = 1; m <= m_rules.mainCount; ++m)
        for (int t = 1; t <= m; ++t)
            m_guarantee->addItem(GuaranteeChoice(t, m), QVariant::fromValue(QPoint(t, m)));
    // Chosen before the signal is connected, since refreshSummary would otherwise run while m_keys
    // and m_summary are still null. If the game draws fewer than three main numbers, no entry
    // matches and the first one stays selected.
    m_guarantee->setCurrentText(GuaranteeChoice(3, 3));
    form->addRow(QStringLiteral("&Guarantee:"), m_guarantee);
    connect(m_guarantee, &QComboBox::currentIndexChanged, this, &frmWheels::refreshSummary);
    m_keys = new QLineEdit(this);
    m_keys->setObjectName(QStringLiteral("Keys"));
    m_keys->setAccessibleName(QStringLiteral("Key numbers"));
    m_keys->setPlaceholderText(QStringLiteral("none; up to 4 pool numbers on every ticket"));
    form->addRow(QStringLiteral("&Keys:"), m_keys);
    connect(m_keys, &QLineEdit::textChanged, this, &frmWheels::refreshSummary);
    // For a game whose tickets hold no bonus number, m_bonusNumbers stays null, so code that reads
    // the field has to test it first.
    if (m_rules.ticketBonusCount() > 0) {
        const QString bonusNumbers = BonusNumbersName(m_rules);
        m_bonusNumbers = new QLineEdit(this);
        m_bonusNumbers->setObjectName(QStringLiteral("LumoBalls"));
        m_bonusNumbers->setAccessibleName(bonusNumbers);
        m_bonusNumbers->setPlaceholderText(
            QStringLiteral("%1 to %2 in turn").arg(m_rules.bonusNumberLow()).arg(m_rules.bonusNumberHigh()));
        form->addRow(BonusLabel(bonusNumbers), m_bonusNumbers);
        connect(m_bonusNumbers, &QLineEdit::textChanged, this, &frmWheels::refreshSummary);
    }
    m_seconds = new QDoubleSpinBox(this);
    m_seconds->setObjectName(QStringLiteral("Seconds"));
    m_seconds->setAccessibleName(QStringLiteral("Search seconds"));
    // The range goes before the value because a spin box clamps what it is given to the range in
    // force.
    m_seconds->setRange(1, MaxSearchSeconds);
    m_seconds->setDecimals(0);
    m_seconds->setValue(DefaultSearchSeconds);
    m_seconds->setSuffix(QStringLiteral(" s"));
    form->addRow(QStringLiteral("Search &time:"), m_seconds);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("Summary"));
    m_summary->setWordWrap(true);
    left->addWidget(m_summary);

    buildRunControls(left);
    // Handed over only now that the panel's layout is complete, so the size hint read next counts
    // all of its controls.
    scroll->setWidget(request);
    // As wide as what it holds, with room for the scroll bar it may need.
    scroll->setMinimumWidth(request->minimumSizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
}

QGroupBox* frmWheels::buildPoolGrid(QWidget* request)
{
    auto* gridBox = new QGroupBox(QStringLiteral("&Pool"), request);
    auto* grid = new QGridLayout(gridBox);
    grid->setSpacing(2);
    // A chosen number stands out in the palette's selection colours (and keeps them in a dark theme).
    gridBox->setStyleSheet(QStringLiteral("QToolButton:checked { background: palette(highlight); "
                                          "color: palette(highlighted-text); font-weight: bold; }"));
    for (int n = m_rules.mainLow; n <= m_rules.mainHigh; ++n) {
        // With a lowest number of 1, number 12 has offset 11 and lands in row 1, column 3, both
        // counted from zero.
        const int at = n - m_rules.mainLow;
        auto* button = new QToolButton(gridBox);
        button->setObjectName(QStringLiteral("PoolNumber_%1").arg(n));
        button->setText(QString::number(n));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(QStringLiteral("Number %1").arg(n));
        button->setMinimumSize(32, 28);
        grid->addWidget(button, at / GridColumns, at % GridColumns);
        connect(button, &QToolButton::toggled, this, &frmWheels::onGridToggled);
        // Appended in ascending order with no gaps, which numberButton relies on when it indexes
        // the list by n - mainLow.
        m_numbers.append(button);
    }
    return gridBox;
}

void frmWheels::buildRunControls(QVBoxLayout* left)
{
    auto* runRow = new QHBoxLayout;
    left->addLayout(runRow);
    m_find = new QPushButton(QStringLiteral("&Find Wheel"), this);
    m_find->setObjectName(QStringLiteral("FindWheel"));
    m_full = new QPushButton(QStringLiteral("F&ull Wheel"), this);
    m_full->setObjectName(QStringLiteral("FullWheel"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelSearch"));
    m_cancel->setEnabled(false);
    runRow->addWidget(m_find);
    runRow->addWidget(m_full);
    runRow->addWidget(m_cancel);
    connect(m_find, &QPushButton::clicked, this, &frmWheels::startSearch);
    connect(m_full, &QPushButton::clicked, this, &frmWheels::startFull);
    // Only asks the job to stop and returns at once; unlike closeEvent it does not wait, so the
    // window keeps responding.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_job.cancel(); });
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("SearchProgress"));
    m_progress->setAccessibleName(QStringLiteral("Search progress"));
    m_progress->setRange(0, 1000);
    // A fresh progress bar stands below its minimum and shows no text, so the value must be set
    // for the message to appear.
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("No search yet"));
    left->addWidget(m_progress);
    auto* attribution = new QLabel(SmallestKnownAttribution(), this);
    attribution->setObjectName(QStringLiteral("Attribution"));
    attribution->setWordWrap(true);
    left->addWidget(attribution);
    left->addStretch();
}

void frmWheels::buildWheelPanel(QVBoxLayout* right)
{
    // "Ticket", a column for each main number and one for each bonus number a
    // ticket holds, by the bonus's name (numbered when there are two).
    QStringList headings{QStringLiteral("Ticket")};
    // The column count follows from the headings: five main numbers and one bonus number make 1 +
    // 5 + 1 = 7 columns.
    for (int i = 0; i < m_rules.mainCount + m_rules.ticketBonusCount(); ++i)
        headings << TicketNumberName(m_rules, i);
    m_tickets = new QTableWidget(0, static_cast<int>(headings.size()), this);
    m_tickets->setObjectName(QStringLiteral("Tickets"));
    m_tickets->setAccessibleName(QStringLiteral("Tickets"));
    m_tickets->setHorizontalHeaderLabels(headings);
    m_tickets->verticalHeader()->hide();
    // The columns share the width, yet none is narrower than the widest heading:
    // on a narrow window the table scrolls sideways.
    QHeaderView* ticketsHeader = m_tickets->horizontalHeader();
    ticketsHeader->setSectionResizeMode(QHeaderView::Stretch);
    int widest = 0;
    for (const QString& heading : headings)
        widest = std::max(widest, ticketsHeader->fontMetrics().horizontalAdvance(heading));
    // A section needs its text, the style's margin on both sides and a few spare pixels: a
    // 60-pixel heading with a margin of 4 gives 60 + 8 + 4 = 72. Stretched columns do not shrink
    // below this.
    ticketsHeader->setMinimumSectionSize(
        widest + 2 * ticketsHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, ticketsHeader) +
        4);
    // Both tables have a stretch of 2 and the labels none, so the tables share the spare height
    // equally.
    right->addWidget(m_tickets, 2);
    m_proof = new QLabel(this);
    m_proof->setObjectName(QStringLiteral("Proof"));
    m_proof->setWordWrap(true);
    m_proof->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    right->addWidget(m_proof);
    m_odds = new QTableWidget(0, 3, this);
    m_odds->setObjectName(QStringLiteral("CoverageOdds"));
    m_odds->setAccessibleName(QStringLiteral("Coverage odds"));
    m_odds->setHorizontalHeaderLabels({QStringLiteral("Outcome"), QStringLiteral("Best ticket's chance"),
                                       QStringLiteral("Tickets expected")});
    m_odds->verticalHeader()->hide();
    m_odds->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    right->addWidget(m_odds, 2);
    m_oddsNote = new QLabel(this);
    m_oddsNote->setObjectName(QStringLiteral("OddsNote"));
    m_oddsNote->setWordWrap(true);
    right->addWidget(m_oddsNote);
}

void frmWheels::buildWheelActions(QVBoxLayout* right)
{
    // Two rows of buttons, so that the window fits a small screen at twice the scale.
    auto* actions = new QHBoxLayout;
    auto* moreActions = new QHBoxLayout;
    right->addLayout(actions);
    right->addLayout(moreActions);
    m_saveCsv = new QPushButton(QStringLiteral("&Save as CSV…"), this);
    m_saveCsv->setObjectName(QStringLiteral("SaveCsv"));
    m_print = new QPushButton(QStringLiteral("P&rint…"), this);
    m_print->setObjectName(QStringLiteral("PrintWheel"));
    m_check = new QPushButton(QStringLiteral("&Check Tickets…"), this);
    m_check->setObjectName(QStringLiteral("CheckTickets"));
    auto* close = new QPushButton(QStringLiteral("Cl&ose"), this);
    close->setObjectName(QStringLiteral("CloseWheels"));
    m_printSlips = new QPushButton(QStringLiteral("Print Sl&ips…"), this);
    m_printSlips->setObjectName(QStringLiteral("PrintSlips"));
    // These three act on a wheel, and there is none yet; Check Tickets stays enabled from the
    // start.
    m_saveCsv->setEnabled(false);
    m_print->setEnabled(false);
    m_printSlips->setEnabled(false);
    actions->addWidget(m_saveCsv);
    actions->addWidget(m_print);
    actions->addWidget(m_printSlips);
    actions->addStretch();
    moreActions->addWidget(m_check);
    moreActions->addStretch();
    moreActions->addWidget(close);
    connect(m_saveCsv, &QPushButton::clicked, this, &frmWheels::saveCsv);
    connect(m_print, &QPushButton::clicked, this, &frmWheels::print);
    connect(m_printSlips, &QPushButton::clicked, this, &frmWheels::printSlips);
    connect(m_check, &QPushButton::clicked, this, &frmWheels::checkTickets);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void frmWheels::fitToScreen()
{
    // As large as it was drawn for, yet whole on a small screen, its title bar
    // and the desktop's panel beside it.
    resize(QSize(1100, 760).boundedTo(RoomForWindow(this)).expandedTo(minimumSizeHint()));
}

void frmWheels::closeEvent(QCloseEvent* event)
{
    // Cancelling first keeps the wait short; waiting alone would hold the window until the search
    // had used up its work. Once the event is accepted, the delete-on-close attribute destroys the
    // window.
    m_job.cancel();
    m_job.wait();
    event->accept();
}

} // namespace lumo
