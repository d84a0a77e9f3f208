// The style sheet's spinners, the keyboard's bar and the two segmented controls.

#include "foundation/ui/Theme.h"
#include "foundation/ui/ZTSegmentedImageControl.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"

namespace {

// Builds small ready-made controls: spinners, the keyboard's toolbar and two segmented controls.
// Both spinner factories go through one helper that sizes, colours and starts the spinner; the
// segmented controls take their pictures through another, which gives null for a name that finds
// no image. A caller's action is attached only when it is not empty.
std::shared_ptr<const gfx::Image> imageInOwnColours(const std::string& name) {
    const auto image = gfx::imageNamed(name);
    return image ? image->withRenderingMode(gfx::ImageRenderingMode::AlwaysOriginal) : nullptr;
}

// The spinner is already animating when it is returned, so callers need no start call.
std::shared_ptr<ui::ActivityIndicatorView> runningSpinner(const gfx::Color& colour) {
    auto spinner = ui::ActivityIndicatorView::create();
    spinner->sizeToFit();
    spinner->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin |
                                 ui::FlexibleBottomMargin);
    spinner->setColor(colour);
    spinner->startAnimating();
    return spinner;
}

} // namespace

std::shared_ptr<ui::BarButtonItem> Theme::barActivityButtonWithStyle(int style) {
    return ui::BarButtonItem::withCustomView(
        runningSpinner(style != 0 ? gfx::Color::black() : gfx::Color::white()));
}

std::shared_ptr<ui::ActivityIndicatorView> Theme::blueActivityIndicatorView() {
    return runningSpinner(blueTintColor());
}

std::shared_ptr<ui::Toolbar> Theme::keyboardToolbar() {
    auto toolbar = ui::Toolbar::create();
    toolbar->setBarStyle(ui::BarStyle::Default);
    toolbar->sizeToFit();
    return toolbar;
}

std::shared_ptr<ui::SegmentedControl> Theme::keyboardSegmentedControl(ControlAction action) {
    auto control = ui::SegmentedControl::create();
    // The control's tint is clear, so a template image would be painted in it and vanish; the
    // arrows must keep their own colours.
    control->insertSegmentWithImage(imageInOwnColours("disclosureIndicatorLeft"), 0);
    control->insertSegmentWithImage(imageInOwnColours("disclosureIndicatorRight"), 1);
    // A momentary segment does not stay selected, so tapping the same arrow twice reports two
    // changes.
    control->setMomentary(true);
    if (action)
        control->addAction(std::move(action), ui::ControlEvent::ValueChanged);
    // No segment frame is drawn.
    control->setTintColor(gfx::Color::clear());
    // Runs after both segments are in, so the size takes in both arrows.
    control->sizeToFit();
    return control;
}

std::shared_ptr<ZTSegmentedImageControl> Theme::documentPageContainerSegmentedControl(ControlAction action) {
    auto control = ZTSegmentedImageControl::create();
    if (action)
        control->addAction(std::move(action), ui::ControlEvent::ValueChanged);
    // Both lists run in segment order: an entry in the second is the selected form of the entry at
    // the same index in the first.
    control->setImages(
        {imageInOwnColours("documentPageTextOption"), imageInOwnColours("documentPagePictureOption")},
        {imageInOwnColours("documentPageTextOptionSelected"),
         imageInOwnColours("documentPagePictureOptionSelected")});
    control->setDividerColor(gfx::Color::white());
    return control;
}
