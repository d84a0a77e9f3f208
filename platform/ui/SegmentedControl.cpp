/*
 * Lays out, hit-tests, tracks and draws a row of segments held in one vector. The frames from
 * frameOfSegment serve both segmentAt and drawRect, so a touch lands on the segment seen under it.
 * beginTracking remembers the touched segment in m_touched, and endTracking turns it into a
 * selection if the touch lifts over the same one. Edits to the row keep m_selected on the same
 * segment and ask for display. Setters given an index out of range do nothing, while insertion
 * clamps it and setSelectedSegmentIndex takes it as no selection.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Built at first use and then shared: contentSize measures with the same font that drawRect draws
// with, so the centred box fits its title.
const gfx::Font& segmentFont() {
    static const gfx::Font font = gfx::Font::systemFont(13);
    return font;
}

// Left free on each side of the content when sizeThatFits works out a width.
constexpr double kSegmentPadding = 10;
constexpr double kSegmentCornerRadius = 4;

} // namespace

// The width starts at 0; the frame has to be given one, for instance from sizeThatFits, before
// segments without their own width have room.
SegmentedControl::SegmentedControl(const std::vector<std::string>& titles)
    : Control(gfx::Rect(0, 0, 0, kHeight)) {
    for (const auto& title : titles)
        m_segments.push_back({title, nullptr});
}

void SegmentedControl::changed() {
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index, bool) {
    index = std::clamp(index, 0, numberOfSegments());
    m_segments.insert(m_segments.begin() + index, Segment{title, nullptr});
    // Segments from index on move one to the right, and the selection moves with its segment: with
    // 1 selected, inserting at 1 makes it 2. kNoSegment is below every clamped index, so it stays.
    if (m_selected >= index)
        ++m_selected;
    changed();
}

void SegmentedControl::insertSegmentWithImage(std::shared_ptr<const gfx::Image> image, int index, bool) {
    index = std::clamp(index, 0, numberOfSegments());
    m_segments.insert(m_segments.begin() + index, Segment{{}, std::move(image)});
    if (m_selected >= index)
        ++m_selected;
    changed();
}

void SegmentedControl::removeSegment(int index, bool) {
    if (!valid(index))
        return;
    m_segments.erase(m_segments.begin() + index);
    // Removing the selected segment leaves nothing selected, without sending an action. A
    // selection further right follows its segment: with 3 selected, removing 1 makes it 2.
    if (m_selected == index)
        m_selected = kNoSegment;
    else if (m_selected > index)
        --m_selected;
    changed();
}

void SegmentedControl::removeAllSegments() {
    m_segments.clear();
    m_selected = kNoSegment;
    changed();
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (!valid(index))
        return;
    m_segments[static_cast<std::size_t>(index)].title = title;
    // An image takes precedence over a title in measuring and drawing, so it must go for the new
    // title to show.
    m_segments[static_cast<std::size_t>(index)].image = nullptr;
    changed();
}

std::string SegmentedControl::titleForSegment(int index) const {
    return valid(index) ? m_segments[static_cast<std::size_t>(index)].title : std::string();
}

void SegmentedControl::setImage(std::shared_ptr<const gfx::Image> image, int index) {
    if (!valid(index))
        return;
    // The title is kept underneath: titleForSegment still returns it, and it shows again if the
    // image is set to null.
    m_segments[static_cast<std::size_t>(index)].image = std::move(image);
    changed();
}

std::shared_ptr<const gfx::Image> SegmentedControl::imageForSegment(int index) const {
    return valid(index) ? m_segments[static_cast<std::size_t>(index)].image : nullptr;
}

void SegmentedControl::setWidth(double width, int index) {
    if (!valid(index))
        return;
    // A negative width becomes 0, which puts the segment back among those sharing the space left
    // over.
    m_segments[static_cast<std::size_t>(index)].width = std::max(0.0, width);
    changed();
}

double SegmentedControl::widthForSegment(int index) const {
    return valid(index) ? m_segments[static_cast<std::size_t>(index)].width : 0;
}

void SegmentedControl::setEnabledForSegment(bool enabled, int index) {
    if (!valid(index))
        return;
    m_segments[static_cast<std::size_t>(index)].enabled = enabled;
    changed();
}

bool SegmentedControl::isEnabledForSegment(int index) const {
    return valid(index) && m_segments[static_cast<std::size_t>(index)].enabled;
}

void SegmentedControl::setContentOffset(gfx::Point offset, int index) {
    if (!valid(index))
        return;
    m_segments[static_cast<std::size_t>(index)].contentOffset = offset;
    changed();
}

void SegmentedControl::setDividerImage(std::shared_ptr<const gfx::Image> image, ControlState left,
                                       ControlState right) {
    // A null image is stored too and differs from having no entry: drawRect then draws neither an
    // image nor a line for that pair.
    m_dividers[{static_cast<unsigned>(left), static_cast<unsigned>(right)}] = std::move(image);
    changed();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Brought to kNoSegment before the comparison, so an invalid index clears a selection but
    // causes no redraw when there was none.
    if (!valid(index))
        index = kNoSegment;
    if (index == m_selected)
        return;
    m_selected = index;
    changed();
}

gfx::Size SegmentedControl::contentSize(const Segment& segment) const {
    if (segment.image)
        return segment.image->size();
    if (segment.title.empty())
        return {};
    gfx::TextLayoutOptions options;
    options.defaultFont = segmentFont();
    return gfx::TextLayout(gfx::AttributedString(segment.title), options).size();
}

// Widths of their own are taken first and the rest is split among the others. In bounds 300 wide
// with widths 80, 0 and 0, the share is (300 - 80) / 2 = 110, so the last segment starts at 190.
// When fixed widths use up the bounds the share is 0, never negative.
gfx::Rect SegmentedControl::frameOfSegment(int index) const {
    if (!valid(index))
        return {};
    const gfx::Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (const auto& s : m_segments) {
        fixed += s.width;
        flexible += s.width > 0 ? 0 : 1;
    }
    const double share = flexible > 0 ? std::max(0.0, b.width() - fixed) / flexible : 0;
    double x = 0;
    for (int i = 0; i < index; ++i) {
        const auto& s = m_segments[static_cast<std::size_t>(i)];
        x += s.width > 0 ? s.width : share;
    }
    const auto& s = m_segments[static_cast<std::size_t>(index)];
    return gfx::Rect(x, 0, s.width > 0 ? s.width : share, b.height());
}

int SegmentedControl::segmentAt(gfx::Point point) const {
    if (!bounds().contains(point))
        return kNoSegment;
    // The first match wins. Fixed widths may not fill the bounds, so a point inside the control
    // can still belong to no segment.
    for (int i = 0; i < numberOfSegments(); ++i)
        if (frameOfSegment(i).contains(point))
            return i;
    return kNoSegment;
}

gfx::Size SegmentedControl::sizeThatFits(gfx::Size) const {
    // Segments without a width of their own are as wide as the widest of them.
    double widest = 0, fixed = 0;
    int flexible = 0;
    for (const auto& s : m_segments) {
        if (s.width > 0) {
            fixed += s.width;
            continue;
        }
        ++flexible;
        // Rounded up before padding so the text is not cut short. Titles 30.2 and 51 wide need 31
        // + 20 and 51 + 20; both segments then get 71, and a third fixed at 60 brings the total to
        // 202.
        widest = std::max(widest, std::ceil(contentSize(s).width) + 2 * kSegmentPadding);
    }
    return {fixed + widest * flexible, kHeight};
}

bool SegmentedControl::beginTracking(const Touch& touch) {
    const int at = segmentAt(touch.locationIn(this));
    // kNoSegment counts as not enabled, so a touch outside the segments or on a disabled one is
    // tracked but selects nothing.
    m_touched = isEnabledForSegment(at) ? at : kNoSegment;
    setNeedsDisplay();
    return true;
}

void SegmentedControl::endTracking(const Touch& touch) {
    // Copied and cleared before any action is sent, so a target that runs meanwhile finds no
    // segment still marked as touched.
    const int touched = m_touched;
    m_touched = kNoSegment;
    setNeedsDisplay();
    if (touched == kNoSegment || segmentAt(touch.locationIn(this)) != touched)
        return;
    if (m_momentary) {
        // The target reads which segment was pressed while it is told; nothing stays selected.
        m_selected = touched;
        sendActionsForControlEvents(ControlEvent::ValueChanged);
        m_selected = kNoSegment;
        return;
    }
    // Tapping the segment already selected sends no action; in momentary mode, handled above,
    // every completed tap does.
    if (touched == m_selected)
        return;
    m_selected = touched;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void SegmentedControl::cancelTracking() {
    m_touched = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const gfx::Color tint = isEnabled() ? tintColor() : tintColor().withAlpha(tintColor().alpha * 0.4);
    const gfx::Rect frame = rect.insetBy(0.5, 0.5);
    const int count = numberOfSegments();
    for (int i = 0; i < count; ++i) {
        const auto& s = m_segments[static_cast<std::size_t>(i)];
        const gfx::Rect f = frameOfSegment(i);
        const bool selected = i == m_selected && !m_momentary;
        // m_touched stays set while the finger is down; the highlight is what lets the pressed
        // look come and go.
        const bool pressed = i == m_touched && isHighlighted();
        if (selected || pressed) {
            gfx::Context::SavedState clip(context);
            // Rounds the outer corners of the first and last fills to match the border; inner
            // edges stay straight.
            context.clipToRoundedRect(frame, kSegmentCornerRadius);
            context.fillRect(f, selected ? tint : tint.withAlpha(tint.alpha * 0.15));
        }
        const gfx::Color ink = !s.enabled ? tint.withAlpha(tint.alpha * 0.4)
                               : selected ? gfx::Color::white()
                                          : tint;
        const gfx::Size size = contentSize(s);
        const gfx::Rect content(f.midX() - size.width / 2 + s.contentOffset.x,
                                f.midY() - size.height / 2 + s.contentOffset.y, size.width, size.height);
        if (s.image) {
            // A clear tint would hide template images: they keep their own colours then.
            const bool original =
                s.image->renderingMode() == gfx::ImageRenderingMode::AlwaysOriginal || tintColor().isClear();
            context.drawImage(*s.image, content, 1.0, original ? std::nullopt : std::optional(ink));
        } else if (!s.title.empty()) {
            context.drawString(s.title, content, segmentFont(), ink, gfx::TextAlignment::Center);
        }
        if (i + 1 < count) {
            const auto state = [&](int index) {
                // Only selected and unselected (0) are looked up, so a divider image stored under
                // other states is not found here.
                return index == m_selected ? static_cast<unsigned>(ControlState::Selected) : 0u;
            };
            const auto divider = m_dividers.find({state(i), state(i + 1)});
            if (divider != m_dividers.end() && divider->second) {
                // Centred on the boundary between the two segments, at the image's own width and
                // stretched to the full height.
                const double w = divider->second->width();
                context.drawImage(*divider->second, gfx::Rect(f.maxX() - w / 2, f.y(), w, f.height()));
            } else if (divider == m_dividers.end()) {
                context.strokeLine({f.maxX(), f.y()}, {f.maxX(), f.maxY()}, tint, 1);
            }
        }
    }
    // Stroked last, so the border lies over the fills and the ends of the dividers.
    if (!tint.isClear())
        context.strokeRectInside(rect, tint, 1, kSegmentCornerRadius);
}

} // namespace ui
