#pragma once

#include "platform/ui/Control.h"

#include <memory>

namespace ui {

// The on/off switch: a rounded track with a round knob that slides to the right when on. A tap
// (or a drag across) by the user turns it and sends value-changed; setOn sends nothing. Its
// size is fixed at 51 x 31 points.
class Switch : public Control {
public:
    static constexpr gfx::Size kSize{51, 31};

    static std::shared_ptr<Switch> create(const gfx::Rect& frame = {}) { return make<Switch>(frame); }
    void init() override;

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    // The track's colour when on (green by default).
    const gfx::Color& onTintColor() const { return m_onTint; }
    void setOnTintColor(const gfx::Color& color);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    explicit Switch(const gfx::Rect& frame = {});
    bool beginTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;

private:
    gfx::Rect knobFrame() const;

    bool m_on{false};
    gfx::Color m_onTint{gfx::Color::rgb(0.298, 0.851, 0.392)};
    std::shared_ptr<View> m_knob;
    gfx::Point m_trackingStart;
};

} // namespace ui
