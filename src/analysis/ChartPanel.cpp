/*
 * Shows a chart beside the table of its figures and exports either: the chart as a PNG or SVG
 * file, the data as CSV on the clipboard. The free functions build and fill the tables, and the
 * panel uses them for its own. setContent replaces chart, table and CSV text together, so the two
 * buttons act on the same content; clear empties all three and disables the buttons. Saving goes
 * from the file dialog through saveChart, which reports a refusal in a message box and a success
 * through the status signal.
 */
#include "ChartPanel.h"

#include "store/OutputTarget.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QSvgGenerator>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace lumo {

// Both strings are offered to the file dialog, and saveChart compares the chosen one with
// SvgFilter exactly, so they must stay the same in both places.
const QString ChartPanel::PngFilter = QStringLiteral("PNG image (*.png)");
const QString ChartPanel::SvgFilter = QStringLiteral("SVG image (*.svg)");

namespace {

// Grouping commas and percent signs are dropped before parsing, so "1,234" and "12.5%" count as
// numbers. Empty text does not, so a single blank cell keeps its whole column left-aligned in
// ShowTable.
bool LooksNumeric(const QString& text)
{
    bool ok = false;
    QString(text).remove(QLatin1Char(',')).remove(QLatin1Char('%')).toDouble(&ok);
    return ok;
}

} // namespace

QLabel* MakeText(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must follow setTextInteractionFlags, which sets a focus policy of its own.
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QTableView* MakeTableView(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessibleName);
    // The view is the model's parent, which is how ShowTable later knows that it may delete it.
    view->setModel(new QStandardItemModel(view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setTabKeyNavigation(false); // Tab leaves the table; the arrows move within it
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

int ShowTable(QTableView* view, const TextTable& table)
{
    // A new model filled before any view watches it: no signal per cell.
    const auto columns = static_cast<int>(table.headers.size());
    auto* model = new QStandardItemModel(static_cast<int>(table.rows.size()), columns, view);
    model->setHorizontalHeaderLabels(table.headers);
    for (int column = 0; column < columns; ++column) {
        // value() gives an empty string past the end, so the tool tips, and the cells of a row,
        // may be fewer than the headers.
        const QString tip = table.headerToolTips.value(column);
        if (!tip.isEmpty())
            model->setHeaderData(column, Qt::Horizontal, tip, Qt::ToolTipRole);
        // Columns of numbers line up on the right.
        const bool numeric =
            !table.rows.isEmpty() && std::ranges::all_of(table.rows, [&](const QStringList& cells) {
                return LooksNumeric(cells.value(column));
            });
        for (int row = 0; row < table.rows.size(); ++row) {
            auto* item = new QStandardItem(table.rows[row].value(column));
            item->setEditable(false);
            if (numeric)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model->setItem(row, column, item);
        }
    }
    // setModel gives the view a new selection model but deletes neither the old one nor the old
    // model, so both are fetched first and deleted after the switch. A model with another parent
    // is left to its owner.
    QAbstractItemModel* previous = view->model();
    QItemSelectionModel* previousSelection = view->selectionModel();
    view->setModel(model);
    delete previousSelection;
    if (previous && previous->parent() == view)
        delete previous;
    view->ensurePolished(); // measure with the font and style it is shown with
    QHeaderView* header = view->horizontalHeader();
    header->ensurePolished();
    // Measured before the last column is stretched over whatever room is left.
    const bool stretch = header->stretchLastSection();
    header->setStretchLastSection(false);
    view->resizeColumnsToContents();
    const int width = header->length();
    header->setStretchLastSection(stretch);
    return width;
}

// Call it after ShowTable, with the width that returned: the height is taken from the rows then in
// the view. The hidden vertical header still adds up their heights, so 10 rows of 24 pixels, a
// header of 25 and a frame of 1 make 240 + 25 + 2 = 267.
void FitTableToContents(QTableView* view, int columnsWidth)
{
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->setStretchLastSection(false);
    view->setFixedSize(columnsWidth + 2 * view->frameWidth(), view->horizontalHeader()->sizeHint().height() +
                                                                  view->verticalHeader()->length() +
                                                                  2 * view->frameWidth());
}

ChartPanel::ChartPanel(const QString& name, MessageService& messages, FileDialogService& fileDialogs,
                       QWidget* parent)
    : QWidget(parent), m_name(name), m_messages(messages), m_fileDialogs(fileDialogs)
{
    setObjectName(name);
    m_view = new QChartView(this);
    m_view->setObjectName(name + QStringLiteral("Chart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(280, 200);
    m_view->setFocusPolicy(Qt::NoFocus); // the table beside it carries the same figures

    m_table = MakeTableView(this, qPrintable(name + QStringLiteral("Table")), QString());

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_view);
    splitter->addWidget(m_table);
    // Extra width goes to the chart and the table three to one, until setContent fixes the table's
    // width.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    m_save = new QPushButton(QStringLiteral("Save Chart…"), this);
    m_save->setObjectName(name + QStringLiteral("Save"));
    m_copy = new QPushButton(QStringLiteral("Copy Data as CSV"), this);
    m_copy->setObjectName(name + QStringLiteral("Copy"));
    // In a dialog, push buttons are auto-default, and Enter could press one of these by accident.
    for (QPushButton* button : {m_save, m_copy})
        button->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &ChartPanel::onSaveClicked);
    connect(m_copy, &QPushButton::clicked, this, &ChartPanel::copyData);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_copy);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
}

// chart must not be null, as its title, legend and margins are read here. The panel owns it from
// now on.
void ChartPanel::setContent(QChart* chart, const TextTable& table, const QString& csv,
                            const QString& description)
{
    QChart* previous = m_view->chart();
    m_view->setChart(chart);
    // setChart hands the earlier chart back to the caller without deleting it, so it is deleted
    // here, once the view no longer shows it.
    delete previous;
    const QString title = chart->title();
    m_view->setAccessibleName(title);
    m_view->setAccessibleDescription(description);
    m_table->setAccessibleName(title + QStringLiteral(", table"));
    m_save->setAccessibleName(QStringLiteral("Save chart: %1").arg(title));
    m_copy->setAccessibleName(QStringLiteral("Copy data as CSV: %1").arg(title));
    // The chart is never narrower than its legend needs to name every series in
    // full; the page scrolls when the window is narrower still.
    int legendWidth = 0;
    const QFontMetrics legendMetrics(chart->legend()->font());
    // Each marker is allowed its label, a symbol about as wide as the font is high, and 24 pixels
    // of spacing. Labels of 60 pixels in a font 16 high take 100 each: with margins of 20 on both
    // sides, two series need 200 + 40 + 40 = 280, the least width anyway, and three need 380.
    for (const QLegendMarker* marker : chart->legend()->markers())
        legendWidth += legendMetrics.horizontalAdvance(marker->label()) + legendMetrics.height() + 24;
    const QMarginsF margins = chart->margins();
    m_view->setMinimumWidth(std::max(280, legendWidth + int(margins.left() + margins.right()) + 40));
    const int columnsWidth = ShowTable(m_table, table);
    // As wide as its columns, the chart taking the rest.
    m_table->setFixedWidth(columnsWidth + m_table->verticalScrollBar()->sizeHint().width() +
                           2 * m_table->frameWidth() + 2);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_csv = csv;
    m_save->setEnabled(true);
    m_copy->setEnabled(true);
}

void ChartPanel::clear()
{
    QChart* previous = m_view->chart();
    // An empty chart rather than none, so code that reads the view's chart, such as copyData,
    // still finds one.
    m_view->setChart(new QChart());
    delete previous;
    ClearTable(m_table);
    m_csv.clear();
    m_save->setEnabled(false);
    m_copy->setEnabled(false);
}

void ChartPanel::onSaveClicked()
{
    const FileDialogService::SaveChoice choice = m_fileDialogs.chooseSaveFile(
        QStringLiteral("Save Chart"), QDir::current().filePath(m_name + QStringLiteral(".png")),
        QStringLiteral("%1;;%2").arg(PngFilter, SvgFilter), window());
    // An empty path means that no file was chosen; nothing is saved or reported then.
    if (!choice.path.isEmpty())
        saveChart(choice.path, choice.filter);
}

bool ChartPanel::saveChart(const QString& requested, const QString& filter)
{
    QString path = requested;
    // Lower case, so "Chart.PNG" is taken as PNG. Only the part after the last dot counts:
    // "draws.v2" has the ending "v2" and is refused below, not given a second ending.
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) {
        // A name without an ending takes the ending of the type chosen for it.
        suffix = filter == SvgFilter ? QStringLiteral("svg") : QStringLiteral("png");
        path += QLatin1Char('.') + suffix;
    }
    // Captures path by reference, so the message names the file with any ending added above. It
    // returns false so that each failed check can return its result directly.
    const auto refuse = [&](const QString& why) {
        m_messages.show({QStringLiteral("The chart could not be saved to \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), why),
                         MessageService::Icon::Warning, MessageService::Buttons::Ok,
                         QStringLiteral("Lumoria"), window()});
        return false;
    };
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return refuse(QStringLiteral("charts are saved as PNG or SVG; end the name in .png or .svg."));

    // Checked before anything is drawn, so an unsuitable target is refused with its own reason.
    if (const Status target = CheckOutputTarget(path); !target)
        return refuse(target.error());
    // The drawing function returns an empty string when it has no complaint, and SaveOutput's own
    // empty result means that the file was saved.
    const QString reason = SaveOutput(path, [this, &suffix](QSaveFile& file) {
        const QSize size = m_view->size();
        bool drawn = false;
        if (suffix == QLatin1String("svg")) {
            QSvgGenerator generator;
            generator.setOutputDevice(&file);
            generator.setSize(size);
            generator.setViewBox(QRect(QPoint(0, 0), size));
            generator.setTitle(m_view->chart()->title());
            QPainter painter;
            drawn = painter.begin(&generator);
            if (drawn) {
                m_view->render(&painter);
                // Ending the painter writes out the SVG document, so it has to happen before the
                // file is committed, and its failure counts as a failed drawing.
                drawn = painter.end();
            }
        } else {
            const qreal ratio = m_view->devicePixelRatioF();
            // As many pixels as on the screen: a view of 400 by 300 at a ratio of 2 gives an image
            // of 800 by 600. Setting the ratio on the image before painting keeps the painter in
            // the view's own units.
            QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            // A new QImage holds uninitialised pixels, so it is filled before the chart is painted
            // over it.
            image.fill(Qt::white);
            QPainter painter(&image);
            m_view->render(&painter);
            painter.end();
            drawn = image.save(&file, "PNG");
        }
        // A failed write is told by the commit, which asks the system why.
        if (!drawn && file.error() == QFileDevice::NoError)
            return QStringLiteral("the image could not be written.");
        return QString();
    });
    if (!reason.isEmpty())
        return refuse(reason);
    Q_EMIT status(QStringLiteral("Saved the chart to %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}

void ChartPanel::copyData()
{
    // The text is the CSV given to setContent as it stands, not rebuilt from the table's cells.
    QApplication::clipboard()->setText(m_csv);
    Q_EMIT status(QStringLiteral("Copied the data of \"%1\" as CSV.").arg(m_view->chart()->title()));
}

} // namespace lumo
