#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class BarButtonItem;

// What a navigation bar shows while its controller is on top: the title or a title view, the
// left and right items, and the back item that the next screen's back button shows.
class NavigationItem final {
public:
    NavigationItem() = default;
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    // A custom view centred in the bar in place of the title.
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view);

    using Items = std::vector<std::shared_ptr<BarButtonItem>>;
    const Items& leftBarButtonItems() const { return m_left; }
    const Items& rightBarButtonItems() const { return m_right; }
    void setLeftBarButtonItems(Items items, bool animated = false);
    void setRightBarButtonItems(Items items, bool animated = false);
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);

    // The item the next screen's back button takes its title from (null: this item's title).
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false);

    // Called after every change; the bar showing the item rebuilds its content.
    std::function<void(bool animated)> onChange;

private:
    void changed(bool animated);

    std::string m_title;
    std::shared_ptr<View> m_titleView;
    Items m_left;
    Items m_right;
    std::shared_ptr<BarButtonItem> m_back;
    bool m_hidesBackButton{false};
};

} // namespace ui
