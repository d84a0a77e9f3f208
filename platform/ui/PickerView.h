#pragma once

#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The wheel picker: one wheel (component) per column, the selected row of each standing in the
// band across the middle. On the desktop a wheel turns by dragging it, by the mouse wheel over
// it, or by the arrow keys (Up and Down turn the focused wheel, Left and Right move the focus
// between wheels); a click on a row turns the wheel to it. When a user's turn settles the
// delegate hears didSelectRow; selectRow from code tells nobody.
class PickerView : public View {
public:
    static constexpr double kDefaultHeight = 216;
    // How long a wheel takes to turn onto the row it settles on.
    static constexpr double kSettleDuration = 0.25;

    static std::shared_ptr<PickerView> create(const gfx::Rect& frame = {}) { return make<PickerView>(frame); }

    void setDataSource(std::weak_ptr<PickerViewDataSource> source);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    int numberOfComponents() const { return static_cast<int>(m_wheels.size()); }
    int numberOfRows(int component) const;
    // -1 when the wheel has no rows.
    int selectedRow(int component) const;
    // Turns a wheel to a row (clamped) without telling the delegate.
    void selectRow(int row, int component, bool animated = false);
    void reloadAllComponents();
    void reloadComponent(int component);
    double rowHeight(int component) const;
    // The title the delegate gives a row (empty without one).
    std::string titleForRow(int row, int component) const;
    // Whether the delegate lets the row be had now (drawn faint when not).
    bool isRowEnabled(int row, int component) const;
    // The view showing a row while it is on the wheel, else null.
    std::shared_ptr<View> viewForRow(int row, int component) const;
    // Where a component's wheel stands, in the picker's coordinates.
    gfx::Rect componentRect(int component) const;
    // The wheel that the arrow keys turn.
    int focusedComponent() const { return m_focused; }

    // Arrow keys from the field whose input view this is.
    bool keyDown(const KeyPress& press) override;

    std::shared_ptr<View> hitTest(gfx::Point point) override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void scrollWheel(const ScrollEvent& event) override;

protected:
    explicit PickerView(const gfx::Rect& frame = {});
    void boundsSizeDidChange() override;

private:
    struct Wheel {
        int rows{0};
        int selected{0};
        // The row at the middle band, fractional while dragged.
        double position{0};
        double rowHeight{32};
        // The row the delegate last heard of (or that code chose), and whether a telling is due.
        int told{0};
        bool tellingDue{false};
        // Custom row views on the wheel now, by row, and views that left it, for reuse.
        std::vector<std::pair<int, std::shared_ptr<View>>> shown;
        std::vector<std::shared_ptr<View>> spare;
        // Carries the wheel's turn onto its row as a block animation: its centre's y is the
        // position shown while it moves (it is in no window and never drawn).
        std::shared_ptr<View> turn;
    };

    void loadWheel(int component);
    int componentAt(gfx::Point point) const;
    // Settles a wheel on the row nearest its position and tells the delegate later.
    void settle(int component);
    void userPicked(int row, int component);
    // The position drawn now: where the turn onto the row has got to, else the position.
    double shownPosition(const Wheel& wheel) const;
    // Turns the shown wheel from a position onto its row with the block animations.
    void animateTurn(int component, double from);
    // Redraws every frame while a turn moves.
    void followTurns();
    // The wheel stands at its position at once.
    static void stopTurn(Wheel& wheel);
    bool isTurning() const;
    void placeRowViews(int component);
    double middleY() const { return bounds().height() / 2; }

    std::weak_ptr<PickerViewDataSource> m_source;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    std::vector<Wheel> m_wheels;
    int m_focused{0};

    struct Drag {
        int component{-1};
        gfx::Point start;
        double startPosition{0};
        bool moved{false};
    };
    Drag m_drag;
    // Wheel notches add up until a whole row is reached.
    double m_wheelRemainder{0};
    // A frame is due for the turns under way.
    bool m_followingTurns{false};
    double m_followDue{0};
};

} // namespace ui
