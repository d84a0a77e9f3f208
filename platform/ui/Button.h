#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

enum class ButtonType {
    // Shows only what it is given; the title is white until a colour is set.
    Custom,
    // Title in the tint colour, dimmed while highlighted.
    System,
};

// A control with a title and an image side by side (image first), centred in the bounds less the
// content insets, over a background image stretched to the bounds. Title, attributed title,
// title colour, image and background image are kept per state; a state without its own look
// takes the selected one (when selected) or the normal one. An attributed title is shown as set:
// later font and colour changes do not touch it.
class Button : public Control {
public:
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {}) {
        return make<Button>(type, frame);
    }
    void init() override;

    ButtonType buttonType() const { return m_type; }

    // -- looks per state
    void setTitle(const std::optional<std::string>& title, ControlState state = ControlState::Normal);
    std::optional<std::string> titleForState(ControlState state) const;
    void setAttributedTitle(const std::optional<gfx::AttributedString>& title,
                            ControlState state = ControlState::Normal);
    void setTitleColor(const std::optional<gfx::Color>& color, ControlState state = ControlState::Normal);
    gfx::Color titleColorForState(ControlState state) const;
    void setImage(std::shared_ptr<const gfx::Image> image, ControlState state = ControlState::Normal);
    std::shared_ptr<const gfx::Image> imageForState(ControlState state) const;
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image,
                            ControlState state = ControlState::Normal);
    std::shared_ptr<const gfx::Image> backgroundImageForState(ControlState state) const;

    // -- what is shown now
    std::string currentTitle() const;
    std::shared_ptr<const gfx::Image> currentImage() const;
    std::shared_ptr<const gfx::Image> currentBackgroundImage() const;
    gfx::Color currentTitleColor() const;

    // -- text and geometry
    // The label that shows the title (its font, line-break mode and the like may be set).
    const std::shared_ptr<Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ImageView>& imageView() const { return m_imageView; }
    // Sets the title's font, leaving an attributed title as it is.
    void setTitleFont(const gfx::Font& font);
    const gfx::EdgeInsets& contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const gfx::EdgeInsets& insets);
    const gfx::EdgeInsets& titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& insets);
    const gfx::EdgeInsets& imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const gfx::EdgeInsets& insets);
    // Dims the image while highlighted (on by default).
    bool adjustsImageWhenHighlighted() const { return m_adjustsImageWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);

    // Title and image with their insets, plus the content insets; at least the background
    // image's size.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    explicit Button(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});
    void stateDidChange() override;
    // A system button takes the tint of the bar or view it was put in.
    void didMoveToWindow() override;

private:
    struct Looks {
        std::optional<std::string> title;
        std::optional<gfx::AttributedString> attributedTitle;
        std::optional<gfx::Color> titleColor;
        std::shared_ptr<const gfx::Image> image;
        std::shared_ptr<const gfx::Image> backgroundImage;
    };
    // The first state's value that `pick` finds: the current state, then selected, then normal.
    template <typename Pick> auto lookup(unsigned state, Pick pick) const -> decltype(pick(Looks{}));
    void updateContent();
    gfx::Size titleSize() const;
    gfx::Size imageSize() const;

    ButtonType m_type{ButtonType::Custom};
    std::map<unsigned, Looks> m_looks;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    gfx::Font m_titleFont{gfx::Font::systemFont(15)};
    gfx::EdgeInsets m_contentInsets;
    gfx::EdgeInsets m_titleInsets;
    gfx::EdgeInsets m_imageInsets;
    bool m_adjustsImageWhenHighlighted{true};
    // The title label shows an attributed title (whose colours are its own).
    bool m_attributedTitleShown{false};
};

} // namespace ui
