#pragma once

#include "domain/GameRules.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QTableWidget;

namespace lumo {

// What a ticket is worth: the jackpot, the tickets sold, the cash factor and
// the stake in; the chance, prize and expected part of every outcome, the
// jackpot's part and the total out, recomputed as any of them changes, and a
// plain sentence when the ticket is worth less than its stake.
class ValueDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit ValueDialog(QWidget* parent = nullptr);
    // For a game's rules: its outcomes, its tickets and its default prizes.
    explicit ValueDialog(const GameRules& rules, QWidget* parent = nullptr);

private:
    void update();

    GameRules m_rules;
    QDoubleSpinBox* m_jackpot = nullptr;
    QDoubleSpinBox* m_sales = nullptr;
    QDoubleSpinBox* m_cashFactor = nullptr;
    QDoubleSpinBox* m_stake = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_verdict = nullptr;
};

} // namespace lumo
