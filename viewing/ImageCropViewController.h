#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>

namespace gfx {
class Image;
enum class ImageOrientation;
} // namespace gfx
namespace ui {
class ImageView;
class ScrollView;
class Toolbar;
} // namespace ui

// Maps a rectangle given in a picture's upright (displayed) coordinates onto its stored grid, in
// the same units, for each of the eight orientations (mirrored ones included).
class CropRectTransform final {
public:
    // `displayed` is the upright size W x H.
    static gfx::Rect transformRect(const gfx::Rect& rect, gfx::Size displayed,
                                   gfx::ImageOrientation orientation);
};

// The full-screen crop step after a photo was picked: the picture in a zooming scroll view behind
// a fixed white frame of the given proportion, under a black toolbar with Cancel and Done. Done
// cuts out what lies under the frame; where the frame reaches past a picture narrower or lower
// than itself, only the picture's part is taken. The screen never dismisses itself: its owner
// does, from the two callables.
class ImageCropViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;
    using CroppedCallback = std::function<void(ImagePointer image, gfx::Rect rect)>;

    static constexpr double kStatusBarHeight = 20;
    static constexpr double kToolbarHeight = 49;
    static constexpr double kMaximumZoom = 2.0;

    static std::shared_ptr<ImageCropViewController> create(ImagePointer image, int widthFactor,
                                                           int heightFactor) {
        return ui::make<ImageCropViewController>(std::move(image), widthFactor, heightFactor);
    }

    // The part `rect` (upright points of the picture) of the stored pixels, at the picture's
    // scale; the rectangle is clamped to the picture; none when nothing of it lies inside.
    static ImagePointer cropImage(const ImagePointer& image, const gfx::Rect& rect);

    double cropFramePadding() const { return m_cropFramePadding; }
    void setCropFramePadding(double padding) { m_cropFramePadding = padding; }
    const std::optional<gfx::Color>& toolBarTintColor() const { return m_toolBarTintColor; }
    void setToolBarTintColor(std::optional<gfx::Color> color);
    const std::optional<ui::StatusBarStyle>& restoreStatusBarStyle() const { return m_restoreStatusBarStyle; }
    void setRestoreStatusBarStyle(std::optional<ui::StatusBarStyle> style) {
        m_restoreStatusBarStyle = style;
    }
    CroppedCallback onImageCropped;
    std::function<void()> onCancelled;

    // -- actions (the toolbar's buttons)
    void cancel();
    void done();

    // -- geometry
    // Between the status band and the toolbar.
    gfx::Rect availableFrameToPlaceCropArea() const;
    // The picture's part under the frame, in its upright points, clamped to the picture.
    gfx::Rect calculateCropRect() const;
    gfx::Rect cropFrame() const;
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<ui::View>& cropAreaView() const { return m_cropAreaView; }
    const std::shared_ptr<ui::Toolbar>& toolbar() const { return m_toolbar; }

    // -- screen
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;
    void scrollViewDidZoom(ui::ScrollView&) override;

protected:
    ImageCropViewController(ImagePointer image, int widthFactor, int heightFactor)
        : m_image(std::move(image)), m_widthFactor(widthFactor), m_heightFactor(heightFactor) {}

private:
    gfx::Size cropAreaSize() const;
    void centreImage();
    void applyNewStatusBarStyle();
    void restorePreviousStatusBarStyle();

    ImagePointer m_image;
    int m_widthFactor;
    int m_heightFactor;
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::View> m_cropAreaView;
    std::shared_ptr<ui::Toolbar> m_toolbar;
    double m_cropFramePadding{0};
    std::optional<gfx::Color> m_toolBarTintColor;
    std::optional<ui::StatusBarStyle> m_restoreStatusBarStyle;
    bool m_placedOnce{false};
};
