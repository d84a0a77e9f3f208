#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/system/ImagePickerController.h"

#include <memory>
#include <optional>

class ZFPhotoPicker;

class ZFPhotoPickerDelegate {
public:
    virtual ~ZFPhotoPickerDelegate() = default;
    virtual void photoPickerDidPickPhoto(ZFPhotoPicker& /*picker*/,
                                         std::shared_ptr<const gfx::Image> /*photo*/) {}
};

// Gets one photograph through the library screen: optionally through the crop screen with a
// width-to-height ratio, optionally redrawn at an exact size, then handed to the delegate. The
// status bar's state at creation is put back at the end. The screen and the delegate are held
// weakly; the owner keeps the picker while picking goes on.
class ZFPhotoPicker : public services::ImagePickerControllerDelegate,
                      public std::enable_shared_from_this<ZFPhotoPicker> {
public:
    static constexpr double kDefaultCropFramePadding = 70;

    static std::shared_ptr<ZFPhotoPicker> create(const std::shared_ptr<ui::ViewController>& viewController);

    std::shared_ptr<ui::ViewController> viewController() const { return m_viewController.lock(); }

    // Presents the library (animated).
    void pickFromPhotoLibrary();
    // There is no camera on this system: nothing happens.
    void pickFromCamera();

    // A zero side means no crop step.
    gfx::Size cropRatio() const { return m_cropRatio; }
    void setCropRatio(gfx::Size ratio) { m_cropRatio = ratio; }
    double cropFramePadding() const { return m_cropFramePadding; }
    void setCropFramePadding(double padding) { m_cropFramePadding = padding; }
    // A zero side means no resizing.
    gfx::Size photoSize() const { return m_photoSize; }
    void setPhotoSize(gfx::Size size) { m_photoSize = size; }
    ui::ModalTransitionStyle modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(ui::ModalTransitionStyle style) { m_modalTransitionStyle = style; }
    const std::optional<gfx::Color>& cropToolbarTintColor() const { return m_cropToolbarTintColor; }
    void setCropToolbarTintColor(std::optional<gfx::Color> color) { m_cropToolbarTintColor = color; }
    std::shared_ptr<ZFPhotoPickerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ZFPhotoPickerDelegate> delegate) { m_delegate = std::move(delegate); }

    // -- library screen
    void imagePickerControllerDidFinishPickingImage(services::ImagePickerController& picker,
                                                    std::shared_ptr<const gfx::Image> image) override;
    void imagePickerControllerDidCancel(services::ImagePickerController& picker) override;

    explicit ZFPhotoPicker(std::weak_ptr<ui::ViewController> viewController);

private:
    void cropImageAndSendToDelegate(std::shared_ptr<const gfx::Image> image,
                                    const std::shared_ptr<services::ImagePickerController>& picker);
    void resizeImageIfNeededAndSendToDelegate(std::shared_ptr<const gfx::Image> image);
    void notifyDidPickPhoto(std::shared_ptr<const gfx::Image> image);
    void restoreStatusBar(bool style);

    std::weak_ptr<ui::ViewController> m_viewController;
    double m_cropFramePadding{kDefaultCropFramePadding};
    bool m_statusBarHidden{false};
    ui::StatusBarStyle m_statusBarStyle{ui::StatusBarStyle::Default};
    ui::ModalTransitionStyle m_modalTransitionStyle{ui::ModalTransitionStyle::CoverVertical};
    gfx::Size m_photoSize;
    gfx::Size m_cropRatio;
    std::optional<gfx::Color> m_cropToolbarTintColor;
    std::weak_ptr<ZFPhotoPickerDelegate> m_delegate;
};
