/*
 * Lays out, draws and hit-tests a card from one Content value. layoutSubviews() works out the
 * rectangles, and drawing, touches and buttonFrame() read them, so they answer for the last
 * layout. A touch or key ends in onButton or onBackdrop; the card does not take itself off screen.
 * m_buttonFrames runs parallel to m_content.buttons, while a button's index is the number reported
 * to the owner and may differ from its position there.
 */
#include "platform/ui/AlertCardView.h"

#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr double kTextInset = 16;
constexpr double kTextTop = 19;
constexpr double kTitleMessageGap = 4;
constexpr double kCornerRadius = 7;
constexpr double kSheetMargin = 8;
const gfx::Color kCardColor = gfx::Color::rgb(0.97, 0.97, 0.97, 0.98);
const gfx::Color kLineColor = gfx::Color::rgb(0.8, 0.8, 0.82);
const gfx::Color kPressedColor = gfx::Color::rgb(0.88, 0.88, 0.88);
const gfx::Color kDestructiveColor = gfx::Color::rgb(1, 0.23, 0.19);

gfx::Font titleFont() {
    return gfx::Font("HelveticaNeue-Medium", 17);
}

gfx::Font messageFont() {
    return gfx::Font("HelveticaNeue", 13);
}

gfx::Font buttonFont(bool bold) {
    return gfx::Font(bold ? "HelveticaNeue-Medium" : "HelveticaNeue", 17);
}

double wrappedHeight(const std::string& text, const gfx::Font& font, double width) {
    // Empty text measures zero, which is how textHeight() knows that a part is absent.
    if (text.empty())
        return 0;
    return gfx::TextMeasurer::shared()
        .boundingSize(text, font, {width, 9999}, gfx::LineBreakMode::WordWrap)
        .height;
}

} // namespace

AlertCardView::AlertCardView(Content content) : m_content(std::move(content)) {
    setBackgroundColor(gfx::Color::black(0.4));
}

double AlertCardView::cardWidth() const {
    // A backdrop 320 wide gives a card of 320 - 16 = 304; the floor at zero covers a view narrower
    // than its margins.
    return m_content.spansWidth ? std::max(0.0, bounds().width() - 2 * kSheetMargin) : m_content.cardWidth;
}

double AlertCardView::textHeight(double cardWidth) const {
    const double width = cardWidth - 2 * kTextInset;
    const double title = wrappedHeight(m_content.title, titleFont(), width);
    const double message = wrappedHeight(m_content.message, messageFont(), width);
    // Without text there is no padding either, so the buttons begin at the card's top edge.
    if (title == 0 && message == 0)
        return 0;
    // A title 20 high and a message 16 high give 19 + 20 + 4 + 16 + 19 = 78; the title alone gives
    // 58. drawRect() steps down by the same constants, so change both together.
    return kTextTop + title + (title > 0 && message > 0 ? kTitleMessageGap : 0) + message + kTextTop;
}

double AlertCardView::centredCardY(double cardHeight) const {
    const gfx::Rect b = bounds();
    const double middle = (b.height() - cardHeight) / 2;
    if (!m_content.keepClearOf)
        return middle;
    double keyboardTop = b.height();
    // The band's frame is brought into this view's coordinates before it is compared with the
    // bounds.
    if (Window* const w = window(); w && w->keyboardBand().isVisible())
        keyboardTop = std::min(keyboardTop, convertRectFromView(w->keyboardBand().frame(), nullptr).y());
    const gfx::Rect area = m_content.keepClearOf(*this);
    // With nothing to keep in sight the card only avoids the keyboard: 140 high above a keyboard
    // top at 264, it stands at (264 - 140) / 2 = 62. A card too tall for that room goes to the
    // middle and overlaps the keyboard.
    if (area.isEmpty())
        return keyboardTop >= cardHeight ? (keyboardTop - cardHeight) / 2 : middle;
    const gfx::Rect clear = area.insetBy(0, -kKeepClearGap);
    // The places in the order they are tried: the middle of the room the keyboard leaves, the
    // room between the area and the keyboard, the middle of the window (over the dimmed
    // keyboard), the room below the area, the room above it; each centred in its room.
    std::vector<double> places{(keyboardTop - cardHeight) / 2};
    // Take a keyboard top at 264, a card 140 high and an area from 60 to 100, so clear runs from
    // 48 to 112. The first place, 62, overlaps it; the room below is 152, which is enough, so this
    // place is 112 + 6 = 118 and wins.
    if (keyboardTop - clear.maxY() >= cardHeight)
        places.push_back(clear.maxY() + (keyboardTop - clear.maxY() - cardHeight) / 2);
    places.push_back(middle);
    if (b.height() - clear.maxY() >= cardHeight)
        places.push_back(clear.maxY() + (b.height() - clear.maxY() - cardHeight) / 2);
    if (clear.y() >= cardHeight)
        places.push_back((clear.y() - cardHeight) / 2);
    // The card is tested as if it were as wide as the view, so standing to the left or right of
    // the area does not count as clear. A negative y means the card is taller than the room it was
    // centred in.
    for (const double y : places)
        if (y >= 0 && !clear.intersects({0, y, b.width(), cardHeight}))
            return y;
    return middle;
}

void AlertCardView::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double width = cardWidth();
    const double text = textHeight(width);
    std::vector<const Button*> grouped;
    const Button* separate = nullptr;
    for (const auto& button : m_content.buttons) {
        if (button.separate)
            separate = &button;
        else
            grouped.push_back(&button);
    }
    // The row needs exactly two buttons inside the card; any other number falls back to a column
    // even when twoAcross is set.
    const bool across = m_content.twoAcross && grouped.size() == 2;
    const double rows = across ? 1 : static_cast<double>(grouped.size());
    // With 78 of text, three stacked buttons make 78 + 132 = 210, and two side by side make 122.
    const double cardHeight = text + rows * kButtonHeight;

    double x = (b.width() - width) / 2;
    double y = centredCardY(cardHeight);
    if (m_content.placement == Placement::Bottom) {
        const double separateHeight = separate ? kButtonHeight + kSheetMargin : 0;
        // Measured up from the bottom edge. In a view 480 high with a separate button, a card of
        // 132 starts at 480 - 8 - 52 - 132 = 288 and ends at 420; the separate button starts at
        // 428, one margin below.
        y = b.height() - kSheetMargin - separateHeight - cardHeight;
        m_separateGroup = separate
                              ? gfx::Rect(x, b.height() - kSheetMargin - kButtonHeight, width, kButtonHeight)
                              : gfx::Rect();
    } else {
        m_separateGroup = gfx::Rect();
    }
    m_card = gfx::Rect(x, y, width, cardHeight);

    m_buttonFrames.assign(m_content.buttons.size(), gfx::Rect());
    // row counts only the buttons inside the card, so a separate one anywhere in the list leaves
    // no gap. Side by side, row serves as the column number.
    for (std::size_t i = 0, row = 0; i < m_content.buttons.size(); ++i) {
        const auto& button = m_content.buttons[i];
        if (button.separate) {
            m_buttonFrames[i] = m_separateGroup;
            continue;
        }
        if (across)
            m_buttonFrames[i] = gfx::Rect(x + row * width / 2, y + text, width / 2, kButtonHeight);
        else
            m_buttonFrames[i] = gfx::Rect(x, y + text + row * kButtonHeight, width, kButtonHeight);
        ++row;
    }
}

gfx::Rect AlertCardView::buttonFrame(int index) const {
    for (std::size_t i = 0; i < m_content.buttons.size(); ++i)
        if (m_content.buttons[i].index == index && i < m_buttonFrames.size())
            return m_buttonFrames[i];
    // Reached for an unknown index, and for every index before the first layout.
    return gfx::Rect::null();
}

void AlertCardView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    View::drawRect(context, rect);
    context.fillRoundedRect(m_card, kCornerRadius, kCardColor);
    if (!m_separateGroup.isEmpty())
        context.fillRoundedRect(m_separateGroup, kCornerRadius, kCardColor);

    const double width = m_card.width() - 2 * kTextInset;
    double y = m_card.y() + kTextTop;
    if (!m_content.title.empty()) {
        const gfx::Size drawn = context.drawString(
            m_content.title, gfx::Rect(m_card.x() + kTextInset, y, width, 9999), titleFont(),
            gfx::Color::black(), gfx::TextAlignment::Center, gfx::LineBreakMode::WordWrap);
        // Moves on by the height actually drawn, so the message follows a title of any number of
        // lines.
        y += drawn.height + kTitleMessageGap;
    }
    if (!m_content.message.empty())
        context.drawString(m_content.message, gfx::Rect(m_card.x() + kTextInset, y, width, 9999),
                           messageFont(), gfx::Color::black(), gfx::TextAlignment::Center,
                           gfx::LineBreakMode::WordWrap);

    const gfx::Color tint = tintColor();
    for (std::size_t i = 0; i < m_content.buttons.size() && i < m_buttonFrames.size(); ++i) {
        const auto& button = m_content.buttons[i];
        const gfx::Rect f = m_buttonFrames[i];
        if (m_pressed == button.index) {
            // The clip keeps the square highlight inside the rounded corners of the first or last
            // button; restoring lifts it before the lines and the title are drawn.
            context.save();
            context.clipToRoundedRect(button.separate ? m_separateGroup : m_card, kCornerRadius);
            context.fillRect(f, kPressedColor);
            context.restore();
        }
        if (!button.separate) {
            // A hairline above every button, and between two side by side.
            context.strokeLine({f.x(), f.y()}, {f.maxX(), f.y()}, kLineColor, 0.5);
            if (f.x() > m_card.x())
                context.strokeLine({f.x(), f.y()}, {f.x(), f.maxY()}, kLineColor, 0.5);
        }
        const gfx::Font font = buttonFont(button.bold);
        const double lineHeight = font.lineHeight();
        context.drawString(
            button.title,
            gfx::Rect(f.x() + 8, f.y() + (f.height() - lineHeight) / 2, f.width() - 16, lineHeight), font,
            button.destructive ? kDestructiveColor : tint, gfx::TextAlignment::Center);
    }
}

int AlertCardView::buttonAt(gfx::Point point) const {
    for (std::size_t i = 0; i < m_content.buttons.size() && i < m_buttonFrames.size(); ++i)
        if (m_buttonFrames[i].contains(point))
            return m_content.buttons[i].index;
    return -1;
}

void AlertCardView::touchesBegan(const Touch& touch) {
    const gfx::Point p = touch.locationIn(this);
    m_pressed = buttonAt(p);
    // A touch on the card's text is neither a press nor a backdrop touch, so releasing it does
    // nothing.
    m_touchOnBackdrop = m_pressed < 0 && !m_card.contains(p) && !m_separateGroup.contains(p);
    setNeedsDisplay();
}

void AlertCardView::touchesMoved(const Touch& touch) {
    const int under = buttonAt(touch.locationIn(this));
    // Sliding off a button drops the press for good; sliding back does not take it up again.
    if (m_pressed >= 0 && under != m_pressed) {
        m_pressed = -1;
        setNeedsDisplay();
    }
}

void AlertCardView::touchesEnded(const Touch& touch) {
    const gfx::Point p = touch.locationIn(this);
    // Cleared before the callbacks, so the button is no longer marked as pressed when the owner
    // hears of it.
    const int pressed = std::exchange(m_pressed, -1);
    setNeedsDisplay();
    if (pressed >= 0 && buttonAt(p) == pressed) {
        if (onButton)
            onButton(pressed);
    } else if (m_touchOnBackdrop && !m_card.contains(p) && onBackdrop) {
        onBackdrop();
    }
    m_touchOnBackdrop = false;
}

void AlertCardView::touchesCancelled(const Touch&) {
    m_pressed = -1;
    m_touchOnBackdrop = false;
    setNeedsDisplay();
}

bool AlertCardView::showsButton(int index) const {
    // The check for a negative index comes first because -1 stands for no button in Content.
    return index >= 0 && std::any_of(m_content.buttons.begin(), m_content.buttons.end(),
                                     [&](const Button& button) { return button.index == index; });
}

bool AlertCardView::keyDown(const KeyPress& press) {
    if (press.key == Key::Return && showsButton(m_content.defaultButton) && onButton) {
        onButton(m_content.defaultButton);
    } else if (press.key == Key::Escape) {
        // Escape reaches onBackdrop only when no cancel button is shown, even if onButton is
        // unset.
        if (showsButton(m_content.cancelButton)) {
            if (onButton)
                onButton(m_content.cancelButton);
        } else if (onBackdrop) {
            onBackdrop();
        }
    }
    return true;
}

} // namespace ui
