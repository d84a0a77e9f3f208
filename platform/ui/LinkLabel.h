#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// A label whose attributed text holds links: the link ranges are drawn with the link attributes
// (colour and underline), and a tap on one calls the delegate with the link's target (which may
// be empty). A tap elsewhere does nothing.
class LinkLabel : public Label {
public:
    static std::shared_ptr<LinkLabel> create(const gfx::Rect& frame = {}) { return make<LinkLabel>(frame); }
    void init() override;

    // Text with links (gfx::AttributedString::addLink); shown with the link attributes laid over.
    void setLinkedText(gfx::AttributedString text);
    const gfx::AttributedString& linkedText() const { return m_linked; }
    const gfx::Color& linkColor() const { return m_linkColor; }
    void setLinkColor(const gfx::Color& color);
    bool underlinesLinks() const { return m_underline; }
    void setUnderlinesLinks(bool underline);

    // The link target under a point (own coordinates), if any.
    std::optional<std::string> linkAt(gfx::Point point) const;

    // Called with the tapped link's target; store weak pointers in it.
    std::function<void(LinkLabel&, const std::string& target)> onLinkTapped;

protected:
    using Label::Label;

private:
    void restyle();

    gfx::AttributedString m_linked;
    gfx::Color m_linkColor{gfx::Color::rgb(0, 122 / 255.0, 1)};
    bool m_underline{true};
    std::shared_ptr<TapGestureRecognizer> m_tap;
};

} // namespace ui
