/*
 * Builds a menu bar from nested templates and finds its entries again by walking the live actions,
 * with no index kept beside them. Each command item carries its id as a property and its own copy
 * of the handler, which it calls when triggered. The calls that change a text or a mark or remove
 * an item look the entry up first and return false when there is none.
 */
#include "ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace {

// Items keep their command id in the action's data; pop-ups have none.
constexpr const char* kCommandId = "commandId";

QAction* AddItem(QWidget* owner, int id, const QString& text, const CMenu::CommandHandler& onCommand)
{
    auto* action = new QAction(text, owner);
    action->setProperty(kCommandId, id);
    QObject::connect(action, &QAction::triggered, owner, [action, onCommand, id](bool checked) {
        // A click flips a checkable item's mark before its command arrives; the mark belongs
        // to the program, which sets it in the command as it sees fit. It is put back first,
        // so the command sees the mark as the user saw it.
        if (action->isCheckable()) {
            // Without the block, putting the mark back would send toggled a second time for one
            // click.
            const QSignalBlocker quiet(action);
            action->setChecked(!checked);
        }
        onCommand(id);
    });
    owner->addAction(action);
    return action;
}

void AddItems(QMenu* pop, const MenuPopupTemplate& popup, const CMenu::CommandHandler& onCommand)
{
    for (const auto& item : popup.items) {
        if (item.submenu)
            AddItems(pop->addMenu(QString::fromUtf8(item.text)), *item.submenu, onCommand);
        else if (item.id == 0)
            pop->addSeparator();
        else
            AddItem(pop, item.id, QString::fromUtf8(item.text), onCommand);
    }
}

} // namespace

// The bar is the window's child and is deleted with it, so a CMenu must not be used after its
// window is gone.
CMenu::CMenu(const MenuTemplate& menu, QWidget* window, CommandHandler onCommand) : bar_(new QMenuBar(window))
{
    for (const auto& popup : menu.popups)
        AddItems(bar_->addMenu(QString::fromUtf8(popup.text)), popup, onCommand);
}

// Searches level by level: a pop-up's entries join the end of the queue, so of two items with the
// same id the one nearer the bar is found.
QAction* CMenu::Item(int id) const
{
    QList<QAction*> pending = bar_->actions();
    while (!pending.isEmpty()) {
        QAction* action = pending.takeFirst();
        if (action->menu())
            pending += action->menu()->actions();
        else if (action->property(kCommandId).toInt() == id && !action->isSeparator())
            return action;
    }
    return nullptr;
}

int CMenu::CommandOf(const QAction* item)
{
    return item->menu() || item->isSeparator() ? 0 : item->property(kCommandId).toInt();
}

// Counts pop-ups only: on a bar of pop-up, plain item, pop-up, position 1 gives the last one.
QAction* CMenu::Popup(int position) const
{
    int at = 0;
    for (QAction* action : bar_->actions())
        if (action->menu() && at++ == position)
            return action;
    return nullptr;
}

QAction* CMenu::PopupItem(int popup, int position) const
{
    const QAction* pop = Popup(popup);
    // A negative position would pass the size test below, so it is stopped here.
    if (!pop || position < 0)
        return nullptr;
    const QList<QAction*> items = pop->menu()->actions();
    return position < items.size() ? items[position] : nullptr;
}

bool CMenu::SetPopupItemText(int popup, int position, const QString& text)
{
    QAction* item = PopupItem(popup, position);
    if (item)
        item->setText(text);
    return item != nullptr;
}

bool CMenu::CheckItem(int id, bool checked)
{
    QAction* item = Item(id);
    if (!item)
        return false;
    // An item becomes checkable at its first call here, even to unmark it, and stays so.
    item->setCheckable(true);
    item->setChecked(checked);
    return true;
}

// Pointers to the item taken earlier dangle after this.
bool CMenu::RemoveItem(int id)
{
    QAction* item = Item(id);
    if (!item)
        return false;
    delete item; // a deleted action leaves every menu that shows it
    return true;
}

bool CMenu::SetItemText(int id, const QString& text)
{
    QAction* item = Item(id);
    if (item)
        item->setText(text);
    return item != nullptr;
}

bool CMenu::SetPopupText(int position, const QString& text)
{
    QAction* popup = Popup(position);
    if (popup)
        popup->setText(text);
    return popup != nullptr;
}

QAction* CMenu::AppendBarItem(int id, const QString& text, CommandHandler onCommand)
{
    return AddItem(bar_, id, text, onCommand);
}
