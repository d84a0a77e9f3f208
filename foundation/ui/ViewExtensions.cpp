/*
 * Moves and sizes views by reading the frame, changing one part and setting the whole frame again;
 * the label functions place baselines on top of these accessors. Edge and centre setters work from
 * the size at the moment of the call, so the size should be set first. The tap-through block has
 * no storage of its own beside the view: it lives in a private recognizer that is found again by
 * its type.
 */
#include "foundation/ui/ViewExtensions.h"

#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace views {

using gfx::Rect;

double x(const ui::View& view) {
    return view.frame().x();
}
void setX(ui::View& view, double value) {
    Rect f = view.frame();
    f.origin.x = value;
    view.setFrame(f);
}
double y(const ui::View& view) {
    return view.frame().y();
}
void setY(ui::View& view, double value) {
    Rect f = view.frame();
    f.origin.y = value;
    view.setFrame(f);
}
double width(const ui::View& view) {
    return view.frame().width();
}
// The origin stays, so the right edge moves with the width.
void setWidth(ui::View& view, double value) {
    Rect f = view.frame();
    f.size.width = value;
    view.setFrame(f);
}
double height(const ui::View& view) {
    return view.frame().height();
}
void setHeight(ui::View& view, double value) {
    Rect f = view.frame();
    f.size.height = value;
    view.setFrame(f);
}
gfx::Size size(const ui::View& view) {
    return view.frame().size;
}
void setSize(ui::View& view, gfx::Size value) {
    view.setFrame(Rect(view.frame().origin, value));
}
double centerX(const ui::View& view) {
    return view.center().x;
}
void setCenterX(ui::View& view, double value) {
    view.setCenter({value, view.center().y});
}
double centerY(const ui::View& view) {
    return view.center().y;
}
void setCenterY(ui::View& view, double value) {
    view.setCenter({view.center().x, value});
}
double endX(const ui::View& view) {
    return x(view) + width(view);
}
// Uses the present width: with width 40, an end of 100 puts x at 60, and a later setWidth to 50
// would push the end to 110.
void setEndX(ui::View& view, double value) {
    setX(view, value - width(view));
}
double endY(const ui::View& view) {
    return y(view) + height(view);
}
void setEndY(ui::View& view, double value) {
    setY(view, value - height(view));
}

void widthToFit(ui::View& view) {
    // Read before sizeToFit, which may overwrite both dimensions.
    const double kept = height(view);
    view.sizeToFit();
    setHeight(view, kept);
}

void heightToFit(ui::View& view) {
    const double kept = width(view);
    view.sizeToFit();
    setWidth(view, kept);
}

void removeAllSubviews(ui::View& view) {
    const auto subviews = view.subviews(); // removal changes the list
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
}

namespace {

// The view's tap recognizer for the tap-through block; the block lives in it.
class TapThroughRecognizer : public ui::TapGestureRecognizer {
public:
    TapThroughBlock block;

protected:
    // The base class calls the handler with the recognizer, and the cast back to this class
    // reaches the block stored in it; the handler therefore captures nothing.
    TapThroughRecognizer()
        : TapGestureRecognizer([](GestureRecognizer& r) { static_cast<TapThroughRecognizer&>(r).fire(); }) {}

private:
    // Does nothing when the view is gone, has no superview, or the block is empty; the last is how
    // a cleared block is switched off.
    void fire() {
        auto view = this->view();
        auto parent = view ? view->superview() : nullptr;
        if (!parent || !block)
            return;
        // The point is taken in the parent's coordinates, the one space shared by all siblings,
        // and then converted into each sibling's own.
        const gfx::Point inParent = locationInView(parent.get());
        const auto siblings = parent->subviews();
        for (const auto& sibling : siblings) {
            // The tapped view is in the list too and would otherwise be able to find itself.
            if (sibling == view)
                continue;
            const gfx::Point local = sibling->convertPointFromView(inParent, parent.get());
            if (sibling->pointInside(local)) {
                const auto keep = block; // the block may replace itself
                keep(*view, *sibling);
                // Only one sibling is reported: where two overlap under the point, the earlier one
                // in the list wins.
                return;
            }
        }
    }
};

// The pointer is borrowed from the view's recognizer list and is valid only while the recognizer
// stays attached. Other recognizers on the view are passed over by the cast.
TapThroughRecognizer* tapThroughRecognizer(const ui::View& view) {
    for (const auto& recognizer : view.gestureRecognizers())
        if (auto* found = dynamic_cast<TapThroughRecognizer*>(recognizer.get()))
            return found;
    return nullptr;
}

} // namespace

TapThroughBlock tapThroughBlock(const ui::View& view) {
    const auto* recognizer = tapThroughRecognizer(view);
    return recognizer ? recognizer->block : TapThroughBlock{};
}

// An empty block does not remove the recognizer; it stays attached and its taps do nothing until a
// block is set again.
void setTapThroughBlock(ui::View& view, TapThroughBlock block) {
    if (auto* recognizer = tapThroughRecognizer(view)) {
        recognizer->block = std::move(block);
        return;
    }
    auto recognizer = ui::make<TapThroughRecognizer>();
    recognizer->block = std::move(block);
    view.addGestureRecognizer(std::move(recognizer));
}

void block(const ChangeBlock& change, const CompletionBlock& completion, bool performAnimated,
           const AnimationBlock& animation) {
    // With an animation block, calling the completion is left entirely to that block; it is not
    // called here as well.
    if (performAnimated && animation) {
        animation(change, completion);
        return;
    }
    if (change)
        change();
    if (completion)
        completion(true);
}

} // namespace views

namespace labels {

double topBaseLineY(const ui::Label& label) {
    return views::y(label) + label.font()->ascender();
}

void setTopBaseLineY(ui::Label& label, double value) {
    views::setY(label, value - label.font()->ascender());
}

void alignBaselineWith(ui::Label& label, const ui::View& other) {
    const auto otherFont = other.font();
    if (!otherFont)
        return;
    // Descenders count as negative here, so endY + descender is a baseline. With the other view
    // ending at 100 and descenders of -5 and -3.5, the baseline is 95 and this label ends at 98.5,
    // floored to 98.
    views::setEndY(label,
                   std::floor(views::endY(other) + otherFont->descender() - label.font()->descender()));
}

void setAttributedText(ui::Label& label, const std::optional<std::string>& text, double lineSpaceing,
                       gfx::TextAlignment alignment) {
    if (!text || text->empty()) {
        label.setText("");
        return;
    }
    gfx::AttributedString attributed(*text);
    attributed.addParagraphStyle({alignment, lineSpaceing, gfx::LineBreakMode::TruncateTail},
                                 attributed.wholeRange());
    label.setAttributedText(std::move(attributed));
}

} // namespace labels
