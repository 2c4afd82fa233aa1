// The main window's two number lists: their columns, their rows and the
// drawing behind a double-clicked row.
#include "LumoForm.h"
#include "ViewGame.h"
#include "widgets/FormLayout.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <numeric>

namespace lumo {

namespace {

constexpr const char* BaseColumnWidths = "baseColumnWidths";

} // namespace

void LumoForm::createListColumns()
{
    // Every width is a share of ListView1's width, for both lists.
    struct Column
    {
        const char* title;
        double divisor;
    };
    auto create = [this](QTreeWidget* list, std::initializer_list<Column> columns) {
        QStringList titles;
        for (const Column& column : columns)
            titles << QLatin1String(column.title);
        list->setHeaderLabels(titles);
        QList<int> widths;
        for (const Column& column : columns)
            widths.append(static_cast<int>(m_mainList->width() / column.divisor));
        list->setProperty(BaseColumnWidths, QVariant::fromValue(widths));
        for (int index = 0; index < widths.size(); ++index)
            list->setColumnWidth(index, widths.at(index));
        list->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    };
    create(m_mainList, {{"Number", 3.7}, {"Won", 3.8}, {"Last Date", 2.8}});
    create(m_bonusList, {{"Lumoball", 3.5}, {"Won", 4.3}, {"Last Date", 2.6}});
}

void LumoForm::setListRows(const QList<ListRow>& mainRows, const QList<ListRow>& bonusRows)
{
    auto fill = [](QTreeWidget* list, const QList<ListRow>& rows) {
        list->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(rows.size());
        for (const ListRow& row : rows) {
            auto* item = new QTreeWidgetItem(QStringList{row.number, row.won, row.lastDate});
            item->setTextAlignment(1, Qt::AlignCenter);
            items.append(item);
        }
        list->addTopLevelItems(items);
        // A column keeps its set width unless a text needs more (a simulated
        // count runs to ten digits): then it widens rather than cut the number,
        // and the columns with room to spare give way, so that the last one
        // still ends before the scroll bar.
        const QList<int> base = list->property(BaseColumnWidths).value<QList<int>>();
        const QFontMetrics metrics = list->fontMetrics();
        QStyle* style = list->style();
        // Room around a text: comfortable, and the least that leaves it whole.
        const int comfortable = 2 * metrics.averageCharWidth() + 4;
        const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 2;
        const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header()) + 2;
        QList<int> widths, wanted, least;
        for (int column = 0; column < base.size(); ++column) {
            int widest = 0;
            for (const ListRow& row : rows)
                widest = qMax(widest, metrics.horizontalAdvance(column == 0   ? row.number
                                                                : column == 1 ? row.won
                                                                              : row.lastDate));
            const int header = metrics.horizontalAdvance(list->headerItem()->text(column)) + headerMargin;
            least.append(qMax(header, widest + cellMargin));
            wanted.append(qMax(least.last(), widest + comfortable));
            widths.append(qMax(base.at(column), wanted.last()));
        }
        const int room = list->width() - 2 * list->frameWidth() -
                         style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        int excess = std::accumulate(widths.cbegin(), widths.cend(), 0) - room;
        for (const QList<int>& floor : {wanted, least}) {
            for (int column = 0; excess > 0 && column < widths.size(); ++column) {
                const int giving = qMax(0, qMin(excess, widths.at(column) - floor.at(column)));
                widths[column] -= giving;
                excess -= giving;
            }
        }
        for (int column = 0; column < widths.size(); ++column)
            list->setColumnWidth(column, widths.at(column));
    };
    fill(m_mainList, mainRows);
    fill(m_bonusList, bonusRows);
}

QTreeWidget* LumoForm::listView(NumberList list) const
{
    return list == NumberList::Main ? m_mainList : m_bonusList;
}

void LumoForm::showSelectedDrawing(NumberList list)
{
    const std::optional<ViewedDrawing> viewed = m_history.onListDoubleClicked(list);
    if (!viewed)
        return;
    if (!m_viewer) {
        m_viewer = new ViewGame(this);
        CenterOnScreen(m_viewer);
    }
    // A drawing of an older era shows as that era drew it.
    m_viewer->showDrawing(viewed->drawing, viewed->heading, m_state.eras.rulesOn(viewed->drawing.GameDate));
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

} // namespace lumo
