/*
 * Draws a row's cell as usual, then fills it with the colour whose number stands in the next
 * column of the same row.
 */
#include "harvmon/app/color_list_ctrl.h"

#include <QPainter>
#include <QTreeWidget>

#include "ui/color.h"
#include "ui/screen_text.h"

CColorListCtrl::CColorListCtrl(QTreeWidget* list) : QStyledItemDelegate(list), list_(list) {}

void CColorListCtrl::SetColorColumn(int column)
{
    // The old column gets the list's default drawing back before the new one is taken. Colour
    // column 7, for example, has column 6 painted; 0 or less leaves no column to this delegate.
    if (colorColumn_ > 0)
        list_->setItemDelegateForColumn(colorColumn_ - 1, nullptr);
    colorColumn_ = column;
    if (colorColumn_ > 0)
        list_->setItemDelegateForColumn(colorColumn_ - 1, this);
    list_->viewport()->update();
}

void CColorListCtrl::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (colorColumn_ <= 0 || index.column() != colorColumn_ - 1)
        return;
    const QString number = index.siblingAtColumn(colorColumn_).data().toString();
    if (number.isEmpty())
        return;
    // The number is a COLORREF; it becomes a screen colour only here.
    const auto colour = static_cast<COLORREF>(ParseScreenLong32(number));
    painter->fillRect(option.rect.adjusted(1, 1, -1, -1), ScreenColor(colour));
}
