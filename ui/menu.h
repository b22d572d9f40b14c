#pragma once
// Menus as a resource describes them: pop-ups of items, each item with its command id.
// The window layer builds the menu bar from the table; the program reaches pop-ups by
// position and items by id.
#include <functional>
#include <span>

#include <QString>

class QAction;
class QMenuBar;
class QWidget;

struct MenuPopupTemplate;

// An item with id 0 is a separator, unless it carries a submenu.
struct MenuItemTemplate {
    int id;
    const char* text;
    const MenuPopupTemplate* submenu = nullptr;
};

struct MenuPopupTemplate {
    const char* text;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    int id;
    std::span<const MenuPopupTemplate> popups;
};

class CMenu {
public:
    using CommandHandler = std::function<void(int id)>;

    // Builds the menu bar of the window; every item's command goes to the handler.
    CMenu(const MenuTemplate& menu, QWidget* window, CommandHandler onCommand);

    QMenuBar* Bar() const { return bar_; }
    // The item of that command id, or nullptr.
    QAction* Item(int id) const;
    // The command id of an item; 0 for a separator or a pop-up.
    static int CommandOf(const QAction* item);
    // The pop-up at that position, or nullptr.
    QAction* Popup(int position) const;
    // The item at that position of the pop-up at that position (separators count), or nullptr.
    QAction* PopupItem(int popup, int position) const;

    bool SetItemText(int id, const QString& text);
    bool SetPopupText(int position, const QString& text);
    bool SetPopupItemText(int popup, int position, const QString& text);
    // A check mark on the item; false when there is no such item. Only the program sets
    // marks: choosing a marked item gives its command with the mark unchanged.
    bool CheckItem(int id, bool checked);
    // Takes the item out of its menu; false when there is no such item.
    bool RemoveItem(int id);
    // Adds an item at the end of the bar itself, its command going to the handler.
    QAction* AppendBarItem(int id, const QString& text, CommandHandler onCommand);

private:
    QMenuBar* bar_ = nullptr;
};
