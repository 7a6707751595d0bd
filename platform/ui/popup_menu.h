#pragma once
// Popup menus with command ids, enabled and ticked items and submenus.
// Tests answer menus through a handler instead of a real popup, and see
// every menu shown.

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace lexaro::platform::ui {

struct MenuItem {
    uint16_t id = 0;
    QString text;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    std::vector<MenuItem> submenu;
};

class PopupMenu {
public:
    PopupMenu& add(uint16_t id, const QString& text, bool enabled = true, bool checked = false);
    PopupMenu& addSeparator();
    PopupMenu& addSubmenu(const QString& text, const PopupMenu& submenu);

    const std::vector<MenuItem>& items() const { return items_; }
    // The item with this id, searched through the submenus; null if none.
    const MenuItem* find(uint16_t id) const;

    // Shows the menu at a global screen point; the chosen item's id, or 0
    // when the user chose nothing (or a disabled item).
    uint16_t track(QPoint globalPos) const;

private:
    std::vector<MenuItem> items_;
};

using MenuHandler = std::function<uint16_t(const PopupMenu&)>;
MenuHandler setMenuHandler(MenuHandler handler);

// Answers the menus shown while it lives, recording them.
class ScriptedMenus {
public:
    ScriptedMenus();
    ~ScriptedMenus();
    ScriptedMenus(const ScriptedMenus&) = delete;
    ScriptedMenus& operator=(const ScriptedMenus&) = delete;

    void chooseNext(uint16_t id) { answers_.push_back(id); }
    const std::vector<PopupMenu>& shown() const { return shown_; }

private:
    std::vector<uint16_t> answers_;
    size_t next_ = 0;
    std::vector<PopupMenu> shown_;
    MenuHandler previous_;
};

}  // namespace lexaro::platform::ui
