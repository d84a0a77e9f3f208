#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

enum class BarButtonItemStyle { Plain, Bordered, Done };

// The system items the bars need, with the phone's codes.
enum class SystemItem {
    Done = 0,
    Cancel = 1,
    Edit = 2,
    Save = 3,
    Add = 4,
    FlexibleSpace = 5,
    FixedSpace = 6,
    Compose = 7,
    Reply = 8,
    Action = 9,
    Camera = 15,
    Trash = 16,
    Refresh = 13,
};

// An item of a toolbar or a navigation bar: a title, an image (with its own image for a phone in
// landscape), a custom view, or a system item (Done and Cancel in the program's language, the
// flexible and fixed spaces). The bar shows it through view(): the custom view, or a button the
// item makes and keeps up to date. The action runs when a user taps that button.
class BarButtonItem final : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem>
    withTitle(std::string title, BarButtonItemStyle style = BarButtonItemStyle::Plain, Action action = {});
    static std::shared_ptr<BarButtonItem>
    withImage(std::shared_ptr<const gfx::Image> image,
              std::shared_ptr<const gfx::Image> landscapeImagePhone = nullptr,
              BarButtonItemStyle style = BarButtonItemStyle::Plain, Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withSystemItem(SystemItem item, Action action = {});
    // A fixed space of the width (negative pulls the next item towards the edge).
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    std::optional<SystemItem> systemItem() const { return m_systemItem; }
    bool isFlexibleSpace() const { return m_systemItem == SystemItem::FlexibleSpace; }
    bool isFixedSpace() const { return m_systemItem == SystemItem::FixedSpace; }
    bool isSpace() const { return isFlexibleSpace() || isFixedSpace(); }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    const std::shared_ptr<const gfx::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& landscapeImagePhone() const { return m_landscapeImage; }
    void setLandscapeImagePhone(std::shared_ptr<const gfx::Image> image);
    BarButtonItemStyle style() const { return m_style; }
    void setStyle(BarButtonItemStyle style);
    // For fixed spaces and items that want a set width; 0 lets the item fit its content.
    double width() const { return m_width; }
    void setWidth(double width);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::optional<gfx::Color> tintColor() const { return m_tint; }
    // The title's face (the system face of 17 points when none is set).
    const std::optional<gfx::Font>& titleFont() const { return m_titleFont; }
    void setTitleFont(std::optional<gfx::Font> font);
    void setTintColor(std::optional<gfx::Color> color);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    const std::shared_ptr<View>& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View> view);

    void setAction(Action action) { m_action = std::move(action); }
    // Runs the action as a tap on the item does.
    void performAction();

    // What a bar shows for the item: the custom view, else the item's button (made on first use);
    // none for spaces. `landscapePhone` picks the landscape image.
    std::shared_ptr<View> view();
    void setLandscapePhone(bool landscapePhone);
    // The width the item takes in a bar of the height.
    double widthInBar(double barHeight);

private:
    BarButtonItem() = default;
    // The title, image, tint and state on the button; the face is left as it is, so a face given
    // to the button itself outlives them.
    void updateButton();
    // The item's face (or its style's) on the button: when the button is made and when the face
    // or the style changes.
    void applyTitleFont();

    std::optional<SystemItem> m_systemItem;
    std::string m_title;
    std::shared_ptr<const gfx::Image> m_image;
    std::shared_ptr<const gfx::Image> m_landscapeImage;
    BarButtonItemStyle m_style{BarButtonItemStyle::Plain};
    double m_width{0};
    bool m_enabled{true};
    bool m_landscapePhone{false};
    std::optional<gfx::Color> m_tint;
    std::optional<gfx::Font> m_titleFont;
    int m_tag{0};
    std::shared_ptr<View> m_customView;
    std::shared_ptr<Button> m_button;
    Action m_action;
};

} // namespace ui
