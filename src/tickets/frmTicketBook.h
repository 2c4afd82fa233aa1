#pragma once

#include "TicketBookFile.h"
#include "domain/DrawingRecord.h"
#include "platform/PlatformServices.h"

#include <QDialog>
#include <functional>
#include <optional>

class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace lumo {

class HistoryWatcher;
class TicketBookModel;

// Where the ticket book window gets what it does not keep itself.
struct TicketBookSources
{
    // The drawings stored now; a failure's text when the history cannot be read.
    std::function<Expected<QList<DrawingRecord>>()> history;
    // A Quick Pick, and a Super Pick (nothing when the history is not loaded).
    std::function<Pick()> quickPick;
    std::function<std::optional<Pick>()> superPick;
    // The eras of the history's game, whose rules say which drawings a ticket
    // fits; without it, the book's own game in force on every date.
    std::function<GameEras()> eras;
};

// My Tickets: the player's ticket book, checked against every stored drawing.
// Tickets are typed, drawn by Quick Pick or Super Pick, or read from a file,
// each played for a first drawing date and the drawings after it; the window
// shows each ticket's best outcome and winnings, every win, and the totals of
// the book and of each label. A book that cannot be read is named in the
// window, which then changes nothing. A change another program (lumoria-cli)
// makes to the book is shown once it is written.
class frmTicketBook final : public QDialog
{
    Q_OBJECT
public:
    frmTicketBook(TicketBookFile book, Services services, FileDialogService& fileDialogs,
                  TicketBookSources sources, QWidget* parent = nullptr);

    // Reads the book and the history again and checks every ticket.
    void refresh();
    // The tickets the table has selected, in id order.
    QList<qint64> selectedTickets() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Under the panel that adds tickets: the book's tables, its totals and the buttons.
    void buildBookPanel(QGroupBox* adding);
    QDialogButtonBox* buildButtons();
    void connectActions();
    // The ticket as the play boxes describe it, numbers aside.
    BookTicket playedTicket() const;
    void addTyped();
    void addPicks(bool super);
    void importFile();
    void removeSelected();
    void editPrizes();
    // The selected tickets (all when none is selected) as play slips or a list.
    void printSlips();
    // Stores the tickets and shows the book again; a refusal is shown.
    bool store(const QList<BookTicket>& tickets);
    // Tells why the play boxes cannot be stored for ticket, and true; a first
    // drawing that is no date takes the focus, selected for retyping.
    bool refusePlay(const BookTicket& ticket);
    void showProblem(const QString& text);

    TicketBookFile m_book;
    WindowMessages m_messages; // over this window; m_services shows through it
    Services m_services;
    WindowFileDialogs m_fileDialogs;
    TicketBookSources m_sources;
    TicketBook m_shown;

    QLineEdit* m_numbers = nullptr;
    QLineEdit* m_firstDate = nullptr; // typed in the short date form, read as typed
    QSpinBox* m_draws = nullptr;
    QLineEdit* m_label = nullptr;
    QDoubleSpinBox* m_stake = nullptr;
    QSpinBox* m_pickCount = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_quickPicks = nullptr;
    QPushButton* m_superPicks = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_prizes = nullptr;
    QPushButton* m_slips = nullptr;
    QTableView* m_tickets = nullptr;
    QTableView* m_wins = nullptr;
    TicketBookModel* m_ticketRows = nullptr;
    TicketBookModel* m_winRows = nullptr;
    HistoryWatcher* m_watcher = nullptr;
    QLabel* m_totals = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace lumo
