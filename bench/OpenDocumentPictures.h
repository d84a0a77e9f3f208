#pragma once

#include "FloorPictures.h"
#include "PassportListScreen.h"
#include "foundation/ui/BlurLayer.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Renderer.h"
#include "viewing/DocumentPageContainerView.h"

#include <cairo.h>

namespace bench_floor {

// What a document's open and close show (the passport's on the phone unless told), drawn once
// from the product's own screens: the list at rest (with its bar), then, the document open, the blur over
// the list as its view shows it (its own tint laid on) and the tint laid over it, the open document's veil,
// the part of its pager that holds ink (and the current page alone, as a zoom shows it), its send panel and
// turn icon, and the bar over the open page with its fill up under the status band. The floors
// compose their frames from these.
class OpenDocumentPictures final {
public:
    explicit OpenDocumentPictures(int typeCode = bench_documents::kPassport,
                                  const host::HostOptions& device = bench_documents::kPhone)
        : device(device) {
        bench_documents::PassportListScreen screen({}, typeCode, device);
        if (!screen.passport) {
            failure = "no sample document of the kind";
            return;
        }
        thumbnail = Theme::viewScanThumbnailSize();
        const double scale = device.scale;
        list = copyOf(*screen.host.render());
        screen.openAndShow();
        const auto blurView = blurViewIn(*screen.list->view());
        const auto container = screen.container();
        const auto shownBlur = blurView ? blurView->soleImage(blurView->bounds()) : std::nullopt;
        if (!shownBlur || !shownBlur->image || !container) {
            failure = "the open document shows no blur or no page";
            return;
        }
        // As the blur view shows it: blurred, its tint laid on, at the device's pixels.
        blur = copyOf(*shownBlur->image);
        overlay = BlurLayer::blurOverlayColor();
        auto& shown = *container->containerView();
        page = inkedPart(*ui::Renderer::render(*shown.scrollView(), scale));
        shown.setNotCurrentPagesHidden(true);
        currentPage = inkedPart(*ui::Renderer::render(*shown.scrollView(), scale));
        shown.setNotCurrentPagesHidden(false);
        panel = pictureOf(*shown.sendPanel(), scale);
        if (const auto& rotation = shown.rotationIconImageView(); rotation && !rotation->isHidden())
            icon = pictureOf(*rotation, scale);
        const auto whiteLayer = shown.whiteLayerView();
        veil = whiteLayer ? whiteLayer->backgroundColor() : gfx::Color::clear();
        auto& navigationBar = *screen.navigation->navigationBar();
        const gfx::Rect barFrame = navigationBar.convertRectToView(navigationBar.bounds(), nullptr);
        barRect = gfx::Rect(barFrame.x(), 0, barFrame.width(), barFrame.maxY());
        bar = copyReachingUp(navigationBar, barFrame.y(), scale);
    }
    ~OpenDocumentPictures() {
        for (cairo_surface_t* s :
             {list, blur, bar, page.pixels, currentPage.pixels, panel.pixels, icon.pixels})
            if (s)
                cairo_surface_destroy(s);
    }
    OpenDocumentPictures(const OpenDocumentPictures&) = delete;
    OpenDocumentPictures& operator=(const OpenDocumentPictures&) = delete;

    // Lays the list over the whole frame, then its blur (its own tint laid on) and the tint laid
    // over it at `alpha`; `cr` is in device pixels, the frame `width` by `height` of them.
    void paintBlurredList(cairo_t* cr, int width, int height, double alpha) const {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, list, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_save(cr);
        cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(blur),
                    static_cast<double>(height) / cairo_image_surface_get_height(blur));
        cairo_set_source_surface(cr, blur, 0, 0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, overlay.red, overlay.green, overlay.blue, overlay.alpha * alpha);
        cairo_paint(cr);
    }

    // Lays the page (`page` or `currentPage`) scaled by `pageScale` about the centre of a frame
    // `width` by `height` device pixels, filtered smoothly, at `alpha`; `cr`'s matrix is left so
    // scaled.
    void paintPageScaled(cairo_t* cr, int width, int height, double pageScale, const PlacedPicture& shown,
                         double alpha = 1) const {
        cairo_translate(cr, width / 2.0, height / 2.0);
        cairo_scale(cr, pageScale, pageScale);
        cairo_translate(cr, -width / 2.0 + shown.x, -height / 2.0 + shown.y);
        cairo_set_source_surface(cr, shown.pixels, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint_with_alpha(cr, alpha);
    }

    // Blurs what lies under the bar, as the product's bar does, and lays the bar's picture over it.
    void paintBar(gfx::Context& context, ui::BackdropBlur& barBlur, double scale) const {
        barBlur.apply(context, barRect, ui::NavigationBar::kBackdropBlurRadius);
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, bar, barRect.x() * scale, barRect.y() * scale);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // The window they were drawn for.
    host::HostOptions device;
    // The scans page's thumbnail on the device (points).
    gfx::Size thumbnail;
    // Why the pictures could not be made; null when they were.
    const char* failure{nullptr};
    cairo_surface_t* list{nullptr};
    cairo_surface_t* blur{nullptr};
    // The pager's inked part as the open document shows it at rest (the next page's edge beside
    // the current one), and the current page alone.
    PlacedPicture page, currentPage, panel, icon;
    cairo_surface_t* bar{nullptr};
    // The bar's fill, from the window's top (points).
    gfx::Rect barRect;
    gfx::Color overlay;
    gfx::Color veil;
};

} // namespace bench_floor
