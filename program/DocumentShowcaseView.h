#pragma once

#include "platform/ui/View.h"

#include <functional>

// The strip the demo's pages lie on: takes the keyboard so the arrow keys turn pages, and turns
// the wheel into page steps.
class DocumentShowcaseView : public ui::View {
public:
    static std::shared_ptr<DocumentShowcaseView> create(const gfx::Rect& frame = {}) {
        return ui::make<DocumentShowcaseView>(frame);
    }

    // -1 for the previous page, +1 for the next.
    std::function<void(int step)> onStep;

    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyPress& press) override;
    void scrollWheel(const ui::ScrollEvent& event) override;

protected:
    using View::View;

private:
    double m_wheel{0};
};
