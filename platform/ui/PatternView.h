#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

// A view whose background is a pattern colour: a picture repeated from the view's own top-left
// corner (dotted rules, textured strips), at the picture's scale and upright, over the view's
// background colour. It moves with the view; the pattern does not slide under it.
class PatternView : public View {
public:
    static std::shared_ptr<PatternView> create(std::shared_ptr<const gfx::Image> pattern,
                                               const gfx::Rect& frame = {}) {
        return make<PatternView>(std::move(pattern), frame);
    }
    const std::shared_ptr<const gfx::Image>& pattern() const { return m_pattern; }
    void setPattern(std::shared_ptr<const gfx::Image> pattern);
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    explicit PatternView(std::shared_ptr<const gfx::Image> pattern, const gfx::Rect& frame = {})
        : View(frame), m_pattern(std::move(pattern)) {}

private:
    std::shared_ptr<const gfx::Image> m_pattern;
};

} // namespace ui
