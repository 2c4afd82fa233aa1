#include "frmWheels.h"

#include "domain/DateText.h"
#include "domain/TicketFile.h"
#include "platform/QtServices.h"
#include "slips/PlaySlipsDialog.h"
#include "store/OutputTarget.h"
#include "widgets/FormKeyboard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <thread>

namespace lumo {

namespace {

constexpr int GridColumns = 8;

QString GuaranteeChoice(int t, int m)
{
    return QStringLiteral("%1 if %2").arg(t).arg(m);
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

frmWheels::frmWheels(Services services, FileDialogService& fileDialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_messages(services.messages, this),
      m_services(WithMessages(services, m_messages)), m_fileDialogs(fileDialogs, this)
{
    setObjectName(QStringLiteral("frmWheels"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Wheels"));
    CloseOnEscape(this);
    buildControls();
    connect(&m_job, &WheelJob::finished, this, &frmWheels::onFinished);
    m_tick = new QTimer(this);
    m_tick->setInterval(100);
    connect(m_tick, &QTimer::timeout, this, &frmWheels::onProgressTick);
    refreshSummary();
}

frmWheels::~frmWheels()
{
    m_job.cancel();
    m_job.wait();
}

void frmWheels::buildControls()
{
    auto* layout = new QHBoxLayout(this);
    buildRequestPanel(layout);

    // Right: the wheel, its proof and its odds.
    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    buildWheelPanel(right);
    buildWheelActions(right);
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
    connect(m_pool, &QLineEdit::editingFinished, this, &frmWheels::onPoolTyped);
    m_guarantee = new QComboBox(this);
    m_guarantee->setObjectName(QStringLiteral("Guarantee"));
    m_guarantee->setAccessibleName(QStringLiteral("Guarantee"));
    for (int m = 1; m <= MainBallCount; ++m)
        for (int t = 1; t <= m; ++t)
            m_guarantee->addItem(GuaranteeChoice(t, m), QVariant::fromValue(QPoint(t, m)));
    m_guarantee->setCurrentText(GuaranteeChoice(3, 3));
    form->addRow(QStringLiteral("&Guarantee:"), m_guarantee);
    connect(m_guarantee, &QComboBox::currentIndexChanged, this, &frmWheels::refreshSummary);
    m_keys = new QLineEdit(this);
    m_keys->setObjectName(QStringLiteral("Keys"));
    m_keys->setAccessibleName(QStringLiteral("Key numbers"));
    m_keys->setPlaceholderText(QStringLiteral("none; up to 4 pool numbers on every ticket"));
    form->addRow(QStringLiteral("&Keys:"), m_keys);
    connect(m_keys, &QLineEdit::textChanged, this, &frmWheels::refreshSummary);
    m_lumoBalls = new QLineEdit(this);
    m_lumoBalls->setObjectName(QStringLiteral("LumoBalls"));
    m_lumoBalls->setAccessibleName(QStringLiteral("Lumo Balls"));
    m_lumoBalls->setPlaceholderText(QStringLiteral("1 to 52 in turn"));
    form->addRow(QStringLiteral("&Lumo Balls:"), m_lumoBalls);
    connect(m_lumoBalls, &QLineEdit::textChanged, this, &frmWheels::refreshSummary);
    m_seconds = new QDoubleSpinBox(this);
    m_seconds->setObjectName(QStringLiteral("Seconds"));
    m_seconds->setAccessibleName(QStringLiteral("Search seconds"));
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
    for (int n = 1; n <= MainNumberMax; ++n) {
        auto* button = new QToolButton(gridBox);
        button->setObjectName(QStringLiteral("PoolNumber_%1").arg(n));
        button->setText(QString::number(n));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(QStringLiteral("Number %1").arg(n));
        button->setMinimumSize(32, 28);
        grid->addWidget(button, (n - 1) / GridColumns, (n - 1) % GridColumns);
        connect(button, &QToolButton::toggled, this, &frmWheels::onGridToggled);
        m_numbers[static_cast<std::size_t>(n)] = button;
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
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_job.cancel(); });
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("SearchProgress"));
    m_progress->setAccessibleName(QStringLiteral("Search progress"));
    m_progress->setRange(0, 1000);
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
    m_tickets = new QTableWidget(0, 7, this);
    m_tickets->setObjectName(QStringLiteral("Tickets"));
    m_tickets->setAccessibleName(QStringLiteral("Tickets"));
    m_tickets->setHorizontalHeaderLabels({QStringLiteral("Ticket"), QStringLiteral("Ball 1"),
                                          QStringLiteral("Ball 2"), QStringLiteral("Ball 3"),
                                          QStringLiteral("Ball 4"), QStringLiteral("Ball 5"),
                                          QStringLiteral("Lumo Ball")});
    m_tickets->verticalHeader()->hide();
    // The columns share the width, yet none is narrower than the widest heading:
    // on a narrow window the table scrolls sideways.
    QHeaderView* ticketsHeader = m_tickets->horizontalHeader();
    ticketsHeader->setSectionResizeMode(QHeaderView::Stretch);
    ticketsHeader->setMinimumSectionSize(
        ticketsHeader->fontMetrics().horizontalAdvance(QStringLiteral("Lumo Ball")) +
        2 * ticketsHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, ticketsHeader) + 4);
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
    QSize size(1100, 760);
    if (const QScreen* screen = this->screen()) {
        const QSize room = screen->availableGeometry().size();
        size = size.boundedTo(QSize(room.width() * 9 / 10, room.height() * 17 / 20));
    }
    resize(size.expandedTo(minimumSizeHint()));
}

Expected<WheelSpec> frmWheels::currentSpec() const
{
    WheelSpec wheelSpec;
    for (int n = 1; n <= MainNumberMax; ++n)
        if (m_numbers[static_cast<std::size_t>(n)]->isChecked())
            wheelSpec.pool.append(n);
    const QPoint choice = m_guarantee->currentData().toPoint();
    wheelSpec.guarantee = {choice.x(), choice.y()};
    if (!m_keys->text().trimmed().isEmpty()) {
        const auto keys = ParseMainNumbers(m_keys->text(), QStringLiteral("keys"));
        if (!keys)
            return Expected<WheelSpec>::failure(keys.error());
        wheelSpec.keys = *keys;
    }
    if (!m_lumoBalls->text().trimmed().isEmpty()) {
        const auto balls = ParseLumoBalls(m_lumoBalls->text());
        if (!balls)
            return Expected<WheelSpec>::failure(balls.error());
        wheelSpec.lumoBalls = *balls;
    }
    if (const QString problem = WheelSpecProblem(wheelSpec); !problem.isEmpty())
        return Expected<WheelSpec>::failure(problem);
    return wheelSpec;
}

void frmWheels::onGridToggled()
{
    if (m_syncing)
        return;
    QList<int> pool;
    for (int n = 1; n <= MainNumberMax; ++n)
        if (m_numbers[static_cast<std::size_t>(n)]->isChecked())
            pool.append(n);
    m_syncing = true;
    m_pool->setText(NumbersText(pool, QLatin1Char(',')).replace(QLatin1Char(','), QStringLiteral(", ")));
    m_syncing = false;
    refreshSummary();
}

void frmWheels::onPoolTyped()
{
    if (m_syncing)
        return;
    QList<int> pool;
    if (!m_pool->text().trimmed().isEmpty()) {
        const auto typed = ParseMainNumbers(m_pool->text(), QStringLiteral("pool"));
        if (!typed) {
            if (m_outcome)
                clearWheel(
                    QStringLiteral("The wheel was cleared: the pool typed is not one it was found for."));
            m_summary->setText(typed.error());
            return;
        }
        pool = *typed;
    }
    m_syncing = true;
    for (int n = 1; n <= MainNumberMax; ++n)
        m_numbers[static_cast<std::size_t>(n)]->setChecked(pool.contains(n));
    m_syncing = false;
    refreshSummary();
}

void frmWheels::refreshSummary()
{
    const auto wheelSpec = currentSpec();
    const bool idle = !m_job.isRunning();
    // A wheel stays only beside the request it was found for.
    if (m_outcome && (!wheelSpec || !(*wheelSpec == m_outcome->wheelSpec)))
        clearWheel(QStringLiteral("The wheel was cleared: the pool, guarantee, keys or Lumo Balls changed. "
                                  "Find or build the wheel for them."));
    if (!wheelSpec) {
        m_summary->setText(wheelSpec.error());
        m_find->setEnabled(false);
        m_full->setEnabled(false);
        return;
    }
    const WheelBounds bounds = BoundsOf(*wheelSpec);
    QString text =
        QStringLiteral("%1 numbers, \"%2\". Full wheel: %3 tickets. Lower bound: %4. Smallest known: %5.")
            .arg(wheelSpec->pool.size())
            .arg(GuaranteeText(wheelSpec->guarantee))
            .arg(GroupedNumber(FullWheelSize(*wheelSpec)))
            .arg(bounds.lowerBound ? GroupedNumber(*bounds.lowerBound) : QStringLiteral("none for T below M"))
            .arg(bounds.smallestKnown ? GroupedNumber(*bounds.smallestKnown) : QStringLiteral("-"));
    const QString searchProblem = SearchProblem(*wheelSpec);
    const QString fullProblem = FullWheelProblem(*wheelSpec);
    if (!searchProblem.isEmpty())
        text += QLatin1Char(' ') + searchProblem;
    else if (!fullProblem.isEmpty())
        text += QLatin1Char(' ') + fullProblem;
    m_summary->setText(text);
    m_find->setEnabled(idle && searchProblem.isEmpty());
    m_full->setEnabled(idle && fullProblem.isEmpty());
}

void frmWheels::startSearch()
{
    const auto wheelSpec = currentSpec();
    if (!wheelSpec || !SearchProblem(*wheelSpec).isEmpty())
        return;
    WheelSearchOptions options;
    options.seed = 1;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    options.work = SearchWorkForSeconds(m_seconds->value());
    clearWheel(QString());
    m_job.startSearch(*wheelSpec, options, m_prizes ? m_prizes() : DefaultPrizes());
    setRunning(true);
}

void frmWheels::startFull()
{
    const auto wheelSpec = currentSpec();
    if (!wheelSpec || !FullWheelProblem(*wheelSpec).isEmpty())
        return;
    clearWheel(QString());
    m_job.startFull(*wheelSpec, m_prizes ? m_prizes() : DefaultPrizes());
    setRunning(true);
}

void frmWheels::setRunning(bool running)
{
    m_cancel->setEnabled(running);
    m_progress->setValue(0);
    m_progress->setFormat(running ? QStringLiteral("Searching…") : m_progress->format());
    if (running)
        m_tick->start();
    else
        m_tick->stop();
    refreshSummary();
}

void frmWheels::onProgressTick()
{
    m_progress->setValue(static_cast<int>(m_job.fractionDone() * 1000));
    const int best = m_job.bestSize();
    m_progress->setFormat(best > 0 ? QStringLiteral("Best so far: %1 tickets").arg(best)
                                   : QStringLiteral("Searching…"));
}

void frmWheels::clearWheel(const QString& why)
{
    m_outcome.reset();
    m_tickets->setRowCount(0);
    m_proof->setText(why);
    m_odds->setRowCount(0);
    m_oddsNote->clear();
    for (QPushButton* output : {m_saveCsv, m_print, m_printSlips})
        output->setEnabled(false);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("No wheel"));
}

void frmWheels::onFinished(const WheelOutcome& outcome)
{
    setRunning(false);
    const auto asked = currentSpec();
    if (!asked || !(*asked == outcome.wheelSpec)) {
        // The controls were changed while it ran: the wheel answers an earlier request.
        clearWheel(
            QStringLiteral("The wheel found was for the pool, guarantee, keys and Lumo Balls asked for "
                           "before they changed, so it is not shown. Find or build the wheel for them."));
        return;
    }
    m_progress->setValue(1000);
    m_outcome = outcome;
    const QString count = GroupedNumber(outcome.tickets.size());
    m_progress->setFormat(outcome.full        ? QStringLiteral("Full wheel: %1 tickets").arg(count)
                          : outcome.cancelled ? QStringLiteral("Cancelled: %1 tickets").arg(count)
                                              : QStringLiteral("Found: %1 tickets").arg(count));
    m_tickets->setRowCount(static_cast<int>(outcome.tickets.size()));
    for (int row = 0; row < outcome.tickets.size(); ++row) {
        const Pick& ticket = outcome.tickets[row];
        m_tickets->setItem(row, 0, Cell(QString::number(row + 1)));
        for (int i = 0; i < MainBallCount; ++i)
            m_tickets->setItem(row, i + 1, Cell(QString::number(ticket.main[static_cast<std::size_t>(i)])));
        m_tickets->setItem(row, 6, Cell(QString::number(ticket.bonus)));
    }
    const QStringList report = WheelReportLines(outcome);
    QString proof =
        outcome.proof.holds()
            ? QStringLiteral("Proven: every one of the %1 sets of %2 pool numbers meets a ticket in %3 "
                             "or more numbers.")
                  .arg(outcome.proof.subsets)
                  .arg(outcome.wheelSpec.guarantee.m)
                  .arg(outcome.wheelSpec.guarantee.t)
            : QStringLiteral("Not proven: %1 sets are uncovered.").arg(outcome.proof.uncovered);
    proof +=
        QStringLiteral("\n%1 tickets, costing %2. Lower bound: %3. Smallest known: %4.")
            .arg(GroupedNumber(outcome.tickets.size()), WheelCostText(outcome.tickets.size()),
                 outcome.bounds.lowerBound ? GroupedNumber(*outcome.bounds.lowerBound) : QStringLiteral("-"),
                 outcome.bounds.smallestKnown ? GroupedNumber(*outcome.bounds.smallestKnown)
                                              : QStringLiteral("-"));
    m_proof->setText(proof);
    if (outcome.odds) {
        m_odds->setRowCount(OutcomeCount);
        for (int i = 0; i < OutcomeCount; ++i) {
            m_odds->setItem(i, 0, Cell(OutcomeName(i)));
            m_odds->setItem(i, 1, Cell(OddsText(outcome.odds->bestTicket[static_cast<std::size_t>(i)])));
            m_odds->setItem(i, 2,
                            Cell(ExpectedCountText(outcome.odds->expected[static_cast<std::size_t>(i)])));
        }
        m_oddsNote->setText(QStringLiteral("Three or more main numbers on some ticket: %1; on as many random "
                                           "tickets: %2.\n%3\n%4")
                                .arg(OddsText(outcome.odds->atLeastThree),
                                     OddsText(outcome.odds->randomAtLeastThree),
                                     AnyPrizeSentence(*outcome.odds), ExpectedOutcomesNote()));
    } else {
        m_odds->setRowCount(0);
        m_oddsNote->setText(QStringLiteral("Coverage odds are worked out for sets of up to %1 tickets.")
                                .arg(MaxCoverageTickets));
    }
    m_saveCsv->setEnabled(outcome.proof.holds());
    m_print->setEnabled(outcome.proof.holds());
    m_printSlips->setEnabled(outcome.proof.holds());
}

void frmWheels::saveCsv()
{
    if (!m_outcome)
        return;
    const QString path = m_fileDialogs.saveFileName(QStringLiteral("Save Wheel as CSV"),
                                                    QDir::home().filePath(QStringLiteral("wheel.csv")),
                                                    QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    if (const Status refused = CheckOutputTarget(path); !refused) {
        m_services.messages.inform(refused.error(), MessageService::Icon::Warning);
        return;
    }
    QSaveFile file(path);
    const QByteArray bytes = TicketsCsv(m_outcome->tickets).toUtf8();
    QString failure;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        failure = OutputFailureReason(file);
    else
        failure = CommitOutput(file);
    if (!failure.isEmpty()) {
        m_services.messages.inform(QStringLiteral("The wheel could not be saved as \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(path), failure),
                                   MessageService::Icon::Warning);
        return;
    }
    m_services.messages.inform(
        QStringLiteral("The wheel was saved as \"%1\".").arg(QDir::toNativeSeparators(path)),
        MessageService::Icon::Information);
}

namespace {

// The wheel's report in a small typewriter font, as printed or saved as a PDF.
PrintJob WheelPrintJob(const WheelOutcome& outcome)
{
    PrintJob job;
    job.title = QStringLiteral("Wheel");
    job.text = WheelReportLines(outcome).join(QLatin1Char('\n'));
    job.paint = [text = job.text](QPagedPaintDevice& device) {
        QTextDocument document;
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPointSize(9);
        document.setDefaultFont(font);
        document.setPlainText(text);
        document.print(&device);
        return true;
    };
    return job;
}

} // namespace

void frmWheels::print()
{
    if (!m_outcome)
        return;
    const PrintJob job = WheelPrintJob(*m_outcome);
    if (!m_services.printer.defaultPrinterName().isEmpty()) {
        if (const QString failure = m_services.printer.printOnDefaultPrinter(job); !failure.isEmpty())
            m_services.messages.inform(failure, MessageService::Icon::Warning);
        return;
    }
    if (!m_services.messages.askYesNo(QStringLiteral("No printer is installed on this computer.\n"
                                                     "Do you want to save the wheel as a PDF file instead?")))
        return;
    const QString path = m_fileDialogs.saveFileName(QStringLiteral("Save Wheel as PDF"),
                                                    QDir::home().filePath(QStringLiteral("Wheel.pdf")),
                                                    QStringLiteral("PDF documents (*.pdf)"));
    if (path.isEmpty())
        return;
    if (const Status refused = CheckOutputTarget(path); !refused) {
        m_services.messages.inform(refused.error(), MessageService::Icon::Warning);
        return;
    }
    QSaveFile file(path);
    QString failure;
    if (!file.open(QIODevice::WriteOnly))
        failure = OutputFailureReason(file);
    else if (!WritePdf(job, file))
        failure = QStringLiteral("the wheel could not be drawn");
    else
        failure = CommitOutput(file);
    if (!failure.isEmpty()) {
        m_services.messages.inform(QStringLiteral("The wheel could not be saved as \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(path), failure),
                                   MessageService::Icon::Warning);
        return;
    }
    m_services.messages.inform(
        QStringLiteral("The wheel was saved as \"%1\".").arg(QDir::toNativeSeparators(path)),
        MessageService::Icon::Information);
}

void frmWheels::printSlips()
{
    if (!m_outcome)
        return;
    auto* dialog = new PlaySlipsDialog(m_outcome->tickets, m_services, m_fileDialogs, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void frmWheels::checkTickets()
{
    const auto wheelSpec = currentSpec();
    if (!wheelSpec) {
        m_services.messages.inform(wheelSpec.error(), MessageService::Icon::Warning);
        return;
    }
    const QString path =
        m_fileDialogs.openFileName(QStringLiteral("Check Tickets"), QDir::homePath(),
                                   QStringLiteral("Ticket files (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    const auto tickets = ReadTicketFile(path);
    if (!tickets) {
        m_services.messages.inform(tickets.error(), MessageService::Icon::Warning);
        return;
    }
    QList<NumberSet> sets;
    for (const Pick& ticket : *tickets)
        sets.append(MainNumberMask(ticket));
    const WheelProof proof = ProveWheel(*wheelSpec, sets);
    if (proof.holds()) {
        m_services.messages.inform(
            QStringLiteral("The %1 tickets guarantee \"%2\" on this pool: every one of the "
                           "%3 sets of %4 pool numbers meets a ticket in %5 or more.")
                .arg(GroupedNumber(tickets->size()))
                .arg(GuaranteeText(wheelSpec->guarantee))
                .arg(GroupedNumber(proof.subsets))
                .arg(wheelSpec->guarantee.m)
                .arg(wheelSpec->guarantee.t),
            MessageService::Icon::Information);
        return;
    }
    QStringList examples;
    for (const QList<int>& example : proof.examples)
        examples.append(NumbersText(example));
    m_services.messages.inform(
        QStringLiteral("The %1 tickets do not guarantee \"%2\" on this pool: %3 of %4 sets "
                       "are uncovered, such as:\n%5")
            .arg(GroupedNumber(tickets->size()))
            .arg(GuaranteeText(wheelSpec->guarantee))
            .arg(GroupedNumber(proof.uncovered))
            .arg(GroupedNumber(proof.subsets))
            .arg(examples.join(QLatin1Char('\n'))),
        MessageService::Icon::Warning);
}

void frmWheels::closeEvent(QCloseEvent* event)
{
    m_job.cancel();
    m_job.wait();
    event->accept();
}

} // namespace lumo
