#pragma once

class FirstRunButtonPanelView;

// Hears the taps of a first-run screen's button panel.
class FirstRunButtonPanelDelegate {
public:
    virtual ~FirstRunButtonPanelDelegate() = default;
    virtual void buttonPanelViewDidTapTopButton(FirstRunButtonPanelView& panel) = 0;
    virtual void buttonPanelViewDidTapBottomButton(FirstRunButtonPanelView& panel) = 0;
    virtual void buttonPanelViewDidTapProgressCancelButton(FirstRunButtonPanelView& panel) = 0;
};
