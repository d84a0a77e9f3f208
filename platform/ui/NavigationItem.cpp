/*
 * Holds what the navigation bar shows for one screen and reports changes through onChange. Setters
 * store the new value before calling changed, so a listener that reads the item sees the new
 * state.
 */
#include "platform/ui/NavigationItem.h"

namespace ui {

void NavigationItem::changed(bool animated) {
    // The callback is empty until someone sets it, and calling an empty std::function would throw.
    if (onChange)
        onChange(animated);
}

void NavigationItem::setTitle(const std::string& title) {
    if (title == m_title)
        return;
    m_title = title;
    changed(false);
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    if (view == m_titleView)
        return;
    m_titleView = std::move(view);
    changed(false);
}

void NavigationItem::setLeftBarButtonItems(Items items, bool animated) {
    // Lists are not compared with the old ones, so setting the same items again still reports a
    // change.
    m_left = std::move(items);
    changed(animated);
}

void NavigationItem::setRightBarButtonItems(Items items, bool animated) {
    m_right = std::move(items);
    changed(animated);
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    // Null becomes an empty list, not a list holding null, so it clears the side.
    setLeftBarButtonItems(item ? Items{std::move(item)} : Items{}, animated);
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    setRightBarButtonItems(item ? Items{std::move(item)} : Items{}, animated);
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    m_back = std::move(item);
    changed(false);
}

void NavigationItem::setHidesBackButton(bool hides, bool animated) {
    if (hides == m_hidesBackButton)
        return;
    m_hidesBackButton = hides;
    changed(animated);
}

} // namespace ui
