#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace lumo {

// One table of the ticket book window as texts, a row per ticket or per win.
// A view asks only for the rows it paints, so a book of a hundred thousand
// tickets is shown without an item for every cell.
class TicketBookModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    // numberColumns are right-aligned.
    TicketBookModel(QStringList headings, QList<int> numberColumns, QObject* parent = nullptr);

    // Replaces every row: cells[r] are row r's texts, ids[r] its ticket (the
    // Qt::UserRole of each of its cells).
    void setRows(QList<qint64> ids, QList<QStringList> cells);
    qint64 idAt(int row) const { return m_ids.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headings;
    QList<int> m_numberColumns;
    QList<qint64> m_ids;
    QList<QStringList> m_cells;
};

} // namespace lumo
