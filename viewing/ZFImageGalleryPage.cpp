/*
 * Shows one picture in a scroll view that acts as its own zoom delegate. Setting a picture empties
 * the page, frames the image view at the picture's own size and derives the zoom limits from the
 * page's bounds. Later scale changes come back through scrollViewDidZoom, which puts the picture
 * in the middle again. An animated zoom about a point is a chain of delayed main-loop calls, and a
 * generation counter together with the scale last set tells a frame whether it still owns the
 * zoom. Spinner and grey tile exclude each other: showing one puts the other away.
 */
#include "viewing/ZFImageGalleryPage.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollPhysics.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUnavailableShare = 0.7;
constexpr double kUnavailableMaxHeight = 400;
constexpr double kUnavailablePadding = 12;
constexpr double kUnavailableFontSize = 16;

} // namespace

void ZFImageGalleryPage::init() {
    ScrollView::init();
    // shared_from_this needs an owning shared_ptr, so this belongs in init and cannot move into
    // the constructor.
    setDelegate(std::static_pointer_cast<ZFImageGalleryPage>(shared_from_this()));
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    setDecelerationRate(ui::scrollphysics::kDecelerationFast);
    m_imageView = ui::ImageView::create();
    m_imageView->setContentMode(ui::ContentMode::Center);
    // A photograph drawn at rest with the good filter takes longer than a frame: the frames show it
    // as drawn in motion until that drawing is ready.
    m_imageView->setDrawsAtRestBeside(true);
    addSubview(m_imageView);
    m_activityIndicator = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::WhiteLarge);
    m_activityIndicator->setHidesWhenStopped(true);
    addSubview(m_activityIndicator);
}

bool ZFImageGalleryPage::hasImage() const {
    return m_imageView->image() != nullptr;
}

void ZFImageGalleryPage::showActivityIndicator() {
    hideUnavailable();
    m_activityIndicator->startAnimating();
}

void ZFImageGalleryPage::showUnavailable(const std::string& message) {
    m_activityIndicator->stopAnimating();
    if (!m_unavailable) {
        m_unavailable = ui::View::create();
        m_unavailable->setBackgroundColor(DocumentScanCollectionViewCellModel::placeholderColor());
        m_unavailableLabel = ui::Label::create();
        m_unavailableLabel->setNumberOfLines(0);
        m_unavailableLabel->setFont(gfx::Font::systemFont(kUnavailableFontSize));
        m_unavailableLabel->setTextColor(gfx::Color::white());
        m_unavailableLabel->setTextAlignment(gfx::TextAlignment::Center);
        m_unavailable->addSubview(m_unavailableLabel);
        addSubview(m_unavailable);
    }
    m_unavailableLabel->setText(message);
    m_unavailable->setHidden(false);
    // The tile is given its frame in layoutSubviews, and there only while it is visible, so
    // showing it has to ask for a layout.
    setNeedsLayout();
}

void ZFImageGalleryPage::hideUnavailable() {
    if (m_unavailable)
        m_unavailable->setHidden(true);
}

void ZFImageGalleryPage::setImage(std::shared_ptr<const gfx::Image> image, bool animated) {
    clearImageAndResetZoomScale();
    hideUnavailable();
    // With no picture the page stays empty and a running spinner goes on turning, because the
    // return comes before stopAnimating.
    if (!image)
        return;
    // Made transparent before the picture goes in, so that it is not seen at full strength ahead
    // of the fade.
    if (animated)
        m_imageView->setAlpha(0);
    m_activityIndicator->stopAnimating();
    setImageAndConfigureZoomScale(std::move(image));
    setNeedsLayout();
    if (animated) {
        // Held weakly, so the animation does not keep the image view alive after its page is gone.
        const std::weak_ptr<ui::ImageView> weak = m_imageView;
        ui::View::animate(kFadeDuration, 0, ui::AnimationOption::CurveEaseIn, [weak] {
            if (auto view = weak.lock())
                view->setAlpha(1);
        });
    }
}

// From the first line on hasImage answers false, which ends a running zoom animation if its next
// frame comes while the page is empty. Equal limits of 1 leave no zoom range, and the empty
// content size leaves nothing to scroll.
void ZFImageGalleryPage::clearImageAndResetZoomScale() {
    m_imageView->setImage(nullptr);
    m_imageView->setTransform(gfx::AffineTransform());
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1, false);
    setContentSize({0, 0});
}

// The picture must not be null, since its size is read at once; setImage checks this before
// calling.
void ZFImageGalleryPage::setImageAndConfigureZoomScale(std::shared_ptr<const gfx::Image> image) {
    const gfx::Size size = image->size();
    m_imageView->setImage(std::move(image));
    // The old zoom is taken off before the frame is set, so that the bounds come out at the
    // picture's own size, which configureZoomScale measures.
    m_imageView->setTransform(gfx::AffineTransform());
    m_imageView->setFrame(gfx::Rect({0, 0}, size));
    setContentSize(size);
    configureZoomScale();
}

void ZFImageGalleryPage::configureZoomScale() {
    const auto& image = m_imageView->image();
    if (!image)
        return;
    // Keeps scrollViewDidZoom from reporting the scale changes of this fit to the zoom target.
    m_layouting = true;
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1, false);
    const double pageWidth = bounds().width(), pageHeight = bounds().height();
    const double wi = m_imageView->bounds().width(), hi = m_imageView->bounds().height();
    // The tighter side decides the fit. A 1200 by 800 picture on a 320 by 480 page has the wider
    // shape (1.5 against 0.67), so s = 320 / 1200 = 0.27 and the limit is 0.8. A 100 by 100
    // picture is enlarged, with s = 3.2. Without a page height or a picture size s stays 1, which
    // avoids a division by zero.
    double s = 1;
    if (wi > 0 && hi > 0 && pageHeight > 0)
        s = pageWidth / pageHeight <= wi / hi ? pageWidth / wi : pageHeight / hi;
    setContentSize(m_imageView->bounds().size);
    setMaximumZoomScale(kMaximumZoomFactor * s);
    setMinimumZoomScale(s);
    setZoomScale(s, false);
    // Read after the zoom, so it has the fitted size. Half of that size as the centre puts the
    // picture at the content's corner; the layout asked for below moves it to the middle.
    const gfx::Rect zoomed = m_imageView->frame();
    m_imageView->setCenter({zoomed.width() / 2, zoomed.height() / 2});
    m_layouting = false;
    setNeedsLayout();
}

std::shared_ptr<ui::View> ZFImageGalleryPage::viewForZoomingInScrollView(ui::ScrollView&) {
    return m_imageView;
}

void ZFImageGalleryPage::scrollViewDidZoom(ui::ScrollView&) {
    // The zoom puts the picture at the content's corner: at every step, not at the next layout,
    // it goes back to the middle wherever it is smaller than the page.
    centreImage();
    // Fits made by configureZoomScale are left out, but the frames of zoomToScale are reported, as
    // they do not set the flag.
    if (!m_layouting && m_onZoom)
        m_onZoom(*this);
}

void ZFImageGalleryPage::layoutSubviews() {
    ScrollView::layoutSubviews();
    const gfx::Rect box = bounds();
    // The origin of the bounds moves with scrolling, so adding it keeps the spinner in the middle
    // of what is visible.
    m_activityIndicator->setCenter({box.x() + box.width() / 2, box.y() + box.height() / 2});
    if (m_unavailable && !m_unavailable->isHidden()) {
        // A scan's shape (3 : 4), within most of the page either way it is turned.
        double height = std::min(box.height() * kUnavailableShare, box.width() * kUnavailableShare * 4 / 3);
        // On a 320 by 480 page the height is the smaller of 336 and 298.7, which is below the cap,
        // so the tile becomes 224 by 298.7.
        height = std::min(height, kUnavailableMaxHeight);
        const double width = height * 3 / 4;
        m_unavailable->setFrame(gfx::Rect(std::floor(box.x() + (box.width() - width) / 2),
                                          std::floor(box.y() + (box.height() - height) / 2), width, height));
        m_unavailableLabel->setFrame(
            gfx::Rect(kUnavailablePadding, 0, width - 2 * kUnavailablePadding, height));
    }
    centreImage();
}

// On a 320 wide page a picture shown 201 wide starts at floor(59.5) = 59, a whole coordinate; one
// shown 900 wide starts at 0 and is reached by scrolling.
gfx::Point ZFImageGalleryPage::centredOrigin(gfx::Size shown) const {
    const gfx::Rect box = bounds();
    return {box.width() > shown.width ? std::floor((box.width() - shown.width) / 2) : 0,
            box.height() > shown.height ? std::floor((box.height() - shown.height) / 2) : 0};
}

void ZFImageGalleryPage::centreImage() {
    const gfx::Rect frame = m_imageView->frame();
    const gfx::Point origin = centredOrigin(frame.size);
    // Moved by its centre and not by its frame, because the view carries the zoom as a transform.
    // An unchanged origin leaves the view untouched.
    if (frame.x() != origin.x || frame.y() != origin.y)
        m_imageView->setCenter({origin.x + frame.width() / 2, origin.y + frame.height() / 2});
}

void ZFImageGalleryPage::zoomToScale(double scale, gfx::Point point, bool animated) {
    if (!hasImage())
        return;
    ++m_zoomGeneration; // a zoom started before stops here
    scale = std::clamp(scale, minimumZoomScale(), maximumZoomScale());
    const gfx::Rect frame = m_imageView->frame();
    const gfx::Point offset = contentOffset();
    // Share of the picture's side at which the point lies. With the picture from 60 to 260, a
    // point at 110 gives 0.25 and one at 20, beside it, gives 0. A side without length counts as
    // its middle.
    const auto fraction = [](double at, double from, double length) {
        return length > 0 ? std::clamp((at - from) / length, 0.0, 1.0) : 0.5;
    };
    const gfx::Point spot{fraction(point.x, frame.x(), frame.width()),
                          fraction(point.y, frame.y(), frame.height())};
    // The point is in content coordinates; without the offset it is a place on the page that stays
    // fixed while the content grows.
    const gfx::Point focus{point.x - offset.x, point.y - offset.y};
    // With the scale already reached there is nothing to animate, but the offset is still brought
    // to the spot.
    if (!animated || scale == zoomScale()) {
        applyZoomAbout(scale, spot, focus);
        return;
    }
    m_zoomAnimation = {zoomScale(), scale, spot, focus, core::RunLoop::main().now()};
    // Must match the present scale, or the first frame would take it for someone else's zoom and
    // stop.
    m_animatedScale = zoomScale();
    scheduleZoomFrame();
}

void ZFImageGalleryPage::applyZoomAbout(double scale, gfx::Point spot, gfx::Point focus) {
    // The scroll view zooms from the content's corner and the picture goes back to the middle
    // where it is smaller than the page; the offset then brings the spot under the focus.
    setZoomScale(scale, false);
    // Read after the scale is set, as size and position have changed with it.
    const gfx::Rect frame = m_imageView->frame();
    const gfx::Size content = contentSize();
    const gfx::Rect box = bounds();
    // Stays within the scrollable range. For a picture 640 wide at 0 on a 320 page with the focus
    // at 80, spot 0.5 wants 320 - 80 = 240 and gets it, while spot 0.9 wants 496 and gets 320.
    // Content smaller than the page allows just 0.
    const auto along = [](double wanted, double content, double shown) {
        return std::clamp(wanted, 0.0, std::max(0.0, content - shown));
    };
    setContentOffset({along(frame.x() + spot.x * frame.width() - focus.x, content.width, box.width()),
                      along(frame.y() + spot.y * frame.height() - focus.y, content.height, box.height())},
                     false);
}

// Posts a single frame. The weak pointer ends the chain when the page is gone, and the copied
// generation lets a frame of an earlier zoom recognise that it is outdated.
void ZFImageGalleryPage::scheduleZoomFrame() {
    const std::weak_ptr<ui::View> weak = weak_from_this();
    const std::uint64_t generation = m_zoomGeneration;
    core::RunLoop::main().postAfter(ui::Animator::kFrameInterval, [weak, generation] {
        if (const auto self = std::static_pointer_cast<ZFImageGalleryPage>(weak.lock()))
            self->stepZoomAnimation(generation);
    });
}

void ZFImageGalleryPage::stepZoomAnimation(std::uint64_t generation) {
    // A pinch, a wheel, a drag or a new fit since the last frame takes over.
    if (generation != m_zoomGeneration || zoomScale() != m_animatedScale || isDragging() || !hasImage())
        return;
    const ZoomAnimation& zoom = m_zoomAnimation;
    // Progress follows the clock and not a count of frames, so late frames make larger steps and
    // the zoom still ends on time.
    const double elapsed = core::RunLoop::main().now() - zoom.start;
    const double fraction = std::min(1.0, elapsed / kZoomDuration);
    const double p = ui::curveProgress(ui::AnimationCurve::EaseInOut, fraction);
    // The last frame takes the target itself, so that rounding in the interpolation cannot leave
    // the scale slightly off.
    applyZoomAbout(fraction >= 1 ? zoom.to : zoom.from + (zoom.to - zoom.from) * p, zoom.spot, zoom.focus);
    // Read back from the scroll view, because the next frame compares against the value held
    // there.
    m_animatedScale = zoomScale();
    if (fraction < 1)
        scheduleZoomFrame();
}
