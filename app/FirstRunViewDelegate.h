#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"

class FirstRunView;

// The first-run screen's controller as its view sees it: the layout guides and the three taps.
class FirstRunViewDelegate : public DorvellaMainViewDelegate {
public:
    virtual void firstRunViewDidTapTopButton(FirstRunView& view) = 0;
    virtual void firstRunViewDidTapBottomButton(FirstRunView& view) = 0;
    virtual void firstRunViewDidTapProgressCancelButton(FirstRunView& view) = 0;
};
