#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The drawn card of an alert or an action sheet over a dimming backdrop that covers the window:
// an optional title and message and a column (or, for two buttons, a row) of buttons. A tap on a
// button calls onButton with its index; a tap on the backdrop calls onBackdrop. The card holds the
// keyboard as desktop dialogs do: Return presses the default button, Escape the cancel button
// (where the card shows none, it does what a tap on the backdrop does, if anything); other keys
// do nothing.
class AlertCardView : public View {
public:
    enum class Placement { Centre, Bottom };
    struct Button {
        std::string title;
        int index{0};
        bool bold{false};
        bool destructive{false};
        // Drawn apart below the others (the sheet's cancel button on the phone).
        bool separate{false};
    };

    struct Content {
        std::string title;
        std::string message;
        std::vector<Button> buttons;
        Placement placement{Placement::Centre};
        double cardWidth{270};
        // The card takes the backdrop's width less its margins (the phone's sheet), in either
        // orientation; cardWidth is not read then.
        bool spansWidth{false};
        // Two buttons side by side instead of a column.
        bool twoAcross{false};
        // The indices Return and Escape press (-1: none).
        int defaultButton{-1};
        int cancelButton{-1};
        // What a centred card keeps in sight, in the card view's coordinates (a null rectangle:
        // nothing), read at each layout. Given one, the card stands in the middle of the room the
        // keyboard band leaves; where it would cover the area there, in the room between the area
        // and the keyboard, or in the middle of the window, or below the area, or above it: the
        // first of them where it fits kKeepClearGap or more from the area (else in the middle).
        std::function<gfx::Rect(const View& card)> keepClearOf;
    };

    static std::shared_ptr<AlertCardView> create(Content content) {
        return make<AlertCardView>(std::move(content));
    }

    std::function<void(int)> onButton;
    std::function<void()> onBackdrop;

    // The card's rectangle and each button's, in this view's coordinates (after layout).
    gfx::Rect cardFrame() const { return m_card; }
    gfx::Rect buttonFrame(int index) const;

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    // Takes every key: none goes past the card to the window.
    bool keyDown(const KeyPress& press) override;

    static constexpr double kButtonHeight = 44;
    // Between a card and what it keeps in sight, so that the two do not read as one.
    static constexpr double kKeepClearGap = 12;

protected:
    explicit AlertCardView(Content content);

    void boundsSizeDidChange() override { setNeedsLayout(); }

private:
    int buttonAt(gfx::Point point) const;
    bool showsButton(int index) const;
    double cardWidth() const;
    double textHeight(double cardWidth) const;
    // The top of a centred card of this height: in the middle, or beside what it keeps clear of.
    double centredCardY(double cardHeight) const;

    Content m_content;
    gfx::Rect m_card;
    gfx::Rect m_separateGroup;
    std::vector<gfx::Rect> m_buttonFrames;
    int m_pressed{-1};
    bool m_touchOnBackdrop{false};
};

} // namespace ui
