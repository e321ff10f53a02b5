#include "platform/ListBox.h"

#include <QAbstractListModel>

class ListBox::Rows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The list is flat: a row has no children.
        return parent.isValid() ? 0 : int(lines.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= lines.size())
            return {};
        if (role == Qt::DisplayRole)
            return lines.at(index.row());
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    void Append(const QStringList& more)
    {
        // An empty insertion has no valid range: with 3 rows it would announce 3 to 2.
        if (more.isEmpty())
            return;
        // The range is inclusive and announced before the change: 2 texts added to 3 rows are rows
        // 3 to 4.
        beginInsertRows(QModelIndex(), int(lines.size()), int(lines.size() + more.size() - 1));
        lines += more;
        endInsertRows();
    }

    void Replace(const QStringList& all)
    {
        // A reset makes the view drop its current row and selection, so callers must set them
        // again.
        beginResetModel();
        lines = all;
        endResetModel();
    }

    QStringList lines;
};

ListBox::ListBox(QWidget* parent) : QListView(parent), rows_(new Rows(this))
{
    setModel(rows_);
    // Rows of one line each: all are sized as the first, not one by one.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only mouse clicks arrive here; setCurrentRow does not emit rowClicked.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowClicked(index.row());
    });
}

int ListBox::count() const
{
    return int(rows_->lines.size());
}

QString ListBox::text(int row) const
{
    return rows_->lines.value(row);
}

void ListBox::clear()
{
    rows_->Replace({});
}

void ListBox::addItem(const QString& text)
{
    rows_->Append({text});
}

void ListBox::addItems(const QStringList& texts)
{
    rows_->Append(texts);
}

void ListBox::setItems(const QStringList& texts)
{
    rows_->Replace(texts);
}

int ListBox::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ListBox::setCurrentRow(int row)
{
    if (row < 0 || row >= count()) {
        // Qt keeps the current index and the selection apart, so both are cleared.
        setCurrentIndex(QModelIndex());
        clearSelection();
        return;
    }
    setCurrentIndex(rows_->index(row));
}

QRect ListBox::rowRect(int row) const
{
    // A row outside the list gives an invalid index and so an empty rectangle.
    return visualRect(rows_->index(row));
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    const bool none = !currentIndex().isValid();
    QListView::focusInEvent(event);
    if (none && currentIndex().isValid())
        setCurrentIndex(QModelIndex());
}
