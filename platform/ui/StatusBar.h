#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

enum class StatusBarStyle { Default, LightContent };

// The 20-point band at the interface's top edge: its style (dark or light content), whether it is
// hidden, and the network activity spinner. The window shows it above everything else and reads
// its height for the top layout guides.
class StatusBar final {
public:
    static constexpr double kHeight = 20;

    StatusBar() = default;
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    StatusBarStyle style() const { return m_style; }
    void setStyle(StatusBarStyle style, bool animated = false);
    bool isHidden() const { return m_hidden; }
    // A fade when animated; the top layout guides follow at once.
    void setHidden(bool hidden, bool animated = false);
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible);

    // The length the band takes from the top of a full-screen controller's view.
    double bandHeight() const { return m_hidden ? 0 : kHeight; }

    // The view that draws the band; the window holds it at the top level.
    const std::shared_ptr<View>& view();

    // After every change (animated or not): the window lays its controllers out again.
    std::function<void(bool animated)> onChange;

private:
    void changed(bool animated);

    StatusBarStyle m_style{StatusBarStyle::Default};
    bool m_hidden{false};
    bool m_networkActivity{false};
    std::shared_ptr<View> m_view;
};

} // namespace ui
