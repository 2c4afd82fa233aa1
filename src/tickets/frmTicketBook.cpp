/*
 * Builds the ticket book window and carries out its actions on one stored book. Typed, drawn and
 * imported tickets take their date, drawings, label and stake from the same boxes through
 * playedTicket(), then go through store(), which checks them, writes them and reloads. refresh()
 * is the one place that fills the tables: it reads the book and the history, checks one against
 * the other and keeps the book in m_shown, from which prizes and slips are then taken. Actions
 * that write to the book end in refresh(), and a change made elsewhere arrives there through the
 * watcher. The widgets, their connections and the watcher must exist before refresh() first runs.
 */
#include "frmTicketBook.h"

#include "PrizesDialog.h"
#include "TicketBookModel.h"
#include "TicketBookRows.h"
#include "domain/DateText.h"
#include "domain/GameRules.h"
#include "domain/TicketFile.h"
#include "slips/PlaySlipsDialog.h"
#include "store/HistoryWatcher.h"
#include "widgets/FormLayout.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace lumo {

namespace {

// Both tables get the same read-only setup here. Whole rows are selected, which selectedTickets()
// relies on when it asks for selected rows.
QTableView* MakeTable(QWidget* parent, const char* name, TicketBookModel* model, const QString& accessible)
{
    auto* table = new QTableView(parent);
    table->setObjectName(QLatin1String(name));
    table->setModel(model);
    table->verticalHeader()->hide();
    // Rows of one height: the view lays out only the rows it shows.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Taken from the font, so rows grow with larger text: a font 16 pixels high gives rows of 24.
    // As the sections are fixed, a row's contents never change its height.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAccessibleName(accessible);
    return table;
}

// Columns as wide as their headings and the texts of the first rows.
void FitColumns(QTableView* table)
{
    QHeaderView* header = table->horizontalHeader();
    // A stretched last section takes whatever width is left over, so stretching is off while the
    // contents are measured and on again afterwards to fill the view.
    header->setStretchLastSection(false);
    table->resizeColumnsToContents();
    header->setStretchLastSection(true);
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// m_services is built from m_messages, so m_messages must stay declared before it.
frmTicketBook::frmTicketBook(TicketBookFile book, Services services, FileDialogService& fileDialogs,
                             TicketBookSources sources, QWidget* parent)
    : QDialog(parent), m_book(std::move(book)), m_messages(services.messages, this),
      m_services(WithMessages(services, m_messages)), m_fileDialogs(fileDialogs, this),
      m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("frmTicketBook"));
    const GameRules& rules = m_book.rules();
    setWindowTitle(rules.isLumoria() ? QStringLiteral("My Tickets")
                                     : QStringLiteral("My Tickets — %1").arg(rules.gameName));
    // Closing the window destroys it, so it must be created with new, and a plain pointer to it is
    // not valid after closing.
    setAttribute(Qt::WA_DeleteOnClose);

    // ---- what the next tickets are played for, and where they come from ----
    m_numbers = new QLineEdit(this);
    m_numbers->setObjectName(QStringLiteral("TicketNumbers"));
    if (rules.isLumoria()) {
        m_numbers->setPlaceholderText(QStringLiteral("e.g. 7 12 23 34 45 9"));
        m_numbers->setAccessibleName(QStringLiteral("Five main numbers and the Lumo Ball"));
    } else {
        m_numbers->setPlaceholderText(QStringLiteral("e.g. ") + TypedTicketExample(rules));
        m_numbers->setAccessibleName(TypedTicketShape(rules));
    }
    m_add = new QPushButton(QStringLiteral("&Add Ticket"), this);
    m_add->setObjectName(QStringLiteral("AddTicket"));
    auto* typed = new QHBoxLayout;
    typed->addWidget(m_numbers, 1);
    typed->addWidget(m_add);

    // Filled in as text in the short date form; playedTicket() reads the text back as a date when
    // tickets are added, so an edit is judged only then.
    m_firstDate = new QLineEdit(ShortDateText(rules.nextDrawingDay(m_services.clock.today())), this);
    m_firstDate->setObjectName(QStringLiteral("FirstDrawing"));
    m_firstDate->setPlaceholderText(ShortDateFormat());
    m_firstDate->setAccessibleName(QStringLiteral("The first drawing's date"));
    m_draws = new QSpinBox(this);
    m_draws->setObjectName(QStringLiteral("Drawings"));
    // A spin box starts at 0, so this range lifts it to 1: a ticket is played for one drawing
    // unless the user asks for more.
    m_draws->setRange(1, TicketDrawsMax);
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("TicketLabel"));
    m_label->setPlaceholderText(QStringLiteral("a syndicate's name (optional)"));
    m_stake = new QDoubleSpinBox(this);
    m_stake->setObjectName(QStringLiteral("Stake"));
    // The range comes before the value because setValue clamps to it, and a new QDoubleSpinBox
    // stops at 99.99.
    m_stake->setRange(0, 1e6);
    m_stake->setDecimals(2);
    m_stake->setValue(DefaultStake);

    m_pickCount = new QSpinBox(this);
    m_pickCount->setObjectName(QStringLiteral("PickCount"));
    // The minimum of 1 matters beyond the display: addPicks() runs its loop at least once, so
    // store() never gets an empty list from it.
    m_pickCount->setRange(1, 100);
    m_pickCount->setValue(5);
    m_pickCount->setAccessibleName(QStringLiteral("How many picks to add"));
    m_quickPicks = new QPushButton(QStringLiteral("&Quick Picks"), this);
    m_quickPicks->setObjectName(QStringLiteral("AddQuickPicks"));
    m_superPicks = new QPushButton(QStringLiteral("S&uper Picks"), this);
    m_superPicks->setObjectName(QStringLiteral("AddSuperPicks"));
    m_import = new QPushButton(QStringLiteral("&Import…"), this);
    m_import->setObjectName(QStringLiteral("ImportTickets"));
    auto* picks = new QHBoxLayout;
    picks->addWidget(m_pickCount);
    picks->addWidget(m_quickPicks);
    picks->addWidget(m_superPicks);
    picks->addStretch(1);
    picks->addWidget(m_import);

    // Where the tickets come from on the left, what they are played for on the
    // right: three rows, so that the book keeps its room on a small screen.
    auto* form = new QGridLayout;
    // The buddy is what makes the underlined letter work: Alt with that letter moves the focus to
    // the field beside the label.
    auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    form->addWidget(labelFor(QStringLiteral("&Numbers:"), m_numbers), 0, 0);
    form->addLayout(typed, 0, 1);
    form->addWidget(labelFor(QStringLiteral("Add &several:"), m_pickCount), 1, 0);
    form->addLayout(picks, 1, 1);
    form->addWidget(labelFor(QStringLiteral("&Label:"), m_label), 2, 0);
    form->addWidget(m_label, 2, 1);
    form->addWidget(labelFor(QStringLiteral("&First drawing:"), m_firstDate), 0, 2);
    form->addWidget(m_firstDate, 0, 3);
    form->addWidget(labelFor(QStringLiteral("&Drawings played:"), m_draws), 1, 2);
    form->addWidget(m_draws, 1, 3);
    form->addWidget(labelFor(QStringLiteral("S&take per drawing:"), m_stake), 2, 2);
    form->addWidget(m_stake, 2, 3);
    // Spare width goes to the column with the numbers and the pick buttons; the date, drawings and
    // stake on the right keep their natural width.
    form->setColumnStretch(1, 1);
    auto* adding = new QGroupBox(QStringLiteral("Add tickets"), this);
    adding->setLayout(form);

    // The order is fixed: buildBookPanel() creates the tables and buttons that connectActions()
    // connects, and refresh() uses all of them as well as the watcher.
    buildBookPanel(adding);
    connectActions();
    // The book as lumoria-cli (or a second window) leaves it; refresh() acknowledges what it read.
    m_watcher = new HistoryWatcher(m_book.path(), this);
    connect(m_watcher, &HistoryWatcher::changedElsewhere, this, &frmTicketBook::refresh);
    refresh();
}

// Creates both tables with their models, the totals and the problem line, and through
// buildButtons() the buttons below them. It sets the dialog's layout too, so it may run only once.
void frmTicketBook::buildBookPanel(QGroupBox* adding)
{
    // ---- the book and what it won ----
    // Lumoria's column is "LB"; another game's is named after its bonus ("-" in
    // every row of a game whose tickets pick none).
    const GameRules& rules = m_book.rules();
    // The headings stand in the order in which refresh() appends a row's cells, nine of each. A
    // column added, removed or moved here needs the same change there.
    m_ticketRows =
        new TicketBookModel({QStringLiteral("Ticket"), QStringLiteral("Numbers"),
                             rules.isLumoria() ? QStringLiteral("LB") : rules.bonusName,
                             QStringLiteral("Drawings"), QStringLiteral("Label"), QStringLiteral("Stake"),
                             QStringLiteral("Played"), QStringLiteral("Best"), QStringLiteral("Won")},
                            {0, 2, 5, 6, 8}, this);
    m_tickets = MakeTable(this, "TicketTable", m_ticketRows, QStringLiteral("The tickets of the book"));
    // Several tickets can be picked at once for removal or printing. The selection in the table of
    // wins is not read by this class, so one row is enough there.
    m_tickets->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_winRows = new TicketBookModel({QStringLiteral("Ticket"), QStringLiteral("Drawing"),
                                     QStringLiteral("Outcome"), QStringLiteral("Prize")},
                                    {0, 3}, this);
    m_wins = MakeTable(this, "WinTable", m_winRows, QStringLiteral("Every win of the book"));
    m_wins->setSelectionMode(QAbstractItemView::SingleSelection);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("TotalsLabel"));
    m_totals->setWordWrap(true);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("ProblemLabel"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #a00000"));
    // A hidden widget takes no room in the layout, so the tables use the space until showProblem()
    // has something to tell.
    m_problem->hide();
    auto* note = new QLabel(QStringLiteral("Tickets are checked against the drawings stored in the history; "
                                           "a drawing not yet entered is not counted."),
                            this);
    note->setWordWrap(true);

    auto* ticketsLabel = new QLabel(QStringLiteral("Tic&kets"), this);
    ticketsLabel->setBuddy(m_tickets);
    auto* winsLabel = new QLabel(QStringLiteral("&Wins"), this);
    winsLabel->setBuddy(m_wins);
    auto* winsBox = new QVBoxLayout;
    winsBox->addWidget(winsLabel);
    winsBox->addWidget(m_wins, 1);
    auto* totalsBox = new QVBoxLayout;
    totalsBox->addWidget(m_totals);
    totalsBox->addWidget(note);
    totalsBox->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addLayout(winsBox, 1);
    lower->addLayout(totalsBox, 1);

    QDialogButtonBox* buttons = buildButtons();

    // The stretch factors share the height between the tickets and the lower part as 2 to 1: 300
    // pixels to divide become about 200 and 100. The other rows keep their own height.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(adding);
    layout->addWidget(m_problem);
    layout->addWidget(ticketsLabel);
    layout->addWidget(m_tickets, 2);
    layout->addLayout(lower, 1);
    layout->addWidget(buttons);
    // As large as it was drawn for, yet whole on a small screen, its title bar
    // and the desktop's panel beside it.
    resize(QSize(980, 700).boundedTo(RoomForWindow(this)).expandedTo(minimumSizeHint()));
}

// The added buttons have the action role, which neither accepts nor rejects, so pressing them
// leaves the window open. Close rejects the dialog, and with delete-on-close set that also
// destroys it.
QDialogButtonBox* frmTicketBook::buildButtons()
{
    m_remove = new QPushButton(QStringLiteral("R&emove Selected"), this);
    m_remove->setObjectName(QStringLiteral("RemoveTickets"));
    m_remove->setEnabled(false);
    m_prizes = new QPushButton(QStringLiteral("&Prizes and Jackpots…"), this);
    m_prizes->setObjectName(QStringLiteral("EditPrizes"));
    m_slips = new QPushButton(QStringLiteral("P&rint Slips…"), this);
    m_slips->setObjectName(QStringLiteral("PrintSlips"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
    buttons->addButton(m_remove, QDialogButtonBox::ActionRole);
    buttons->addButton(m_slips, QDialogButtonBox::ActionRole);
    buttons->addButton(m_prizes, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

// Needs every button and both tables in place. Numbers and Add Ticket lead to the same slot, and
// the two kinds of pick share addPicks(), told apart by its argument.
void frmTicketBook::connectActions()
{
    connect(m_add, &QPushButton::clicked, this, &frmTicketBook::addTyped);
    connect(m_numbers, &QLineEdit::returnPressed, this, &frmTicketBook::addTyped);
    connect(m_quickPicks, &QPushButton::clicked, this, [this] { addPicks(false); });
    connect(m_superPicks, &QPushButton::clicked, this, [this] { addPicks(true); });
    connect(m_import, &QPushButton::clicked, this, &frmTicketBook::importFile);
    connect(m_remove, &QPushButton::clicked, this, &frmTicketBook::removeSelected);
    connect(m_prizes, &QPushButton::clicked, this, &frmTicketBook::editPrizes);
    connect(m_slips, &QPushButton::clicked, this, &frmTicketBook::printSlips);
    // The selection model belongs to the model set in MakeTable(); giving the view another model
    // would replace it and lose this connection. A model reset sends no selectionChanged, so
    // refresh() sets the button itself after refilling the table.
    connect(m_tickets->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_remove->setEnabled(m_tickets->selectionModel()->hasSelection()); });
}

void frmTicketBook::keyPressEvent(QKeyEvent* event)
{
    // Enter in Numbers has added the typed ticket already, and a focused button
    // takes Enter itself; what comes here would press the dialog's default
    // button, adding the ticket a second time or warning of an empty one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys keep the dialog's usual handling, such as Escape closing the window.
    QDialog::keyPressEvent(event);
}

// An empty text hides the line, so a caller clears an earlier problem by passing the empty string.
void frmTicketBook::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

// Reloads everything instead of patching the tables, so it can run after a success, a failure or a
// change from outside. It replaces m_shown, so pointers into the old tickets must not be kept
// across a call.
void frmTicketBook::refresh()
{
    // Acknowledged before the read: a change written after it is told again.
    m_watcher->acknowledge();
    const auto book = m_book.read();
    const bool readable = bool(book);
    for (QWidget* change :
         std::initializer_list<QWidget*>{m_add, m_quickPicks, m_superPicks, m_import, m_prizes})
        change->setEnabled(readable);
    if (!readable) {
        // Nothing of an unreadable book is shown, so nothing can be changed through it.
        m_shown = TicketBook{};
        // Both tables are emptied, since wins left standing would belong to a book that is no
        // longer shown.
        m_ticketRows->setRows({}, {});
        m_winRows->setRows({}, {});
        m_totals->clear();
        m_slips->setEnabled(false);
        showProblem(book.error());
        return;
    }
    m_shown = *book;
    QString problem;
    QList<DrawingRecord> drawings;
    // The history is optional. With no source, or one that fails, the list stays empty and the
    // book is still shown; a failure is also told in the problem line.
    if (m_sources.history) {
        if (auto history = m_sources.history())
            drawings = std::move(*history);
        else
            problem = QStringLiteral("The history could not be read, so no ticket was checked: %1")
                          .arg(history.error());
    }
    // Without a source of eras, a single era carrying the book's own rules stands for the whole
    // time.
    const GameEras eras = m_sources.eras ? m_sources.eras() : GameEras({RuleEra{QDate(), m_shown.rules}});
    const BookCheck check = CheckBook(m_shown, drawings, eras);

    const QList<TicketBookRow> rows = TicketBookRows(m_shown, check);
    // Two lists run side by side: the id at a position belongs to the cells at the same position.
    // The model gives the id back by row, so both must be appended together.
    QList<qint64> ids;
    QList<QStringList> cells;
    ids.reserve(rows.size());
    cells.reserve(rows.size());
    for (const TicketBookRow& row : rows) {
        ids.append(row.id);
        cells.append({QString::number(row.id), row.numbers, row.lumoBall, row.dates, row.label, row.stake,
                      row.played, row.best, row.winnings});
    }
    m_ticketRows->setRows(std::move(ids), std::move(cells));
    // Done after the rows are set, because the widths are measured from what the table holds at
    // that moment.
    FitColumns(m_tickets);
    const QList<TicketWinRow> wins = TicketWinRows(check, QLocale(), m_shown.rules);
    // The lists were handed over with std::move and may hold anything now; clear() makes them
    // empty before they are filled again for the wins.
    ids.clear();
    cells.clear();
    for (const TicketWinRow& win : wins) {
        ids.append(win.id);
        cells.append({QString::number(win.id), win.date, win.outcome, win.prize});
    }
    m_winRows->setRows(std::move(ids), std::move(cells));
    FitColumns(m_wins);
    QStringList totals = TicketBookTotalsLines(check);
    if (const QString skipped = SkippedDrawingsLine(check); !skipped.isEmpty())
        totals.append(skipped);
    // An empty book gets a sentence of its own in place of the totals, including any line about
    // skipped drawings.
    m_totals->setText(m_shown.tickets.isEmpty() ? QStringLiteral("The book holds no ticket yet.")
                                                : totals.join(QLatin1Char('\n')));
    // Called even without a problem, so that a message left by an earlier refresh disappears.
    showProblem(problem);
    m_remove->setEnabled(!selectedTickets().isEmpty());
    m_slips->setEnabled(!m_shown.tickets.isEmpty());
}

// The view shows the model directly, with no sorting layer between, so a view row is a model row.
// Rows come back in the selection's order; sorting turns 7, 3 into 3, 7.
QList<qint64> frmTicketBook::selectedTickets() const
{
    QList<qint64> ids;
    const QModelIndexList rows = m_tickets->selectionModel()->selectedRows();
    for (const QModelIndex& row : rows)
        ids.append(m_ticketRows->idAt(row.row()));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Leaves the numbers for the caller to fill in. The date may be invalid here, as text that is no
// date is turned down later by refusePlay(); a label of spaces only becomes empty.
BookTicket frmTicketBook::playedTicket() const
{
    BookTicket ticket;
    ticket.firstDate = TypedDate(m_firstDate->text());
    ticket.draws = m_draws->value();
    ticket.label = m_label->text().trimmed();
    ticket.stake = m_stake->value();
    return ticket;
}

bool frmTicketBook::refusePlay(const BookTicket& ticket)
{
    // The date is tested apart from the other rules because its message quotes the typed text,
    // which the ticket no longer holds. Returning here also keeps an invalid date out of the next
    // check.
    if (!ticket.firstDate.isValid()) {
        m_services.messages.inform(TypedDrawingDateProblem(m_firstDate->text(), m_book.rules()),
                                   MessageService::Icon::Warning);
        m_firstDate->setFocus();
        m_firstDate->selectAll();
        return true;
    }
    if (const QString problem = NewTicketProblem(ticket, m_book.rules()); !problem.isEmpty()) {
        m_services.messages.inform(problem, MessageService::Icon::Warning);
        return true;
    }
    return false;
}

// The list must not be empty, as its first ticket is read at once. Only that one is checked here:
// callers give every ticket the same play values, so one answer covers them all, while the numbers
// of the rest are not looked at.
bool frmTicketBook::store(const QList<BookTicket>& tickets)
{
    // The date and the other play boxes are checked before anything is drawn or stored.
    if (refusePlay(tickets.constFirst()))
        return false;
    const auto stored = m_book.addTickets(tickets);
    if (!stored) {
        m_services.messages.inform(stored.error(), MessageService::Icon::Warning);
        // Reloaded after a failure too, so the window shows what the book holds now and, if it
        // cannot be read, disables adding.
        refresh();
        return false;
    }
    refresh();
    return true;
}

// The typed text is cleared only once the ticket is stored. After a refusal it stays in the box,
// so it can be corrected instead of typed again.
void frmTicketBook::addTyped()
{
    const auto numbers = ParseTypedTicket(m_numbers->text(), m_book.rules());
    if (!numbers) {
        m_services.messages.inform(numbers.error(), MessageService::Icon::Warning);
        m_numbers->setFocus();
        m_numbers->selectAll();
        return;
    }
    BookTicket ticket = playedTicket();
    ticket.numbers = *numbers;
    // Only the main numbers are put in order, so 34 7 45 12 23 is kept as 7 12 23 34 45; the bonus
    // stays as parsed.
    std::sort(ticket.numbers.main.begin(), ticket.numbers.main.end());
    if (store({ticket})) {
        m_numbers->clear();
        m_numbers->setFocus();
    }
}

// Collects the whole batch before storing it. The play boxes are tried first on a made-up ticket,
// so a bad date is told before a single pick is drawn.
void frmTicketBook::addPicks(bool super)
{
    const BookTicket played = playedTicket();
    BookTicket probe = played;
    // The lowest numbers of the game: a ticket that fits, so that only the play boxes are checked.
    const GameRules& rules = m_book.rules();
    probe.numbers = Pick{};
    // Counts up from the lowest number: with a lowest of 1 and five main numbers, the probe holds
    // 1 2 3 4 5. The probe is never stored.
    for (int i = 0; i < rules.mainCount; ++i)
        probe.numbers.main.push_back(rules.mainLow + i);
    for (int i = 0; i < rules.ticketBonusCount(); ++i)
        probe.numbers.bonus.push_back(rules.bonusLow + i);
    if (refusePlay(probe))
        return;
    QList<BookTicket> tickets;
    for (int i = 0; i < m_pickCount->value(); ++i) {
        BookTicket ticket = played;
        if (super) {
            // A missing source and a source with no pick are treated alike. Returning here drops
            // the batch: if the third of five fails, the first two are not stored either.
            const std::optional<Pick> pick = m_sources.superPick ? m_sources.superPick() : std::nullopt;
            if (!pick) {
                m_services.messages.inform(
                    QStringLiteral("Super Pick needs the history's statistics: press History on the main "
                                   "window first."),
                    MessageService::Icon::Information);
                return;
            }
            ticket.numbers = *pick;
        } else {
            // This source is called without a test, so whoever opens the window must supply it;
            // calling an empty std::function throws.
            ticket.numbers = m_sources.quickPick();
        }
        std::sort(ticket.numbers.main.begin(), ticket.numbers.main.end());
        tickets.append(ticket);
    }
    // The result is not needed, as there is no typed text to clear and store() has already told of
    // a failure.
    store(tickets);
}

// Reads the whole file before anything is stored, and asks first when some lines were refused. All
// imported tickets get the play values now in the boxes; the file supplies only the numbers.
void frmTicketBook::importFile()
{
    const QString path =
        m_fileDialogs.openFileName(QStringLiteral("Import Tickets"), QString(),
                                   QStringLiteral("Ticket files (*.csv *.txt);;All files (*)"));
    // An empty path means the file dialog was cancelled, so the method ends without a message.
    if (path.isEmpty())
        return;
    const auto read = ScanTicketFile(path, LumoBallInFile::Required, m_book.rules());
    if (!read) {
        m_services.messages.inform(read.error() + QStringLiteral("\nNothing was stored."),
                                   MessageService::Icon::Warning);
        return;
    }
    const TicketLines& lines = *read;
    if (lines.tickets.isEmpty()) {
        // Both texts go into one arg() call, which replaces them in a single pass; a "%2" inside
        // the file's name is therefore left alone. The first refused line, if there is one, gives
        // the reason.
        m_services.messages.inform(
            QStringLiteral("Nothing was stored: the file \"%1\" holds no ticket.%2")
                .arg(path, lines.refused.isEmpty()
                               ? QString()
                               : QStringLiteral("\n") + lines.refused.constFirst().message),
            MessageService::Icon::Warning);
        return;
    }
    if (!lines.refused.isEmpty()) {
        QStringList named;
        // At most ten refusals are listed so that the question stays readable: 13 refused lines
        // give ten messages and "… and 3 more."
        for (const RefusedTicketLine& line : lines.refused.mid(0, 10))
            named.append(line.message);
        if (lines.refused.size() > 10)
            named.append(QStringLiteral("… and %1 more.").arg(lines.refused.size() - 10));
        // The refusal texts are filled in last, so a percent sign in them is not taken for a place
        // marker. The first arg() fills both places marked %1.
        const bool storeGood = m_services.messages.askYesNo(
            QStringLiteral(
                "%1 of the file's lines are tickets; %2 were refused:\n%3\n\nStore the %1 tickets?")
                .arg(lines.tickets.size())
                .arg(lines.refused.size())
                .arg(named.join(QLatin1Char('\n'))),
            MessageService::Icon::Question, MessageService::Answer::No);
        if (!storeGood)
            return;
    }
    QList<BookTicket> tickets;
    for (const TicketLine& line : lines.tickets) {
        BookTicket ticket = playedTicket();
        ticket.numbers = line.ticket;
        std::sort(ticket.numbers.main.begin(), ticket.numbers.main.end());
        tickets.append(ticket);
    }
    // The count is told only after store() succeeded; by then the table already shows the new
    // tickets.
    if (store(tickets))
        m_services.messages.inform(QStringLiteral("%1 tickets were added to the book.").arg(tickets.size()));
}

// Works on ticket ids instead of row numbers, because a refresh can change which ticket stands in
// a row.
void frmTicketBook::removeSelected()
{
    const QList<qint64> ids = selectedTickets();
    if (ids.isEmpty())
        return;
    const QString question = ids.size() == 1
                                 ? QStringLiteral("Remove ticket %1 from the book?").arg(ids.constFirst())
                                 : QStringLiteral("Remove these %1 tickets from the book?").arg(ids.size());
    if (!m_services.messages.askYesNo(question, MessageService::Icon::Question, MessageService::Answer::No))
        return;
    if (Status removed = m_book.removeTickets(ids); !removed)
        m_services.messages.inform(removed.error(), MessageService::Icon::Warning);
    refresh();
}

// Offers the prizes and jackpots of the book last read, and writes back only what the dialog
// reports as changed.
void frmTicketBook::editPrizes()
{
    PrizesDialog dialog(m_shown, m_services.clock.today(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList failures;
    // Each change is written on its own and a failure does not stop the rest, so some may be
    // stored while others are not. The failures are gathered into one message, and the refresh
    // shows what was kept.
    for (const auto& [outcome, amount] : dialog.changedPrizes()) {
        if (Status set = m_book.setPrize(outcome, amount); !set)
            failures.append(set.error());
    }
    if (const auto jackpot = dialog.changedJackpot()) {
        if (Status set = m_book.setJackpot(jackpot->first, jackpot->second); !set)
            failures.append(set.error());
    }
    if (!failures.isEmpty())
        m_services.messages.inform(failures.join(QLatin1Char('\n')), MessageService::Icon::Warning);
    refresh();
}

// Takes the tickets from m_shown, in the book's order, without reading the file again. With
// nothing selected, every ticket shown is printed.
void frmTicketBook::printSlips()
{
    const QList<qint64> selected = selectedTickets();
    QList<Pick> tickets;
    // Points into m_shown.tickets, so it holds only until the next refresh; it is used up before
    // this method returns.
    const BookTicket* first = nullptr;
    for (const BookTicket& ticket : m_shown.tickets) {
        if (!selected.isEmpty() && !selected.contains(ticket.id))
            continue;
        tickets.append(ticket.numbers);
        if (!first)
            first = &ticket;
    }
    if (!first)
        return;
    // Opened beside this window without blocking it, so it is created with new and deletes itself
    // on closing. As a child of this window, it also goes when this window does.
    auto* dialog = new PlaySlipsDialog(m_shown.rules, tickets, m_services, m_fileDialogs, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // One set of play details serves all the slips. If tickets 3 and 5 are chosen and 3 stands
    // first in the book, its label, date and number of drawings are used for both.
    dialog->setPlay(first->label, first->firstDate, first->draws);
    dialog->show();
}

} // namespace lumo
