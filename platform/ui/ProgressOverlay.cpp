/*
 * Puts a panel with a spinner, a bar or plain text over a view and times its coming and going. The
 * setters store a value and ask for a redraw; drawing then measures the content, sizes the panel
 * round it and walks down the same layout. A hide goes to hideNow at once or is posted for the
 * rest of the minimum time. Posted hides and fade endings hold the overlay weakly and, but for the
 * hide with a delay, compare m_generation, so that one overtaken by a later show does nothing.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/TransitionQueue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr double kMargin = 20;
constexpr double kOverlayPadding = 4;
constexpr double kSpinnerSize = 37;
constexpr double kBarWidth = 120;
constexpr double kBarHeight = 6;
constexpr double kOverlayCornerRadius = 10;
// Measuring and drawing both wrap at this width; were they to differ, the measured heights would
// not fit the drawn lines.
constexpr double kMaxTextWidth = 260;

// An empty text has no height, which contentSize and drawRect take as no line at all, without
// padding.
gfx::Size textSize(const std::string& text, const gfx::Font& font) {
    if (text.empty())
        return {};
    return gfx::TextMeasurer::shared().boundingSize(text, font, {kMaxTextWidth, 9999},
                                                    gfx::LineBreakMode::WordWrap);
}

} // namespace

// Without a view the overlay is made with an empty frame and no superview, and show leaves that
// frame as it is.
std::shared_ptr<ProgressOverlay> ProgressOverlay::createInView(const std::shared_ptr<View>& view) {
    auto overlay = make<ProgressOverlay>(view ? view->bounds() : gfx::Rect());
    if (view)
        view->addSubview(overlay);
    return overlay;
}

void ProgressOverlay::init() {
    View::init();
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Hidden as well as transparent: show unhides it first, then fades up from 0.
    setHidden(true);
    setAlpha(0);
}

void ProgressOverlay::setMode(ProgressOverlayMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Switched to the spinner while not shown, it starts nothing; show does that.
    if (m_shown && mode == ProgressOverlayMode::Indeterminate)
        startSpinner();
    else if (mode != ProgressOverlayMode::Indeterminate)
        stopSpinner();
    setNeedsDisplay();
}

void ProgressOverlay::setLabelText(std::string text) {
    m_label = std::move(text);
    setNeedsDisplay();
}

void ProgressOverlay::setDetailsLabelText(std::string text) {
    m_details = std::move(text);
    setNeedsDisplay();
}

void ProgressOverlay::setLabelFont(const gfx::Font& font) {
    m_labelFont = font;
    setNeedsDisplay();
}

void ProgressOverlay::setDetailsLabelFont(const gfx::Font& font) {
    m_detailsFont = font;
    setNeedsDisplay();
}

void ProgressOverlay::setProgress(double progress) {
    // Clamped before the comparison, so 1.4 after 1 counts as no change.
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    setNeedsDisplay();
}

void ProgressOverlay::setMinSize(gfx::Size size) {
    m_minSize = size;
    setNeedsDisplay();
}

void ProgressOverlay::show(bool animated) {
    ++m_generation; // a pending hide no longer applies
    // Showing again while shown does not restart the minimum time, even when it cancels a waiting
    // hide.
    if (!m_shown)
        m_shownAt = core::RunLoop::main().now();
    m_shown = true;
    setHidden(false);
    // The superview may have been resized or given other subviews since the last show.
    if (const auto parent = superview()) {
        setFrame(parent->bounds());
        parent->bringSubviewToFront(*this);
    }
    if (m_mode == ProgressOverlayMode::Indeterminate)
        startSpinner();
    runTransition(animated, kFadeDuration, [&] { setAlpha(1); }, {});
}

void ProgressOverlay::hide(bool animated) {
    if (!m_shown)
        return;
    const double shownFor = core::RunLoop::main().now() - m_shownAt;
    // With a minimum of 0.5 s and 0.2 s shown, the hide is posted for 0.3 s later. Several hides
    // may wait with the same generation: the first to run raises it in hideNow, and the rest then
    // do nothing.
    if (shownFor < m_minShowTime) {
        const unsigned generation = m_generation;
        std::weak_ptr<View> weak = weak_from_this();
        core::RunLoop::main().postAfter(m_minShowTime - shownFor, [weak, generation, animated] {
            const auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock());
            if (self && self->m_generation == generation)
                self->hideNow(animated);
        });
        return;
    }
    hideNow(animated);
}

void ProgressOverlay::hide(bool animated, double afterDelay) {
    // Asked for ahead of a show, as a completion message does: a later show does not cancel it.
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().postAfter(afterDelay, [weak, animated] {
        if (const auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock()))
            self->hide(animated);
    });
}

void ProgressOverlay::hideNow(bool animated) {
    if (!m_shown)
        return;
    // Cleared before the fade, so a show during the fade counts as a new one and takes a new start
    // time.
    m_shown = false;
    const unsigned generation = ++m_generation;
    std::weak_ptr<View> weak = weak_from_this();
    runTransition(
        animated, kFadeDuration, [&] { setAlpha(0); },
        [weak, generation] {
            const auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock());
            if (!self || self->m_generation != generation)
                return; // shown again meanwhile
            // The spinner turns until the fade has ended. The strong pointer keeps the overlay
            // alive through its removal and onHidden.
            self->stopSpinner();
            self->setHidden(true);
            if (self->m_removeOnHide)
                self->removeFromSuperview();
            if (self->onHidden)
                self->onHidden();
        });
}

void ProgressOverlay::startSpinner() {
    m_spinner.start();
}

void ProgressOverlay::stopSpinner() {
    m_spinner.stop();
}

gfx::Size ProgressOverlay::contentSize() const {
    double width = 0;
    double height = 0;
    if (m_mode == ProgressOverlayMode::Indeterminate) {
        width = kSpinnerSize;
        height = kSpinnerSize;
    } else if (m_mode == ProgressOverlayMode::HorizontalBar) {
        width = kBarWidth;
        height = kBarHeight;
    }
    // Padding goes only between items: a spinner and a label 20 high give 37 + 4 + 20 = 61, while
    // a label alone gives 20.
    for (const auto& [text, font] :
         {std::pair{&m_label, &m_labelFont}, std::pair{&m_details, &m_detailsFont}}) {
        const gfx::Size s = textSize(*text, *font);
        if (s.height > 0) {
            width = std::max(width, s.width);
            height += (height > 0 ? kOverlayPadding : 0) + s.height;
        }
    }
    return {width, height};
}

gfx::Rect ProgressOverlay::panelFrame() const {
    const gfx::Size content = contentSize();
    // The minimum size includes the margins. A lone spinner gives 37 + 40 = 77 each way unless the
    // minimum is larger.
    const double width = std::max(content.width + 2 * kMargin, m_minSize.width);
    const double height = std::max(content.height + 2 * kMargin, m_minSize.height);
    const gfx::Rect b = bounds();
    return {std::round(b.midX() - width / 2), std::round(b.midY() - height / 2), width, height};
}

void ProgressOverlay::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    View::drawRect(context, rect);
    const gfx::Rect panel = panelFrame();
    context.fillRoundedRect(panel, kOverlayCornerRadius, gfx::Color::black(0.8));
    const gfx::Size content = contentSize();
    // Height added by the minimum size is shared equally above and below the content.
    double y = panel.midY() - content.height / 2;
    const double midX = panel.midX();
    const gfx::Color white = gfx::Color::white();

    if (m_mode == ProgressOverlayMode::Indeterminate) {
        m_spinner.drawn();
        const gfx::Point centre{midX, y + kSpinnerSize / 2};
        for (int i = 0; i < SpinnerTurns::kSteps; ++i) {
            // The brightest spoke moves round one step per tick.
            const int age = (m_spinner.step() - i + SpinnerTurns::kSteps) % SpinnerTurns::kSteps;
            // Spokes stand 30 degrees apart, the first pointing straight up.
            const double angle = i * std::numbers::pi / 6 - std::numbers::pi / 2;
            const gfx::Point inner{centre.x + 9 * std::cos(angle), centre.y + 9 * std::sin(angle)};
            const gfx::Point outer{centre.x + 17 * std::cos(angle), centre.y + 17 * std::sin(angle)};
            // Each step of age takes 0.07 off the opacity: age 2 gives 0.86.
            context.strokeLine(inner, outer, gfx::Color::white(1, 1.0 - age * 0.07), 3.5);
        }
        y += kSpinnerSize + kOverlayPadding;
    } else if (m_mode == ProgressOverlayMode::HorizontalBar) {
        const gfx::Rect bar(midX - kBarWidth / 2, y, kBarWidth, kBarHeight);
        context.strokeRectInside(bar, white, 1, kBarHeight / 2);
        // The fill is never narrower than its height, which keeps its ends round: 0.02 would give
        // 2.4 and is drawn 6 wide. At 0 there is no fill.
        if (m_progress > 0)
            context.fillRoundedRect(
                gfx::Rect(bar.x(), bar.y(), std::max(kBarHeight, kBarWidth * m_progress), kBarHeight),
                kBarHeight / 2, white);
        y += kBarHeight + kOverlayPadding;
    }
    // Must keep the order, fonts and gaps of contentSize, or the text leaves its place in the
    // panel.
    for (const auto& [text, font] :
         {std::pair{&m_label, &m_labelFont}, std::pair{&m_details, &m_detailsFont}}) {
        const gfx::Size s = textSize(*text, *font);
        if (s.height <= 0)
            continue;
        context.drawString(*text, gfx::Rect(midX - kMaxTextWidth / 2, y, kMaxTextWidth, s.height), *font,
                           white, gfx::TextAlignment::Center, gfx::LineBreakMode::WordWrap);
        y += s.height + kOverlayPadding;
    }
}

} // namespace ui
