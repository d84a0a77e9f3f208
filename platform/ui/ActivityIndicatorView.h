#pragma once

#include "platform/ui/SpinnerTurns.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinner: twelve spokes that fade round while it turns (twelve steps a second on the run
// loop's clock). Hidden while stopped unless told otherwise. Takes no touches. While it is not
// shown (isShownInWindow) it does not step and asks for no frame; it turns again from the frame
// that next draws it.
class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView>
    create(ActivityIndicatorStyle style = ActivityIndicatorStyle::White) {
        return make<ActivityIndicatorView>(style);
    }
    void init() override;

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    // The style's colour (white or grey) unless one is set.
    gfx::Color color() const;
    void setColor(std::optional<gfx::Color> color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_turns.isTurning(); }
    // Which spoke is brightest now (0..11).
    int step() const { return m_turns.step(); }

    bool isUserInteractionEnabled() const override { return false; }
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style);

private:
    ActivityIndicatorStyle m_style;
    std::optional<gfx::Color> m_color;
    bool m_hidesWhenStopped{true};
    SpinnerTurns m_turns{*this};
};

} // namespace ui
