/*
 * Takes a photo from the library screen to the delegate, through a crop screen when a crop ratio
 * is set and scaled when a photo size is set. The delegate is told before the screens are
 * dismissed. The look of the status bar is recorded at construction and put back at the end of
 * each path, so a picker should be made while the bar looks as it should afterwards.
 */
#include "viewing/ZFPhotoPicker.h"

#include "foundation/core/ImageHelpers.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "viewing/ImageCropViewController.h"

std::shared_ptr<ZFPhotoPicker>
ZFPhotoPicker::create(const std::shared_ptr<ui::ViewController>& viewController) {
    return std::make_shared<ZFPhotoPicker>(viewController);
}

// The screen is held weakly; once it is gone, picking does nothing and the dismissals are skipped.
ZFPhotoPicker::ZFPhotoPicker(std::weak_ptr<ui::ViewController> viewController)
    : m_viewController(std::move(viewController)) {
    const auto& application = ui::Application::shared();
    m_statusBarHidden = application.isStatusBarHidden();
    m_statusBarStyle = application.statusBarStyle();
}

void ZFPhotoPicker::pickFromPhotoLibrary() {
    const auto presenter = viewController();
    if (!presenter)
        return;
    auto picker = services::ImagePickerController::create();
    picker->setSourceType(services::ImagePickerSourceType::PhotoLibrary);
    // The picker's own editing stays off, since cropping is done on the crop screen opened from
    // here.
    picker->setAllowsEditing(false);
    // Held weakly by this call's argument, so the photo picker needs another owner while the
    // library is open.
    picker->setDelegate(weak_from_this());
    picker->setModalTransitionStyle(m_modalTransitionStyle);
    presenter->presentViewController(picker, true);
}

void ZFPhotoPicker::pickFromCamera() {
    // The library screen is the only source this system has; the camera query always answers no.
}

// Visibility is put back in either case. The crop callbacks pass false and leave the style alone,
// as the crop screen is given the style to restore itself.
void ZFPhotoPicker::restoreStatusBar(bool style) {
    auto& application = ui::Application::shared();
    application.setStatusBarHidden(m_statusBarHidden, false);
    if (style)
        application.setStatusBarStyle(m_statusBarStyle, true);
}

void ZFPhotoPicker::imagePickerControllerDidFinishPickingImage(services::ImagePickerController& picker,
                                                               std::shared_ptr<const gfx::Image> image) {
    // Without a picture nothing happens, and the library stays open.
    if (!image)
        return;
    // A zero on either side of the ratio means no cropping: the picture goes straight on to
    // resizing.
    if (m_cropRatio.width == 0 || m_cropRatio.height == 0) {
        resizeImageIfNeededAndSendToDelegate(std::move(image));
        restoreStatusBar(true);
        if (const auto presenter = viewController())
            presenter->dismissViewController(true);
        return;
    }
    // The library stays open underneath, because the crop screen is presented from it.
    cropImageAndSendToDelegate(std::move(image), std::static_pointer_cast<services::ImagePickerController>(
                                                     picker.shared_from_this()));
}

void ZFPhotoPicker::imagePickerControllerDidCancel(services::ImagePickerController&) {
    restoreStatusBar(true);
    if (const auto presenter = viewController())
        presenter->dismissViewController(true);
}

void ZFPhotoPicker::cropImageAndSendToDelegate(
    std::shared_ptr<const gfx::Image> image, const std::shared_ptr<services::ImagePickerController>& picker) {
    // The ratio is cut to whole numbers: 3 by 4 arrives unchanged, while 1.5 by 1 would arrive as
    // 1 by 1.
    auto crop = ImageCropViewController::create(std::move(image), static_cast<int>(m_cropRatio.width),
                                                static_cast<int>(m_cropRatio.height));
    crop->setCropFramePadding(m_cropFramePadding);
    crop->setRestoreStatusBarStyle(m_statusBarStyle);
    crop->setToolBarTintColor(m_cropToolbarTintColor);
    crop->setModalTransitionStyle(m_modalTransitionStyle);
    const std::weak_ptr<ZFPhotoPicker> weak = weak_from_this();
    // Weak as well, so that the crop screen's callback does not keep alive the library that
    // presents it.
    const std::weak_ptr<services::ImagePickerController> weakPicker = picker;
    crop->onCancelled = [weak, weakPicker] {
        // Back to the library, where another photo may be chosen.
        if (auto self = weak.lock())
            self->restoreStatusBar(false);
        if (auto library = weakPicker.lock())
            library->dismissViewController(true);
    };
    crop->onImageCropped = [weak](std::shared_ptr<const gfx::Image> cropped, gfx::Rect) {
        // Locked once for the whole callback, so the picker cannot vanish between telling the
        // delegate and closing the screens.
        auto self = weak.lock();
        if (!self)
            return;
        self->resizeImageIfNeededAndSendToDelegate(std::move(cropped));
        self->restoreStatusBar(false);
        // Dismissing from the first presenter closes the library together with the crop screen
        // above it, whereas a cancelled crop closes just the upper one.
        if (const auto presenter = self->viewController())
            presenter->dismissViewController(true);
    };
    auto navigation = ui::NavigationController::create(crop);
    navigation->setModalTransitionStyle(m_modalTransitionStyle);
    picker->presentViewController(navigation, true);
}

// A zero on either side of the photo size leaves the picture as it is. With a size of 300 by 400,
// a crop of 800 by 600 is scaled by 400 / 600 to about 533 by 400, and its width is then cut to
// 300.
void ZFPhotoPicker::resizeImageIfNeededAndSendToDelegate(std::shared_ptr<const gfx::Image> image) {
    // A crop narrower or lower than the frame (a landscape picture under a portrait frame, not
    // zoomed) keeps its proportions: it fills the photo and the overflow is cut, never squeezed.
    if (image && m_photoSize.width != 0 && m_photoSize.height != 0)
        image = images::resizeFillingSize(image, m_photoSize);
    notifyDidPickPhoto(std::move(image));
}

// Both paths, cropped and uncropped, end here; a delegate that no longer exists means the photo is
// dropped.
void ZFPhotoPicker::notifyDidPickPhoto(std::shared_ptr<const gfx::Image> image) {
    if (const auto receiver = delegate())
        receiver->photoPickerDidPickPhoto(*this, std::move(image));
}
