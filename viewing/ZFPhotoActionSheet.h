#pragma once

#include "viewing/ZFPhotoPicker.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ActionSheet;
class AlertView;
} // namespace ui

class ZFPhotoActionSheet;

class ZFPhotoActionSheetDelegate {
public:
    virtual ~ZFPhotoActionSheetDelegate() = default;
    virtual void photoActionSheetDidPickPhoto(ZFPhotoActionSheet& /*sheet*/,
                                              std::shared_ptr<const gfx::Image> /*photo*/) {}
    virtual void photoActionSheetDidDestructPhoto(ZFPhotoActionSheet& /*sheet*/) {}
};

// The sheet that asks where a photograph comes from, optionally with a destructive "remove"
// button, and gets it through its own photo picker. It offers the library and the camera only
// where the system has them (the camera never here), so no button does nothing; with neither it
// says that there is no pictures folder and where it is looked for.
class ZFPhotoActionSheet : public ZFPhotoPickerDelegate,
                           public std::enable_shared_from_this<ZFPhotoActionSheet> {
public:
    static std::shared_ptr<ZFPhotoActionSheet>
    create(const std::shared_ptr<ui::ViewController>& viewController);

    // -- the picker's settings
    void setCropRatio(gfx::Size ratio) { m_photoPicker->setCropRatio(ratio); }
    gfx::Size cropRatio() const { return m_photoPicker->cropRatio(); }
    void setPhotoSize(gfx::Size size) { m_photoPicker->setPhotoSize(size); }
    gfx::Size photoSize() const { return m_photoPicker->photoSize(); }
    void setCropFramePadding(double padding) { m_photoPicker->setCropFramePadding(padding); }
    double cropFramePadding() const { return m_photoPicker->cropFramePadding(); }
    void setModalTransitionStyle(ui::ModalTransitionStyle style) {
        m_photoPicker->setModalTransitionStyle(style);
    }
    ui::ModalTransitionStyle modalTransitionStyle() const { return m_photoPicker->modalTransitionStyle(); }
    void setCropToolbarTintColor(std::optional<gfx::Color> color) {
        m_photoPicker->setCropToolbarTintColor(color);
    }
    const std::optional<gfx::Color>& cropToolbarTintColor() const {
        return m_photoPicker->cropToolbarTintColor();
    }
    const std::shared_ptr<ZFPhotoPicker>& photoPicker() const { return m_photoPicker; }

    // -- texts
    std::string title;
    std::string photoLibraryButtonTitle{"From Photo Library"};
    std::string cameraButtonTitle{"From Camera"};
    std::string cancelButtonTitle{"Cancel"};
    std::string destructiveButtonTitle{"Delete"};
    // Closes the message shown when there is no source and nothing to remove.
    std::string okButtonTitle{"OK"};

    std::shared_ptr<ZFPhotoActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ZFPhotoActionSheetDelegate> delegate) { m_delegate = std::move(delegate); }

    void show() { showWithDestructiveButton(false); }
    void showWithDestructiveButton(bool destructive);
    // Closes the shown sheet as if cancelled, without animation and without telling the delegate.
    void cancel();
    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return m_actionSheet; }
    // The message shown last instead of a sheet that would offer nothing.
    const std::shared_ptr<ui::AlertView>& noSourceAlert() const { return m_noSourceAlert; }

    // What a pressed button does.
    void actionSheetClickedButtonAtIndex(int index);
    void photoPickerDidPickPhoto(ZFPhotoPicker& picker, std::shared_ptr<const gfx::Image> photo) override;

    explicit ZFPhotoActionSheet(std::shared_ptr<ZFPhotoPicker> picker);

private:
    std::shared_ptr<ZFPhotoPicker> m_photoPicker;
    std::shared_ptr<ui::ActionSheet> m_actionSheet;
    std::shared_ptr<ui::AlertView> m_noSourceAlert;
    // The sources of the shown sheet's other buttons, in their order.
    std::vector<services::ImagePickerSourceType> m_offeredSources;
    std::weak_ptr<ZFPhotoActionSheetDelegate> m_delegate;
};

// The sheet of a screen with the application's texts; the screen is its delegate, and a crop
// screen opened from it has a white toolbar tint.
template <class Controller>
std::shared_ptr<ZFPhotoActionSheet>
PhotoActionSheetForController(const std::shared_ptr<Controller>& controller);

std::shared_ptr<ZFPhotoActionSheet>
PhotoActionSheetForController(const std::shared_ptr<ui::ViewController>& controller,
                              std::weak_ptr<ZFPhotoActionSheetDelegate> delegate);

template <class Controller>
std::shared_ptr<ZFPhotoActionSheet>
PhotoActionSheetForController(const std::shared_ptr<Controller>& controller) {
    return PhotoActionSheetForController(std::static_pointer_cast<ui::ViewController>(controller),
                                         std::static_pointer_cast<ZFPhotoActionSheetDelegate>(controller));
}
