/*
 * Renders the documents screens and compares each with a stored picture, once per device and
 * language. Every test builds a harness for its look, fills the list where needed, brings the
 * screen into a state and passes it to expectPicture, which settles, renders the window and
 * compares by name. States within one test build on each other, so their order matters.
 */
#include "ListTestSupport.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"
#include "viewing/DocumentLandscapeView.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/SendPanel.h"

#include <gtest/gtest.h>

using viewingtest::ListHarness;
using viewingtest::sample;

namespace {

// The parameter of the suite; both fields go into the picture's name, so two looks never share a
// picture.
struct Look {
    gfx::Idiom idiom;
    const char* language;
};

const Look kLooks[] = {
    {gfx::Idiom::Phone, "ru"}, {gfx::Idiom::Phone, "uk"}, {gfx::Idiom::Pad, "ru"}, {gfx::Idiom::Pad, "uk"}};

std::string pictureName(const std::string& state, const Look& look) {
    // State "grid" on the tablet in "uk" gives "documents-grid-ipad-uk".
    return "documents-" + state + "-" + (look.idiom == gfx::Idiom::Pad ? "ipad" : "iphone") + "-" +
           look.language;
}

void expectPicture(ListHarness& harness, const std::string& state, const Look& look) {
    // Lets animations and layout finish, so callers can tap and compare straight away.
    harness.settle(1);
    const auto name = pictureName(state, look);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*harness.host().window(), 2), name)) << name;
}

void fill(ListHarness& harness) {
    // The full first document is the one openFirst taps, so its place in this list matters.
    harness.folder->addDocuments({sample("0-full.json"), sample("100-full.json"), sample("103-full.json"),
                                  sample("200-full.json"), sample("109-full.json")});
    harness.skipBackupReminder();
}

std::shared_ptr<DocumentPageContainerViewController> openFirst(ListHarness& harness) {
    harness.host().tap(harness.itemCenter(0));
    harness.settle(1);
    // Null if no container of this type was presented; callers assert on it.
    return std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
}

class DocumentsPictures : public ::testing::TestWithParam<Look> {};

TEST_P(DocumentsPictures, TheGridWithTheFooterAndThePlaceholder) {
    const auto look = GetParam();
    {
        ListHarness harness(look.idiom, look.language);
        harness.showList();
        expectPicture(harness, "placeholder", look);
    }
    ListHarness harness(look.idiom, look.language);
    fill(harness);
    harness.showList();
    expectPicture(harness, "grid", look);
}

TEST_P(DocumentsPictures, AnOpenDocumentWithThePanelClosedAndOpen) {
    const auto look = GetParam();
    ListHarness harness(look.idiom, look.language);
    fill(harness);
    harness.showList();
    const auto container = openFirst(harness);
    ASSERT_TRUE(container);
    expectPicture(harness, "open", look);
    const auto panel = container->containerView()->sendPanel();
    harness.host().tap(panel->convertPointToView({10, 10}, nullptr));
    expectPicture(harness, "panel-open", look);
}

TEST_P(DocumentsPictures, TheTextViewAndTheCopyBubble) {
    const auto look = GetParam();
    ListHarness harness(look.idiom, look.language);
    fill(harness);
    harness.showList();
    const auto container = openFirst(harness);
    ASSERT_TRUE(container);
    // On the phone turning the device brings up the text view; on the tablet the test asks the
    // container view for it directly.
    if (look.idiom == gfx::Idiom::Phone)
        harness.host().turnDevice(true);
    else
        container->containerView()->showTextDescriptionViewForDocument(*container->document(), false, 0);
    harness.settle(1);
    const auto text = container->containerView()->documentTextDescriptionView();
    ASSERT_TRUE(text);
    expectPicture(harness, "text", look);
    const auto& table = text->tableView();
    // Row 0 is at the top, so its bubble goes below; row 3 has room for it above.
    for (const auto row : {0, 3}) {
        const auto rect = table->rectForRow({0, row});
        ASSERT_TRUE(rect);
        harness.host().tap(table->convertPointToView({20, rect->midY()}, nullptr));
        expectPicture(harness, row == 0 ? "copy-below" : "copy-above", look);
    }
}

// Test names may hold only letters, digits and underscores, hence "ipad_ru" here and not the
// hyphens of the picture names.
INSTANTIATE_TEST_SUITE_P(Looks, DocumentsPictures, ::testing::ValuesIn(kLooks), [](const auto& info) {
    return std::string(info.param.idiom == gfx::Idiom::Pad ? "ipad_" : "iphone_") + info.param.language;
});

} // namespace
