#include "foundation/ui/ModalPopup.h"

#include "platform/ui/PopupPresenter.h"

namespace {

// On screen: the presenter shows this very popup (a newer popup is not this one), or holds it
// back while the screens are hidden.
bool isShown(const std::shared_ptr<ui::View>& popup) {
    const auto& presenter = ui::PopupPresenter::shared();
    return popup &&
           ((popup->superview() && presenter.shownContent() == popup) || presenter.heldContent() == popup);
}

} // namespace

void ShowModalPopup(const std::shared_ptr<ui::View>& popup) {
    if (!popup)
        return;
    popup->sizeToFit();
    ui::PopupPresenter::shared().show(popup);
}

void HideModalPopup(bool animated, std::function<void()> completion) {
    ui::PopupPresenter::shared().hide(animated, std::move(completion));
}

void HideModalPopupIfShown(const std::shared_ptr<ui::View>& popup, bool animated) {
    if (isShown(popup))
        ui::PopupPresenter::shared().hide(animated);
}

void HideModalPopupThen(const std::shared_ptr<ui::View>& popup, bool animated,
                        std::function<void()> completion) {
    if (isShown(popup)) {
        ui::PopupPresenter::shared().hide(animated, std::move(completion));
        return;
    }
    if (completion)
        completion();
}
