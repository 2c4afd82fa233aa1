#pragma once

#include "TicketBook.h"

#include <QDialog>
#include <QList>
#include <array>
#include <optional>
#include <utility>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace lumo {

// The prizes of the fixed outcomes and the jackpot of one drawing date, as the
// ticket book keeps them. The dialog changes nothing itself: its owner stores
// what changed. The drawing's date is typed in the short date form and read as
// typed; OK refuses a text that is not a date, or a day without a drawing.
class PrizesDialog final : public QDialog
{
    Q_OBJECT
public:
    PrizesDialog(const TicketBook& book, QDate today, QWidget* parent = nullptr);

    void accept() override;

    // The fixed outcomes whose prize differs from the book's, with the new amount.
    QList<std::pair<int, double>> changedPrizes() const;
    // The jackpot entered for a date when it differs from the book's (nothing
    // inside: unknown).
    std::optional<std::pair<QDate, std::optional<double>>> changedJackpot() const;

private:
    void showJackpotOf(QDate date);
    void onJackpotDateEdited();
    // The drawing date typed; an invalid date while the text is not a drawing day.
    QDate jackpotDate() const;
    // Why the typed date is refused; empty when it is a drawing day.
    QString jackpotDateProblem() const;

    TicketBook m_book;
    std::array<QDoubleSpinBox*, MaxOutcomeCount> m_prizes{}; // by the book's game's outcomes
    QLineEdit* m_jackpotDate = nullptr;
    QLabel* m_jackpotDateProblem = nullptr;
    QDoubleSpinBox* m_jackpot = nullptr;
    QCheckBox* m_jackpotUnknown = nullptr;
};

} // namespace lumo
