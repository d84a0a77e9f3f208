/*
 * Draws links in their own style and reports taps on them. The text as given is kept in m_linked,
 * and restyle derives the shown copy from it whenever the text or the link style changes. A touch
 * is hit-tested by linkAt against the laid-out text, first to decide whether the recognizer takes
 * it and again when the tap is recognized.
 */
#include "platform/ui/LinkLabel.h"

namespace ui {

void LinkLabel::init() {
    Label::init();
    setUserInteractionEnabled(true);
    // The recognizer is kept by the label, so a strong pointer in its callbacks would form a cycle
    // and the label would never be freed.
    std::weak_ptr<LinkLabel> weak = std::static_pointer_cast<LinkLabel>(shared_from_this());
    m_tap = TapGestureRecognizer::create([weak](GestureRecognizer& r) {
        auto self = weak.lock();
        if (!self)
            return;
        const auto link = self->linkAt(r.locationInView(self.get()));
        if (link && self->onLinkTapped)
            self->onLinkTapped(*self, *link);
    });
    // Only taps on a link are the label's; others go on to what is behind it.
    m_tap->shouldReceiveTouch = [weak](GestureRecognizer&, const Touch& touch) {
        auto self = weak.lock();
        return self && self->linkAt(touch.locationIn(self.get())).has_value();
    };
    addGestureRecognizer(m_tap);
}

void LinkLabel::setLinkedText(gfx::AttributedString text) {
    m_linked = std::move(text);
    restyle();
}

void LinkLabel::setLinkColor(const gfx::Color& color) {
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    restyle();
}

void LinkLabel::setUnderlinesLinks(bool underline) {
    if (underline == m_underline)
        return;
    m_underline = underline;
    restyle();
}

void LinkLabel::restyle() {
    gfx::AttributedString shown = m_linked;
    for (const auto& run : m_linked.runs())
        if (run.attributes.link)
            shown.modifyAttributes(run.range, [this](gfx::TextAttributes& a) {
                a.color = m_linkColor;
                a.underline = m_underline;
            });
    setAttributedText(std::move(shown));
}

std::optional<std::string> LinkLabel::linkAt(gfx::Point point) const {
    if (attributedText().empty())
        return std::nullopt;
    const auto& layout = textLayout();
    // Takes off the same vertical centring that drawRect adds, so the point is in the layout's
    // coordinates.
    const double top = (bounds().height() - layout.size().height) / 2;
    const auto index = layout.characterIndexAt({point.x, point.y - top});
    if (!index)
        return std::nullopt;
    return m_linked.attributesAt(*index).link;
}

} // namespace ui
