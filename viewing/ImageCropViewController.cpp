/*
 * Lets a picture be moved and zoomed under a fixed frame, then hands the part inside the frame to
 * onImageCropped, or calls onCancelled. Layout centres the frame between the status bar and the
 * toolbar and turns the margins around it into scroll insets, so the picture's edges can reach the
 * frame's edges. viewWillAppear sets the zoom and the first offset from that frame, so it forces
 * the layout beforehand. On Done the frame is mapped back to upright picture coordinates, and from
 * there to the stored pixels.
 */
#include "viewing/ImageCropViewController.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>

// Takes a rect in the upright picture and gives the matching one in the stored grid. A picture
// displayed at 300 by 400 whose orientation swaps sides is stored at 400 by 300, and the rect's
// width and height trade places with it.
gfx::Rect CropRectTransform::transformRect(const gfx::Rect& rect, gfx::Size displayed,
                                           gfx::ImageOrientation orientation) {
    // The picture's own turn, undone: the stored grid is the upright one turned back.
    const gfx::Size stored =
        gfx::swapsSides(orientation) ? gfx::Size{displayed.height, displayed.width} : displayed;
    return gfx::orientationTransform(orientation, stored).inverted().apply(rect);
}

ImageCropViewController::ImagePointer ImageCropViewController::cropImage(const ImagePointer& image,
                                                                         const gfx::Rect& rect) {
    // done() passes this result straight on, so the receiver of onImageCropped has to expect a
    // null image.
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0)
        return nullptr;
    const gfx::Rect stored = CropRectTransform::transformRect(rect, image->size(), image->orientation());
    // The rect is in the units of size(), while the cut is made in pixels. At scale 2, a stored
    // rect at 10, 20 of 100 by 50 becomes 20, 40 of 200 by 100.
    const double scale = image->scale();
    return image->cropped(
        gfx::Rect(stored.x() * scale, stored.y() * scale, stored.width() * scale, stored.height() * scale));
}

void ImageCropViewController::setToolBarTintColor(std::optional<gfx::Color> color) {
    // Kept as well as applied, so a colour set before the view loads is picked up when viewDidLoad
    // builds the toolbar.
    m_toolBarTintColor = color;
    if (m_toolbar)
        m_toolbar->setTintColor(color);
}

unsigned ImageCropViewController::supportedInterfaceOrientations() const {
    return ui::OrientationMask::Portrait;
}

gfx::Rect ImageCropViewController::availableFrameToPlaceCropArea() const {
    const auto root = viewIfLoaded();
    const gfx::Rect box = root ? root->bounds() : gfx::Rect();
    return {0, kStatusBarHeight, box.width(), box.height() - kToolbarHeight - kStatusBarHeight};
}

// Takes the longer side from the available area less the padding and derives the other from the
// ratio. Factors 1 and 2 with a padded height of 480 give 240 by 480; 4 and 3 with a padded width
// of 300 give 300 by 225. A square goes the width way, and a factor of zero or less gives the
// whole area.
gfx::Size ImageCropViewController::cropAreaSize() const {
    const gfx::Rect area = availableFrameToPlaceCropArea();
    if (m_widthFactor <= 0 || m_heightFactor <= 0)
        return area.size;
    if (m_widthFactor < m_heightFactor) {
        const double height = area.height() - m_cropFramePadding;
        return {m_widthFactor * (height / m_heightFactor), height};
    }
    const double width = area.width() - m_cropFramePadding;
    return {width, m_heightFactor * (width / m_widthFactor)};
}

gfx::Rect ImageCropViewController::cropFrame() const {
    return m_cropAreaView ? m_cropAreaView->frame() : gfx::Rect();
}

void ImageCropViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::black());
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);

    m_imageView = ui::ImageView::create(m_image);
    // The image view starts at the picture's own size, so a zoom scale is simply shown size over
    // picture size.
    m_imageView->setFrame(gfx::Rect({0, 0}, m_image ? m_image->size() : gfx::Size{}));
    m_scrollView = ui::ScrollView::create(root->bounds());
    m_scrollView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(std::static_pointer_cast<ImageCropViewController>(shared_from_this()));
    m_scrollView->addSubview(m_imageView);
    root->addSubview(m_scrollView);

    // Only the size is set here; viewWillLayoutSubviews puts the frame in its place.
    m_cropAreaView = ui::View::create(gfx::Rect({0, 0}, cropAreaSize()));
    // The frame lies over the scroll view, and drags and pinches have to get through to the
    // picture.
    m_cropAreaView->setUserInteractionEnabled(false);
    m_cropAreaView->setBackgroundColor(gfx::Color::clear());
    m_cropAreaView->setBorderColor(gfx::Color::white());
    m_cropAreaView->setBorderWidth(1);
    root->addSubview(m_cropAreaView);

    m_toolbar = ui::Toolbar::create();
    m_toolbar->setBarStyle(ui::BarStyle::Black);
    m_toolbar->setTranslucent(true);
    m_toolbar->setBackgroundColor(gfx::Color::clear());
    if (m_toolBarTintColor)
        m_toolbar->setTintColor(m_toolBarTintColor);
    // The screen holds the toolbar and its items hold these handlers, so a strong capture would
    // form a cycle.
    const std::weak_ptr<ImageCropViewController> weak =
        std::static_pointer_cast<ImageCropViewController>(shared_from_this());
    m_toolbar->setItems({ui::BarButtonItem::withSystemItem(ui::SystemItem::Cancel,
                                                           [weak](ui::BarButtonItem&) {
                                                               if (auto screen = weak.lock())
                                                                   screen->cancel();
                                                           }),
                         ui::BarButtonItem::flexibleSpace(), ui::BarButtonItem::flexibleSpace(),
                         ui::BarButtonItem::withSystemItem(ui::SystemItem::Done, [weak](ui::BarButtonItem&) {
                             if (auto screen = weak.lock())
                                 screen->done();
                         })});
    root->addSubview(m_toolbar);
}

void ImageCropViewController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    const gfx::Rect box = view()->bounds();
    const gfx::Rect area = availableFrameToPlaceCropArea();
    const gfx::Size size = cropAreaSize();
    m_cropAreaView->setFrame(gfx::Rect(area.x() + (area.width() - size.width) / 2,
                                       area.y() + (area.height() - size.height) / 2, size.width,
                                       size.height));
    m_toolbar->setFrame(gfx::Rect(0, box.height() - kToolbarHeight, box.width(), kToolbarHeight));
    m_scrollView->setFrame(box);
    // The insets are the margins around the frame, so it must be placed first. In a box of 320 by
    // 568, a frame 280 wide and 300 high at y 100 gives 100 at the top, 168 at the bottom and 20
    // at each side.
    const gfx::Rect frame = m_cropAreaView->frame();
    const double side = (box.width() - frame.width()) / 2;
    m_scrollView->setContentInset({frame.y(), side, box.height() - frame.maxY(), side});
}

void ImageCropViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Puts the crop frame and the insets in place now, since the zoom and the offset below are
    // worked out from them.
    view()->layoutIfNeeded();
    if (m_image && m_image->width() > 0) {
        // The scale at which the picture is as wide as the frame: 300 over 1200 gives 0.25. It is
        // also the minimum, and taking the larger of it and kMaximumZoom keeps the maximum from
        // falling below it for a very small picture.
        const double fill = m_cropAreaView->frame().width() / m_image->width();
        m_scrollView->setMaximumZoomScale(std::max(kMaximumZoom, fill));
        m_scrollView->setMinimumZoomScale(fill);
        m_scrollView->setZoomScale(fill, false);
        centreImage();
        // The zoom is set again on each appearance, but the offset is placed only once.
        if (!m_placedOnce) {
            // The picture's middle starts under the frame's middle.
            const gfx::Rect frame = m_cropAreaView->frame();
            const gfx::Point middle = m_imageView->center();
            // An offset is the content point minus the place on screen where it should show: a
            // picture centre at 150, 200 under a frame centre at 160, 284 needs -10, -84.
            m_scrollView->setContentOffset({middle.x - frame.midX(), middle.y - frame.midY()}, false);
            m_placedOnce = true;
        }
    }
    applyNewStatusBarStyle();
}

void ImageCropViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    restorePreviousStatusBarStyle();
}

std::shared_ptr<ui::View> ImageCropViewController::viewForZoomingInScrollView(ui::ScrollView&) {
    return m_imageView;
}

void ImageCropViewController::scrollViewDidZoom(ui::ScrollView&) {
    centreImage();
}

void ImageCropViewController::centreImage() {
    const gfx::Size content = m_scrollView->contentSize();
    const gfx::Rect frame = m_cropAreaView->frame();
    // The insets already start the content at the frame's corner, so only a side shorter than the
    // frame needs a push. Content 200 high in a frame of 300 gets its centre at 100 + 50 = 150,
    // the middle of the frame; larger content stays at its own middle.
    m_imageView->setCenter({content.width / 2 + std::max(0.0, (frame.width() - content.width) / 2),
                            content.height / 2 + std::max(0.0, (frame.height() - content.height) / 2)});
}

gfx::Rect ImageCropViewController::calculateCropRect() const {
    if (!m_image || !m_imageView)
        return {};
    // Through the image view's own coordinates, so the centring of a small picture and the zoom
    // are both allowed for.
    const gfx::Rect inImage = m_imageView->convertRectFromView(m_cropAreaView->frame(), viewIfLoaded().get());
    // Cuts off what lies beyond the picture, as when it is lower than the frame, so the result
    // need not have the frame's proportions.
    return inImage.intersection(gfx::Rect({0, 0}, m_image->size()));
}

// Neither this nor cancel() closes the screen; that is left to the callbacks. The rect passed
// along is in upright picture coordinates, not in stored pixels.
void ImageCropViewController::done() {
    if (!onImageCropped)
        return;
    const gfx::Rect rect = calculateCropRect();
    onImageCropped(cropImage(m_image, rect), rect);
}

void ImageCropViewController::cancel() {
    if (onCancelled)
        onCancelled();
}

void ImageCropViewController::applyNewStatusBarStyle() {
    auto& application = ui::Application::shared();
    // Saved only the first time, so a later appearance can't record the light style set below as
    // the one to go back to.
    if (!m_restoreStatusBarStyle)
        m_restoreStatusBarStyle = application.statusBarStyle();
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent, false);
}

void ImageCropViewController::restorePreviousStatusBarStyle() {
    if (m_restoreStatusBarStyle)
        ui::Application::shared().setStatusBarStyle(*m_restoreStatusBarStyle, false);
}
