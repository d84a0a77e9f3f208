#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;

// The window's referee between the recognizers of one touch sequence (and those still armed from
// the last one, such as a tap waiting for its second tap). It decides whether a recognizer may
// leave Possible, holds back one that requires another to fail, fails the others when one
// recognizes, and has the touched view's touch cancelled.
class GestureArena final {
public:
    // The window cancels the touched view's touch through this.
    explicit GestureArena(std::function<void()> cancelTouchedView);

    // A new touch sequence on `touchedView` with the recognizers that see it, deepest first.
    void begin(std::shared_ptr<View> touchedView,
               std::vector<std::shared_ptr<GestureRecognizer>> recognizers);
    // The touch sequence is over: finished recognizers reset, armed ones stay.
    void end();
    const std::vector<std::shared_ptr<GestureRecognizer>>& recognizers() const { return m_recognizers; }

    // -- asked by recognizers
    // Whether `recognizer` may leave Possible now.
    bool mayBegin(GestureRecognizer& recognizer);
    // Whether it must wait for a recognizer it requires to fail.
    bool mustWait(const GestureRecognizer& recognizer) const;
    void didRecognize(GestureRecognizer& recognizer);
    void didFail(GestureRecognizer& recognizer);

private:
    bool involves(const GestureRecognizer& recognizer) const;
    bool simultaneous(GestureRecognizer& a, GestureRecognizer& b) const;
    void settle();

    std::function<void()> m_cancelTouchedView;
    std::weak_ptr<View> m_touchedView;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    // The recognizers that see the touch under way.
    std::vector<std::weak_ptr<GestureRecognizer>> m_receivers;
    bool m_touchDown{false};
};

} // namespace ui
