#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gfx {
class Image;
}
namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
} // namespace ui

// One page of the picture gallery: a picture that zooms between fitting the page and three times
// that, centred while smaller than the page, with a spinner while it has none, or a grey tile
// saying so when its picture cannot be read.
class ZFImageGalleryPage : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static constexpr double kFadeDuration = 0.1;
    static constexpr double kMaximumZoomFactor = 3;
    // As long as the scroll view's own animated zoom.
    static constexpr double kZoomDuration = ui::ScrollView::kAnimationDuration;

    static std::shared_ptr<ZFImageGalleryPage> create(const gfx::Rect& frame = {}) {
        return ui::make<ZFImageGalleryPage>(frame);
    }
    void init() override;

    // Clears the page first; with a picture, stops the spinner and fits the picture (fading in
    // when animated).
    void setImage(std::shared_ptr<const gfx::Image> image, bool animated);
    bool hasImage() const;
    void showActivityIndicator();
    // The picture cannot be read: the spinner stops and a grey tile shows the message, until the
    // next picture or spinner.
    void showUnavailable(const std::string& message);
    // Told (weakly) after every zoom by the user.
    void setZoomingTarget(std::function<void(ZFImageGalleryPage&)> onZoom) { m_onZoom = std::move(onZoom); }

    void configureZoomScale();
    void clearImageAndResetZoomScale();
    // Zooms to `scale` (within the limits) about `point` (own coordinates), as a double tap does:
    // the spot of the picture under the point, or the picture's nearest spot when the point lies
    // beside it, stays under the point as far as the picture reaches; a picture smaller than the
    // page stays in its middle. Animated, it moves like the scroll view's own zoom and stops when
    // anything else zooms the page.
    void zoomToScale(double scale, gfx::Point point, bool animated);
    void setImageAndConfigureZoomScale(std::shared_ptr<const gfx::Image> image);

    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const {
        return m_activityIndicator;
    }

    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;
    void scrollViewDidZoom(ui::ScrollView&) override;
    void layoutSubviews() override;

protected:
    using ScrollView::ScrollView;

private:
    // Centred along each side on which the picture is smaller than the page; at the left or top
    // edge where it is larger.
    void centreImage();
    // Where a picture of the size shown stands in the content.
    gfx::Point centredOrigin(gfx::Size shown) const;
    // One frame of a zoom about a spot of the picture (fractions of its width and height) kept
    // under `focus` (from the top left of what is shown).
    void applyZoomAbout(double scale, gfx::Point spot, gfx::Point focus);
    void scheduleZoomFrame();
    void stepZoomAnimation(std::uint64_t generation);

    struct ZoomAnimation {
        double from{1}, to{1};
        gfx::Point spot, focus;
        double start{0};
    };
    void hideUnavailable();

    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::ActivityIndicatorView> m_activityIndicator;
    // The grey tile of an unreadable picture and its message; made when first needed.
    std::shared_ptr<ui::View> m_unavailable;
    std::shared_ptr<ui::Label> m_unavailableLabel;
    std::function<void(ZFImageGalleryPage&)> m_onZoom;
    bool m_layouting{false};
    ZoomAnimation m_zoomAnimation;
    std::uint64_t m_zoomGeneration{0};
    // The scale the running animation last set; another means someone else zoomed.
    double m_animatedScale{0};
};
