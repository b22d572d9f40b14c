#pragma once
// The report list of gleanor's item lists (the main dialog's and the graph setting dialog's):
// the cells of the column before the colour column are painted in the colour whose COLORREF
// number the row keeps as text in the (hidden) colour column. The painting follows the
// number, so a row shows its colour as soon as the number is written.
#include <QStyledItemDelegate>

class QTreeWidget;

class CColorListCtrl : public QStyledItemDelegate {
public:
    // Attached to the list, which owns it; no colour column yet.
    explicit CColorListCtrl(QTreeWidget* list);

    // The column holding the colour numbers; the column before it is painted. Only a column
    // above 0 paints anything.
    void SetColorColumn(int column);
    int ColorColumn() const { return colorColumn_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTreeWidget* list_;
    int colorColumn_ = -1;
};
