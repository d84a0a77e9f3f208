#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

// The program's one way to show and hide its popup dialogs over the shared popup presenter.

// Sizes the popup to fit and shows it (replacing a popup already shown).
void ShowModalPopup(const std::shared_ptr<ui::View>& popup);
// Hides whatever popup is shown; the completion runs once the hide has ended.
void HideModalPopup(bool animated, std::function<void()> completion = {});
// Hides the presenter only while this popup is the one on screen (or the one held back while the
// screens are hidden).
void HideModalPopupIfShown(const std::shared_ptr<ui::View>& popup, bool animated);
// While this popup is on screen, hides it and then runs the completion; otherwise runs the
// completion at once and leaves the presenter alone.
void HideModalPopupThen(const std::shared_ptr<ui::View>& popup, bool animated,
                        std::function<void()> completion = {});
