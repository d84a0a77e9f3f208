/*
 * Keeps a button's looks in a map keyed by state bits and shows the ones that apply now through an
 * image view and a label made in init(). Setting a look stores it and calls updateContent(), which
 * resolves title, colour and image for the current state with lookup() and then asks for layout
 * and display. State changes and moves between windows run the same refresh. sizeThatFits() and
 * layoutSubviews() measure the same title and image, while drawRect() paints the background image.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// States combine as bits, so a selected button under a finger has the key kSelected |
// kHighlighted.
constexpr unsigned bits(ControlState state) {
    return static_cast<unsigned>(state);
}

constexpr unsigned kSelected = bits(ControlState::Selected);
constexpr unsigned kHighlighted = bits(ControlState::Highlighted);
constexpr unsigned kDisabled = bits(ControlState::Disabled);

} // namespace

Button::Button(ButtonType type, const gfx::Rect& frame) : Control(frame), m_type(type) {}

void Button::init() {
    Control::init();
    // updateContent() checks only the label before it uses both subviews, so the image view has to
    // be made first.
    m_imageView = ImageView::create();
    m_imageView->setContentMode(ContentMode::Center);
    addSubview(m_imageView);
    m_titleLabel = Label::create();
    m_titleLabel->setFont(m_titleFont);
    m_titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_titleLabel->setLineBreakMode(gfx::LineBreakMode::TruncateMiddle);
    // Keeps the label out of touch handling, so a press on the title reaches the button.
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
    updateContent();
}

// `pick` returns an optional or a shared_ptr, so an unset value falls through to the next key just
// as an absent entry does. With selected and highlighted both on, the keys tried are the two
// together, selected, then normal; a look set for highlighted alone is not tried. The result is
// empty when no key has a value.
template <typename Pick> auto Button::lookup(unsigned state, Pick pick) const -> decltype(pick(Looks{})) {
    const unsigned order[] = {state, (state & kSelected) ? kSelected : 0u, 0u};
    for (const unsigned key : order) {
        const auto found = m_looks.find(key);
        if (found == m_looks.end())
            continue;
        if (auto value = pick(found->second))
            return value;
    }
    return {};
}

// Passing no title clears this state's own, so lookup() falls back again; an empty string counts
// as a title and stops the fallback.
void Button::setTitle(const std::optional<std::string>& title, ControlState state) {
    m_looks[bits(state)].title = title;
    updateContent();
}

std::optional<std::string> Button::titleForState(ControlState state) const {
    return lookup(bits(state), [](const Looks& l) { return l.title; });
}

void Button::setAttributedTitle(const std::optional<gfx::AttributedString>& title, ControlState state) {
    m_looks[bits(state)].attributedTitle = title;
    updateContent();
}

void Button::setTitleColor(const std::optional<gfx::Color>& color, ControlState state) {
    m_looks[bits(state)].titleColor = color;
    updateContent();
}

gfx::Color Button::titleColorForState(ControlState state) const {
    if (auto color = lookup(bits(state), [](const Looks& l) { return l.titleColor; }))
        return *color;
    // With no colour found, a custom button is white whatever its state. A system one has a fixed
    // colour when disabled, which wins over highlighted, and otherwise takes the tint, at a fifth
    // of its alpha while pressed (0.5 becomes 0.1).
    if (m_type == ButtonType::Custom)
        return gfx::Color::white();
    const unsigned s = bits(state);
    if (s & kDisabled)
        return gfx::Color::white(0.55);
    const gfx::Color tint = tintColor();
    return (s & kHighlighted) ? tint.withAlpha(tint.alpha * 0.2) : tint;
}

void Button::setImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
    m_looks[bits(state)].image = std::move(image);
    updateContent();
}

std::shared_ptr<const gfx::Image> Button::imageForState(ControlState state) const {
    return lookup(bits(state), [](const Looks& l) { return l.image; });
}

void Button::setBackgroundImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
    m_looks[bits(state)].backgroundImage = std::move(image);
    updateContent();
}

std::shared_ptr<const gfx::Image> Button::backgroundImageForState(ControlState state) const {
    return lookup(bits(state), [](const Looks& l) { return l.backgroundImage; });
}

std::string Button::currentTitle() const {
    // An attributed title from any fallback state wins over a plain one: a normal attributed title
    // hides a plain title set for highlighted.
    if (auto attributed = lookup(state(), [](const Looks& l) { return l.attributedTitle; }))
        return attributed->string();
    return lookup(state(), [](const Looks& l) { return l.title; }).value_or("");
}

std::shared_ptr<const gfx::Image> Button::currentImage() const {
    return imageForState(static_cast<ControlState>(state()));
}

std::shared_ptr<const gfx::Image> Button::currentBackgroundImage() const {
    return backgroundImageForState(static_cast<ControlState>(state()));
}

gfx::Color Button::currentTitleColor() const {
    return titleColorForState(static_cast<ControlState>(state()));
}

void Button::setTitleFont(const gfx::Font& font) {
    m_titleFont = font;
    if (m_titleLabel)
        m_titleLabel->setFont(font);
    updateContent(); // an attributed title goes back to its own fonts
}

void Button::setContentEdgeInsets(const gfx::EdgeInsets& insets) {
    if (insets == m_contentInsets)
        return;
    m_contentInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const gfx::EdgeInsets& insets) {
    if (insets == m_titleInsets)
        return;
    m_titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const gfx::EdgeInsets& insets) {
    if (insets == m_imageInsets)
        return;
    m_imageInsets = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    if (adjusts == m_adjustsImageWhenHighlighted)
        return;
    m_adjustsImageWhenHighlighted = adjusts;
    updateContent();
}

void Button::didMoveToWindow() {
    Control::didMoveToWindow();
    // The label holds the colour worked out earlier, so the tint has to be read again in the new
    // surroundings.
    updateContent();
}

void Button::stateDidChange() {
    Control::stateDidChange();
    updateContent();
}

void Button::updateContent() {
    if (!m_titleLabel)
        return; // still being made
    const unsigned s = state();
    if (auto attributed = lookup(s, [](const Looks& l) { return l.attributedTitle; })) {
        m_titleLabel->setAttributedText(*attributed);
        m_attributedTitleShown = true;
    } else {
        // The same text or colour set again would throw away the label's measured size and laid
        // out text: a press, or the button put back in a window, changes neither.
        const std::string title = lookup(s, [](const Looks& l) { return l.title; }).value_or("");
        const gfx::Color color = currentTitleColor();
        // After an attributed title the text is set again even when its characters match, so that
        // the label drops the attributed one.
        if (m_attributedTitleShown || m_titleLabel->text() != title)
            m_titleLabel->setText(title);
        if (m_titleLabel->textColor() != color)
            m_titleLabel->setTextColor(color);
        m_attributedTitleShown = false;
    }
    m_titleLabel->setHidden(m_titleLabel->text().empty());
    const auto image = currentImage();
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
    // Without a look of its own, a pressed or disabled image is drawn dimmed.
    const bool ownLook = m_looks.contains(s) && m_looks.at(s).image;
    // Only an image set for exactly this state counts as its own look. A selected and highlighted
    // button that shows its selected image can still be dimmed, since that image was found by
    // falling back.
    const bool dim = !ownLook && (((s & kHighlighted) && m_adjustsImageWhenHighlighted) || (s & kDisabled));
    m_imageView->setAlpha(dim ? 0.55 : 1.0);
    // A new title or image can have another size, and the background image is painted by
    // drawRect(), so both passes are needed.
    setNeedsLayout();
    setNeedsDisplay();
}

gfx::Size Button::titleSize() const {
    if (m_titleLabel->text().empty())
        return {};
    return m_titleLabel->sizeThatFits({0, 0});
}

gfx::Size Button::imageSize() const {
    const auto image = currentImage();
    return image ? image->size() : gfx::Size{};
}

// The size offered is ignored. A part's insets count only when the part has a size, and rounding
// up comes before the content insets: a 40.2 wide title with insets of 5 and 5 beside a 20 wide
// image gives 71, and content insets of 10 and 10 make it 91.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    const gfx::Size title = titleSize(), image = imageSize();
    const double titleWidth = title.width > 0 ? title.width + m_titleInsets.left + m_titleInsets.right : 0;
    const double imageWidth = image.width > 0 ? image.width + m_imageInsets.left + m_imageInsets.right : 0;
    const double titleHeight = title.height > 0 ? title.height + m_titleInsets.top + m_titleInsets.bottom : 0;
    const double imageHeight = image.height > 0 ? image.height + m_imageInsets.top + m_imageInsets.bottom : 0;
    gfx::Size size{std::ceil(titleWidth + imageWidth) + m_contentInsets.left + m_contentInsets.right,
                   std::ceil(std::max(titleHeight, imageHeight)) + m_contentInsets.top +
                       m_contentInsets.bottom};
    if (const auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->width());
        size.height = std::max(size.height, background->height());
    }
    return size;
}

void Button::layoutSubviews() {
    const gfx::Rect content = bounds().inset(m_contentInsets);
    const gfx::Size title = titleSize(), image = imageSize();
    // Image then title, centred together; the title is cut to what is left.
    const double imageWidth = image.width > 0 ? image.width : 0;
    const double titleRoom = std::max(0.0, content.width() - imageWidth);
    const double titleWidth = std::min(title.width, titleRoom);
    // In a content width of 100, a 20 wide image and a 50 wide title start at 15 and 35. A title
    // of 120 is cut to 80 and the pair starts at 0. An image wider than the content leaves the
    // title no room and overhangs both sides equally.
    const double x = content.x() + (content.width() - imageWidth - titleWidth) / 2;
    // A missing image or title keeps its old frame, which goes unseen because updateContent()
    // hides its view.
    if (image.width > 0) {
        const gfx::Rect where(x, content.y() + (content.height() - image.height) / 2, image.width,
                              image.height);
        // Insets move the image by half their difference, as on the phone.
        m_imageView->setFrame(where.offsetBy((m_imageInsets.left - m_imageInsets.right) / 2,
                                             (m_imageInsets.top - m_imageInsets.bottom) / 2));
    }
    if (title.width > 0) {
        const double titleHeight = std::min(title.height, content.height());
        const gfx::Rect where(x + imageWidth, content.y() + (content.height() - titleHeight) / 2, titleWidth,
                              titleHeight);
        m_titleLabel->setFrame(where.offsetBy((m_titleInsets.left - m_titleInsets.right) / 2,
                                              (m_titleInsets.top - m_titleInsets.bottom) / 2));
    }
}

void Button::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    if (const auto background = currentBackgroundImage())
        context.drawImage(*background, rect);
}

} // namespace ui
