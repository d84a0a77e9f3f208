/*
 * Shows five drawn sheets side by side in a paging strip, each in a scroll view of its own that
 * zooms it. The strip's delegate turns the horizontal offset into the current dot, while each
 * inner delegate names the picture to scale. pagerPage wires these together and stores the
 * delegates in the holder view, which keeps them alive.
 */
#include "platform/gfx/Context.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tools/gallery/GalleryPage.h"

#include <cmath>
#include <vector>

namespace gallery {
namespace {

// A drawn "scan": a paper sheet with lines of text and a stamp, so zooming shows detail.
std::shared_ptr<const gfx::Image> sheet(int number, gfx::Size size) {
    // Twice the pixels at scale 2, so the drawing below can use the sheet's own units: 320 by 400
    // becomes 640 by 800 pixels.
    auto image = gfx::Image::create(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2), 2);
    gfx::Context context(*image);
    context.fillRect(gfx::Rect({0, 0}, size), gfx::Color::hex(0xF4EEDC));
    context.strokeRectInside(gfx::Rect({0, 0}, size).insetBy(8, 8), gfx::Color::hex(0x9A8B6A), 1);
    context.drawString("Лист " + std::to_string(number), gfx::Rect(20, 20, size.width - 40, 30),
                       gfx::Font::boldSystemFont(20), gfx::Color::hex(0x3B2F1E));
    for (int line = 0; line < 14; ++line) {
        const double y = 70 + line * 22;
        // The bars take 0.55 to 0.95 of the text width, and the sheet number shifts the sine so
        // that sheets differ.
        context.fillRect(
            gfx::Rect(20, y, (size.width - 40) * (0.55 + 0.4 * std::abs(std::sin(line * 1.7 + number))), 3),
            gfx::Color::hex(0x6B5D45).withAlpha(0.6));
    }
    context.fillEllipse(gfx::Rect(size.width - 110, size.height - 120, 80, 80),
                        gfx::Color::hex(0x2C4FA3).withAlpha(0.5));
    return image;
}

// One page: a scroll view that zooms its picture (double tap or Ctrl+wheel).
class ZoomPage final : public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return picture; }
};

class DotsFollower final : public ui::ScrollViewDelegate {
public:
    std::weak_ptr<ui::PageControl> dots;
    void scrollViewDidScroll(ui::ScrollView& strip) override {
        if (auto d = dots.lock()) {
            const double width = strip.bounds().width();
            // Rounding moves the dot once a page is more than half in: offset 500 at width 320 is
            // 1.56, so page 2. A strip without width gives 0 and avoids the division.
            d->setCurrentPage(width > 0 ? static_cast<int>(std::lround(strip.contentOffset().x / width)) : 0);
        }
    }
};

class PagerPageView : public ui::View {
public:
    // Owns both kinds of delegate, the five ZoomPage objects and the one DotsFollower.
    std::vector<std::shared_ptr<ui::ScrollViewDelegate>> delegates;

protected:
    using View::View;
};

std::shared_ptr<ui::View> pagerPage(const gfx::Rect& frame) {
    constexpr int kPages = 5;
    auto holder = ui::make<PagerPageView>(frame);
    holder->setBackgroundColor(gfx::Color::white(0.2));
    const gfx::Rect b = holder->bounds();
    // The 37 left at the bottom is the height of the dots below; both must change together.
    auto strip = ui::ScrollView::create(gfx::Rect(0, 0, b.width(), b.height() - 37));
    strip->setPagingEnabled(true);
    // Five pages wide but no higher than the strip, so it has only sideways to scroll.
    strip->setContentSize({b.width() * kPages, strip->bounds().height()});
    holder->addSubview(strip);
    for (int i = 0; i < kPages; ++i) {
        auto zoom = ui::ScrollView::create(gfx::Rect(b.width() * i, 0, b.width(), strip->bounds().height()));
        auto delegate = std::make_shared<ZoomPage>();
        const gfx::Size size = zoom->bounds().size;
        delegate->picture = ui::ImageView::create(sheet(i + 1, size));
        delegate->picture->setFrame(gfx::Rect({0, 0}, size));
        zoom->addSubview(delegate->picture);
        // At scale 1 the content just fills its page, leaving nothing to scroll until it is
        // zoomed.
        zoom->setContentSize(size);
        zoom->setMinimumZoomScale(1);
        zoom->setMaximumZoomScale(4);
        zoom->setDelegate(delegate);
        holder->delegates.push_back(delegate);
        // The scroll view holds the recognizer, so its callback must not hold the scroll view
        // strongly.
        std::weak_ptr<ui::ScrollView> weakZoom = zoom;
        auto twice = ui::TapGestureRecognizer::create([weakZoom](ui::GestureRecognizer& r) {
            // A second double tap undoes the first: above 1 it returns to 1, otherwise it goes to
            // 2.5 about the tapped point, below the limit of 4.
            if (auto z = weakZoom.lock())
                z->zoomScale() > 1 ? z->setZoomScale(1, true) : z->zoomAbout(r.locationInView(z.get()), 2.5);
        });
        twice->setNumberOfTapsRequired(2);
        zoom->addGestureRecognizer(twice);
        strip->addSubview(zoom);
    }
    auto dots = ui::PageControl::create(gfx::Rect(0, b.height() - 37, b.width(), 37));
    dots->setNumberOfPages(kPages);
    // The dots only report the page; a touch on them must not change it without the strip.
    dots->setUserInteractionEnabled(false);
    holder->addSubview(dots);
    auto follower = std::make_shared<DotsFollower>();
    follower->dots = dots;
    strip->setDelegate(follower);
    holder->delegates.push_back(follower);
    return holder;
}

const GalleryRegistration registration{{"Листы (листание и масштаб)", 30, pagerPage}};

} // namespace
} // namespace gallery
