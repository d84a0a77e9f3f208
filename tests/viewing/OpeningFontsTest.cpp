#include "viewing/OpeningFonts.h"

#include "ListTestSupport.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/DecodedImageCache.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/TextWarmup.h"
#include "platform/ui/Animator.h"
#include "support/FileTestSupport.h"
#include "templates/TemplateInstallSupport.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/PageFonts.h"
#include "viewing/ScansPageViewController.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using viewingtest::ListHarness;
using viewingtest::sample;

namespace {
namespace opening_fonts {

bool holds(const std::vector<gfx::Font>& fonts, const gfx::Font& font) {
    return std::find(fonts.begin(), fonts.end(), font) != fonts.end();
}

std::vector<gfx::Font> newSince(const std::vector<gfx::Font>& before) {
    std::vector<gfx::Font> fresh;
    for (const auto& font : gfx::FontSystem::shared().usedFonts())
        if (!holds(before, font))
            fresh.push_back(font);
    return fresh;
}

std::string names(const std::vector<gfx::Font>& fonts) {
    std::string text;
    for (const auto& font : fonts)
        text += font.name() + " " + std::to_string(font.pointSize()) + "; ";
    return text;
}

void frames(ListHarness& harness, int count) {
    for (int frame = 0; frame < count; ++frame) {
        core::RunLoop::main().runFor(1.0 / 60);
        harness.host().render();
    }
}

} // namespace opening_fonts
} // namespace

using namespace opening_fonts;

// The first open after the sign-in finds the faces and sizes its pages lay text out in warmed
// while the list stood quiet, on either idiom, for a card, a form, a block-drawn form and a note
// as the list's first document; the list asked for the pages' fonts, not for a guess.
TEST(OpeningFonts, TheFirstOpenAfterAQuietListMeetsNoFaceAndFewSizesNotWarmed) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const std::string first : {"0-full.json", "110-full.json", "200-full.json", "1-full.json"}) {
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Phone ? "phone " : "tablet ") + first);
            ListHarness harness(idiom);
            for (const int code : {0, 110, 200})
                template_tests::installTemplate(code, idiom == gfx::Idiom::Pad ? packages::Idiom::Pad
                                                                               : packages::Idiom::Phone);
            harness.folder->addDocuments({sample(first), sample("113-full.json"), sample("0-full.json")});
            harness.skipBackupReminder();
            harness.showList();
            harness.host().render();
            ASSERT_TRUE(gfx::TextWarmup::shared().hasWork()) << "the list asked for no fonts";
            const auto asked = gfx::TextWarmup::shared().waiting();
            while (harness.host().prepareWhileQuiet()) {
            }
            EXPECT_FALSE(gfx::TextWarmup::shared().hasWork());
            for (const auto& font : asked)
                EXPECT_TRUE(gfx::FontSystem::shared().wasUsed(font)) << names({font});

            const auto warmed = gfx::FontSystem::shared().usedFonts();
            ui::Animator::main().setInstant(false);
            harness.host().tap(harness.itemCenter(0));
            ASSERT_TRUE(harness.list->documentPresented());
            frames(harness, 40); // the zoom, then the pages beside the first
            // A label that fits its own text takes a size that depends on the value (a fraction of
            // a point, a millisecond at most at its first use): a few such are left, not a new
            // face, nor the tens of sizes an open met before the list warmed them.
            std::set<std::string> faces;
            for (const auto& font : asked)
                faces.insert(font.name());
            const auto fresh = newSince(warmed);
            for (const auto& font : fresh)
                EXPECT_TRUE(faces.contains(font.name())) << "a face first used at the open: " << font.name();
            EXPECT_LE(fresh.size(), 3u) << "laid out for the first time at the open: " << names(fresh);
        }
    }
}

// The fonts come from the documents' kinds, the first document's first, each kind once; the
// text page's come once, after the first kind's pages.
TEST(OpeningFonts, TheFirstDocumentsKindComesFirstAndEachKindOnce) {
    ListHarness harness(gfx::Idiom::Pad);
    template_tests::installTemplate(0, packages::Idiom::Pad);
    const auto card = sample("0-full.json");
    const auto note = sample("1-full.json");
    const auto fonts = openingFonts({card, note, sample("0-empty.json")});
    const auto cardPages = templates::pageFonts(0, true);
    ASSERT_FALSE(cardPages.empty());
    ASSERT_GE(fonts.size(), cardPages.size());
    EXPECT_TRUE(std::equal(cardPages.begin(), cardPages.end(), fonts.begin()));
    for (const auto& font : textPageFonts())
        EXPECT_TRUE(holds(fonts, font)) << names({font});
    EXPECT_EQ(openingFonts({card, card}), openingFonts({card}));

    // Not installed: the kind opens on its text page only.
    auto shared = ScansPageViewController::placeholderFonts();
    for (const auto& font : textPageFonts())
        if (!holds(shared, font))
            shared.push_back(font);
    EXPECT_EQ(names(openingFonts({sample("110-full.json")})), names(shared));
}

// Going to the background puts the cover over the list: the fonts still waiting are given up, so
// nothing is done for the account's documents behind it.
TEST(OpeningFonts, TheCoverGivesUpTheFontsStillWaiting) {
    ListHarness harness(gfx::Idiom::Pad);
    template_tests::installTemplate(110, packages::Idiom::Pad);
    harness.coverInTheBackground();
    harness.folder->addDocuments({sample("110-full.json")});
    harness.skipBackupReminder();
    harness.showList();
    ASSERT_TRUE(gfx::TextWarmup::shared().hasWork());
    harness.pressF2();
    EXPECT_FALSE(gfx::TextWarmup::shared().hasWork());
    EXPECT_FALSE(harness.host().prepareWhileQuiet());
}

// The pictures' folders are the installed kinds', the first document's first, each once; the
// list, once shown, has the pool keep the pages' pictures decoded, so that the first open maps
// them rather than decoding them while the tap waits.
TEST(OpeningPictures, TheListKeepsItsInstalledKindsPagePicturesDecodedAhead) {
    ListHarness harness(gfx::Idiom::Phone);
    for (const int code : {0, 200})
        template_tests::installTemplate(code, packages::Idiom::Phone);
    const auto passport = templates::DocumentTemplateManager::templateForDocumentType(200);
    const auto card = templates::DocumentTemplateManager::templateForDocumentType(0);
    ASSERT_TRUE(passport && card);
    const std::vector<core::files::Path> expected{passport->contentURL(), card->contentURL()};
    EXPECT_EQ(openingPictureFolders({sample("200-full.json"), sample("110-full.json"), sample("0-full.json"),
                                     sample("200-empty.json")}),
              expected)
        << "the not installed kind has none";

    const testing_support::TemporaryDirectory kept{"dv-opening-pictures"};
    gfx::keepDecodedImagesIn(kept.path());
    gfx::forgetNamedImages();
    harness.folder->addDocuments({sample("200-full.json")});
    harness.skipBackupReminder();
    harness.showList();
    core::BackgroundPool::shared().waitUntilIdle();
    const core::files::Path page = passport->contentFilePath({"page", "page.png"});
    EXPECT_TRUE(gfx::DecodedImageCache(kept.path()).find(page, 2)) << page;
    gfx::keepDecodedImagesIn(std::nullopt);
    gfx::forgetNamedImages();
}
