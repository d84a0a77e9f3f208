/*
 * Runs the documents list against a folder that the harness supplies: the order of its cards, its
 * placeholder, bar items and footer, the backup reminder, opening and closing a document, and
 * reordering with a save that fails. A test usually fills the folder, marks the reminder as given
 * and only then shows the list, because the list reads both when it appears. Input goes through
 * the host and the run loop is then settled, so that checks meet a finished screen; the tests of
 * animations step the loop by hand instead. Free helpers read the cards and bars back into plain
 * values to compare.
 */
#include "ListTestSupport.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/PageControlTitleView.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DUser.h"
#include "model/store/PPassword.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "support/ImageDifference.h"
#include "support/ui/PictureTest.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DocumentThumbnailCell.h"
#include "templates/pages/DocumentThumbnailView.h"
#include "viewing/DocumentAttributeGroupDataSource.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/MyDocumentsFooterView.h"
#include "viewing/MyDocumentsPlaceholderView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using viewingtest::ListHarness;
using viewingtest::sample;

namespace {

// Reads the names as the cards show them, one entry for each item of the grid. An item with no
// thumbnail cell gives "?" instead of being skipped, so a missing card shows as a mismatch at its
// own place and the later entries keep their positions.
std::vector<std::string> cardTitles(ListHarness& harness) {
    std::vector<std::string> titles;
    for (int row = 0; row < harness.grid()->numberOfItems(0); ++row) {
        const auto cell = std::dynamic_pointer_cast<templates::DocumentThumbnailCell>(
            harness.grid()->cellForItem({0, row}));
        if (!cell) {
            titles.push_back("?");
            continue;
        }
        const auto& card = *cell->thumbnailView();
        // The card spreads the name over two lines: compare its words.
        std::string words;
        // Reading by words drops line breaks and repeated spaces: "A B" on the first label and "C"
        // on the second give "A B C". The result can equal a folder name only if that name has
        // single spaces between its words.
        for (const auto& line : {card.titleLabel1()->text(), card.titleLabel2()->text()}) {
            std::istringstream stream(line);
            for (std::string word; stream >> word;)
                words += (words.empty() ? "" : " ") + word;
        }
        titles.push_back(words);
    }
    return titles;
}

// A document without a name gives an empty string, so the list keeps one entry for each document
// and can be compared with cardTitles() place by place.
std::vector<std::string> folderNames(const model::DFolder& folder) {
    std::vector<std::string> names;
    for (const auto& document : folder.documents())
        names.push_back(document->name().value_or(""));
    return names;
}

TEST(MyDocumentsViewControllerTest, ShowsTheFolderInItsOrderOrThePlaceholder) {
    ListHarness harness;
    harness.showList();
    ASSERT_TRUE(harness.list->collectionView()->placeholderView()) << "an empty folder shows the placeholder";
    EXPECT_FALSE(harness.grid()->alwaysBounceVertical());

    harness.folder->addDocuments({sample("0-full.json"), sample("100-full.json"), sample("200-full.json")});
    // The test asks for the reload itself after changing the folder; the checks that follow rely
    // on this call and not on the list noticing the change.
    harness.list->reloadDocuments();
    harness.settle();
    EXPECT_FALSE(harness.list->collectionView()->placeholderView());
    EXPECT_TRUE(harness.grid()->alwaysBounceVertical());
    EXPECT_EQ(cardTitles(harness), folderNames(*harness.folder));
    // The items are read from the folder at every reload: a change of its order shows.
    ASSERT_TRUE(harness.folder->reorderDocumentWithIndexes(0, 2));
    harness.list->reloadDocuments();
    harness.settle();
    EXPECT_EQ(cardTitles(harness), folderNames(*harness.folder));
}

// The relative luminance of a colour, as the readability guidelines define it.
double luminance(double r, double g, double b) {
    // Takes channels from 0 to 1, which is why the caller divides bytes by 255. Since linear(1) is
    // 1 and the three weights add up to 1, white gives 1 and black gives 0.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

TEST(MyDocumentsViewControllerTest, ThePlaceholderTextReadsOverTheBackdrop) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        ListHarness harness(idiom);
        harness.showList();
        const auto placeholder = harness.list->collectionView()->placeholderView();
        ASSERT_TRUE(placeholder);
        const auto& label = *placeholder->label();
        // The backdrop just left of the text, as drawn.
        const auto picture = dvtest::renderView(*harness.host().window(), 1);
        const auto frame = label.convertRectToView(label.bounds(), nullptr);
        // The picture is drawn at scale 1, so window points serve directly as pixel positions; at
        // another scale both coordinates would have to be multiplied. The sample is 20 points left
        // of the label, clear of its letters.
        const std::uint32_t backdrop =
            picture->pixel(static_cast<int>(frame.x()) - 20, static_cast<int>(frame.midY()));
        // The shifts take red, green and blue from the low 24 bits: 0x336699 gives 0x33, 0x66 and
        // 0x99, or 0.2, 0.4 and 0.6 after the division.
        const double back = luminance(((backdrop >> 16) & 0xFF) / 255.0, ((backdrop >> 8) & 0xFF) / 255.0,
                                      (backdrop & 0xFF) / 255.0);
        const auto text = label.textColor();
        const double ink = luminance(text.red, text.green, text.blue);
        // Putting the brighter value on top makes the ratio at least 1 whether the text is light
        // on dark or the reverse. The 0.05 keeps the divisor above zero; black on white gives 1.05
        // / 0.05 = 21.
        const double contrast = (std::max(back, ink) + 0.05) / (std::min(back, ink) + 0.05);
        EXPECT_GE(contrast, 3.0) << "the text fades into the backdrop";
    }
}

TEST(MyDocumentsViewControllerTest, BarItemsPerIdiom) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        ListHarness harness(idiom);
        harness.showList();
        const auto item = harness.list->navigationItem();
        if (idiom == gfx::Idiom::Phone) {
            EXPECT_EQ(item->leftBarButtonItems().size(), 1u);
            EXPECT_EQ(item->rightBarButtonItems().size(), 1u);
        } else {
            EXPECT_EQ(item->leftBarButtonItems().size(), 2u) << "settings then add, on the left";
            EXPECT_TRUE(item->rightBarButtonItems().empty());
        }
    }
}

TEST(MyDocumentsViewControllerTest, ATapOpensTheDocumentOnceAndATapOutsideClosesIt) {
    ListHarness harness;
    harness.folder->addDocuments({sample("0-full.json"), sample("100-full.json")});
    // Must come before showList(): the reminder is raised when a list with documents appears, and
    // its alert would then stand over the card that is tapped next.
    harness.skipBackupReminder();
    harness.showList();
    harness.host().tap(harness.itemCenter(0));
    harness.settle(1);
    ASSERT_TRUE(harness.list->documentPresented());
    const auto container =
        std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->document(), harness.folder->documents()[0]);
    EXPECT_TRUE(harness.list->isContainBlurView());
    EXPECT_DOUBLE_EQ(harness.list->blurViewAlpha(), 1);

    // A second choice while one is open (two quick taps) opens nothing more.
    harness.list->documentsCollectionViewDidSelectDocumentItem(*harness.list->collectionView(),
                                                               std::any(harness.folder->documents()[1]));
    harness.settle(1);
    EXPECT_EQ(harness.list->presentedContainer(), container);
    // The count of child controllers catches a second container that was added but not recorded as
    // the presented one.
    EXPECT_EQ(harness.list->childViewControllers().size(), 1u);

    // The pager's empty area beside the page closes it.
    const auto scroll = container->containerView()->scrollView();
    // The point is in the pager's scrolled coordinates, so the content offset is added to stay 4
    // points from the visible left edge whichever page is showing.
    harness.host().tap(scroll->convertPointToView({scroll->contentOffset().x + 4, 200}, nullptr));
    harness.settle(1);
    EXPECT_FALSE(harness.list->documentPresented());
    EXPECT_FALSE(harness.list->presentedContainer());
    EXPECT_FALSE(harness.list->isContainBlurView());
    EXPECT_EQ(harness.list->navigationItem()->rightBarButtonItems().size(), 1u)
        << "the list's own items are back";
}

// Escape is the open document's ✕, in both idioms; the phone turned to the text shows no bar and
// Escape leaves the text in place, until it is turned back.
TEST(MyDocumentsViewControllerTest, EscapeClosesTheOpenDocumentAsItsCloseButtonDoes) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        ListHarness harness(idiom);
        ASSERT_TRUE(harness.openFirst({sample("0-full.json")}));
        ASSERT_TRUE(harness.list->documentPresented());
        // Sends one key and lets the screen settle for a second, so the next key meets a finished
        // open, turn or close and not an animation.
        const auto press = [&](ui::Key key) {
            ui::KeyPress keyPress;
            keyPress.key = key;
            harness.host().key(keyPress);
            harness.settle(1);
        };
        if (idiom == gfx::Idiom::Phone) {
            press(ui::Key::F3);
            press(ui::Key::Escape);
            EXPECT_TRUE(harness.list->documentPresented()) << "turned, the text stays";
            press(ui::Key::F3);
        }
        press(ui::Key::Escape);
        EXPECT_FALSE(harness.list->documentPresented());
        EXPECT_FALSE(harness.list->isContainBlurView());
        press(ui::Key::Escape);
        // A list that had been popped by the second Escape would no longer have a navigation
        // controller.
        EXPECT_TRUE(harness.list->navigationController()) << "the list itself stays";
    }
}

// An open document has no field: Escape closes it as ✕ does, on both devices, and the blur
// goes; a second Escape on the list opens nothing. What stands over its pages folds
// first, the document staying open: a copy bubble over its text (the phone's turned text, the
// tablet's by the switch) with its lit row, or the opened send panel.
enum class OverTheDocument { Nothing, CopyBubble, SendPanel };

// Needs an open document and a choice other than Nothing, which would fall through to the copy
// bubble. Its assertions leave only this helper, so the caller has to look for a fatal failure
// before going on.
void putOver(ListHarness& harness, DocumentPageContainerViewController& container, OverTheDocument what) {
    if (what == OverTheDocument::SendPanel) {
        const auto panel = container.containerView()->sendPanel();
        harness.host().tap(panel->convertPointToView({10, 10}, nullptr));
        harness.settle(1);
        ASSERT_TRUE(panel->opened());
        return;
    }
    const auto text = harness.tapTheTextsFirstRow(container);
    ASSERT_TRUE(text);
    ASSERT_TRUE(text->dataSource()->popover());
}

// The counterpart of putOver(), to be called with the same choice after one Escape. For the bubble
// it checks the table's selection too, since the tap that raised the bubble also selected the row.
void expectFolded(DocumentPageContainerViewController& container, OverTheDocument what) {
    if (what == OverTheDocument::SendPanel) {
        EXPECT_FALSE(container.containerView()->sendPanel()->opened()) << "the panel folds first";
        return;
    }
    const auto text = container.containerView()->documentTextDescriptionView();
    EXPECT_FALSE(text->dataSource()->popover()) << "the bubble goes first";
    EXPECT_TRUE(text->tableView()->indexPathsForSelectedRows().empty()) << "no row stays lit";
}

TEST(MyDocumentsViewControllerTest, EscapeFoldsWhatStandsOverTheOpenDocumentThenClosesIt) {
    // Two devices by three choices make six runs, each with a new harness, so nothing opened in
    // one run can take the Escape of the next.
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const auto what : {OverTheDocument::Nothing, OverTheDocument::CopyBubble, OverTheDocument::SendPanel}) {
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Phone ? "phone" : "tablet") + ", " +
                         (what == OverTheDocument::Nothing      ? "nothing over it"
                          : what == OverTheDocument::CopyBubble ? "the copy bubble"
                                                                : "the send panel"));
            ListHarness harness(idiom);
            harness.folder->addDocuments({sample("0-full.json")});
            harness.skipBackupReminder();
            harness.showList();
            harness.host().tap(harness.itemCenter(0));
            harness.settle(1);
            const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
                harness.list->presentedContainer());
            ASSERT_TRUE(container);
            if (what != OverTheDocument::Nothing) {
                putOver(harness, *container, what);
                // A failed assertion inside putOver() returns only from putOver(). Without this
                // check the test would go on to press Escape with nothing standing over the
                // document, and report a misleading failure.
                if (HasFatalFailure())
                    return;
                harness.host().pressKey(host::Key::Escape);
                harness.settle(1);
                expectFolded(*container, what);
                // Comparing the container's pointer shows that the document was neither closed nor
                // closed and opened again by the Escape that folded what stood over it.
                ASSERT_EQ(harness.list->presentedContainer(), container) << "the document stays open";
                // Only this pair needs the extra steps, because the phone reached the text by
                // being turned. One Escape has folded the bubble, the next changes nothing, and F3
                // turns the phone back so that the closing Escape below can work. The tablet
                // reached its text by the switch and has nothing to turn back.
                if (idiom == gfx::Idiom::Phone && what == OverTheDocument::CopyBubble) {
                    // Turned to the text the phone shows no bar: Escape closes nothing until turned back.
                    harness.host().pressKey(host::Key::Escape);
                    harness.settle(1);
                    ASSERT_EQ(harness.list->presentedContainer(), container) << "turned, the text stays";
                    harness.host().pressKey(host::Key::F3);
                    harness.settle(1);
                }
            }
            // For Nothing this is the first Escape of the run; in the other runs it follows the
            // one that folded the bubble or the panel.
            harness.host().pressKey(host::Key::Escape);
            harness.settle(1);
            EXPECT_FALSE(harness.list->documentPresented());
            EXPECT_FALSE(harness.list->presentedContainer());
            EXPECT_FALSE(harness.list->isContainBlurView());
            harness.host().pressKey(host::Key::Escape);
            harness.settle(1);
            EXPECT_FALSE(harness.list->presentedContainer());
        }
    }
}

// The list's own bar: its title, the gear and "+" (on the tablet both at the left), and "+" opens
// the create screen.
void expectTheListsOwnBar(ListHarness& harness) {
    // Leaves the create screen on top of the list, so on a given harness this has to be the last
    // check.
    const auto item = harness.list->navigationItem();
    ASSERT_TRUE(item->titleView());
    EXPECT_EQ(dvtest::shownText(*item->titleView()), LocalizedStringForKey("screens.documentlist.title"));
    const bool pad = gfx::Screen::main().idiom() == gfx::Idiom::Pad;
    ASSERT_EQ(item->leftBarButtonItems().size(), pad ? 2u : 1u) << "the gear (and the tablet's \"+\")";
    ASSERT_EQ(item->rightBarButtonItems().size(), pad ? 0u : 1u);
    // The factory is replaced by one that returns a controller made here, so the check can tell by
    // its pointer that "+" pushed this very screen. The lambda holds its own shared pointer and
    // stays valid after the helper returns.
    const auto create = DorvellaViewController::create();
    DorvellaScreens::shared().makeCreateDocument = [create] { return create; };
    // On the tablet "+" is the second item on the left, after the gear; on the phone it is the
    // only one on the right. The sizes asserted above make both indexes valid.
    harness.user().tap(pad ? *item->leftBarButtonItems()[1] : *item->rightBarButtonItems()[0]);
    harness.settle(1);
    EXPECT_EQ(harness.navigation()->topViewController(), create) << "\"+\" adds a document";
}

// The open document's bar: its title and ✕ (which closes it) with ✎ or, on the tablet, the switch
// to the text.
void expectTheDocumentsBar(ListHarness& harness) {
    // Expects a document to be open and leaves it closed, since the last step taps ✕. A caller can
    // therefore go straight on to check the list's own bar.
    const auto container =
        std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
    ASSERT_TRUE(container);
    const auto item = harness.list->navigationItem();
    // The title view must be the container's own object, not just one with the same words; the
    // text is read only for the failure message.
    EXPECT_EQ(item->titleView(), container->titleView())
        << (item->titleView() ? dvtest::shownText(*item->titleView()) : "none");
    ASSERT_FALSE(item->leftBarButtonItems().empty());
    EXPECT_EQ(item->rightBarButtonItems().size(), 1u) << "✎, or the tablet's switch";
    harness.user().tap(*item->leftBarButtonItems()[0]);
    harness.settle(1);
    EXPECT_FALSE(harness.list->documentPresented()) << "✕ closes the document";
}

// Taps that come while a document opens or closes (a double click on a card, a tap beside the page
// as it grows, taps while it goes) leave the bar wholly the open document's or wholly the list's,
// and each of its buttons does what it shows. The animations run on the clock.
TEST(MyDocumentsViewControllerTest, TapsDuringAnOpenOrACloseLeaveTheBarWhole) {
    // Each entry starts from a list of two documents with the reminder given and the animations
    // running on the clock. It sends its taps and returns without waiting, leaving the final
    // settling to the loop below.
    const struct {
        const char* what;
        std::function<void(ListHarness&)> taps;
    } cases[] = {
        {"a double tap on a card",
         [](ListHarness& harness) {
             // The card's place is worked out before the first tap, so both taps land on the same
             // point whatever the opening document does to the screen in between.
             const gfx::Point card = harness.itemCenter(0);
             harness.host().tap(card);
             // Moves the loop on by 0.08 seconds only, so the second tap arrives while the open is
             // under way. Settling for a second here would turn the case into two separate taps.
             core::RunLoop::main().runFor(0.08);
             harness.host().tap(card);
         }},
        {"a tap at the edge while the page grows",
         [](ListHarness& harness) {
             harness.host().tap(harness.itemCenter(0));
             core::RunLoop::main().runFor(0.12);
             harness.host().tap({4, 240});
         }},
        {"a tap beside the page, then a tap on the card while the page goes",
         [](ListHarness& harness) {
             const gfx::Point card = harness.itemCenter(0);
             harness.host().tap(card);
             // This case needs the open to be finished first, so it settles in full; only the tap
             // on the card, 0.1 seconds after the one at the edge, falls into the close.
             harness.settle(1);
             harness.host().tap({4, 240});
             core::RunLoop::main().runFor(0.1);
             harness.host().tap(card);
         }},
        {"a double tap beside the open page",
         [](ListHarness& harness) {
             harness.host().tap(harness.itemCenter(0));
             harness.settle(1);
             harness.host().tap({4, 240});
             core::RunLoop::main().runFor(0.08);
             harness.host().tap({4, 240});
         }},
    };
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (idiom == gfx::Idiom::Pad ? ", tablet" : ", phone"));
            ListHarness harness(idiom);
            harness.folder->addDocuments({sample("0-full.json"), sample("100-full.json")});
            harness.skipBackupReminder();
            harness.showList();
            // Instant animations would leave no moment between start and end for a tap to fall
            // into. It is set again for each new harness, once the list is already on screen.
            ui::Animator::main().setInstant(false);
            c.taps(harness);
            harness.settle(2);
            // Both endings are accepted: a case may leave the document open or closed. If it is
            // open, its bar is checked and ✕ closes it, so both ways arrive at the list, whose bar
            // is checked next.
            if (harness.list->documentPresented())
                expectTheDocumentsBar(harness);
            ASSERT_FALSE(harness.list->documentPresented());
            EXPECT_FALSE(harness.list->presentedContainer());
            expectTheListsOwnBar(harness);
        }
    }
}

// Which of the bar's pictures a bar button shows: the gear, "+", ✕ or ✎.
std::string barPicture(const ui::BarButtonItem& item) {
    // Compares pixels, not names: a picture matches only when the largest difference is 0. The
    // tests before the comparison keep a button without an image, or a picture that was not found,
    // from being dereferenced. With no match the result is "?", which equals none of the expected
    // names.
    for (const char* name :
         {"navigationBarSettings", "navigationBarCreate", "navigationBarClose", "navigationBarEdit"})
        if (const auto image = gfx::imageNamed(name);
            image && item.image() && dvtest::largestDifference(*image, *item.image()) == 0)
            return name;
    return "?";
}

// At every frame of an open and of a close (on the tablet also with a turn in the middle of the
// open, as F3 makes), the bar's title and its first button belong to one screen: the list's title
// with the gear, or the document's with ✕.
TEST(MyDocumentsViewControllerTest, EveryFrameOfAnOpenAndACloseShowsOneScreensBar) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const bool turn : {false, true}) {
            // Leaves three runs: the phone, the tablet, and the tablet turned. A turned phone
            // shows the text without a bar, so there would be no title and button to compare.
            if (turn && idiom == gfx::Idiom::Phone)
                continue;
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Pad ? "tablet" : "phone") +
                         (turn ? ", turned" : ""));
            ListHarness harness(idiom);
            harness.folder->addDocuments({sample("0-full.json"), sample("100-full.json")});
            harness.skipBackupReminder();
            harness.showList();
            ui::Animator::main().setInstant(false);
            const auto item = harness.list->navigationItem();
            // The title decides the owner: the list's title calls for the gear, any other for ✕.
            // Where there is no title view the item's plain title is used. The first assertion
            // returns from the lambda before an empty button list is indexed.
            const auto expectOneOwner = [&](const std::string& when) {
                ASSERT_FALSE(item->leftBarButtonItems().empty()) << when;
                const auto& titleView = item->titleView();
                const std::string title = titleView ? dvtest::shownText(*titleView) : item->title();
                const bool lists = title == LocalizedStringForKey("screens.documentlist.title");
                EXPECT_EQ(barPicture(*item->leftBarButtonItems()[0]),
                          lists ? "navigationBarSettings" : "navigationBarClose")
                    << when << ", beside the title " << title;
            };
            // Advances one frame and then checks, so the first check, labelled 0 s, is made one
            // frame after the start. Going frame by frame catches a mixed bar that lasts a single
            // frame, which a check after settling would miss.
            const auto everyFrameFor = [&](double seconds, const std::string& what) {
                for (double t = 0; t < seconds; t += ui::Animator::kFrameInterval) {
                    core::RunLoop::main().runFor(ui::Animator::kFrameInterval);
                    expectOneOwner(what + " at " + std::to_string(t) + " s");
                }
            };
            expectOneOwner("the list");
            harness.host().tap(harness.itemCenter(0));
            // The open is split at 0.05 seconds so that the turn comes while the page is still
            // growing; the full second afterwards covers the rest of the open.
            everyFrameFor(0.05, "the open");
            if (turn)
                harness.host().turnDevice(true);
            everyFrameFor(1, "the open");
            ASSERT_TRUE(harness.list->documentPresented());
            EXPECT_EQ(barPicture(*item->leftBarButtonItems()[0]), "navigationBarClose");
            harness.user().tap(*item->leftBarButtonItems()[0]);
            everyFrameFor(1, "the close");
            EXPECT_FALSE(harness.list->documentPresented());
            EXPECT_EQ(barPicture(*item->leftBarButtonItems()[0]), "navigationBarSettings");
        }
    }
}

TEST(MyDocumentsViewControllerTest, TheBackupReminderComesOnceAndOnlyWithDocuments) {
    ListHarness harness;
    harness.showList();
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "no reminder for an empty folder";
    // The flag must stay unset while the folder is empty, or the person would get no reminder once
    // there are documents to back up.
    EXPECT_FALSE(Environment::sharedEnvironment()->isBackupReminderActionCompleted());

    harness.folder->addDocuments({sample("0-full.json")});
    harness.showList();
    const auto alert = ui::AlertBase::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Внимание!");
    // The flag is already set while the alert is still on screen, so showing the reminder is what
    // counts, not how it is answered.
    EXPECT_TRUE(Environment::sharedEnvironment()->isBackupReminderActionCompleted());
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    harness.settle();

    // showList() makes a new controller each time, so the reminder's having been given has to be
    // remembered outside the list, in the shared environment.
    harness.showList();
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "given once only";
}

TEST(MyDocumentsViewControllerTest, TheBackupReminderGoesUnderTheCoverAndStaysGiven) {
    ListHarness harness;
    harness.folder->addDocuments({sample("0-full.json")});
    harness.showList();
    const auto alert = ui::AlertBase::visibleAlert();
    ASSERT_TRUE(alert);
    // The title makes sure that the alert is the reminder, so the check after the cover does not
    // pass on account of some other alert.
    ASSERT_EQ(alert->title(), "Внимание!");
    // To the background: the list is made ready for the cover (what the cover runs first), and its
    // reminder does not outlive that.
    harness.list->prepareForAskPassword();
    harness.settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "nothing of the list shows over the cover";
    EXPECT_TRUE(Environment::sharedEnvironment()->isBackupReminderActionCompleted()) << "it was given";
}

TEST(MyDocumentsViewControllerTest, DocumentsOfOneTypeAskForItsTemplateOnce) {
    ListHarness harness;
    // The first two documents are of one type and the third of another, so three documents should
    // ask for two templates.
    const auto two = std::vector{sample("0-full.json"), sample("0-empty.json"), sample("100-full.json")};
    const auto missing = MyDocumentsViewController::missingTemplates(two);
    // A set drops repeats, so its size equals that of the list only when no template identifier
    // came twice.
    std::set<long> identifiers;
    for (const auto& documentTemplate : missing)
        identifiers.insert(documentTemplate->identifier());
    EXPECT_EQ(identifiers.size(), missing.size()) << "no template twice";
    // The footer part needs both templates to be missing. Where some are installed the count
    // differs, and the rest is skipped and not failed.
    if (missing.size() != 2)
        GTEST_SKIP() << "templates installed in this environment";
    harness.folder->addDocuments(two);
    harness.showList();
    const auto footer = harness.list->myDocumentsView()->footerView();
    ASSERT_TRUE(footer) << "missing templates show the footer";
    // Bytes are divided by 1024 twice: 1,572,864 bytes make 1.5, which is looked for as "(1,5".
    const double megabytes =
        templates::DocumentTemplateManager::templatesSizeInBytes(missing, false, true) / 1024.0 / 1024.0;
    char expected[64];
    // The opening bracket is part of the searched text so that the number matches from its first
    // digit: "(1,5" is not found in "(11,5", while "1,5" would be.
    std::snprintf(expected, sizeof expected, "(%.1f", megabytes);
    // The size is written with the Russian decimal comma.
    std::replace(std::begin(expected), std::end(expected), '.', ',');
    EXPECT_NE(footer->text().find(expected), std::string::npos) << footer->text();
    // The footer's top plus its height equals the height of the view, so its lower edge rests on
    // the view's bottom; a footer still below the screen would give a larger sum.
    EXPECT_DOUBLE_EQ(footer->frame().origin.y + footer->frame().size.height,
                     harness.list->view()->bounds().size.height)
        << "slid up into view";
}

TEST(MyDocumentsViewControllerTest, ALongPressDragReordersTheFolder) {
    ListHarness harness;
    harness.folder->addDocuments({sample("0-full.json"), sample("100-full.json"), sample("200-full.json")});
    harness.skipBackupReminder();
    harness.showList();
    const auto before = folderNames(*harness.folder);
    // Both centres are taken before the press, because the cells move aside once the drag is under
    // way.
    const auto start = harness.itemCenter(0);
    const auto target = harness.itemCenter(2);
    auto& loop = core::RunLoop::main();
    harness.host().mouseDown(start);
    // Holding still for 0.7 seconds is what turns the press into a reorder. The assertion comes
    // before any movement, so a press that was not recognised fails here and not as a wrong order
    // at the end.
    loop.runFor(0.7);
    ASSERT_TRUE(harness.grid()->isReordering());
    // Ten moves of a tenth of the way each, with time between them, let the grid follow the
    // pointer; at step 10 the point is exactly the target, where the button is released after a
    // pause.
    for (int step = 1; step <= 10; ++step) {
        loop.runFor(0.03);
        harness.host().mouseDragged(
            {start.x + (target.x - start.x) * step / 10, start.y + (target.y - start.y) * step / 10});
    }
    loop.runFor(0.5);
    harness.host().mouseUp(target);
    harness.settle(1);
    // The first document moves to the end and the others close up: A, B, C becomes B, C, A. A swap
    // of the two ends would give C, B, A and fail.
    EXPECT_EQ(folderNames(*harness.folder), (std::vector{before[1], before[2], before[0]}));
    EXPECT_EQ(cardTitles(harness), folderNames(*harness.folder));
}

} // namespace

namespace {

// A folder of a real account whose files go away under it: the next save fails.
TEST(MyDocumentsReorderSaveTest, AFailedSaveIsToldAndTheSavedOrderComesBack) {
    ListHarness harness;
    const auto domain = model::Domain::create(harness.dataDirectory());
    std::shared_ptr<model::DAccount> account;
    // The account is created on the domain's own queue. An assertion that fails inside the lambda
    // leaves only the lambda, so the account is checked again outside before it is used.
    domain->queue()->sync([&] {
        auto created = model::DAccount::createAccountWithPassword(model::PPassword::pinPassword("1234"),
                                                                  domain->accountsURL(), domain);
        ASSERT_TRUE(created.ok());
        account = *created;
    });
    ASSERT_TRUE(account);
    // The harness hands out its folder member at the moment it is asked, so replacing the member
    // before showList() is enough to make the list show the account's folder.
    harness.folder = account->user()->folders().front();
    harness.folder->addDocuments({sample("0-full.json"), sample("100-full.json"), sample("200-full.json")});
    core::Result<bool> saved = false;
    domain->queue()->sync([&] { saved = harness.folder->saveWithError(); });
    // The result carries an error or a flag, and both must be good. This first save puts on disk
    // the order that has to come back later; without it the failed save would have nothing to
    // return to.
    ASSERT_TRUE(saved.ok() && *saved);
    const auto before = folderNames(*harness.folder);
    harness.skipBackupReminder();
    harness.showList();

    // The files are removed once the list is showing, so the save started by the move is the first
    // to find them gone.
    std::filesystem::remove_all(account->accountURL());
    harness.list->documentsCollectionViewDidMoveItem(*harness.list->collectionView(), 0, 2);
    // Checked before the run loop turns again, while the failure has not yet been told: the folder
    // already has the moved order, although it will not last.
    EXPECT_NE(folderNames(*harness.folder), before) << "the new order shows at once";
    // The outcome of the save arrives through the run loop, so the alert is waited for and not
    // expected at once.
    ASSERT_TRUE(ListHarness::waitFor([] { return ui::AlertBase::visibleAlert() != nullptr; }));
    harness.settle();
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), LocalizedStringForKey("screens.documentlist.reorder.error.message"));
    EXPECT_EQ(folderNames(*harness.folder), before) << "back to the order on disk";
    // The cards are compared as well as the folder, since an order restored only in the model
    // would leave the moved cards on screen.
    EXPECT_EQ(cardTitles(harness), before);
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    harness.settle();
    // Lets the queue's work finish while the domain, the account and the harness still exist,
    // before the end of the test destroys them.
    domain->queue()->drain();
}

} // namespace
