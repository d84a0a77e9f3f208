#pragma once

#include "FloorPictures.h"
#include "PassportListScreen.h"
#include "foundation/ui/BlurLayer.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Renderer.h"
#include "viewing/DocumentPageContainerView.h"

#include <cairo.h>

namespace bench_floor {

// What a document's open and close show (the passport's unless told), drawn once from the
// product's own screens: the list at rest (with its bar), then, the document open, the blur over
// the list and its tint, the open document's veil, the part of its pager that holds ink, its send
// panel and turn icon, and the bar over the open page. The floors compose their frames from these.
class OpenDocumentPictures final {
public:
    explicit OpenDocumentPictures(int typeCode = bench_documents::kPassport) {
        bench_documents::PassportListScreen screen({}, typeCode);
        if (!screen.passport) {
            failure = "no sample document of the kind";
            return;
        }
        const double scale = bench_documents::kPhone.scale;
        list = copyOf(*screen.host.render());
        screen.openAndShow();
        const auto blurView = blurViewIn(*screen.list->view());
        const auto container = screen.container();
        if (!blurView || !blurView->snapshot() || !container) {
            failure = "the open document shows no blur or no page";
            return;
        }
        blur = copyOf(*blurView->snapshot());
        overlay = BlurLayer::blurOverlayColor();
        const auto& shown = *container->containerView();
        page = inkedPart(*ui::Renderer::render(*shown.scrollView(), scale));
        panel = pictureOf(*shown.sendPanel(), scale);
        if (const auto& rotation = shown.rotationIconImageView(); rotation && !rotation->isHidden())
            icon = pictureOf(*rotation, scale);
        const auto whiteLayer = shown.whiteLayerView();
        veil = whiteLayer ? whiteLayer->backgroundColor() : gfx::Color::clear();
        const auto& navigationBar = *screen.navigation->navigationBar();
        barRect = navigationBar.convertRectToView(navigationBar.bounds(), nullptr);
        bar = copyOf(*ui::Renderer::render(const_cast<ui::NavigationBar&>(navigationBar), scale));
    }
    ~OpenDocumentPictures() {
        for (cairo_surface_t* s : {list, blur, bar, page.pixels, panel.pixels, icon.pixels})
            if (s)
                cairo_surface_destroy(s);
    }
    OpenDocumentPictures(const OpenDocumentPictures&) = delete;
    OpenDocumentPictures& operator=(const OpenDocumentPictures&) = delete;

    // Lays the list over the whole frame, then its blur and the blur's tint at `alpha`; `cr` is in
    // device pixels, the frame `width` by `height` of them.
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

    // Lays the inked part of the pager scaled by `pageScale` about the centre of a frame `width`
    // by `height` device pixels, filtered smoothly; `cr`'s matrix is left so scaled.
    void paintPageScaled(cairo_t* cr, int width, int height, double pageScale) const {
        cairo_translate(cr, width / 2.0, height / 2.0);
        cairo_scale(cr, pageScale, pageScale);
        cairo_translate(cr, -width / 2.0 + page.x, -height / 2.0 + page.y);
        cairo_set_source_surface(cr, page.pixels, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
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

    // Why the pictures could not be made; null when they were.
    const char* failure{nullptr};
    cairo_surface_t* list{nullptr};
    cairo_surface_t* blur{nullptr};
    PlacedPicture page, panel, icon;
    cairo_surface_t* bar{nullptr};
    gfx::Rect barRect;
    gfx::Color overlay;
    gfx::Color veil;
};

} // namespace bench_floor
