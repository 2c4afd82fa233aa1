/*
 * Holds a text table in two parallel lists, cell texts and ticket ids, that share the row index,
 * and answers a view's queries from them. The headings are set at construction and fix the column
 * count, while setRows swaps both lists at once inside a model reset.
 */
#include "TicketBookModel.h"

namespace lumo {

TicketBookModel::TicketBookModel(QStringList headings, QList<int> numberColumns, QObject* parent)
    : QAbstractTableModel(parent), m_headings(std::move(headings)), m_numberColumns(std::move(numberColumns))
{
}

void TicketBookModel::setRows(QList<qint64> ids, QList<QStringList> cells)
{
    // Both lists need the same length: data() checks the row against m_cells alone before it reads
    // m_ids.
    Q_ASSERT(ids.size() == cells.size());
    beginResetModel();
    m_ids = std::move(ids);
    m_cells = std::move(cells);
    endResetModel();
}

int TicketBookModel::rowCount(const QModelIndex& parent) const
{
    // In a flat table a valid parent is a cell, which has no children.
    return parent.isValid() ? 0 : int(m_cells.size());
}

int TicketBookModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant TicketBookModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cells.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // value() gives an empty text where a row has fewer cells than there are headings.
        return m_cells.at(index.row()).value(index.column());
    case Qt::UserRole:
        return m_ids.at(index.row());
    case Qt::TextAlignmentRole:
        return int(m_numberColumns.contains(index.column()) ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TicketBookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace lumo
