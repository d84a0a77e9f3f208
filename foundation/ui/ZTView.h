#pragma once

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

// A plain view whose drawing and taps are given as blocks by its owner, so a screen can draw a
// simple background or catch taps without a subclass of its own.
class ZTView : public ui::View {
public:
    using DrawBlock = std::function<void(ZTView& view, gfx::Context& context, const gfx::Rect& rect)>;
    using TapBlock = std::function<void(ZTView& view, gfx::Point point)>;

    static std::shared_ptr<ZTView> create(const gfx::Rect& frame = {}) { return ui::make<ZTView>(frame); }

    const DrawBlock& zt_drawRect() const { return m_draw; }
    void setZt_drawRect(DrawBlock block);
    // Replaces the tap handling: a new recognizer for a block, none for an empty one. With
    // `ignoreSubviews` only taps that land on the view itself, not on a subview, are reported.
    void zt_setTap(TapBlock block, bool ignoreSubviews);
    bool ignoreTapSubviews() const { return m_ignoreTapSubviews; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGestureRecognizer() const { return m_tap; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    using View::View;

private:
    bool shouldReceiveTouch(const ui::Touch& touch);

    DrawBlock m_draw;
    TapBlock m_tapBlock;
    bool m_ignoreTapSubviews{false};
    std::shared_ptr<ui::TapGestureRecognizer> m_tap;
};
