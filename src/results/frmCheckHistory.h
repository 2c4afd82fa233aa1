#pragma once

#include "HistoryCheck.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace lumo {

// The findings of a check of the history as a readable list, with a plain
// sentence when all is well. Modeless; destroyed when closed.
class frmCheckHistory final : public QWidget
{
    Q_OBJECT
public:
    explicit frmCheckHistory(QWidget* parent = nullptr);

    // Shows the findings of a check (replacing earlier ones).
    void showReport(const HistoryCheckReport& report);

private:
    QLabel* m_summary = nullptr;
    QListWidget* m_problems = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace lumo
