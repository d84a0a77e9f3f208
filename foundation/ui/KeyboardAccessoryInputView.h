#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class SegmentedControl;
class Toolbar;
} // namespace ui

// The bar on top of the keyboard band: Done alone (a settings row with a picker), or the
// previous / next arrows at the left and Done at the right (the document editors, which walk
// their forms with it). The arrows are one momentary two-segment control: the previous/next
// action reads its selected segment while it is told (0 previous, 1 next).
class KeyboardAccessoryInputView : public ui::View {
public:
    using DoneAction = std::function<void()>;
    using NextPreviousAction = std::function<void(ui::SegmentedControl& sender)>;

    enum class Form { Empty, DoneOnly, Navigation };

    // A bar with no items, not yet shown.
    static std::shared_ptr<KeyboardAccessoryInputView> create() {
        return ui::make<KeyboardAccessoryInputView>(Form::Empty, NextPreviousAction{}, DoneAction{});
    }
    static std::shared_ptr<KeyboardAccessoryInputView> createWithDone(DoneAction done) {
        return ui::make<KeyboardAccessoryInputView>(Form::DoneOnly, NextPreviousAction{}, std::move(done));
    }
    static std::shared_ptr<KeyboardAccessoryInputView> createWithNavigation(NextPreviousAction nextPrevious,
                                                                            DoneAction done) {
        return ui::make<KeyboardAccessoryInputView>(Form::Navigation, std::move(nextPrevious),
                                                    std::move(done));
    }
    void init() override;

    const std::shared_ptr<ui::Toolbar>& toolbar() const { return m_toolbar; }
    // The arrows; null on the Done-only bar.
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return m_segments; }

    // Each stores its flag and, where there are arrows, enables or disables its arrow.
    bool isPreviousActionEnabled() const { return m_previousEnabled; }
    void setPreviousActionEnabled(bool enabled);
    bool isNextActionEnabled() const { return m_nextEnabled; }
    void setNextActionEnabled(bool enabled);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    static constexpr double kArrowsWidth = 78;
    static constexpr int kPreviousSegment = 0;
    static constexpr int kNextSegment = 1;

protected:
    KeyboardAccessoryInputView(Form form, NextPreviousAction nextPrevious, DoneAction done);

private:
    Form m_form;
    NextPreviousAction m_nextPrevious;
    DoneAction m_done;
    std::shared_ptr<ui::Toolbar> m_toolbar;
    std::shared_ptr<ui::SegmentedControl> m_segments;
    bool m_translucent{true};
    bool m_previousEnabled{false};
    bool m_nextEnabled{false};
};
