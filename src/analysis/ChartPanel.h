#pragma once

#include "AnalysisTables.h"
#include "platform/PlatformServices.h"

#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTableView;

namespace lumo {

// A word-wrapped text the user can select but not tab to.
QLabel* MakeText(QWidget* parent, const char* name, const QString& text = QString());
// A read-only table view for the analysis window, named for screen readers.
QTableView* MakeTableView(QWidget* parent, const char* name, const QString& accessibleName);
// Shows the table's headers and cells in view (numbers right-aligned), with
// columns fitted to them once. Returns the width of the columns together.
int ShowTable(QTableView* view, const TextTable& table);
inline void ClearTable(QTableView* view)
{
    ShowTable(view, TextTable());
}
// Sizes view to show every row, and columns columnsWidth wide, without scrolling.
void FitTableToContents(QTableView* view, int columnsWidth);

// One chart beside its data: the chart, the same figures as a table (which is
// what a screen reader reads), and buttons to save the chart as PNG or SVG and
// to copy its data as CSV.
class ChartPanel final : public QWidget
{
    Q_OBJECT
public:
    ChartPanel(const QString& name, MessageService& messages, FileDialogService& fileDialogs,
               QWidget* parent = nullptr);

    // Takes the chart; the one before is deleted.
    void setContent(QChart* chart, const TextTable& table, const QString& csv, const QString& description);
    void clear();

    QChartView* chartView() const { return m_view; }
    QTableView* tableView() const { return m_table; }
    const QString& csv() const { return m_csv; }

    // The types Save Chart offers.
    static const QString PngFilter;
    static const QString SvgFilter;

    // Writes the chart to path: SVG for a name ending in .svg, PNG for .png; a
    // name without an ending gets the one of filter (SvgFilter or PngFilter; PNG
    // when none was chosen). False after telling the user why, in a box over
    // this panel's window.
    bool saveChart(const QString& path, const QString& filter = QString());
    void copyData();

Q_SIGNALS:
    // A line for the window's status bar.
    void status(const QString& text);

private:
    void onSaveClicked();

    QString m_name;
    MessageService& m_messages;
    FileDialogService& m_fileDialogs;
    QChartView* m_view = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_copy = nullptr;
    QString m_csv;
};

} // namespace lumo
