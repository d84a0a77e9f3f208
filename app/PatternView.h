#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <memory>

// A view whose background is a picture repeated from its top-left corner (dotted rules).
class PatternView : public ui::View {
public:
    static std::shared_ptr<PatternView> create(std::shared_ptr<const gfx::Image> pattern) {
        return ui::make<PatternView>(std::move(pattern));
    }
    const std::shared_ptr<const gfx::Image>& pattern() const { return m_pattern; }
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    explicit PatternView(std::shared_ptr<const gfx::Image> pattern) : m_pattern(std::move(pattern)) {}

private:
    std::shared_ptr<const gfx::Image> m_pattern;
};
