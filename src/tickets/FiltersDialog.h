#pragma once

#include "TicketFilter.h"
#include "domain/GameEras.h"
#include "stats/UsableHistory.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lumo {

// The Filters dialog: the conditions of a TicketFilter, and beside them, as
// they change, how many combinations and Lumo Balls the filter keeps, the share
// of the stored drawings that would have passed it and the plain sentence that
// a filter changes no ticket's chance. "Use for Quick Pick" is offered only
// while the conditions can be read and keep some ticket.
class FiltersDialog final : public QDialog
{
    Q_OBJECT
public:
    // history: the usable drawings in date order; its latest is last<=N's
    // drawing. The filter's rules are the game's: its conditions run within
    // them, and only the drawings of eras (of history's game) with the same
    // shape are compared with it.
    FiltersDialog(const TicketFilter& filter, UsableHistory history, QWidget* parent = nullptr);
    FiltersDialog(const TicketFilter& filter, UsableHistory history, GameEras eras,
                  QWidget* parent = nullptr);

    // The filter the conditions describe (valid while the use button is enabled).
    TicketFilter filter() const { return m_filter; }
    // The conditions as filter text, as lumoria-cli reads it.
    QString conditionsText() const;

private:
    void showFilter(const TicketFilter& filter);
    void update();

    UsableHistory m_history;
    GameEras m_eras;
    TicketFilter m_filter;
    QSpinBox* m_sumMin = nullptr;
    QSpinBox* m_sumMax = nullptr;
    QSpinBox* m_oddMin = nullptr;
    QSpinBox* m_oddMax = nullptr;
    QSpinBox* m_lowMin = nullptr;
    QSpinBox* m_lowMax = nullptr;
    QSpinBox* m_decadeMax = nullptr;
    QSpinBox* m_consecutiveMax = nullptr;
    QSpinBox* m_lastMax = nullptr;
    QLineEdit* m_include = nullptr;
    QLineEdit* m_exclude = nullptr;
    QSpinBox* m_lumoBallMin = nullptr;
    QSpinBox* m_lumoBallMax = nullptr;
    QLineEdit* m_lumoBallExclude = nullptr;
    QLineEdit* m_filterText = nullptr;
    QLabel* m_kept = nullptr;
    QLabel* m_drawings = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_use = nullptr;
};

} // namespace lumo
