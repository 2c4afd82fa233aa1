/*
 * Shows what an import would do and lets the user accept or reject it; nothing is stored here. The
 * constructor takes over the finished plan, words a summary from it, lists the refused lines
 * through a small read-only model and enables the import button if there is something to add. The
 * buttons just end the dialog as accepted or rejected, and whoever opened it acts on that and can
 * read the plan back through plan().
 */
#include "frmImportResults.h"

#include "widgets/FormLayout.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace lumo {

namespace {

// The refused lines as a table; a model rather than items, so that a file with
// many bad lines opens at once.
class RefusedLinesModel final : public QAbstractTableModel
{
public:
    // The lines are fixed from here on, so the model never has to announce a change to its view.
    RefusedLinesModel(const QList<RefusedLine>& lines, QObject* parent)
        : QAbstractTableModel(parent), m_lines(lines)
    {
    }
    // A valid parent is a cell, and cells have no children in a flat table; hence 0 rows, and
    // likewise 0 columns.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The tooltip repeats the cell's text, which makes a reason or line cut off by its column
        // readable in full.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        const RefusedLine& line = m_lines.at(index.row());
        switch (index.column()) {
        case 0:
            return line.line;
        case 1:
            return line.reason;
        default:
            return line.text;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The titles follow the column order of data() and must match the 3 of columnCount, as the
        // section is used as an index without a test.
        static const char* const titles[] = {"Line", "Reason", "Text of the line"};
        return QString::fromLatin1(titles[section]);
    }

private:
    QList<RefusedLine> m_lines; // shared with the plan, not copied
};

// Writes the number with the separators of the user's locale, so 1234 reads 1,234 in US English.
// Zero takes the plural, on a button that is then disabled.
QString DrawingsText(qsizetype n)
{
    return n == 1 ? QStringLiteral("Import 1 Drawing")
                  : QStringLiteral("Import %1 Drawings").arg(QLocale().toString(n));
}

} // namespace

frmImportResults::frmImportResults(ImportPlan plan, QWidget* parent)
    : QDialog(parent), m_plan(std::move(plan))
{
    setObjectName(QStringLiteral("frmImportResults"));
    setWindowTitle(QStringLiteral("Import Results - Lumoria"));
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    // The dialog deletes itself once closed, so a caller has to take what it needs from plan()
    // before that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    // The label is read as rich text because of the bold path. An ampersand or angle bracket in a
    // folder name would be taken for markup if it were not escaped.
    auto* file = new QLabel(
        QStringLiteral("From <b>%1</b>").arg(QDir::toNativeSeparators(m_plan.path).toHtmlEscaped()), this);
    file->setObjectName(QStringLiteral("FileLabel"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    m_summary->setWordWrap(true);
    // Each addition begins with its own space, so any combination of them reads as one running
    // text.
    QString summary = ImportSummaryText(m_plan);
    if (!m_plan.refused.isEmpty())
        summary += QStringLiteral(" The refused lines, listed below, are left out.");
    if (const QString skipped = SkippedLinesText(m_plan); !skipped.isEmpty())
        summary += QLatin1Char(' ') + skipped;
    if (m_plan.added() == 0)
        summary += QStringLiteral(" There is nothing to add.");
    m_summary->setText(summary);
    layout->addWidget(m_summary);

    m_refused = new QTableView(this);
    m_refused->setObjectName(QStringLiteral("RefusedLines"));
    m_refused->setAccessibleName(QStringLiteral("Refused lines"));
    // A view does not own its model; making the view the parent has the two deleted together.
    m_refused->setModel(new RefusedLinesModel(m_plan.refused, m_refused));
    m_refused->verticalHeader()->hide();
    m_refused->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_refused->setWordWrap(false);
    m_refused->horizontalHeader()->setStretchLastSection(true);
    m_refused->resizeColumnToContents(0);
    // The reason whole where it fits; the line's text takes the rest.
    m_refused->resizeColumnToContents(1);
    // Caps the reason at 560 pixels: a fitted width of 700 becomes 560, while 300 stays. The
    // stretched last section gets what remains.
    m_refused->setColumnWidth(1, std::min(m_refused->columnWidth(1), 560));
    m_refused->setVisible(!m_plan.refused.isEmpty());
    layout->addWidget(m_refused, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_import = new QPushButton(DrawingsText(m_plan.added()), this);
    m_import->setObjectName(QStringLiteral("ImportButton"));
    // With nothing to add the button is neither enabled nor the default, which leaves "Cancel" as
    // the way out.
    m_import->setEnabled(m_plan.added() > 0);
    m_import->setDefault(m_plan.added() > 0);
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_import);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The refused lines as wide as they were drawn for, where the screen has room.
    if (!m_plan.refused.isEmpty())
        resize(QSize(980, 420).boundedTo(RoomForWindow(this)).expandedTo(minimumSizeHint()));
    else
        setMinimumWidth(560);
    SizeToLayout(this);
    HoldWrappedTextsWhole(this);
}

} // namespace lumo
