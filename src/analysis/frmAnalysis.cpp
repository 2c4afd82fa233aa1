/*
 * Runs the analysis window: an era chooser above tabs with charts, fairness tests, a ticket check
 * and a backtest. A history arrives through setHistory; showHistory stores it, computes the
 * figures for both kinds once and marks every tab as stale. fillTab then builds a page when it is
 * first shown and fills it only if it is stale, so m_built tracks widgets and m_filled tracks
 * data. Widgets of a page do not exist before it is built, and code that may run earlier has to
 * test for that. Each change of history also cancels the backtest job.
 */
#include "frmAnalysis.h"

#include "AnalysisCharts.h"
#include "ChartPanel.h"
#include "Fairness.h"
#include "domain/DateText.h"
#include "domain/DisplayText.h"
#include "widgets/BallBoxes.h"
#include "widgets/FormLayout.h"

#include <QCloseEvent>
#include <QComboBox>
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

// How the fairness test treats the numbers of rules, with its figures.
QString FairnessMethodText(const GameRules& rules)
{
    // The figures in this fixed text follow from the ranges: 55/51 is (56 − 1)/(56 − 5), and 51 is
    // 52 − 1.
    if (rules.isLumoria())
        return QStringLiteral(
            "Pearson's chi-square test compares every number's count with the count a fair draw gives on "
            "average. Five different main numbers are drawn together, which keeps their counts closer to "
            "each "
            "other than independent draws would: their statistic is scaled by 55/51 and tested with 55 "
            "degrees "
            "of freedom; the Lumo Ball's is tested with 51. The p-value is the chance that a fair draw "
            "spreads "
            "its counts at least this unevenly. Below 0.01 the result is called unusual, yet one fair draw "
            "in a "
            "hundred gets there too.");
    const int mains = rules.mainRange();
    // The scale is (N − 1)/(N − k): a game of 6 from 49 reads 48/43 with 48 degrees of freedom.
    // One arg call fills every %2, so the degrees of freedom need no argument of their own.
    QString text =
        QStringLiteral("Pearson's chi-square test compares every number's count with the count a fair draw "
                       "gives on average, era by era. %1 different main numbers are drawn together, which "
                       "keeps their counts closer to each other than independent draws would: their "
                       "statistic is scaled by %2/%3 and tested with %2 degrees of freedom")
            .arg(rules.mainCount)
            .arg(mains - 1)
            .arg(mains - rules.mainCount);
    if (!rules.hasBonus()) {
        text += QStringLiteral("; %1 draws no bonus number.").arg(rules.gameName);
    } else if (rules.bonusDrum == BonusDrum::Same) {
        // This bonus can be any ball of the main drum, so its degrees of freedom come from the
        // main range and not from a bonus range.
        text += QStringLiteral("; the %1, drawn from the balls left after them, is tested against the "
                               "count it expects given that it is never one of them, with %2 degrees "
                               "of freedom.")
                    .arg(rules.bonusName)
                    .arg(mains - 1);
    } else if (rules.bonusCount == 1) {
        // A single bonus number needs no scaling, as (N − 1)/(N − 1) is 1.
        text +=
            QStringLiteral("; the %1's is tested with %2.").arg(rules.bonusName).arg(rules.bonusRange() - 1);
    } else {
        text +=
            QStringLiteral("; the %1 numbers', drawn %2 together, are scaled by %3/%4 and tested with %3.")
                .arg(rules.bonusName)
                .arg(rules.bonusCount)
                .arg(rules.bonusRange() - 1)
                .arg(rules.bonusRange() - rules.bonusCount);
    }
    return text + QStringLiteral(" The p-value is the chance that a fair draw spreads its counts at least "
                                 "this unevenly. Below 0.01 the result is called unusual, yet one fair "
                                 "draw in a hundred gets there too.");
}

// "five main numbers and a Lumo Ball", "six main numbers", "five main numbers
// and two Star numbers": what a ticket of rules is typed with.
QString TicketPrompt(const GameRules& rules)
{
    if (rules.isLumoria())
        return QStringLiteral("Type five main numbers and a Lumo Ball to see how the ticket "
                              "would have fared in every stored drawing.");
    // Counts the bonus numbers the player picks, not those drawn, so a bonus that is drawn but not
    // picked is left out of the prompt.
    const int bonuses = rules.ticketBonusCount();
    QString numbers = QStringLiteral("%1 main numbers").arg(rules.mainCount);
    if (bonuses == 1)
        numbers += QStringLiteral(" and a %1").arg(rules.bonusName);
    else if (bonuses > 1)
        numbers += QStringLiteral(" and %1 %2 numbers").arg(bonuses).arg(rules.bonusName);
    return QStringLiteral("Type %1 to see how the ticket would have fared in every stored drawing of its "
                          "shape.")
        .arg(numbers);
}

QString HitsHeading(const GameRules& rules)
{
    if (rules.isLumoria())
        return QStringLiteral("Three or more main numbers or the Lumo Ball, newest first");
    // Asks whether the game draws a bonus at all, unlike TicketPrompt, so a bonus that the player
    // does not pick is named here too.
    return rules.hasBonus()
               ? QStringLiteral("Three or more main numbers or the %1, newest first").arg(rules.bonusName)
               : QStringLiteral("Three or more main numbers, newest first");
}

QString HitsTableName(const GameRules& rules)
{
    if (rules.isLumoria())
        return QStringLiteral("Drawings where the ticket met three or more main numbers or the Lumo Ball");
    return rules.hasBonus()
               ? QStringLiteral("Drawings where the ticket met three or more main numbers or the %1")
                     .arg(rules.bonusName)
               : QStringLiteral("Drawings where the ticket met three or more main numbers");
}

// The name of an era in the chooser: its first date.
QString EraItemText(const GameEras& eras, int index, QDate firstStored)
{
    // An era without a first date borrows the date of the earliest stored drawing. If that is
    // missing as well, the text does without a date.
    const QDate from = eras.era(index).from.isValid() ? eras.era(index).from : firstStored;
    const QString rules = GameShapeText(eras.era(index).rules);
    return from.isValid() ? QStringLiteral("From %1 (%2)").arg(from.toString(Qt::ISODate), rules)
                          : QStringLiteral("From the first drawing (%1)").arg(rules);
}

} // namespace

frmAnalysis::frmAnalysis(Services services, FileDialogService& fileDialogs, quint64 seed, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_fileDialogs(fileDialogs), m_initialSeed(seed)
{
    setObjectName(QStringLiteral("frmAnalysis"));
    // The window deletes itself once closed, so a pointer kept elsewhere does not outlive the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Analysis - Lumoria"));
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));

    m_summary = MakeText(this, "Summary");
    // The era chooser shows only for a history whose rules changed.
    m_eraRow = new QWidget(this);
    m_eraRow->setObjectName(QStringLiteral("EraRow"));
    m_eraChooser = new QComboBox(m_eraRow);
    m_eraChooser->setObjectName(QStringLiteral("EraChooser"));
    m_eraChooser->setAccessibleName(QStringLiteral("Era"));
    auto* eraLabel = new QLabel(QStringLiteral("&Era:"), m_eraRow);
    eraLabel->setBuddy(m_eraChooser);
    m_eraNote = MakeText(m_eraRow, "EraNote");
    auto* eraLayout = new QVBoxLayout(m_eraRow);
    eraLayout->setContentsMargins(0, 0, 0, 0);
    auto* chooserLayout = new QHBoxLayout();
    chooserLayout->addWidget(eraLabel);
    chooserLayout->addWidget(m_eraChooser);
    chooserLayout->addStretch(1);
    eraLayout->addLayout(chooserLayout);
    // Under the chooser: the note is a sentence, wider than the room beside it.
    eraLayout->addWidget(m_eraNote);
    m_eraNote->hide();
    m_eraRow->hide();
    // activated is sent only when the user picks an item, so filling the chooser from code does
    // not come back as a choice.
    connect(m_eraChooser, &QComboBox::activated, this, &frmAnalysis::onEraChosen);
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
    // The order of pages has to match the Tab enum, because buildTab and fillTab cast the tab's
    // index to it.
    for (const auto& [name, title] : pages) {
        auto* page = new QWidget();
        page->setObjectName(QLatin1String(name));
        page->setAccessibleName(QString(title).remove(QLatin1Char('&'))); // focused after its Alt+letter
        new QVBoxLayout(page);
        m_tabs->addTab(page, title);
    }
    // Connected only after the pages are in: adding the first one makes it current and would
    // otherwise call fillTab during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmAnalysis::fillTab);
    // Lets eventFilter see the tab bar's shortcuts.
    m_tabs->tabBar()->installEventFilter(this);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_pages->addWidget(m_noHistory);
    m_pages->addWidget(m_tabs);
    m_status = MakeText(this, "Status");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_eraRow);
    layout->addWidget(m_summary);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);

    connect(&m_job, &BacktestJob::progressed, this, &frmAnalysis::onBacktestProgress);
    connect(&m_job, &BacktestJob::finished, this, &frmAnalysis::onBacktestFinished);
    connect(&m_job, &BacktestJob::cancelled, this, &frmAnalysis::onBacktestCancelled);

    // Small enough for a 1280×800 screen at twice the scale; the pages scroll
    // where they need more room.
    setMinimumSize(560, 340);
    // The minimum is applied last and so wins on a small screen: room for 500×300 cuts the size to
    // that, and it is then raised to 560×340.
    resize(QSize(1080, 760).boundedTo(RoomForWindow(this)).expandedTo(minimumSize()));
    // Last, because it writes to the era row, the summary and the pages created above.
    setUnavailable(QStringLiteral("The history is not loaded."));
}

// The job is a member and reports to this window, so it is cancelled and waited for before
// anything is torn down.
frmAnalysis::~frmAnalysis()
{
    m_job.cancel();
    m_job.wait();
}

// name is the stem of the object names: "TimesDrawn" gives TimesDrawnMain, TimesDrawnBonus and
// TimesDrawnNote. The main numbers go into panels[0] and the bonus into panels[1], the order in
// which fillChartTab fills them.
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
    // The cast relies on buildTab, which gives every content widget a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(tab->layout());
    layout->addWidget(splitter, 1);
    // The text behind qPrintable lives only until the end of this statement, so the pointer must
    // not be kept.
    layout->addWidget(MakeText(tab, qPrintable(name + QStringLiteral("Note")), note));
}

// Lays out the page with empty verdicts, which fillFairnessTab sets. The text on the method
// depends only on the rules, so showHistory renews it when the history changes.
void frmAnalysis::buildFairnessTab(QWidget* tab)
{
    m_fairnessTable = MakeTableView(tab, "FairnessTable", QStringLiteral("Fairness tests"));
    m_mainVerdict = MakeText(tab, "MainVerdict");
    m_bonusVerdict = MakeText(tab, "BonusVerdict");
    m_fairnessMethod = MakeText(tab, "FairnessMethod", FairnessMethodText(m_history.rules()));
    auto* method = m_fairnessMethod;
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
    m_ticketGrid = new QGridLayout();
    m_checkTicket = new QPushButton(QStringLiteral("C&heck Ticket"), tab);
    m_checkTicket->setObjectName(QStringLiteral("CheckTicket"));
    m_checkTicket->setAutoDefault(false);
    connect(m_checkTicket, &QPushButton::clicked, this, &frmAnalysis::onCheckTicket);

    m_ticketSummary = MakeText(tab, "TicketSummary", TicketPrompt(m_history.rules()));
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
    m_hitsHeading = MakeHeading(hits, HitsHeading(m_history.rules()));
    m_hitsHeading->setObjectName(QStringLiteral("TicketHitsHeading"));
    hitsLayout->addWidget(m_hitsHeading);
    m_hitsTable = MakeTableView(hits, "TicketHits", HitsTableName(m_history.rules()));
    hitsLayout->addWidget(m_hitsTable);
    auto* splitter = new QSplitter(Qt::Horizontal, tab);
    splitter->addWidget(outcomes);
    splitter->addWidget(hits);
    splitter->setChildrenCollapsible(false);

    auto* layout = static_cast<QVBoxLayout*>(tab->layout());
    layout->addLayout(m_ticketGrid);
    layout->addWidget(m_ticketSummary);
    layout->addWidget(splitter, 1);
    // Has to come last: it takes the page from the button's parent and sets the texts of the
    // summary, the heading and the hits table. Its call of orderTicketFocus does nothing yet,
    // since the page is not in the window; buildTab repeats that call later.
    layoutTicketBoxes();
}

void frmAnalysis::orderTicketFocus()
{
    // The boxes come first in the tab order, then the button and the tables.
    // Set once the page is in the window: its focus chain is the window's.
    if (!m_checkTicket || m_checkTicket->window() != this)
        return;
    // setTabOrder puts the second widget straight after the first, so the chain is made pair by
    // pair from the front.
    for (int i = 0; i + 1 < m_ticketBoxes.size(); ++i)
        setTabOrder(m_ticketBoxes.at(i), m_ticketBoxes.at(i + 1));
    if (!m_ticketBoxes.isEmpty())
        setTabOrder(m_ticketBoxes.constLast(), m_checkTicket);
    setTabOrder(m_checkTicket, m_outcomeTable);
    setTabOrder(m_outcomeTable, m_hitsTable);
}

void frmAnalysis::layoutTicketBoxes()
{
    // The grid exists only once the Ticket Check page has been built; showHistory calls this
    // regardless.
    if (!m_ticketGrid)
        return;
    const GameRules& rules = m_history.rules();
    const bool lumoria = rules.isLumoria();
    // With the same shape and bonus name the boxes stay, and with them the typed numbers and the
    // accepted ticket, which is then checked against the new history.
    if (!m_ticketBoxes.isEmpty() && rules.sameShape(m_ticketShape) &&
        rules.bonusName == m_ticketShape.bonusName && lumoria == m_ticketShape.isLumoria())
        return;
    QWidget* tab = m_checkTicket->parentWidget();
    // Deleting a widget also takes it out of its layout, so the grid needs no call for it.
    for (QLineEdit* box : std::as_const(m_ticketBoxes))
        delete box;
    for (QLabel* caption : std::as_const(m_ticketCaptions))
        delete caption;
    m_ticketBoxes.clear();
    m_ticketCaptions.clear();
    m_ticketShape = rules;
    // The ticket was accepted for the former shape. Without it showTicketReport clears its tables
    // until a new one is checked.
    m_ticket.reset();

    // Main numbers first, then the bonus numbers a player picks: the order in which
    // CheckTicketTexts expects the texts.
    const BallNaming naming{rules.mainCount, rules.ticketBonusCount(), rules.bonusName};
    if (lumoria) {
        const auto boxes = MakeBallBoxes(tab, int(BallTextMaxLength));
        m_ticketBoxes = QList<QLineEdit*>(boxes.begin(), boxes.end());
    } else {
        // Named as Lumoria's boxes are, Text1 .. TextN, and read by their balls.
        for (int i = 0; i < naming.count(); ++i) {
            auto* box = new QLineEdit(tab);
            box->setObjectName(QStringLiteral("Text%1").arg(i + 1));
            box->setAlignment(Qt::AlignCenter);
            box->setMaxLength(int(BallTextMaxLength));
            box->setAccessibleName(BallName(naming, i));
            m_ticketBoxes.append(box);
        }
    }
    const int count = int(m_ticketBoxes.size());
    for (int i = 0; i < count; ++i) {
        QLineEdit* box = m_ticketBoxes.at(i);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        auto* label = new QLabel(lumoria ? BallCaption(i) : BallName(naming, i), tab);
        label->setBuddy(box);
        label->setAlignment(Qt::AlignCenter);
        m_ticketGrid->addWidget(box, 0, i);
        m_ticketGrid->addWidget(label, 1, i);
        m_ticketCaptions.append(label);
        connect(box, &QLineEdit::returnPressed, this, &frmAnalysis::onCheckTicket);
        // A child added to a parent that is already visible stays hidden until it is shown, which
        // is the case when the game changes with this page open.
        box->show();
        label->show();
    }
    orderTicketFocus();
    // The button's column depends on the number of boxes, so it is taken out and put back: after
    // six boxes it stands in column 6.
    m_ticketGrid->removeWidget(m_checkTicket);
    m_ticketGrid->addWidget(m_checkTicket, 0, count);
    // Only the empty column after the button stretches, which keeps the boxes together on the
    // left. Columns left from a longer row are set back to 0, as the grid does not shrink.
    for (int c = 0; c < m_ticketGrid->columnCount(); ++c)
        m_ticketGrid->setColumnStretch(c, c == count + 1 ? 1 : 0);
    // The loop reaches only columns that exist. With six boxes and the button there are 7 (0 to
    // 6), so column 7 gets its stretch here.
    if (m_ticketGrid->columnCount() <= count + 1)
        m_ticketGrid->setColumnStretch(count + 1, 1);
    m_ticketSummary->setText(TicketPrompt(rules));
    m_hitsHeading->setText(HitsHeading(rules));
    m_hitsTable->setAccessibleName(HitsTableName(rules));
}

// Gives null until the page that holds the panel has been built, as the panels are created in
// buildChartTab.
ChartPanel* frmAnalysis::chartPanel(const QString& name) const
{
    return findChild<ChartPanel*>(name);
}

void frmAnalysis::setUnavailable(const QString& reason)
{
    m_job.cancel();
    // Raised on every change of history, here and in showHistory, so a value remembered from
    // before no longer matches.
    ++m_historyGeneration;
    m_available = false;
    m_history = UsableHistory();
    m_stored.clear();
    // With this false, onEraChosen ignores any choice.
    m_hasStored = false;
    m_eraRow->hide();
    m_summary->setText(reason);
    m_noHistory->setText(reason);
    // Built pages keep their old content behind the message; the next history that holds drawings
    // marks them all as stale.
    m_pages->setCurrentWidget(m_noHistory);
}

// Shows one prepared history as it is. Without the stored drawings no other era can be prepared,
// so the era row stays hidden.
void frmAnalysis::setHistory(const UsableHistory& history)
{
    m_stored.clear();
    m_hasStored = false;
    showHistory(history);
}

void frmAnalysis::setHistory(const QList<DrawingRecord>& stored, const GameEras& eras, int era)
{
    // The unprepared drawings are kept so that onEraChosen can prepare another era without asking
    // the caller again.
    m_stored = stored;
    m_hasStored = true;
    showHistory(PrepareHistory(stored, eras, era));
}

void frmAnalysis::showHistory(const UsableHistory& history)
{
    m_job.cancel();
    ++m_historyGeneration;
    // Set before the calls below: fillEraChooser, layoutTicketBoxes and the filling of the tabs
    // read the member, not the argument.
    m_history = history;
    // Lumoria's title stays as it always was; another game's names that game.
    setWindowTitle(QStringLiteral("Analysis - %1").arg(history.rules().gameName));
    fillEraChooser();
    m_summary->setText(HistorySummary(history));
    if (history.isEmpty()) {
        // The chooser stays: another era may hold drawings.
        m_available = false;
        m_noHistory->setText(HistorySummary(history));
        m_pages->setCurrentWidget(m_noHistory);
        return;
    }
    m_available = true;
    m_main = ComputeNumberFigures(history, BallKind::Main);
    m_bonus = ComputeNumberFigures(history, BallKind::Bonus);
    // Null until the Fairness page has been built, which then reads the rules from m_history
    // itself.
    if (m_fairnessMethod)
        m_fairnessMethod->setText(FairnessMethodText(history.rules()));
    layoutTicketBoxes();
    // Cleared before fillTab, which would otherwise take the current tab for filled and leave the
    // old figures standing. Only the current tab is filled now; the others wait until they are
    // shown.
    m_filled.fill(false);
    m_pages->setCurrentWidget(m_tabs);
    fillTab(m_tabs->currentIndex());
}

void frmAnalysis::fillEraChooser()
{
    const GameEras& eras = m_history.eras;
    // Clearing and refilling changes the current item, and nothing should react to that while the
    // list is half built.
    const QSignalBlocker blocker(m_eraChooser);
    m_eraChooser->clear();
    const QDate firstStored =
        m_hasStored && !m_stored.isEmpty()
            ? std::min_element(m_stored.begin(), m_stored.end(),
                               [](const DrawingRecord& a, const DrawingRecord& b) {
                                   // Puts drawings without a valid date last, so one of them is
                                   // found only when no stored drawing has a date. The search does
                                   // not rely on the stored order.
                                   return a.GameDate.isValid() &&
                                          (!b.GameDate.isValid() || a.GameDate < b.GameDate);
                               })
                  ->GameDate
            : m_history.firstDate();
    const int shown = m_history.allEras() ? -1 : m_history.era;
    for (int i = 0; i < eras.count(); ++i) {
        // Without the stored drawings only the era given can be shown.
        if (m_hasStored || i == shown)
            m_eraChooser->addItem(EraItemText(eras, i, firstStored), i);
    }
    if (m_hasStored || shown < 0)
        m_eraChooser->addItem(QStringLiteral("All drawings"), AllEras);
    // findData gives −1 when no item matches; the first item is then shown.
    m_eraChooser->setCurrentIndex(std::max(0, m_eraChooser->findData(shown)));
    m_eraNote->setText(m_history.allEras()
                           ? QStringLiteral("Each drawing counts under its own era's rules; the fairness "
                                            "test is run era by era only: choose an era to see it.")
                           : QString());
    m_eraNote->setVisible(m_history.allEras());
    // A history of one era has nothing to choose: the window looks as it always did.
    // Given one history as it is, there is nothing else to show either.
    m_eraRow->setVisible(m_hasStored && eras.count() > 1);
}

void frmAnalysis::onEraChosen(int item)
{
    if (!m_hasStored || item < 0)
        return;
    // The era is read from the item's data, not from its row, since "All drawings" carries AllEras
    // there.
    const int era = m_eraChooser->itemData(item).toInt();
    // Choosing what is already shown changes nothing, so a running backtest and the filled tabs
    // are left alone.
    if (era == (m_history.allEras() ? AllEras : m_history.era))
        return;
    // PrepareHistory has returned its result before showHistory replaces m_history, whose eras it
    // was given.
    showHistory(PrepareHistory(m_stored, m_history.eras, era));
}

void frmAnalysis::buildTab(int index)
{
    // Each page is built once and then kept for the life of the window; later histories only fill
    // it again.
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
    // Named so that the switch covers the whole enum without a default; the range check above
    // keeps it from being reached.
    case TabCount:
        break;
    }
    // The page scrolls when the window is smaller than its content needs.
    auto* scroll = new QScrollArea();
    scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    // Lets the content grow with the page, so scroll bars appear only when the page is smaller
    // than the content's minimum.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the way when focus moves between the controls inside it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    page->layout()->addWidget(scroll);
    scroll->show();
    content->show();
    // Only now is the content part of the window, which orderTicketFocus requires.
    if (index == TicketCheckTab)
        orderTicketFocus();
}

void frmAnalysis::fillTab(int index)
{
    // The page is built even when there is no history, while filling waits until one is available.
    // Both steps turn away an index of −1, which stands for no current tab.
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
        // Goes by the ticket already accepted, so after a change of era the same ticket is
        // reported again without a new click.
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
    // The same order as the panels: main numbers first, then the bonus.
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
    // Both minimum widths are read before either table is fixed, so 310 and 290 make both tables
    // 310 wide.
    const int width =
        std::max(panels[0]->tableView()->minimumWidth(), panels[1]->tableView()->minimumWidth());
    for (ChartPanel* panel : panels)
        panel->tableView()->setFixedWidth(width);
}

// The tests run when the tab is filled and not in showHistory, because a short history is tested
// against thousands of simulated ones. That cost arises only if the tab is opened.
void frmAnalysis::fillFairnessTab()
{
    const ChiSquareTest main = FairnessTest(m_main);
    const ChiSquareTest bonus = FairnessTest(m_bonus);
    // Both sets of figures come from the same history, so the rules of either serve for the table
    // and both names.
    const GameRules& rules = m_main.rules;
    FitTableToContents(m_fairnessTable, ShowTable(m_fairnessTable, FairnessTable(main, bonus, rules)));
    m_mainVerdict->setText(FairnessSentence(BallKindName(BallKind::Main, rules), main));
    m_bonusVerdict->setText(FairnessSentence(BallKindName(BallKind::Bonus, rules), bonus));
}

void frmAnalysis::onCheckTicket()
{
    // The ticket of the history's game: its main numbers, then the bonus numbers a player picks.
    const GameRules& rules = m_history.rules();
    // Never reads past the boxes there are. If they were fewer than the rules ask for,
    // CheckTicketTexts would refuse the ticket for its count.
    const int needed = std::min<int>(int(m_ticketBoxes.size()), rules.mainCount + rules.ticketBonusCount());
    QStringList texts;
    for (int i = 0; i < needed; ++i)
        texts << m_ticketBoxes.at(i)->text();
    const TicketVerdict verdict = CheckTicketTexts(texts, rules);
    // A refusal leaves m_ticket as it was, so the report of the last accepted ticket stays on the
    // page.
    if (!verdict.accepted()) {
        inform(DisplayText(verdict.message));
        // A repeated number or a wrong count names no position (−1), and the focus then stays
        // where it is.
        if (verdict.refused >= 0 && verdict.refused < needed) {
            QLineEdit* box = m_ticketBoxes.at(verdict.refused);
            box->setFocus();
            // With the text selected, the next digits typed replace it.
            box->selectAll();
        }
        return;
    }
    m_ticket = verdict.ticket;
    showTicketReport();
}

void frmAnalysis::showTicketReport()
{
    // Without a ticket the tables are emptied, but the summary keeps the prompt that tells the
    // user what to type.
    if (!m_ticket || !m_available) {
        ClearTable(m_outcomeTable);
        ClearTable(m_hitsTable);
        return;
    }
    // Worked out afresh each time, both after the button and when the tab is filled for a new
    // history.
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
        // The tab bar has handled the shortcut by now, so fillTab has built the page and its boxes
        // exist.
        if (m_tabs->currentIndex() == TicketCheckTab && !m_ticketBoxes.isEmpty())
            m_ticketBoxes.constFirst()->setFocus(Qt::ShortcutFocusReason);
        // True tells Qt that the event is done with; otherwise the tab bar would get it a second
        // time.
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

void frmAnalysis::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Without a history there are no charts to redraw, and during construction the tabs may not
    // exist yet.
    if (event->type() == QEvent::PaletteChange && m_available) {
        // The charts take the new palette's theme: drawn again when next shown.
        m_filled[TimesDrawnTab] = false;
        m_filled[SinceLastDrawnTab] = false;
        const int current = m_tabs->currentIndex();
        // A chart tab already on screen gets no currentChanged, so it is redrawn here.
        if (current == TimesDrawnTab || current == SinceLastDrawnTab)
            fillTab(current);
    }
}

// Escape closes the window only when pressed without modifiers; every other key goes to the base
// class.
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
    // Cancelled at once and not only in the destructor, which runs later and still waits for the
    // job to end.
    m_job.cancel();
    QWidget::closeEvent(event);
}

} // namespace lumo
