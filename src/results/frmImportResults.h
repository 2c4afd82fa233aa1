#pragma once

#include "ResultsImport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace lumo {

// The report of an import before anything is written: how many drawings will
// be added, how many are already present, and every refused line with its
// number, the reason and its text. "Import N Drawings" accepts, "Cancel"
// rejects; the caller stores on acceptance.
class frmImportResults final : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportResults(ImportPlan plan, QWidget* parent = nullptr);

    const ImportPlan& plan() const { return m_plan; }

private:
    ImportPlan m_plan;
    QLabel* m_summary = nullptr;
    QTableView* m_refused = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace lumo
