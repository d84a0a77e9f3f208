#include "ListTestSupport.h"
#include "model/documents/DImage.h"
#include "model/documents/DPerson.h"
#include "model/store/ModelTestSupport.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/StretchedImageCache.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SubtreePicture.h"
#include "platform/ui/TableView.h"
#include "templates/TemplateInstallSupport.h"
#include "viewing/DocumentPageContainerView.h"

#include <gtest/gtest.h>
#include <string>

using viewingtest::ListHarness;
using viewingtest::sample;

namespace {
namespace open_document_picture {

// A table view somewhere in the view's subtree; null when there is none.
std::shared_ptr<ui::TableView> tableIn(const ui::View& view) {
    for (const auto& child : view.subviews()) {
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(child))
            return table;
        if (auto found = tableIn(*child))
            return found;
    }
    return nullptr;
}

// Taps the list's first card with animations running (the harness makes them instant) and
// answers the page its document opens on; null when none opened.
std::shared_ptr<ui::View> openFirstCard(ListHarness& harness) {
    ui::Animator::main().setInstant(false);
    harness.host().tap(harness.itemCenter(0));
    const auto container =
        std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
    if (!container)
        return nullptr;
    const auto& pages = container->containerView()->pageContainer()->pages();
    if (pages.empty())
        return nullptr;
    return pages.at(static_cast<std::size_t>(container->containerView()->currentPageIndex()));
}

// The list of the one document, shown.
void showAlone(ListHarness& harness, const std::shared_ptr<model::DDocument>& document) {
    harness.folder->addDocuments({document});
    harness.skipBackupReminder();
    harness.showList();
}

// The list of the one document, shown, and the document opened as openFirstCard opens it.
std::shared_ptr<ui::View> openAlone(ListHarness& harness, const std::shared_ptr<model::DDocument>& document) {
    showAlone(harness, document);
    return openFirstCard(harness);
}

// The frames within an open's zoom, a quarter of a second.
constexpr int kZoomFrames = 12;
void runZoomFrames(ListHarness& harness) {
    for (int frame = 0; frame < kZoomFrames; ++frame) {
        core::RunLoop::main().runFor(1.0 / 60);
        harness.host().render();
    }
}

// Whether an image view in the view's subtree shows a picture of the size, and is not hidden.
bool showsPictureOfSize(const ui::View& view, int pixelWidth, int pixelHeight) {
    for (const auto& child : view.subviews()) {
        if (child->isHidden())
            continue;
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(child);
            image && image->image() && image->image()->pixelWidth() == pixelWidth &&
            image->image()->pixelHeight() == pixelHeight)
            return true;
        if (showsPictureOfSize(*child, pixelWidth, pixelHeight))
            return true;
    }
    return false;
}

// A note long enough that its text page scrolls opens as one picture, scaled at every frame of
// its zoom, on either idiom: its table is placed at its top without showing its indicator, so the
// page is still and kept, not drawn view by view at every frame.
TEST(OpenDocumentPicture, ALongNotesPageIsOnePictureThroughItsOpen) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Phone ? "phone" : "tablet");
        ListHarness harness(idiom);
        auto note = sample("1-full.json");
        ASSERT_TRUE(note);
        std::string text;
        for (int line = 1; line <= 80; ++line)
            text += "Строка заметки номер " + std::to_string(line) + ", достаточно длинная.\n";
        note->setNotes(text);
        harness.folder->addDocuments({note});
        harness.skipBackupReminder();
        harness.showList();

        const auto page = openFirstCard(harness);
        ASSERT_TRUE(page);
        const auto table = tableIn(*page);
        ASSERT_TRUE(table);
        const auto* kept = dynamic_cast<const ui::KeepsSubtreePicture*>(page.get());
        ASSERT_TRUE(kept);
        const auto composedBefore = kept->subtreePicture().composedCount();
        int frames = 0;
        for (; frames < 15; ++frames) {
            core::RunLoop::main().runFor(1.0 / 60);
            harness.host().render();
        }
        ui::Animator::main().setInstant(true);
        EXPECT_GT(table->contentSize().height, table->bounds().height()) << "the note scrolls";
        EXPECT_TRUE(table->isStill());
        EXPECT_EQ(kept->subtreePicture().composedCount(), composedBefore + static_cast<std::uint64_t>(frames))
            << "a frame of the open drew the note's page view by view";
    }
}

// The page shown is drawn whole once, at the tap, at the size its zoom ends at: no frame of the
// zoom draws it again, on either idiom, whether the kind has pages of its own or a text page.
TEST(OpenDocumentPicture, ThePagePictureDrawnAtTheTapServesTheWholeZoom) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const std::string file : {"110-full.json", "0-full.json", "108-full.json", "1-full.json"}) {
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Phone ? "phone " : "tablet ") + file);
            ListHarness harness(idiom);
            auto document = sample(file);
            ASSERT_TRUE(document);
            const auto page = openAlone(harness, document);
            ASSERT_TRUE(page);
            const auto* kept = dynamic_cast<const ui::KeepsSubtreePicture*>(page.get());
            ASSERT_TRUE(kept);
            const auto keptAtTap = kept->subtreePicture().keptCount();
            const auto composedAtTap = kept->subtreePicture().composedCount();
            EXPECT_GT(keptAtTap, 0u) << "the page was not drawn at the tap";
            runZoomFrames(harness);
            ui::Animator::main().setInstant(true);
            EXPECT_EQ(kept->subtreePicture().keptCount(), keptAtTap)
                << "a frame of the zoom drew the page again";
            EXPECT_EQ(kept->subtreePicture().composedCount(), composedAtTap + kZoomFrames);
        }
    }
}

// The tablet's page beside the one shown (the bank card's text page beside its sides) slides in
// after the zoom and comes to rest where its slide showed it, on whole device pixels: the picture
// kept of it on the way is the one composed at rest, not every view of it drawn anew a fraction of
// a pixel aside in the open's last frame.
TEST(OpenDocumentPicture, ThePageBesideKeepsThePictureItsSlideInMadeAtRest) {
    {
        ListHarness harness(gfx::Idiom::Pad);
        template_tests::installTemplate(0, packages::Idiom::Pad);
        auto document = sample("0-full.json");
        ASSERT_TRUE(document);
        const auto page = openAlone(harness, document);
        ASSERT_TRUE(page);
        const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
            harness.list->presentedContainer());
        ASSERT_TRUE(container);
        const auto& pages = container->containerView()->pageContainer()->pages();
        const auto current = static_cast<std::size_t>(container->containerView()->currentPageIndex());
        ASSERT_LT(current + 1, pages.size()) << "no page beside";
        const auto beside = pages[current + 1];
        const auto* kept = dynamic_cast<const ui::KeepsSubtreePicture*>(beside.get());
        ASSERT_TRUE(kept);
        // The zoom, the page beside sliding in, then frames at rest.
        for (int frame = 0; frame < 45; ++frame) {
            core::RunLoop::main().runFor(1.0 / 60);
            harness.host().render();
        }
        ASSERT_FALSE(beside->isHidden());
        EXPECT_EQ(kept->subtreePicture().keptCount(), 1u) << "the page beside was drawn anew at rest";
        const auto composed = kept->subtreePicture().composedCount();
        for (int frame = 0; frame < 3; ++frame) {
            core::RunLoop::main().runFor(1.0 / 60);
            harness.host().render();
        }
        EXPECT_EQ(kept->subtreePicture().composedCount(), composed + 3)
            << "the page beside is not composed at rest";
        ui::Animator::main().setInstant(true);
    }
}

// The first image view in the view's subtree that shows a stretchable picture; null when none does.
std::shared_ptr<ui::ImageView> stretchedIn(const ui::View& view) {
    for (const auto& child : view.subviews()) {
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(child);
            image && image->image() && image->image()->isStretchable())
            return image;
        if (auto found = stretchedIn(*child))
            return found;
    }
    return nullptr;
}

// The note's page is paper stretched to the page (five megabytes of pixels on the tablet): it is
// stretched once for its size, on either idiom, and every later open shows that one drawing, not
// a new one stretched at every open.
TEST(OpenDocumentPicture, TheNotesPaperIsStretchedOnceForEveryOpen) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Phone ? "phone" : "tablet");
        ListHarness harness(idiom);
        auto note = sample("1-full.json");
        ASSERT_TRUE(note);
        showAlone(harness, note);
        std::shared_ptr<const gfx::Image> shown;
        std::size_t drawnAfterFirst = 0;
        for (int open = 0; open < 2; ++open) {
            SCOPED_TRACE("open " + std::to_string(open));
            const auto page = openFirstCard(harness);
            ASSERT_TRUE(page);
            runZoomFrames(harness);
            const auto paper = stretchedIn(*page);
            ASSERT_TRUE(paper);
            const auto sole = paper->soleImage(paper->bounds());
            ASSERT_TRUE(sole && sole->image) << "the paper is drawn by its view, not shown as one picture";
            if (open == 0) {
                shown = sole->image;
                drawnAfterFirst = gfx::StretchedImageCache::shared().drawnCount();
            } else {
                EXPECT_EQ(sole->image, shown) << "the paper was stretched anew";
                EXPECT_EQ(gfx::StretchedImageCache::shared().drawnCount(), drawnAfterFirst);
            }
            const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
                harness.list->presentedContainer());
            ASSERT_TRUE(container);
            harness.list->documentPageContainerViewControllerDidRequestDismiss(*container);
            for (int frame = 0; frame < 40; ++frame) {
                core::RunLoop::main().runFor(1.0 / 60);
                harness.host().render();
            }
            EXPECT_FALSE(harness.list->presentedContainer());
        }
        ui::Animator::main().setInstant(true);
    }
}

// The holder's photo of a saved document is decrypted on the account's queue and answered on the
// main thread. The page it is on opens with the photo in the picture drawn at the tap, on either
// idiom: neither a frame of the zoom nor the photo's answer draws the page again.
TEST(OpenDocumentPicture, APagesStoredPhotoIsInThePictureDrawnAtTheTap) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        // The Russian passport's first page, a Ukrainian passport's page filled from its table.
        for (const std::string file : {"110-full.json", "200-full.json"}) {
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Phone ? "phone " : "tablet ") + file);
            storetest::Account account;
            ListHarness harness(idiom);
            template_tests::installTemplate(
                std::stoi(file), idiom == gfx::Idiom::Pad ? packages::Idiom::Pad : packages::Idiom::Phone);
            auto document = sample(file);
            ASSERT_TRUE(document && document->person() && document->person()->photo());
            const auto& photo = document->person()->photo();
            const int width = photo->image()->pixelWidth();
            const int height = photo->image()->pixelHeight();
            ASSERT_TRUE(*photo->saveWithContext(account.context));
            ASSERT_FALSE(photo->image()) << "the photo is only in the account now";
            const auto page = openAlone(harness, document);
            ASSERT_TRUE(page);
            const auto* kept = dynamic_cast<const ui::KeepsSubtreePicture*>(page.get());
            ASSERT_TRUE(kept);
            const auto keptAtTap = kept->subtreePicture().keptCount();
            EXPECT_GT(keptAtTap, 0u) << "the page was not drawn at the tap";
            EXPECT_TRUE(showsPictureOfSize(*page, width, height)) << "the page opened without its photo";
            runZoomFrames(harness);
            // Whatever the queue still had to answer has come.
            account.queue->drain();
            core::RunLoop::main().runFor(1.0 / 60);
            harness.host().render();
            ui::Animator::main().setInstant(true);
            EXPECT_TRUE(showsPictureOfSize(*page, width, height));
            EXPECT_EQ(kept->subtreePicture().keptCount(), keptAtTap)
                << "the page was drawn again after the tap: its photo came later";
        }
    }
}

// The list shows through the blur as it fades in under an open and out under a close: its picture
// is drawn as the open begins, once its pressed card is as before the touch, and composed at every
// frame of the open and of the close, not its background and every card. The renderer never draws
// a new picture of it within a frame of its own accord.
TEST(OpenDocumentPicture, TheListUnderTheFadingBlurIsOnePictureDrawnAsTheOpenBegins) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Phone ? "phone" : "tablet");
        ListHarness harness(idiom);
        for (const std::string file : {"110-full.json", "0-full.json", "108-full.json", "1-full.json"}) {
            auto document = sample(file);
            ASSERT_TRUE(document);
            harness.folder->addDocuments({document});
        }
        harness.skipBackupReminder();
        harness.showList();
        const auto& list = harness.list->collectionView()->subtreePicture();
        const auto runFrames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                core::RunLoop::main().runFor(1.0 / 60);
                harness.host().render();
            }
        };
        constexpr int kFrames = 12;
        ui::Animator::main().setInstant(false);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const auto keptBefore = list.keptCount();
            harness.host().tap(harness.itemCenter(1));
            EXPECT_EQ(list.keptCount(), keptBefore + 1) << "the open's tap did not draw the list";
            const auto composedAtOpen = list.composedCount();
            runFrames(kFrames);
            EXPECT_EQ(list.keptCount(), keptBefore + 1) << "a frame of the open drew the list again";
            EXPECT_GE(list.composedCount(), composedAtOpen + kFrames - 1)
                << "the open drew the list view by view";
            runFrames(30); // the rest of the open and the page beside
            EXPECT_EQ(list.keptCount(), keptBefore + 1);

            const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
                harness.list->presentedContainer());
            ASSERT_TRUE(container);
            harness.list->documentPageContainerViewControllerDidRequestDismiss(*container);
            EXPECT_EQ(list.keptCount(), keptBefore + 1)
                << "the list drawn at the open did not serve the close";
            const auto composedAtClose = list.composedCount();
            runFrames(kFrames);
            EXPECT_EQ(list.keptCount(), keptBefore + 1) << "a frame of the close drew the list again";
            // The first frame may still show the blur whole, the list under it not drawn.
            EXPECT_GE(list.composedCount(), composedAtClose + kFrames - 1);
            runFrames(30);
            EXPECT_FALSE(harness.list->presentedContainer());
        }
        ui::Animator::main().setInstant(true);
    }
}

// A tap on a card soon after a turn of the wheel finds the list still gliding, springing back from
// its edge or showing its scroll bar: the list stops at the open, within its edges and without the
// bar, so its picture is drawn at the tap and composed at every frame of the open, on either idiom,
// not every card drawn anew at each frame while it moves under the blur.
TEST(OpenDocumentPicture, TheOpenAfterAWheelScrollComposesTheListsPicture) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const double pause : {1.0, 0.15}) {
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Phone ? "phone" : "tablet") + ", tap after " +
                         std::to_string(pause) + " s");
            ListHarness harness(idiom);
            for (int copy = 0; copy < 6; ++copy)
                for (const std::string file :
                     {"110-full.json", "0-full.json", "108-full.json", "1-full.json"}) {
                    auto document = sample(file);
                    ASSERT_TRUE(document);
                    harness.folder->addDocuments({document});
                }
            harness.skipBackupReminder();
            harness.showList();
            const auto runFrames = [&](int count) {
                for (int frame = 0; frame < count; ++frame) {
                    core::RunLoop::main().runFor(1.0 / 60);
                    harness.host().render();
                }
            };
            ui::Animator::main().setInstant(false);
            const auto grid = harness.grid();
            const double before = grid->contentOffset().y;
            const gfx::Point middle = grid->convertRectToView(grid->bounds(), nullptr).center();
            for (int notch = 0; notch < 10; ++notch) {
                harness.host().wheel(middle, 0, ui::ScrollView::kWheelNotch);
                runFrames(1);
            }
            runFrames(static_cast<int>(pause * 60));
            ASSERT_GT(grid->contentOffset().y, before + 100) << "the wheel did not scroll the list";

            // A bank card (its page leaves the list in sight) near the window's middle.
            int row = 1;
            for (; row < 24; row += 4)
                if (harness.itemCenter(row).y > middle.y - 120)
                    break;
            ASSERT_LT(row, 24);
            const auto& list = harness.list->collectionView()->subtreePicture();
            const auto keptBefore = list.keptCount();
            harness.host().tap(harness.itemCenter(row));
            ASSERT_TRUE(harness.list->presentedContainer()) << "the tap opened no document";
            EXPECT_TRUE(grid->isStill()) << "the list still moves or shows its bar under the open";
            EXPECT_GE(grid->contentOffset().y, grid->minimumContentOffset().y);
            EXPECT_LE(grid->contentOffset().y, grid->maximumContentOffset().y)
                << "the list stopped past its edge";
            EXPECT_EQ(list.keptCount(), keptBefore + 1) << "the open's tap did not draw the list";
            const auto composedAtOpen = list.composedCount();
            constexpr int kFrames = 12;
            runFrames(kFrames);
            EXPECT_GE(list.composedCount(), composedAtOpen + kFrames - 1)
                << "the open drew the list view by view";
            EXPECT_EQ(list.keptCount(), keptBefore + 1) << "a frame of the open drew the list again";
            runFrames(30);
            ui::Animator::main().setInstant(true);
        }
    }
}

// A closing document fades as a whole over the list while its page shrinks away. On the tablet its
// page and its send panel share no pixel, so the fade goes onto each of them: no frame of the close
// clears and composes a layer of the window's size, for a page of a form, a card's sides, a
// block-drawn form or a text page. (The phone's turn icon lies over its send panel: one layer.)
TEST(OpenDocumentPicture, AClosingDocumentFadesWithoutALayerOfTheWindow) {
    for (const std::string file : {"110-full.json", "0-full.json", "200-full.json", "1-full.json"}) {
        SCOPED_TRACE(file);
        ListHarness harness(gfx::Idiom::Pad);
        auto document = sample(file);
        ASSERT_TRUE(document);
        ASSERT_TRUE(openAlone(harness, document));
        for (int frame = 0; frame < 45; ++frame) { // the zoom, then the panel and the page beside
            core::RunLoop::main().runFor(1.0 / 60);
            harness.host().render();
        }
        const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
            harness.list->presentedContainer());
        ASSERT_TRUE(container);
        const auto& window = *harness.host().frame();
        const auto windowPixels = static_cast<std::uint64_t>(window.pixelWidth()) * window.pixelHeight();
        harness.list->documentPageContainerViewControllerDidRequestDismiss(*container);
        int fadingFrames = 0;
        for (int frame = 0; frame < 20; ++frame) {
            core::RunLoop::main().runFor(1.0 / 60);
            fadingFrames += container->containerView()->presentationAlpha() < 1 ? 1 : 0;
            const auto before = gfx::layerPixelsOnThisThread();
            harness.host().render();
            EXPECT_LT(gfx::layerPixelsOnThisThread() - before, windowPixels / 4)
                << "frame " << frame << " of the close faded the document through a large layer";
        }
        ui::Animator::main().setInstant(true);
        EXPECT_GE(fadingFrames, 10) << "the document did not fade";
        EXPECT_FALSE(harness.list->presentedContainer());
    }
}

// What the first open and close of a document after the sign-in draw anew (the blurred list, the
// pages, the list's picture, the fading layers) takes pixels made ready while the list stood
// quiet: none of their large surfaces is given pixels the process never touched, on either idiom.
TEST(OpenDocumentPicture, TheFirstOpenAndCloseAfterAQuietListTakeNoNewPixels) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Phone ? "phone" : "tablet");
        ListHarness harness(idiom);
        for (const std::string file : {"0-full.json", "110-full.json", "1-full.json"}) {
            auto document = sample(file);
            ASSERT_TRUE(document);
            harness.folder->addDocuments({document});
        }
        harness.skipBackupReminder();
        harness.showList();
        // The spares of earlier tests and windows go, as after a night in the background.
        gfx::releaseSparePixels();
        harness.host().enterBackground();
        harness.host().enterForeground();
        core::RunLoop::main().runUntilIdle();
        harness.host().render();
        int steps = 0;
        while (harness.host().prepareWhileQuiet())
            ++steps;
        EXPECT_GT(steps, 0) << "nothing was made ready while the list stood quiet";
        gfx::waitForPixelsMadeReady();
        EXPECT_FALSE(harness.host().prepareWhileQuiet());

        const auto newBefore = gfx::newPixelMappings();
        const auto page = openFirstCard(harness);
        ASSERT_TRUE(page);
        for (int frame = 0; frame < 40; ++frame) { // the zoom, then the pages beside
            core::RunLoop::main().runFor(1.0 / 60);
            harness.host().render();
        }
        const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
            harness.list->presentedContainer());
        ASSERT_TRUE(container);
        harness.list->documentPageContainerViewControllerDidRequestDismiss(*container);
        for (int frame = 0; frame < 40; ++frame) {
            core::RunLoop::main().runFor(1.0 / 60);
            harness.host().render();
        }
        ui::Animator::main().setInstant(true);
        EXPECT_FALSE(harness.list->presentedContainer());
        EXPECT_EQ(gfx::newPixelMappings(), newBefore) << "the open or the close touched new pixels";
    }
}

} // namespace open_document_picture
} // namespace
