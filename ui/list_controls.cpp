/*
 * Turns a list box's selection into a row index and back.
 */
#include "ui/list_controls.h"

#include <QListWidget>

int ListCurSel(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void ListSetCurSel(QListWidget* list, int index)
{
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        // The current row is kept apart from the selection, so it has to be cleared as well.
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}
