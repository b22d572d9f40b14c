#pragma once
// The selection of a list box as the programs use it: one entry at most, -1 for none.
class QListWidget;

int ListCurSel(const QListWidget* list);
// An index outside the list removes the selection.
void ListSetCurSel(QListWidget* list, int index);
