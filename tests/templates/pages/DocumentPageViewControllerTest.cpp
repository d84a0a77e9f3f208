/*
 * Checks how a document page places its picture, draws texts and photos into slots, and clears
 * them when it is filled again. The tests build a page over a blank sheet, load its view or fill
 * it, and read the result back from the page view's labels and subviews. The shared fixture fixes
 * the phone idiom and a text measurer with known widths, so expected sizes can be worked out by
 * hand. Photos kept in a store arrive later, so those tests drain the account's queue and then the
 * main loop before they look at the image.
 */
#include "templates/pages/DocumentPageViewController.h"

#include "foundation/ui/Theme.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/store/ModelTestSupport.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SubtreePicture.h"
#include "support/ui/PictureComparison.h"
#include "templates/PageTextTestSupport.h"
#include "templates/TemplateTestSupport.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/RuPassportPage1ViewController.h"

#include <cairo.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using templates::DocumentPageViewController;
using templates::TextParam;
using templates::TextParamBold;
using templates::TextParamMake;
using templates::TextParamMedium;

// Sizes are in points: the image has two pixels a point at scale 2, so sheet(280, 370) is 560 by
// 740 pixels.
std::shared_ptr<const gfx::Image> sheet(double width, double height) {
    return gfx::Image::create(static_cast<int>(width * 2), static_cast<int>(height * 2), 2.0);
}

// The pixel width tells pictures apart: a test gives 5 or 9 and reads pixelWidth back to learn
// which one is shown.
std::shared_ptr<const gfx::Image> picture(int width) {
    return gfx::Image::create(width, 4, 1.0);
}

// Only direct subviews are read, in their order. Rules and images are skipped, so a result shorter
// than the subview list means something other than labels is there.
std::vector<std::string> labelTexts(const ui::View& view) {
    std::vector<std::string> texts;
    for (const auto& subview : view.subviews())
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(subview))
            texts.push_back(label->text());
    return texts;
}

// Keeps the pages as plain pointers, to compare identity only; it does not own them.
class RecordingDelegate final : public templates::DocumentPageViewControllerDelegate {
public:
    void documentPageDidTapEdit(DocumentPageViewController& page) override { edited.push_back(&page); }
    void documentPageRequestUpdateNavigationItem(DocumentPageViewController&) override {}
    std::vector<DocumentPageViewController*> edited;
};

class DocumentPageViewControllerTest : public ::testing::Test {
protected:
    // The loop is bound to the thread running the test before it is reset. TearDown resets it
    // again, so that one test's loop state does not reach the next.
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }
    // The queue goes first: answers its work posts to the main loop are run by the second call,
    // and in the other order they would be left waiting.
    void settle(storetest::Account& account) {
        account.queue->drain();
        core::RunLoop::main().runUntilIdle();
    }

    // Makes a character half the font size wide: "a text far too wide" has 19 characters, so it
    // takes 123.5 points at size 13.
    template_tests::ScopedHalfSizeMeasurer measurer;
    template_tests::ScopedIdiom idiom{UserInterfaceIdiom::Phone};
};

// The page sits below the 64-point band: centred in what the insets leave, or at the band's edge
// when it is taller than that.
TEST_F(DocumentPageViewControllerTest, PlacesThePageBelowTheBand) {
    // Insets are top, left, bottom, right, and the expected value is the y of the page's centre in
    // the view. In the third case the top inset leaves 568 - 64 - 40 = 464, less than the page's
    // 480, so the page starts at the band's edge and its centre is 64 + 240 = 304.
    const struct {
        const char* what;
        double pageHeight;
        double viewHeight;
        gfx::EdgeInsets min;
        gfx::EdgeInsets max;
        double expectedCentre;
    } cases[] = {
        // a = 568 - 64 = 504: centred at 252, then 64 lower.
        {"a short page is centred in the band", 300, 568, {}, {}, 316},
        {"a page taller than the band starts at 64", 600, 568, {}, {}, 64 + 300},
        {"top insets shorten the band, not move its start", 480, 568, {40, 0, 0, 0}, {}, 64 + 240},
        // b = 404: the page does not fit the max band, so it centres in the min band.
        {"between the two bands: the min band", 450, 568, {}, {0, 0, 100, 0}, 64 + 252},
        {"within the max band: the max band", 300, 568, {}, {0, 0, 100, 0}, 64 + 202},
    };
    for (const auto& c : cases) {
        const auto page = DocumentPageViewController::create(sheet(280, c.pageHeight));
        page->setPageContentInsetsMin(c.min);
        page->setPageContentInsetsMax(c.max);
        EXPECT_EQ(page->view()->frame().size.width, 280) << "the view takes the page's width";
        // The height comes from the case and the layout call is made by hand, as no window lays
        // this view out.
        page->view()->setFrame(gfx::Rect(0, 0, 280, c.viewHeight));
        page->viewWillLayoutSubviews();
        const auto frame = page->pageView()->frame();
        EXPECT_DOUBLE_EQ(frame.origin.y + frame.size.height / 2, c.expectedCentre) << c.what;
    }
}

// A slot's range is its smallest size and how much may be added to it: {11, 3} starts at 14 and
// goes down to 11. "abc" takes 21 points at 14 and fits the 40-point slot; the long text still
// takes 104.5 at 11, so it stays at the smallest size and is wider than its slot.
TEST_F(DocumentPageViewControllerTest, SlotFontsFromRangeAndFace) {
    const auto page = DocumentPageViewController::create(sheet(280, 370));
    // Called for its effect: loading the view provides the page view that setText puts its labels
    // in.
    page->view();
    const struct {
        const char* what;
        TextParam param;
        std::string text;
        double size;
        std::string face;
    } cases[] = {
        {"{13, 0}: 13 points, never shrunk", TextParamMake(0, 40, 20, {13, 0}), "a text far too wide", 13,
         Theme::fontWithSize(13).name()},
        {"{11, 3}: 14 points", TextParamMake(0, 40, 20, {11, 3}), "abc", 14, Theme::fontWithSize(14).name()},
        {"{11, 3}: shrunk to 11 at most", TextParamMake(0, 40, 20, {11, 3}), "a text far too wide", 11,
         Theme::fontWithSize(11).name()},
        {"bold", TextParamBold(TextParamMake(0, 40, 20, {12, 0})), "a", 12,
         Theme::boldFontWithSize(12).name()},
        {"medium wins over bold", TextParamBold(TextParamMedium(TextParamMake(0, 40, 20, {12, 0}))), "a", 12,
         Theme::mediumFontWithSize(12).name()},
    };
    for (const auto& c : cases) {
        const auto label = page->setText(c.text, c.param);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font()->pointSize(), c.size) << c.what;
        EXPECT_EQ(label->font()->name(), c.face) << c.what;
        // The slot's third number is the baseline, and the label's top lies 0.8 of the font size
        // above it: at 13 points the top is 20 - 10.4 = 9.6.
        EXPECT_DOUBLE_EQ(label->frame().origin.y + 0.8 * c.size, 20) << c.what;
        EXPECT_EQ(label->frame().size.width, 40) << c.what;
    }
}

TEST_F(DocumentPageViewControllerTest, OneTextOverSeveralSlots) {
    const auto page = DocumentPageViewController::create(sheet(280, 370));
    page->view();
    // Three lines of one field, 20 points apart, each with a fixed size of 10.
    const std::vector<TextParam> three = {TextParamMake(10, 60, 20, {10, 0}),
                                          TextParamMake(10, 60, 40, {10, 0}),
                                          TextParamMake(10, 60, 60, {10, 0})};
    auto labels = page->setText("word", three);
    ASSERT_EQ(labels.size(), 3u);
    // Words are placed with the space that follows them, so the last word of a text keeps a
    // trailing one. Slots with nothing left to show still get a label, which keeps the result's
    // indexes equal to the slots'.
    EXPECT_EQ(labels[0]->text(), "word ");
    EXPECT_EQ(labels[1]->text(), "");
    EXPECT_EQ(labels[2]->text(), "");
    // An empty label is positioned like a filled one: its top is at 52, 8 points above the
    // baseline.
    EXPECT_DOUBLE_EQ(labels[2]->frame().origin.y + 8, 60);

    labels = page->setText(std::nullopt, three);
    EXPECT_EQ(labels.size(), 3u) << "a missing text draws empty labels";
    EXPECT_EQ(page->setText(std::nullopt, three[0])->text(), "");
}

// A value of a million letters (a restored backup can hold one) is drawn as a long one is: cut at
// its slot with "…", on one line or several, and measured no further than a slot could show.
TEST_F(DocumentPageViewControllerTest, AHugeValueDrawsItsSlotCut) {
    const auto page = DocumentPageViewController::create(sheet(280, 370));
    page->view();
    const std::string surname(1'000'000, 'a');
    // The size is counted in bytes: "слово " takes 11 in UTF-8, so the loop stops after 90,910
    // words.
    std::string words;
    while (words.size() < 1'000'000)
        words += "слово ";

    const auto fixed = page->setText(surname, TextParamMake(10, 110, 20, {12, 0}));
    EXPECT_TRUE(fixed->text().ends_with("…"));
    // The label itself must hold a shortened string, not the million letters with a clipped
    // drawing. What it holds is still wider than the slot, where fewer than twenty characters of 6
    // points fit, so its layout reports truncation too.
    EXPECT_LT(fixed->text().size(), 1000u);
    EXPECT_TRUE(fixed->textLayout().isTruncated());

    // The range runs from 13 points down to 8, and the search for a size has to end even though
    // none of them fits.
    const auto shrinking = page->setText(surname, TextParamMake(10, 110, 40, {8, 5}));
    EXPECT_EQ(shrinking->font()->pointSize(), 8) << "no size fits: the smallest, cut";
    EXPECT_TRUE(shrinking->text().ends_with("…"));

    // The first slot takes whole words and passes the rest on; only the last slot marks the cut,
    // with the "…" in place of the space after its last word.
    const auto flowed =
        page->setText(words, {TextParamMake(10, 110, 60, {10, 0}), TextParamMake(10, 110, 80, {10, 0})});
    ASSERT_EQ(flowed.size(), 2u);
    EXPECT_TRUE(flowed[0]->text().starts_with("слово слово "));
    EXPECT_TRUE(flowed[1]->text().ends_with("слово…"));

    const auto lines = page->setAttributedText(surname, 0, gfx::TextAlignment::Center,
                                               TextParamMake(10, 110, 100, {11, 0}), page->pageView());
    // A text over several lines can show more than a single slot, so the bound is wider here, yet
    // still a fiftieth of the value's million letters.
    EXPECT_TRUE(lines->text().ends_with("…"));
    EXPECT_LT(lines->text().size(), 20'000u);
}

// Every fill starts from the page picture: nothing of the previous document stays.
TEST_F(DocumentPageViewControllerTest, FillingAgainLeavesOnlyTheNewValues) {
    const auto page = DocumentPageViewController::create(sheet(280, 370));
    page->setFillBlockIphone([](templates::ZTTextDraw& draw, const model::DDocument& document) {
        draw.setFont(Theme::fontWithSize(10));
        draw.drawText(document.name(), {templates::TextLineMake(0, 200, 20)});
        draw.drawLines({templates::TextLineMake(0, 200, 22)}, 0.5, gfx::Color::black());
    });
    // Under the phone idiom this block must not run, and it fails the test if it does.
    page->setFillBlockIpad(
        [](templates::ZTTextDraw&, const model::DDocument&) { FAIL() << "the iPad fill"; });
    auto first = std::make_shared<model::DRuPassport>();
    first->setName("first");
    auto second = std::make_shared<model::DRuPassport>();
    second->setName("second");
    page->fillWithDocument(first);
    // Adds a label from outside the fill block, which the next fill has to remove as well.
    page->setText("helper text", TextParamMake(0, 100, 50, {10, 0}));
    page->fillWithDocument(second);
    EXPECT_EQ(labelTexts(*page->pageView()), std::vector<std::string>{"second"});
    EXPECT_EQ(page->pageView()->subviews().size(), 2u) << "one label and one rule";
    // labels() is empty although the page shows "second": it does not list what the block drew
    // through ZTTextDraw, and the helper's label from before the fill is gone from it.
    EXPECT_TRUE(page->labels().empty());
}

// Frames of an unchanged page compose it as one kept picture; a new fill shows at once, and a
// memory warning lets the picture go.
TEST_F(DocumentPageViewControllerTest, ASettledPageIsComposedAsOnePicture) {
    // Builds pages that are set up alike, so that a newly made one can serve as the reference for
    // one that was filled twice.
    auto makePage = [] {
        const auto page = DocumentPageViewController::create(sheet(280, 370));
        page->setFillBlockIphone([](templates::ZTTextDraw& draw, const model::DDocument& document) {
            draw.setFont(Theme::fontWithSize(10));
            draw.drawText(document.name(), {templates::TextLineMake(10, 200, 20)});
            draw.drawLines({templates::TextLineMake(10, 200, 22)}, 0.5, gfx::Color::black());
        });
        return page;
    };
    auto document = [](const char* name) {
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setName(name);
        return passport;
    };
    const auto page = makePage();
    page->fillWithDocument(document("first"));
    // The picture is kept by the controller's root view, not by the page view inside it. The plain
    // pointer stays valid because page holds that view to the end of the test.
    const auto* kept = dynamic_cast<const ui::KeepsSubtreePicture*>(page->view().get());
    ASSERT_NE(kept, nullptr) << "the page's root keeps its picture";
    for (int frame = 0; frame < 3; ++frame)
        ui::Renderer::render(*page->view(), 2);
    const auto composed = kept->subtreePicture().composedCount();
    // Says only that some frame used the kept picture; the first ones may still be drawn view by
    // view.
    EXPECT_GE(composed, 1u);

    page->fillWithDocument(document("second"));
    const auto fresh = makePage();
    fresh->fillWithDocument(document("second"));
    const auto expected = ui::Renderer::render(*fresh->view(), 2);
    // Several frames are compared because the first after a change and the later ones may be drawn
    // in different ways. Both must match the fresh page to the pixel, which a picture kept from
    // "first" would not.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(dvtest::largestDifference(*ui::Renderer::render(*page->view(), 2), *expected), 0)
            << "frame " << frame;
    EXPECT_GT(kept->subtreePicture().composedCount(), composed);

    page->didReceiveMemoryWarning();
    // Read after the warning, so that only the frame rendered next could raise it.
    const auto afterWarning = kept->subtreePicture().composedCount();
    ui::Renderer::render(*page->view(), 2);
    EXPECT_EQ(kept->subtreePicture().composedCount(), afterWarning) << "drawn view by view";
}

TEST_F(DocumentPageViewControllerTest, TitleAlphaAndEditButton) {
    const auto page = DocumentPageViewController::create(sheet(280, 370));
    EXPECT_EQ(page->preferredNavigationTitle(), "");
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setName("Паспорт");
    // The title needs the document only; nothing is filled or drawn for it.
    page->setDocument(passport);
    EXPECT_EQ(page->preferredNavigationTitle(), "Паспорт");
    EXPECT_DOUBLE_EQ(page->minNonVisibleStateAlpha(), 0.6);

    const auto delegate = std::make_shared<RecordingDelegate>();
    page->setDelegate(delegate);
    const auto items = page->preferredNavigationButtonItems();
    ASSERT_EQ(items.size(), 1u);
    // Runs the button's action directly, without a navigation bar, and the delegate must receive
    // this very page.
    items[0]->performAction();
    EXPECT_EQ(delegate->edited, std::vector<DocumentPageViewController*>{page.get()});

    page->pageDidAppear();
    EXPECT_TRUE(page->pageVisible());
    page->pageDidDisappear();
    EXPECT_FALSE(page->pageVisible());
}

// No page picture and no load block: the view is 0 wide and every helper does nothing.
TEST_F(DocumentPageViewControllerTest, WithoutAPageViewEveryHelperDoesNothing) {
    const auto page = DocumentPageViewController::create(nullptr);
    bool filled = false;
    // The block still runs without a page view, so the drawing calls inside it must cope with
    // having nowhere to draw.
    page->setFillBlockIphone([&filled](templates::ZTTextDraw& draw, const model::DDocument&) {
        filled = true;
        draw.drawText("text", {templates::TextLineMake(0, 100, 10)});
    });
    page->fillWithDocument(std::make_shared<model::DRuPassport>());
    EXPECT_TRUE(filled);
    EXPECT_EQ(page->pageView(), nullptr);
    EXPECT_EQ(page->view()->frame().size.width, 0);
    EXPECT_EQ(page->setText("text", TextParamMake(0, 10, 10, {10, 0})), nullptr);
    // The overload for several slots returns an empty list, not a null label for each slot, so
    // callers must not index it by slot.
    EXPECT_TRUE(page->setText("text", std::vector<TextParam>{TextParamMake(0, 10, 10, {10, 0})}).empty());
    page->setImage(model::DImage::initWithImage(picture(3)), gfx::Rect(0, 0, 10, 10));
    EXPECT_EQ(page->imageView(), nullptr);
    EXPECT_TRUE(page->view()->subviews().empty());
    // There is no result to check: the layout only has to get through without a page view.
    page->viewWillLayoutSubviews();
}

// The photo of the document shown now wins over a slow answer for the one shown before.
TEST_F(DocumentPageViewControllerTest, ALateAnswerOfAnEarlierFillIsDropped) {
    storetest::Account account;
    // The picture is saved first so that showing it goes through the account's queue, which leaves
    // its answer pending until settle runs.
    auto stored = model::DImage::initWithImage(picture(5));
    ASSERT_TRUE(*stored->saveWithContext(account.context));
    const auto page = DocumentPageViewController::create(sheet(280, 370));
    page->view();

    page->fillWithDocument(std::make_shared<model::DRuPassport>());
    page->setImage(stored, gfx::Rect(1, 1, 10, 10));
    page->fillWithDocument(std::make_shared<model::DRuPassport>());
    page->setImage(model::DImage::initWithImage(picture(9)), gfx::Rect(1, 1, 10, 10), 3);
    // Both requests were made before this point, so the answer for the 5-pixel picture comes after
    // the 9-pixel one was set. Were it placed, the width would be 5 or a second image view would
    // appear.
    settle(account);
    ASSERT_NE(page->imageView(), nullptr);
    EXPECT_EQ(page->imageView()->image()->pixelWidth(), 9);
    EXPECT_EQ(page->imageView()->cornerRadius(), 3);
    EXPECT_EQ(page->pageView()->subviews().size(), 1u);

    // The counterpart of the check above: the same stored picture does arrive when no later fill
    // replaces its request, so its absence before was not a failed load.
    page->setImage(stored, gfx::Rect(1, 1, 10, 10));
    settle(account);
    EXPECT_EQ(page->imageView()->image()->pixelWidth(), 5) << "the current request's answer is placed";
    EXPECT_EQ(page->pageView()->subviews().size(), 1u);
}

// The passport's stripe comes and goes with its photo: one stripe over the photo shown, none
// without a photo.
TEST_F(DocumentPageViewControllerTest, PassportStripeFollowsItsPhoto) {
    // Declared first, so it is in force when the template's path is asked for and the account is
    // opened, and is undone after them.
    core::paths::ScopedDataDirectoryForTesting data;
    const auto passportTemplate = templates::DocumentTemplateManager::templateForDocumentType(110);
    // The stripe is 72 pixels wide and is shown 36 points wide, two pixels a point.
    const auto stripe = gfx::Image::create(72, 72, 1.0)->encodePng();
    ASSERT_TRUE(stripe.ok());
    template_tests::writeFile(passportTemplate->contentURL() / "page" / "1" / "photoStripe.png",
                              std::string(stripe->begin(), stripe->end()));
    storetest::Account account;
    auto stored = model::DImage::initWithImage(picture(5));
    ASSERT_TRUE(*stored->saveWithContext(account.context));

    const auto page = templates::RuPassportPage1ViewController::create(sheet(280, 370));
    // Passing null gives a passport that has a person but no photo.
    const auto withPhoto = [](std::shared_ptr<model::DImage> photo) {
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setPerson(std::make_shared<model::DPerson>());
        passport->person()->setPhoto(std::move(photo));
        return passport;
    };
    // Two fills before settling: the stored photo's answer comes when another passport is already
    // shown, and must bring neither its photo nor a second stripe.
    page->fillWithDocument(withPhoto(stored));
    page->fillWithDocument(withPhoto(model::DImage::initWithImage(picture(9))));
    settle(account);
    ASSERT_NE(page->photoView(), nullptr);
    EXPECT_EQ(page->photoView()->image()->pixelWidth(), 9);
    EXPECT_EQ(page->photoView()->frame(), gfx::Rect(11.5, 206, 66, 88));
    ASSERT_NE(page->stripeView(), nullptr);
    // The stripe's corner lies 6 points left of and above the photo's, at 11.5 - 6 and 206 - 6.
    EXPECT_EQ(page->stripeView()->frame(), gfx::Rect(5.5, 200, 36, 36));
    // Counted among the subviews because photoView and stripeView name one view each and would not
    // reveal a leftover.
    std::size_t images = 0;
    for (const auto& subview : page->pageView()->subviews())
        images += std::dynamic_pointer_cast<ui::ImageView>(subview) ? 1 : 0;
    EXPECT_EQ(images, 2u) << "one photo and one stripe";

    page->fillWithDocument(withPhoto(nullptr));
    // The accessors must be cleared too, not just the views taken off the page.
    EXPECT_EQ(page->photoView(), nullptr);
    EXPECT_EQ(page->stripeView(), nullptr);
    EXPECT_TRUE(labelTexts(*page->pageView()).size() == page->pageView()->subviews().size())
        << "only labels are left";
}

} // namespace
