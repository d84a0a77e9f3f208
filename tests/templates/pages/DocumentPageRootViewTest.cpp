#include "PageTestSupport.h"

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SubtreePicture.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
namespace document_page_root_view {

// A page's controller view in a window, under a view that zooms it as a document's open does.
struct ZoomedPage {
    explicit ZoomedPage(const page_tests::PagePointer& page) {
        zoom->addSubview(page->view());
        window->addSubview(zoom);
        zoom->setTransform(gfx::AffineTransform::scale(0.1, 0.1));
    }
    ~ZoomedPage() { page()->removeFromSuperview(); }
    ZoomedPage(const ZoomedPage&) = delete;
    ZoomedPage& operator=(const ZoomedPage&) = delete;

    std::shared_ptr<ui::View> page() const { return zoom->subviews().front(); }
    std::uint64_t composed() const {
        const auto* kept = dynamic_cast<const ui::KeepsSubtreePicture*>(page().get());
        return kept ? kept->subtreePicture().composedCount() : 0;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create(gfx::Screen::main().bounds());
    std::shared_ptr<ui::View> zoom = ui::View::create(window->bounds());
};

// Every kind's pages, whatever draws them (a form picture with values, a card's two sides, a
// block-drawn form), on both idioms: a zoom in shows the whole page as one picture scaled at every
// frame, drawn once, rather than every label and side of it again at each size, and the page then
// stays that picture while nothing on it changes.
TEST(DocumentPageRootView, EveryKindsPageIsOnePictureThroughAZoom) {
    auto& loop = core::RunLoop::main();
    int kinds = 0;
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        const page_tests::PageHarness harness(idiom);
        for (const auto& type : model::DDocumentType::allObjects()) {
            const int code = static_cast<int>(type->code());
            const auto documentTemplate = templates::DocumentTemplateManager::templateForDocumentType(code);
            if (!documentTemplate || !documentTemplate->drawsPagePictures() || documentTemplate->pageCount() == 0)
                continue;
            harness.install(code);
            const auto document = page_tests::sample(std::to_string(code) + "-full");
            ASSERT_NE(document, nullptr) << code;
            const auto pages = harness.filledPages(document);
            ASSERT_FALSE(pages.empty()) << code;
            ++kinds;
            for (std::size_t i = 0; i < pages.size(); ++i) {
                SCOPED_TRACE(harness.idiomWord() + " type " + std::to_string(code) + " page " +
                             std::to_string(i + 1));
                ZoomedPage shown(pages[i]);
                ui::Animator::main().setInstant(false); // the harness makes animations instant
                ui::View::animate(0.25, 0, ui::AnimationOption::CurveEaseIn,
                                  [zoom = shown.zoom] { zoom->setTransform(gfx::AffineTransform()); });
                int frames = 0;
                for (; ui::Animator::main().isAnimating() && frames < 30; ++frames) {
                    loop.runFor(1.0 / 30);
                    ui::Renderer::render(*shown.window, 2);
                }
                ui::Animator::main().setInstant(true);
                EXPECT_GE(frames, 5);
                EXPECT_EQ(shown.composed(), static_cast<std::uint64_t>(frames))
                    << "a frame of the zoom drew the page view by view";
                const auto zoomed = shown.composed();
                for (int still = 0; still < 3; ++still)
                    ui::Renderer::render(*shown.window, 2);
                EXPECT_EQ(shown.composed(), zoomed + 3) << "the page at rest is not one picture";
            }
        }
    }
    EXPECT_EQ(kinds, 42) << "every kind but the note (its text page only) on each idiom";
}

} // namespace document_page_root_view
} // namespace
