#include "frmAnalysis.h"

#include "AnalysisCharts.h"
#include "ChartPanel.h"
#include "Fairness.h"
#include "domain/DateText.h"
#include "domain/DisplayText.h"
#include "widgets/BallBoxes.h"
#include "widgets/FormLayout.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

namespace {

QLabel* MakeHeading(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QStringList TimesDrawnToolTips(const NumberFigures& figures)
{
    QStringList tips;
    for (const NumberFigure& figure : figures.numbers)
        tips.append(TimesDrawnToolTip(figures, figure));
    return tips;
}

QStringList GapToolTips(const NumberFigures& figures)
{
    QStringList tips;
    for (const NumberFigure& figure : figures.numbers)
        tips.append(GapToolTip(figures, figure));
    return tips;
}

// A window drawn light on dark.
bool IsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

frmAnalysis::frmAnalysis(Services services, FileDialogService& fileDialogs, quint64 seed, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_fileDialogs(fileDialogs), m_initialSeed(seed)
{
    setObjectName(QStringLiteral("frmAnalysis"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Analysis - Lumoria"));
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));

    m_summary = MakeText(this, "Summary");
    m_noHistory = MakeText(this, "NoHistory");
    m_noHistory->setAlignment(Qt::AlignCenter);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    m_tabs->setAccessibleName(QStringLiteral("Analysis"));
    // Pages start empty; each is built when first shown (see fillTab).
    const std::array<std::pair<const char*, QString>, TabCount> pages{{
        {"TimesDrawn", QStringLiteral("Times &Drawn")},
        {"SinceLastDrawn", QStringLiteral("Since &Last Drawn")},
        {"Fairness", QStringLiteral("&Fairness")},
        {"TicketCheck", QStringLiteral("Ticket &Check")},
        {"Backtest", QStringLiteral("&Backtest")},
    }};
    for (const auto& [name, title] : pages) {
        auto* page = new QWidget();
        page->setObjectName(QLatin1String(name));
        page->setAccessibleName(QString(title).remove(QLatin1Char('&'))); // focused after its Alt+letter
        new QVBoxLayout(page);
        m_tabs->addTab(page, title);
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmAnalysis::fillTab);
    m_tabs->tabBar()->installEventFilter(this);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_pages->addWidget(m_noHistory);
    m_pages->addWidget(m_tabs);
    m_status = MakeText(this, "Status");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);

    connect(&m_job, &BacktestJob::progressed, this, &frmAnalysis::onBacktestProgress);
    connect(&m_job, &BacktestJob::finished, this, &frmAnalysis::onBacktestFinished);
    connect(&m_job, &BacktestJob::cancelled, this, &frmAnalysis::onBacktestCancelled);

    // Small enough for a 1280×800 screen at twice the scale; the pages scroll
    // where they need more room.
    setMinimumSize(560, 340);
    resize(QSize(1080, 760).boundedTo(RoomForWindow(this)).expandedTo(minimumSize()));
    setUnavailable(QStringLiteral("The history is not loaded."));
}

frmAnalysis::~frmAnalysis()
{
    m_job.cancel();
    m_job.wait();
}

void frmAnalysis::buildChartTab(QWidget* tab, const QString& name, const QString& note,
                                std::array<ChartPanel*, 2>& panels)
{
    panels[0] = new ChartPanel(name + QStringLiteral("Main"), m_services.messages, m_fileDialogs, tab);
    panels[1] = new ChartPanel(name + QStringLiteral("Bonus"), m_services.messages, m_fileDialogs, tab);
    auto* splitter = new QSplitter(Qt::Vertical, tab);
    splitter->addWidget(panels[0]);
    splitter->addWidget(panels[1]);
    splitter->setChildrenCollapsible(false);
    for (ChartPanel* panel : panels)
        connect(panel, &ChartPanel::status, this, &frmAnalysis::showStatus);
    auto* layout = static_cast<QVBoxLayout*>(tab->layout());
    layout->addWidget(splitter, 1);
    layout->addWidget(MakeText(tab, qPrintable(name + QStringLiteral("Note")), note));
}

void frmAnalysis::buildFairnessTab(QWidget* tab)
{
    m_fairnessTable = MakeTableView(tab, "FairnessTable", QStringLiteral("Fairness tests"));
    m_mainVerdict = MakeText(tab, "MainVerdict");
    m_bonusVerdict = MakeText(tab, "BonusVerdict");
    auto* method = MakeText(
        tab, "FairnessMethod",
        QStringLiteral(
            "Pearson's chi-square test compares every number's count with the count a fair draw gives on "
            "average. Five different main numbers are drawn together, which keeps their counts closer to "
            "each "
            "other than independent draws would: their statistic is scaled by 55/51 and tested with 55 "
            "degrees "
            "of freedom; the Lumo Ball's is tested with 51. The p-value is the chance that a fair draw "
            "spreads "
            "its counts at least this unevenly. Below 0.01 the result is called unusual, yet one fair draw "
            "in a "
            "hundred gets there too."));
    auto* layout = static_cast<QVBoxLayout*>(tab->layout());
    layout->addWidget(m_fairnessTable);
    layout->addWidget(m_mainVerdict);
    layout->addWidget(m_bonusVerdict);
    layout->addSpacing(12);
    layout->addWidget(method);
    layout->addStretch(1);
}

void frmAnalysis::buildTicketTab(QWidget* tab)
{
    auto* boxes = new QGridLayout();
    m_ticketBoxes = MakeBallBoxes(tab, int(BallTextMaxLength));
    for (int i = 0; i < BallBoxCount; ++i) {
        QLineEdit* box = m_ticketBoxes[static_cast<std::size_t>(i)];
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        auto* label = new QLabel(BallCaption(i), tab);
        label->setBuddy(box);
        label->setAlignment(Qt::AlignCenter);
        boxes->addWidget(box, 0, i);
        boxes->addWidget(label, 1, i);
        connect(box, &QLineEdit::returnPressed, this, &frmAnalysis::onCheckTicket);
    }
    auto* check = new QPushButton(QStringLiteral("C&heck Ticket"), tab);
    check->setObjectName(QStringLiteral("CheckTicket"));
    check->setAutoDefault(false);
    connect(check, &QPushButton::clicked, this, &frmAnalysis::onCheckTicket);
    boxes->addWidget(check, 0, BallBoxCount);
    boxes->setColumnStretch(BallBoxCount + 1, 1);

    m_ticketSummary = MakeText(tab, "TicketSummary",
                               QStringLiteral("Type five main numbers and a Lumo Ball to see how the ticket "
                                              "would have fared in every stored drawing."));
    auto* outcomes = new QWidget(tab);
    auto* outcomesLayout = new QVBoxLayout(outcomes);
    outcomesLayout->setContentsMargins(0, 0, 0, 0);
    outcomesLayout->addWidget(MakeHeading(outcomes, QStringLiteral("Outcomes")));
    m_outcomeTable =
        MakeTableView(outcomes, "TicketOutcomes", QStringLiteral("Ticket outcomes beside a random ticket's"));
    outcomesLayout->addWidget(m_outcomeTable);
    outcomesLayout->addStretch(1);
    auto* hits = new QWidget(tab);
    auto* hitsLayout = new QVBoxLayout(hits);
    hitsLayout->setContentsMargins(0, 0, 0, 0);
    hitsLayout->addWidget(
        MakeHeading(hits, QStringLiteral("Three or more main numbers or the Lumo Ball, newest first")));
    m_hitsTable = MakeTableView(
        hits, "TicketHits",
        QStringLiteral("Drawings where the ticket met three or more main numbers or the Lumo Ball"));
    hitsLayout->addWidget(m_hitsTable);
    auto* splitter = new QSplitter(Qt::Horizontal, tab);
    splitter->addWidget(outcomes);
    splitter->addWidget(hits);
    splitter->setChildrenCollapsible(false);

    auto* layout = static_cast<QVBoxLayout*>(tab->layout());
    layout->addLayout(boxes);
    layout->addWidget(m_ticketSummary);
    layout->addWidget(splitter, 1);
}

ChartPanel* frmAnalysis::chartPanel(const QString& name) const
{
    return findChild<ChartPanel*>(name);
}

void frmAnalysis::setUnavailable(const QString& reason)
{
    m_job.cancel();
    ++m_historyGeneration;
    m_available = false;
    m_history = UsableHistory();
    m_summary->setText(reason);
    m_noHistory->setText(reason);
    m_pages->setCurrentWidget(m_noHistory);
}

void frmAnalysis::setHistory(const UsableHistory& history)
{
    m_job.cancel();
    ++m_historyGeneration;
    m_history = history;
    m_summary->setText(HistorySummary(history));
    if (history.isEmpty()) {
        setUnavailable(HistorySummary(history));
        return;
    }
    m_available = true;
    m_main = ComputeNumberFigures(history, BallKind::Main);
    m_bonus = ComputeNumberFigures(history, BallKind::Bonus);
    m_filled.fill(false);
    m_pages->setCurrentWidget(m_tabs);
    fillTab(m_tabs->currentIndex());
}

void frmAnalysis::buildTab(int index)
{
    if (index < 0 || index >= TabCount || m_built[static_cast<std::size_t>(index)])
        return;
    m_built[static_cast<std::size_t>(index)] = true;
    QWidget* page = m_tabs->widget(index);
    // Built apart and then shown: children added to a page already on screen
    // would appear only once the event loop ran, too late to take the focus.
    auto* content = new QWidget();
    content->setObjectName(page->objectName() + QStringLiteral("Content"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (static_cast<Tab>(index)) {
    case TimesDrawnTab:
        buildChartTab(content, QStringLiteral("TimesDrawn"), TimesDrawnNote(), m_timesDrawn);
        break;
    case SinceLastDrawnTab:
        buildChartTab(content, QStringLiteral("Gap"), GapNote(), m_gaps);
        break;
    case FairnessTab:
        buildFairnessTab(content);
        break;
    case TicketCheckTab:
        buildTicketTab(content);
        break;
    case BacktestTab:
        buildBacktestTab(content);
        break;
    case TabCount:
        break;
    }
    // The page scrolls when the window is smaller than its content needs.
    auto* scroll = new QScrollArea();
    scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    page->layout()->addWidget(scroll);
    scroll->show();
    content->show();
}

void frmAnalysis::fillTab(int index)
{
    buildTab(index);
    if (!m_available || index < 0 || index >= TabCount || m_filled[static_cast<std::size_t>(index)])
        return;
    m_filled[static_cast<std::size_t>(index)] = true;
    switch (static_cast<Tab>(index)) {
    case TimesDrawnTab:
    case SinceLastDrawnTab:
        fillChartTab(static_cast<Tab>(index));
        break;
    case FairnessTab:
        fillFairnessTab();
        break;
    case TicketCheckTab:
        showTicketReport();
        break;
    case BacktestTab:
        resetBacktest();
        break;
    case TabCount:
        break;
    }
}

void frmAnalysis::fillChartTab(Tab tab)
{
    const std::array<const NumberFigures*, 2> figures{&m_main, &m_bonus};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const NumberFigures& kind = *figures[i];
        if (tab == TimesDrawnTab) {
            m_timesDrawn[i]->setContent(
                MakeTimesDrawnChart(kind, TimesDrawnToolTips(kind), IsDark(palette())), TimesDrawnTable(kind),
                TimesDrawnCsv(kind), TimesDrawnDescription(kind));
        } else {
            m_gaps[i]->setContent(MakeGapChart(kind, GapToolTips(kind), IsDark(palette())), GapTable(kind),
                                  GapsCsv(kind), GapDescription(kind));
        }
    }
    // Both tables as wide as the wider: the two charts line up.
    const std::array<ChartPanel*, 2>& panels = tab == TimesDrawnTab ? m_timesDrawn : m_gaps;
    const int width =
        std::max(panels[0]->tableView()->minimumWidth(), panels[1]->tableView()->minimumWidth());
    for (ChartPanel* panel : panels)
        panel->tableView()->setFixedWidth(width);
}

void frmAnalysis::fillFairnessTab()
{
    const ChiSquareTest main = FairnessTest(m_main);
    const ChiSquareTest bonus = FairnessTest(m_bonus);
    const GameRules& rules = m_main.rules;
    FitTableToContents(m_fairnessTable, ShowTable(m_fairnessTable, FairnessTable(main, bonus, rules)));
    m_mainVerdict->setText(FairnessSentence(BallKindName(BallKind::Main, rules), main));
    m_bonusVerdict->setText(FairnessSentence(BallKindName(BallKind::Bonus, rules), bonus));
}

void frmAnalysis::onCheckTicket()
{
    // The ticket of the history's game: its main numbers, then the bonus numbers a player picks.
    const GameRules& rules = m_history.rules();
    const int needed = std::min<int>(int(m_ticketBoxes.size()), rules.mainCount + rules.ticketBonusCount());
    QStringList texts;
    for (int i = 0; i < needed; ++i)
        texts << m_ticketBoxes[static_cast<std::size_t>(i)]->text();
    const TicketVerdict verdict = CheckTicketTexts(texts, rules);
    if (!verdict.accepted()) {
        inform(DisplayText(verdict.message));
        if (verdict.refused >= 0 && verdict.refused < needed) {
            QLineEdit* box = m_ticketBoxes[static_cast<std::size_t>(verdict.refused)];
            box->setFocus();
            box->selectAll();
        }
        return;
    }
    m_ticket = verdict.ticket;
    showTicketReport();
}

void frmAnalysis::showTicketReport()
{
    if (!m_ticket || !m_available) {
        ClearTable(m_outcomeTable);
        ClearTable(m_hitsTable);
        return;
    }
    const TicketReport report = CheckTicket(m_history, *m_ticket);
    FitTableToContents(m_outcomeTable, ShowTable(m_outcomeTable, TicketOutcomeTable(report)));
    ShowTable(m_hitsTable, TicketHitsTable(report));
    m_ticketSummary->setText(TicketSummary(report));
}

void frmAnalysis::inform(const QString& text)
{
    m_services.messages.show(
        {text, MessageService::Icon::None, MessageService::Buttons::Ok, QStringLiteral("Lumoria"), this});
}

void frmAnalysis::showStatus(const QString& text)
{
    m_status->setText(text);
}

bool frmAnalysis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs->tabBar() && event->type() == QEvent::Shortcut) {
        // A tab's mnemonic shows its page; on Ticket Check the digits typed next
        // go to the first ticket box rather than to the tab bar.
        const bool handled = static_cast<QObject*>(m_tabs->tabBar())->event(event);
        if (m_tabs->currentIndex() == TicketCheckTab && m_ticketBoxes[0])
            m_ticketBoxes[0]->setFocus(Qt::ShortcutFocusReason);
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

void frmAnalysis::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_available) {
        // The charts take the new palette's theme: drawn again when next shown.
        m_filled[TimesDrawnTab] = false;
        m_filled[SinceLastDrawnTab] = false;
        const int current = m_tabs->currentIndex();
        if (current == TimesDrawnTab || current == SinceLastDrawnTab)
            fillTab(current);
    }
}

void frmAnalysis::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmAnalysis::closeEvent(QCloseEvent* event)
{
    m_job.cancel();
    QWidget::closeEvent(event);
}

} // namespace lumo
