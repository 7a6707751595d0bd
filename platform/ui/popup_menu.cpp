/*
 * Builds menu trees as plain MenuItem values and shows them through a process-wide handler when
 * one is installed, or else as a real QMenu. setMenuHandler swaps the handler in and hands back
 * the old one. ScriptedMenus uses this to answer menus from a queue while it lives and to restore
 * the previous handler afterwards.
 */
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QMenu>

namespace lexaro::platform::ui {

namespace {

MenuHandler& handler() {
    static MenuHandler h;
    return h;
}

const MenuItem* findIn(const std::vector<MenuItem>& items, uint16_t id) {
    for (const auto& item : items) {
        // Separators and submenu headers never match. The search is depth-first in item order, so
        // the first matching item wins.
        if (!item.separator && item.submenu.empty() && item.id == id) return &item;
        if (const MenuItem* inner = findIn(item.submenu, id)) return inner;
    }
    return nullptr;
}

void fill(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const auto& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(item.text);
            fill(*sub, item.submenu);
        } else {
            QAction* action = menu.addAction(item.text);
            action->setData(item.id);
            action->setEnabled(item.enabled);
            // Only ticked items are made checkable, so unticked ones show no check mark.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
        }
    }
}

}  // namespace

PopupMenu& PopupMenu::add(uint16_t id, const QString& text, bool enabled, bool checked) {
    items_.push_back(MenuItem{id, text, enabled, checked, false, {}});
    return *this;
}

PopupMenu& PopupMenu::addSeparator() {
    MenuItem item;
    item.separator = true;
    items_.push_back(item);
    return *this;
}

PopupMenu& PopupMenu::addSubmenu(const QString& text, const PopupMenu& submenu) {
    MenuItem item;
    item.text = text;
    item.submenu = submenu.items_;
    items_.push_back(item);
    return *this;
}

const MenuItem* PopupMenu::find(uint16_t id) const { return findIn(items_, id); }

uint16_t PopupMenu::track(QPoint globalPos) const {
    if (handler()) {
        uint16_t chosen = handler()(*this);
        const MenuItem* item = find(chosen);
        // A scripted answer that names no item, or names a disabled one, counts as no choice.
        return item && item->enabled ? chosen : 0;
    }
    QMenu menu;
    fill(menu, items_);
    QAction* chosen = menu.exec(globalPos);
    return chosen ? static_cast<uint16_t>(chosen->data().toUInt()) : 0;
}

MenuHandler setMenuHandler(MenuHandler h) {
    std::swap(handler(), h);
    return h;
}

ScriptedMenus::ScriptedMenus() {
    previous_ = setMenuHandler([this](const PopupMenu& menu) -> uint16_t {
        shown_.push_back(menu);
        // Answers go out in the order they were queued, and once they run out every further menu
        // gets 0.
        return next_ < answers_.size() ? answers_[next_++] : 0;
    });
}

ScriptedMenus::~ScriptedMenus() { setMenuHandler(std::move(previous_)); }

}  // namespace lexaro::platform::ui
