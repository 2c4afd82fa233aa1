#pragma once

#include "PlaySlips.h"
#include "platform/PlatformServices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace lumo {

// "Print Slips": a ticket set as play slips or a plain list, with a label and
// the drawing dates, printed (through the print dialog) or saved as a PDF (through
// the file chooser). Any window with a ticket list opens it with its own tickets.
class PlaySlipsDialog final : public QDialog
{
    Q_OBJECT
public:
    PlaySlipsDialog(QList<Pick> tickets, Services services, FileDialogService& fileDialogs,
                    QWidget* parent = nullptr);
    // Tickets of the game of rules: as many circles as its tickets hold numbers.
    PlaySlipsDialog(GameRules rules, QList<Pick> tickets, Services services, FileDialogService& fileDialogs,
                    QWidget* parent = nullptr);

    // Fills the label and the drawings the tickets are played for, as a ticket
    // book holds them (the number of drawings is kept within what a slip prints).
    void setPlay(const QString& label, QDate firstDate, int drawings);

    // What the controls ask for (its problem, if any, is told when printing or saving).
    PlaySlipsRequest request() const;
    QPageSize pageSize() const;

private:
    void print();
    void savePdf();
    void refreshSummary();
    // Why the controls' request cannot be printed: a first drawing that is no
    // date, or the request's own problem; empty when it can.
    QString requestProblem() const;
    // The request, or nothing after telling the user why it cannot be printed.
    std::optional<PlaySlipsRequest> checkedRequest();

    GameRules m_rules;
    QList<Pick> m_tickets;
    WindowMessages m_messages; // over this window; m_services shows through it
    Services m_services;
    WindowFileDialogs m_fileDialogs;

    QComboBox* m_mode = nullptr;
    QLineEdit* m_label = nullptr;
    QCheckBox* m_dates = nullptr;
    QLineEdit* m_firstDate = nullptr; // typed in the short date form, read as typed
    QSpinBox* m_drawings = nullptr;
    QComboBox* m_paper = nullptr;
    QLabel* m_summary = nullptr;
};

} // namespace lumo
