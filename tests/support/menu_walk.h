#pragma once
// A program's menu bar as a test reads it: its layout as text, and the commands that carry
// a check mark.
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/menu.h"

// The items of a pop-up in their order: command ids, "-" for a separator and "[...]" for a
// submenu, separated by blanks.
inline std::string MenuLayout(const QMenu& popup)
{
    std::string layout;
    for (const QAction* item : popup.actions()) {
        if (!layout.empty())
            layout += ' ';
        if (item->menu())
            layout += "[" + MenuLayout(*item->menu()) + "]";
        else if (item->isSeparator())
            layout += "-";
        else
            layout += std::to_string(CMenu::CommandOf(item));
    }
    return layout;
}

// Every item of the bar, its submenus included, in menu order.
inline void CollectMenuItems(const QList<QAction*>& actions, std::vector<QAction*>& items)
{
    for (QAction* action : actions) {
        if (action->menu())
            CollectMenuItems(action->menu()->actions(), items);
        else if (!action->isSeparator())
            items.push_back(action);
    }
}

// The commands of the items that can carry a check mark, in menu order.
inline std::vector<int> CheckableCommands(const CMenu& menu)
{
    std::vector<QAction*> items;
    CollectMenuItems(menu.Bar()->actions(), items);
    std::vector<int> commands;
    for (const QAction* item : items)
        if (item->isCheckable())
            commands.push_back(CMenu::CommandOf(item));
    return commands;
}
