#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <optional>

// A two-state toggle button, pressed in or not, with its own background images and title colour
// per state; every tap released inside flips it. The images and colours are only stored when set:
// they show at the next change of state (the owner sets all six, then the state).
class PressInButton : public ui::Button {
public:
    static std::shared_ptr<PressInButton> create(const gfx::Rect& frame = {}) {
        return ui::make<PressInButton>(frame);
    }
    void init() override;

    bool isPressedIn() const { return m_pressedIn; }
    void setPressedIn(bool pressedIn);

    const std::shared_ptr<const gfx::Image>& offNormalImage() const { return m_offNormal; }
    void setOffNormalImage(std::shared_ptr<const gfx::Image> image) { m_offNormal = std::move(image); }
    const std::shared_ptr<const gfx::Image>& offHighlightedImage() const { return m_offHighlighted; }
    void setOffHighlightedImage(std::shared_ptr<const gfx::Image> image) {
        m_offHighlighted = std::move(image);
    }
    const std::shared_ptr<const gfx::Image>& onNormalImage() const { return m_onNormal; }
    void setOnNormalImage(std::shared_ptr<const gfx::Image> image) { m_onNormal = std::move(image); }
    const std::shared_ptr<const gfx::Image>& onHighlightedImage() const { return m_onHighlighted; }
    void setOnHighlightedImage(std::shared_ptr<const gfx::Image> image) {
        m_onHighlighted = std::move(image);
    }
    const std::optional<gfx::Color>& onTitleColor() const { return m_onTitleColor; }
    void setOnTitleColor(std::optional<gfx::Color> color) { m_onTitleColor = color; }
    const std::optional<gfx::Color>& offTitleColor() const { return m_offTitleColor; }
    void setOffTitleColor(std::optional<gfx::Color> color) { m_offTitleColor = color; }

protected:
    explicit PressInButton(const gfx::Rect& frame = {});

private:
    void touchUp();

    bool m_pressedIn{false};
    std::shared_ptr<const gfx::Image> m_offNormal;
    std::shared_ptr<const gfx::Image> m_offHighlighted;
    std::shared_ptr<const gfx::Image> m_onNormal;
    std::shared_ptr<const gfx::Image> m_onHighlighted;
    std::optional<gfx::Color> m_onTitleColor;
    std::optional<gfx::Color> m_offTitleColor;
};
