#pragma once
// A list box of text rows, one line each: the rows are held as texts in the box's own model, so a
// list of many thousand rows is filled, replaced and dropped without an item object per row.
#include <QListView>
#include <QStringList>

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    int count() const;
    // The text of a row, or an empty text for a row not in the list.
    QString text(int row) const;

    void clear();
    void addItem(const QString& text);
    void addItems(const QStringList& texts);
    // The rows replaced by these in one step.
    void setItems(const QStringList& texts);

    // -1 when no row is current.
    int currentRow() const;
    // A row outside the list makes none current.
    void setCurrentRow(int row);
    // Where a row is drawn, in the viewport's coordinates.
    QRect rowRect(int row) const;

signals:
    // The operator clicked a row.
    void rowClicked(int row);

protected:
    // Taking the focus makes no row current, so the first arrow key from no row lands on the first.
    void focusInEvent(QFocusEvent* event) override;

private:
    class Rows;
    Rows* rows_;
};
