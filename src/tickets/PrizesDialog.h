#pragma once

#include "TicketBook.h"

#include <QDialog>
#include <QList>
#include <array>
#include <optional>
#include <utility>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;

namespace lumo {

// The prizes of the fixed outcomes and the jackpot of one drawing date, as the
// ticket book keeps them. The dialog changes nothing itself: its owner stores
// what changed.
class PrizesDialog final : public QDialog
{
    Q_OBJECT
public:
    PrizesDialog(const TicketBook& book, QDate today, QWidget* parent = nullptr);

    // The fixed outcomes whose prize differs from the book's, with the new amount.
    QList<std::pair<int, double>> changedPrizes() const;
    // The jackpot entered for a date when it differs from the book's (nothing
    // inside: unknown).
    std::optional<std::pair<QDate, std::optional<double>>> changedJackpot() const;

private:
    void showJackpotOf(QDate date);

    TicketBook m_book;
    std::array<QDoubleSpinBox*, OutcomeCount> m_prizes{};
    QDateEdit* m_jackpotDate = nullptr;
    QDoubleSpinBox* m_jackpot = nullptr;
    QCheckBox* m_jackpotUnknown = nullptr;
};

} // namespace lumo
