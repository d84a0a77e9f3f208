/*
 * Drives the create screen as a user would, with taps, drags and keys, and checks which package it
 * shows, which cards stand in its grid and where an editor leads. A test builds a CreateScreen for
 * one look and one set of installed packages; that lays out the template directories, the shared
 * package manager and the remembered package first and pushes the screen last. Expected cards come
 * from titlesOf, which reads the createdocument list directly, and are compared with the grid's
 * data source. Services and environment are process-wide, so each CreateScreen sets its own start.
 */
#include "EditingTestSupport.h"
#include "editing/CreateDocumentPackages.h"
#include "editing/CreateDocumentViewController.h"
#include "editing/EditNotesViewController.h"
#include "editing/EditingWiring.h"
#include "foundation/ui/ZFDropDownRowView.h"
#include "foundation/ui/ZFDropDownView.h"
#include "support/ui/PictureLooks.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/pages/DocumentThumbnailCell.h"
#include "templates/pages/DocumentThumbnailView.h"
#include "viewing/DocumentsCollectionView.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using dvtest::kLooks;
using dvtest::Look;
using edittest::EditorHarness;

// The create screen on the documents stack of a signed-in account, with the packages' templates
// in place as an install leaves them and the package remembered from an earlier visit, if any.
struct CreateScreen {
    CreateScreen(Look look, const std::vector<long>& installed, std::optional<long> remembered = std::nullopt)
        : app(look.idiom, look.language) {
        // Makes bare directories, one named 1 under each template's own, with no files in them;
        // the cases rely on that being enough for the manager to count a package as installed. An
        // empty list makes none.
        for (const long type : installed)
            for (const auto& documentTemplate : manager->packageWithType(type)->documentTemplates())
                std::filesystem::create_directories(documentTemplate->templateDirectory() / "1");
        // The lambda holds its own shared pointer, so the manager lives on in the shared slot
        // after this fixture is gone, until the slot is set again.
        DorvellaServices::shared().packageManager = [m = manager] { return m; };
        // Set for nullopt too, so a case states its starting value instead of inheriting one from
        // the case before.
        Environment::sharedEnvironment()->setLastSelectedDocumentPackageType(remembered);
        // Comes after the three steps above, so the screen finds its packages and the remembered
        // one in place. The push is animated, and the frames the helpers read are final once it
        // has settled.
        app.navigation->pushViewController(screen, true);
        EditorHarness::settle(1);
    }

    dvtest::ViewFinder find() const { return dvtest::ViewFinder(app.host->window()); }
    dvtest::Driver user() const { return dvtest::Driver(*app.host); }

    // The bottom of what covers the grid's top: the bar, and the drop-down when there is one.
    double coveredTop() const {
        // Converting to a null view gives window coordinates, which lets the bar, the drop-down
        // and the cards be compared although they sit in different views. The drop-down counts
        // with kDropDownHeight instead of its own bounds height, so an unfolded list would not
        // push the result down. A bar ending at 64 and a drop-down ending at 108 give 108.
        const auto& bar = *app.navigation->navigationBar();
        double top = bar.convertRectToView(bar.bounds(), nullptr).maxY();
        if (const auto& dropDown = screen->createView()->dropDownView())
            top = std::max(
                top, dropDown
                         ->convertRectToView(
                             {0, 0, dropDown->bounds().width(), CreateDocumentView::kDropDownHeight}, nullptr)
                         .maxY());
        return top;
    }
    // The window's top edge of the highest card the grid shows.
    double firstCardTop() const {
        // Stays 1e9 when no cell is visible, so a check with an upper limit on the gap fails on an
        // empty grid.
        double top = 1e9;
        for (const auto& cell : screen->collectionView()->collectionView()->visibleCells())
            top = std::min(top, cell->convertRectToView(cell->bounds(), nullptr).y());
        return top;
    }
    // The card whose title reads `title`, the grid dragged up until it shows.
    std::shared_ptr<ui::View> card(const std::string& title) const {
        const auto grid = screen->collectionView()->collectionView();
        const auto isCard = [&title](const ui::View& view) {
            // Matches the start of the card's text: rfind from position 0 can succeed at 0 alone,
            // so text following the title does no harm. The cast comes first and turns other kinds
            // of view away.
            return dynamic_cast<const templates::DocumentThumbnailCell*>(&view) &&
                   dvtest::shownText(view).rfind(title, 0) == 0;
        };
        // Looks before it drags, so a card already in sight leaves the grid where it is. Five
        // drags of 200 bound the search for a title that is not there.
        for (int drag = 0; drag < 5 && find().all(isCard).empty(); ++drag)
            user().drag(grid, {0, -200}, 0.3, 0.2);
        return find().where(isCard, "the card " + title);
    }
    // Reads the data source, not the cells, so cards scrolled out of sight count as well. The
    // notes type is written as "notes" here and in titlesOf alike, which keeps the two lists
    // comparable. The any_cast throws if an item is anything but a document type pointer.
    std::vector<std::string> cardTitles() const {
        std::vector<std::string> titles;
        for (const auto& item : screen->collectionView()->dataSource()->items()) {
            const auto type = std::any_cast<model::DDocumentType::Pointer>(item);
            titles.push_back(type->code() == model::DDocumentType::notesType()->code() ? "notes"
                                                                                       : type->name());
        }
        return titles;
    }

    // Members are built in this order, so the harness is up before the manager and the screen are
    // created.
    EditorHarness app;
    std::shared_ptr<templates::DocumentPackageManager> manager = templates::DocumentPackageManager::create();
    std::shared_ptr<CreateDocumentViewController> screen = CreateDocumentViewController::create();
};

// The expected counterpart of cardTitles, in the same order and with the same word for notes; the
// two must change together.
std::vector<std::string> titlesOf(std::optional<long> package) {
    std::vector<std::string> titles;
    for (const auto& type : createdocument::documentItemsForPackage(package))
        titles.push_back(type->code() == model::DDocumentType::notesType()->code() ? "notes" : type->name());
    return titles;
}

TEST(CreateDocumentScreen, ShowsTheRightPackageWithItsFirstRowClearOfTheBars) {
    // The last case is the one with a fallback: package 0 is remembered but just 1 is installed,
    // so 1 must be shown.
    const struct {
        const char* what;
        std::vector<long> installed;
        std::optional<long> remembered;
        std::optional<long> shown;
    } cases[] = {
        {"nothing installed", {}, std::nullopt, std::nullopt},
        {"the Russian package", {0}, std::nullopt, 0},
        {"the Ukrainian package", {1}, std::nullopt, 1},
        {"both, the Ukrainian remembered", {0, 1}, 1, 1},
        {"the remembered one was removed", {1}, 0, 1},
    };
    for (const Look look : kLooks)
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + look.suffix();
            CreateScreen create(look, c.installed, c.remembered);
            const auto view = create.screen->createView();
            EXPECT_EQ(create.screen->shownPackage(), c.shown) << what;
            // The screen writes back what it shows: with 0 remembered and 1 installed, the stored
            // value becomes 1. With nothing shown, the stored value must be the one the case began
            // with.
            EXPECT_EQ(Environment::sharedEnvironment()->lastSelectedDocumentPackageType(),
                      c.shown ? c.shown : c.remembered)
                << what;
            EXPECT_EQ(view->dropDownView() != nullptr, c.installed.size() == 2) << what;
            // The view may keep an empty view that is hidden, so being present is not enough to
            // count as showing.
            EXPECT_EQ(view->emptyView() != nullptr && !view->emptyView()->isHidden(), c.installed.empty())
                << what;
            // Without cards there is no first row to measure.
            if (c.installed.empty())
                continue;
            EXPECT_EQ(create.cardTitles(), titlesOf(c.shown)) << what;
            // The first row stands in full below the bars, one grid gap under them, not under them
            // and not pushed down the screen.
            const double gap = create.firstCardTop() - create.coveredTop();
            EXPECT_GE(gap, 0) << what;
            EXPECT_LE(gap, look.idiom == gfx::Idiom::Pad ? 60 : 40) << what;
        }
}

TEST(CreateDocumentScreen, TheDropDownSwitchesThePackageAndRemembersIt) {
    for (const Look look : kLooks) {
        // Nothing is remembered, so the first installed package, 0, is the starting point and the
        // switch to 1 is a real change.
        CreateScreen create(look, {0, 1});
        EXPECT_EQ(create.screen->shownPackage(), 0);
        const auto dropDown = create.screen->createView()->dropDownView();
        // Comparing with a std::string compares the characters, even where the language is a plain
        // C string.
        const auto ukraine = look.language == std::string("uk") ? "Україна" : "Украина";
        create.user().tap(dropDown->headerView());
        EditorHarness::settle(1);
        // Stops here if the list did not unfold, since the tap on a row below needs the rows in
        // place.
        ASSERT_TRUE(dropDown->isExpanded());
        create.user().tap(std::static_pointer_cast<ui::View>(dropDown->rowViews().at(1)));
        EditorHarness::settle(1);
        EXPECT_TRUE(dropDown->isCollapsed());
        EXPECT_EQ(create.screen->shownPackage(), 1);
        EXPECT_EQ(create.cardTitles(), titlesOf(1));
        EXPECT_EQ(Environment::sharedEnvironment()->lastSelectedDocumentPackageType(), 1);
        EXPECT_EQ(dvtest::shownText(*dropDown->headerView()), ukraine);
        EXPECT_GE(create.firstCardTop(), create.coveredTop()) << look.suffix();
    }
}

// No field has the keyboard on this screen: the unfolded list itself must hear Escape, which folds
// it as a tap on its header does, choosing nothing; folded, it gives the keys back to the screen,
// where Escape is Cancel.
TEST(CreateDocumentScreen, EscapeFoldsTheDropDownWithoutChoosingAndThenLeavesAsCancelDoes) {
    for (const Look look : kLooks) {
        CreateScreen create(look, {0, 1});
        const auto dropDown = create.screen->createView()->dropDownView();
        auto& host = *create.app.host;
        // The second round proves that a list folded by Escape can be unfolded again and still
        // takes and returns the keyboard.
        for (int round = 0; round < 2; ++round) {
            create.user().tap(dropDown->headerView());
            EditorHarness::settle(1);
            ASSERT_TRUE(dropDown->isExpanded()) << look.suffix();
            // Moves within the list first, so Escape is shown to drop a row reached by key and not
            // just to fold an untouched list. The package must still be 0 afterwards.
            host.pressKey(ui::Key::Down);
            host.pressKey(ui::Key::Escape);
            EditorHarness::settle(1);
            EXPECT_TRUE(dropDown->isCollapsed()) << look.suffix() << " round " << round;
            EXPECT_FALSE(dropDown->isFirstResponder()) << look.suffix();
            EXPECT_TRUE(create.screen->isFirstResponder()) << look.suffix();
            EXPECT_TRUE(create.screen->navigationController()) << "one Escape, one step: the screen stays";
            EXPECT_EQ(create.screen->shownPackage(), 0) << look.suffix();
            EXPECT_EQ(dvtest::shownText(*dropDown->headerView()),
                      look.language == std::string("uk") ? "Росія" : "Россия");
        }
        // A row chosen with the list unfolded by a tap leaves the keyboard free as well.
        create.user().tap(dropDown->headerView());
        EditorHarness::settle(1);
        create.user().tap(std::static_pointer_cast<ui::View>(dropDown->rowViews().at(1)));
        EditorHarness::settle(1);
        EXPECT_TRUE(dropDown->isCollapsed());
        EXPECT_TRUE(create.screen->isFirstResponder()) << look.suffix() << ": the keys are back with the screen";
        EXPECT_EQ(create.screen->shownPackage(), 1);
        // Asks the view for its drop-down afresh, because the pointer taken at the start would go
        // on answering even if the choice had put another one in its place.
        EXPECT_TRUE(create.screen->createView()->dropDownView()->isCollapsed());
        host.pressKey(ui::Key::Escape);
        EditorHarness::settle(1);
        // A controller taken off the stack has no navigation controller, which is how the test
        // sees that the screen has left.
        EXPECT_FALSE(create.screen->navigationController()) << look.suffix() << ": Escape is Cancel";
    }
}

TEST(CreateDocumentScreen, APackageChosenAfterScrollingDownShowsItsCardsFromTheTop) {
    for (const Look look : kLooks) {
        CreateScreen create(look, {0, 1});
        // Down to the last card of the longer Russian grid.
        const auto russian = titlesOf(0);
        // The test needs the first grid to be the longer one: scrolled to its end, it can stand at
        // an offset the shorter grid does not reach.
        ASSERT_GT(russian.size(), titlesOf(1).size());
        // "notes" is the word of titlesOf and not a title on a card, so card() could not find it;
        // the card before it is taken then.
        const auto lastTitle = russian.back() == "notes" ? russian[russian.size() - 2] : russian.back();
        // The call is made for its side effect as much as its result: card() drags the grid down
        // to the last card.
        ASSERT_TRUE(create.card(lastTitle)) << look.suffix();
        EditorHarness::settle(1);
        const auto dropDown = create.screen->createView()->dropDownView();
        create.user().tap(dropDown->headerView());
        EditorHarness::settle(1);
        create.user().tap(std::static_pointer_cast<ui::View>(dropDown->rowViews().at(1)));
        EditorHarness::settle(1);
        ASSERT_EQ(create.screen->shownPackage(), 1);
        // Cards show at once, without a drag, and the first row stands just under the bars.
        const auto grid = create.screen->collectionView()->collectionView();
        // An offset carried over from the longer grid could leave the shorter one wholly out of
        // view, with no cell visible.
        EXPECT_FALSE(grid->visibleCells().empty()) << look.suffix();
        const double gap = create.firstCardTop() - create.coveredTop();
        EXPECT_GE(gap, 0) << look.suffix();
        EXPECT_LE(gap, look.idiom == gfx::Idiom::Pad ? 60 : 40) << look.suffix();
    }
}

// The list the create screen hands over to after an add: an empty screen standing for it.
class ListStandIn : public DorvellaViewController {
public:
    static std::shared_ptr<ListStandIn> create() { return ui::make<ListStandIn>(); }

protected:
    ListStandIn() = default;
};

TEST(CreateDocumentScreen, ANoteCreatedFromItsCardIsStoredAndTheListTakesOver) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        CreateScreen create({idiom, "ru"}, {0});
        editing::wireScreens();
        std::shared_ptr<ListStandIn> list;
        DorvellaScreens::shared().makeDocumentsList = [&list] {
            // Kept outside the lambda so the test can compare it with the top controller; it stays
            // null if the screen never asks for a list.
            list = ListStandIn::create();
            return list;
        };
        create.user().tap(create.card("Заметки"));
        EditorHarness::settle(1);
        // On the phone this is the app's own navigation controller with the editor pushed on it;
        // on the tablet it is the sheet's.
        const auto top = create.app.host->window()->rootViewController()->topPresentedController();
        const auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(top);
        ASSERT_TRUE(sheet);
        const auto editor = std::dynamic_pointer_cast<EditNotesViewController>(sheet->topViewController());
        ASSERT_TRUE(editor) << "the notes card opens the notes editor";
        EXPECT_EQ(sheet == create.app.navigation, idiom == gfx::Idiom::Phone)
            << "pushed on the phone, in a sheet of its own on the tablet";
        // The typed text joins the name already in the field: "Заметки" and " на неделю" make the
        // "Заметки на неделю" checked at the end.
        create.user().type(create.find().placeholder("Название документа"), " на неделю");
        create.app.tapBarItem("Добавить");
        EditorHarness::waitFor([&] { return create.app.navigation->topViewController() == list; });
        EditorHarness::settle(1);
        ASSERT_TRUE(list) << "no documents list after the add";
        EXPECT_EQ(create.app.navigation->topViewController(), list);
        EXPECT_FALSE(create.app.navigation->presentedViewController())
            << "the sheet is gone" << (idiom == gfx::Idiom::Pad ? " (tablet)" : " (phone)");
        // Stops on any other count, as front() on an empty list is undefined.
        ASSERT_EQ(create.app.folder()->documents().size(), 1u);
        EXPECT_EQ(create.app.folder()->documents().front()->name(), "Заметки на неделю");
    }
}

TEST(CreateDocumentScreen, ACancelledEditorAddsNothingAndLeavesTheScreen) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        CreateScreen create({idiom, "uk"}, {1});
        editing::wireScreens();
        create.user().tap(create.card("Нотатки"));
        EditorHarness::settle(1);
        create.app.tapBarItem("Скасувати");
        EditorHarness::settle(1);
        // Cancel goes back one step on both devices: the create screen is on top again, with no
        // sheet over it and nothing in the folder.
        EXPECT_EQ(create.app.navigation->topViewController(), create.screen);
        EXPECT_FALSE(create.app.navigation->presentedViewController());
        EXPECT_TRUE(create.app.folder()->documents().empty());
    }
}

TEST(CreateDocumentPictures, OnePackageBothPackagesWithTheDropDownOpenAndNone) {
    for (const Look look : kLooks) {
        {
            // Each picture has a block of its own, so one harness is torn down before the next is
            // built and sets the shared services anew.
            CreateScreen create(look, {1});
            dvtest::expectWindowPicture(*create.app.host->window(), "create-one-package" + look.suffix());
        }
        {
            CreateScreen create(look, {0, 1});
            // Opened without animation, so the picture is taken at once with no half-unfolded list
            // in it.
            create.screen->createView()->dropDownView()->expandAnimated(false);
            dvtest::expectWindowPicture(*create.app.host->window(), "create-dropdown-open" + look.suffix());
        }
        {
            CreateScreen create(look, {});
            dvtest::expectWindowPicture(*create.app.host->window(), "create-none" + look.suffix());
        }
    }
}

} // namespace
