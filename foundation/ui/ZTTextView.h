#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"

#include <functional>
#include <memory>

class ZTTextView;

// The delegate of a ZTTextView also hears of each edit-menu action after it was done.
class ZTTextViewDelegate : public ui::TextViewDelegate {
public:
    virtual void textViewDidCopy(ZTTextView& /*view*/) {}
    virtual void textViewDidCut(ZTTextView& /*view*/) {}
    virtual void textViewDidDelete(ZTTextView& /*view*/) {}
    virtual void textViewDidPaste(ZTTextView& /*view*/) {}
    virtual void textViewDidSelect(ZTTextView& /*view*/) {}
    virtual void textViewDidSelectAll(ZTTextView& /*view*/) {}
};

// A text view with a background view kept directly below it in its superview (it follows the
// text view in and out of superviews), larger than the text view by the background insets; an
// edit menu a block may govern; and notices of edit-menu actions to a ZTTextViewDelegate.
//
// Place it with setOuterFrame: the background takes the rectangle, the text view the rectangle
// with the insets applied (a plain setFrame places the text view, and the background follows at
// the next layout).
class ZTTextView : public ui::TextView {
public:
    using CanPerformActionBlock = std::function<bool(const ZTTextView& view, ui::EditAction action)>;

    static std::shared_ptr<ZTTextView> create(const gfx::Rect& frame = {}) {
        return ui::make<ZTTextView>(frame);
    }

    // The edges of the text view are those of the background moved by the insets, positive
    // values moving right or down: (x + l, y + t, w + r - l, h + b - t); and back again.
    static gfx::Rect frameWithBackgroundInsets(const gfx::Rect& rect, const gfx::EdgeInsets& insets);
    static gfx::Rect frameWithoutBackgroundInsets(const gfx::Rect& rect, const gfx::EdgeInsets& insets);

    const std::shared_ptr<ui::View>& backgroundView() const { return m_backgroundView; }
    // Takes the old background out; with a superview, puts the new one directly below.
    void setBackgroundView(std::shared_ptr<ui::View> view);
    const gfx::EdgeInsets& backgroundViewInsets() const { return m_backgroundInsets; }
    // Keeps the outer rectangle where it was; the text view's edges move.
    void setBackgroundViewInsets(const gfx::EdgeInsets& insets);
    // The background's rectangle: the text view's frame is it with the insets applied.
    void setOuterFrame(const gfx::Rect& rect);
    gfx::Rect outerFrame() const;

    const CanPerformActionBlock& canPerformActionBlock() const { return m_canPerformAction; }
    void setCanPerformActionBlock(CanPerformActionBlock block) { m_canPerformAction = std::move(block); }
    bool canPerformAction(ui::EditAction action) const override;
    void performAction(ui::EditAction action) override;

    void layoutSubviews() override;

protected:
    using TextView::TextView;
    void didMoveToSuperview() override;
    void boundsSizeDidChange() override;

private:
    void placeBackground();

    std::shared_ptr<ui::View> m_backgroundView;
    gfx::EdgeInsets m_backgroundInsets;
    CanPerformActionBlock m_canPerformAction;
};
