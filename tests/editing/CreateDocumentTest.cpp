/*
 * Checks the rules that lead from installed packages to cards, from a card to its variations and
 * from a kind to its editor, then tries them on screen. The package tests call the createdocument
 * functions directly and hold their lists against the template table and the packages' own types.
 * Two fixtures stand in for a full install: EmptyScreen hosts the empty view and counts install
 * taps, while CreateScreenWithRussianTypes puts the Russian cards straight into the grid and notes
 * which editors are asked for. The latter fills a shared editor slot, so its lambda is tied to the
 * fixture's lifetime.
 */
#include "EditingTestSupport.h"
#include "editing/CreateDocumentEmptyView.h"
#include "editing/CreateDocumentPackages.h"
#include "editing/CreateDocumentView.h"
#include "editing/CreateDocumentViewController.h"
#include "editing/EditingWiring.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/LocalizedStrings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "support/ui/PictureTest.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/core/TemplateValues.h"
#include "templates/pages/DocumentPageScreens.h"
#include "templates/pages/DocumentThumbnailView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

using edittest::EditorHarness;

// The choice depends on nothing but the two arguments, so no screen is needed. A stored type
// counts while it is in the installed list; otherwise the first entry wins. With {0, 1} installed,
// a stored 1 gives 1 and a stored 7 gives 0; with {1} installed, a stored 0 gives 1. An empty list
// gives no package, whatever is stored.
TEST(CreateDocumentPackages, TheShownPackageIsTheLastSelectedWhileInstalledElseTheFirst) {
    const struct {
        const char* what;
        std::vector<long> installed;
        std::optional<long> stored;
        std::optional<long> shown;
    } cases[] = {
        {"none installed", {}, 1, std::nullopt},
        {"none installed, none stored", {}, std::nullopt, std::nullopt},
        {"one, none stored", {1}, std::nullopt, 1},
        {"one, that one stored", {0}, 0, 0},
        {"both, the second stored", {0, 1}, 1, 1},
        {"both, none stored", {0, 1}, std::nullopt, 0},
        {"stale: the stored one was removed", {1}, 0, 1},
        {"stored type of no package", {0, 1}, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(createdocument::documentPackageToSelect(c.installed, c.stored), c.shown) << c.what;
}

TEST(CreateDocumentPackages, EachPackageOffersItsTypesInOrder) {
    using T = model::DDocumentType;
    const auto russian = createdocument::documentItemsForPackage(0);
    // Stops on a wrong size, because the indexes 3 and 12 below would read past the end of a
    // shorter list.
    ASSERT_EQ(russian.size(), 14u);
    // Compares the type pointers themselves and not their codes, so an accessor such as
    // ruPassportType() must return the same object on each call.
    EXPECT_EQ(russian.front(), T::ruPassportType());
    EXPECT_EQ(russian[3], T::ruDrivingLicenseNewType());
    EXPECT_EQ(russian[12], T::notesType());
    EXPECT_EQ(russian.back(), T::ruDiplomaType());
    const auto ukrainian = createdocument::documentItemsForPackage(1);
    // Compares the whole list at once, which fixes its length and order together; notes come last
    // here but next to last in the Russian list.
    EXPECT_EQ(ukrainian, (std::vector<T::Pointer>{T::ukPassportType(), T::ukBankCardType(),
                                                  T::ukPensionInsuranceCertificateType(),
                                                  T::ukIdentificationNumberReferenceType(),
                                                  T::ukDrivingLicense(), T::notesType()}));
    for (const auto& type : russian)
        EXPECT_TRUE(type) << "a type of the Russian list is missing";
    // An unknown package and no package both give an empty list, with no fallback to the first
    // one. Falling back is the work of documentPackageToSelect, which has to run before the items
    // are asked for.
    EXPECT_TRUE(createdocument::documentItemsForPackage(2).empty());
    EXPECT_TRUE(createdocument::documentItemsForPackage(std::nullopt).empty());
}

// What the create screen offers for a package: its cards and the variations a card opens.
std::vector<long> codesOfferedForPackage(long package) {
    // A card's own type can be among its variations, so a code may appear twice: the new licence
    // is both a card and a variation. The Russian package gives 14 cards plus 2 licence and 3
    // policy variations, 19 entries in all. Callers search the list and do not count it, so
    // repeats do no harm.
    std::vector<long> codes;
    for (const auto& type : createdocument::documentItemsForPackage(package)) {
        codes.push_back(type->code());
        if (const auto variations = createdocument::variationsForDocumentType(type))
            for (const auto& variation : variations->types)
                codes.push_back(variation->code());
    }
    return codes;
}

// The screen keeps its own list of each package's cards: a kind that has a template but is missing
// there can be installed and never created. Every kind with a template is in a package, each kind
// of a package can be created when that package is shown, and the screen offers nothing else.
TEST(CreateDocumentPackages, EveryKindWithATemplateCanBeCreatedFromItsPackage) {
    // Takes all the packages, installed or not, since the lists must agree before anyone installs
    // anything.
    const auto packages = templates::DocumentPackageManager::create()->allPackages();
    for (const auto& values : templates::kTemplateValues) {
        bool inPackage = false;
        for (const auto& package : packages) {
            const auto types = package->documentTypes();
            // Skips a package that does not hold the kind. A null entry among its types is passed
            // over instead of being dereferenced.
            if (std::none_of(types.begin(), types.end(),
                             [&](const auto& type) { return type && type->code() == values.typeCode; }))
                continue;
            // The loop does not stop at the first package found, so a kind held by two packages
            // must be on offer in both.
            inPackage = true;
            const auto offered = codesOfferedForPackage(package->type());
            EXPECT_TRUE(std::find(offered.begin(), offered.end(), values.typeCode) != offered.end())
                << "type " << values.typeCode << " is in package " << package->type()
                << " but not on the create screen's list for it (editing/CreateDocumentPackages.cpp)";
        }
        EXPECT_TRUE(inPackage) << "type " << values.typeCode << " has a template but is in no package";
    }
    // Now the other way round: a card or variation whose kind its package does not hold would open
    // an editor for a template that was never installed with it.
    for (const auto& package : packages) {
        std::vector<long> held;
        for (const auto& type : package->documentTypes())
            held.push_back(type ? type->code() : -1);
        for (const long code : codesOfferedForPackage(package->type()))
            EXPECT_TRUE(std::find(held.begin(), held.end(), code) != held.end())
                << "the create screen offers type " << code << " with package " << package->type()
                << ", which does not install its template";
    }
}

// The editor of every kind of the Russian package names its creation event with a label of its
// own from the analytics table; an editor that names none sends no event, and nothing says so.
TEST(CreateDocumentPackages, EveryRussianKindsEditorNamesItsCreationEvent) {
    EditorHarness app;
    editing::wireScreens();
    // Built directly from its type, with no manager and no template directories, as the list of
    // kinds is needed and not an install.
    const auto russian = templates::DocumentPackage::create(templates::DocumentPackage::kRussian);
    std::set<std::string> seen;
    for (const auto& type : russian->documentTypes()) {
        // Adds the type's code to any failure below. The ASSERTs leave the whole test at the first
        // kind that fails, so the code tells how far the loop came.
        SCOPED_TRACE(type->code());
        const auto editor = editing::makeEditor(type->code());
        ASSERT_TRUE(editor);
        const auto label = editor->createDocumentAnalyticsLabel();
        // Must hold before the label is dereferenced in the two checks that follow.
        ASSERT_TRUE(label) << "no creation label (foundation/core/DorvellaAnalytics.h)";
        const auto& labels = analytics::kCreateDocumentLabels;
        EXPECT_TRUE(std::find(labels.begin(), labels.end(), *label) != labels.end()) << *label;
        // insert() reports false for a label already in the set, so two kinds sharing one label
        // fail at the second of them.
        EXPECT_TRUE(seen.insert(*label).second) << "shared with another kind: " << *label;
    }
}

// A screen showing only the empty view, as the create screen does with no package installed.
class EmptyScreen : public DorvellaViewController, public CreateDocumentEmptyViewDelegate {
public:
    static std::shared_ptr<EmptyScreen> create() { return ui::make<EmptyScreen>(); }
    int installTaps{0};
    std::shared_ptr<CreateDocumentEmptyView> empty;
    // The root is a plain background view; the empty view becomes its child in viewDidLoad, so it
    // can be smaller than the screen on the tablet.
    void loadView() override {
        setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate(
            std::static_pointer_cast<DorvellaViewController>(shared_from_this()), 0));
    }
    void viewDidLoad() override {
        DorvellaViewController::viewDidLoad();
        setTitle(LocalizedStringForKey("screens.document.create.title"));
        empty = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<CreateDocumentEmptyView>(
            std::static_pointer_cast<DorvellaViewController>(shared_from_this()), 0);
        // The delegate interface and the view controller are separate bases of this class, so the
        // pointer crosses from one to the other by a dynamic cast, which a static cast between the
        // two cannot do.
        empty->setEmptyDelegate(std::dynamic_pointer_cast<CreateDocumentEmptyViewDelegate>(
            std::static_pointer_cast<ui::ViewController>(shared_from_this())));
        view()->addSubview(empty);
    }
    void viewWillLayoutSubviews() override {
        DorvellaViewController::viewWillLayoutSubviews();
        const auto bounds = view()->bounds();
        // The tablet block keeps its size and is centred: in a view of 768 by 1024, the 320 by 378
        // block stands at x (768 - 320) / 2 = 224 and y (1024 - 378) / 2 = 323. The phone gives it
        // the whole view. Runs at each layout pass, so the frame follows the bounds.
        if (IsIpad())
            empty->setFrame({(bounds.width() - CreateDocumentEmptyView::kIpadSize.width) / 2,
                             (bounds.height() - CreateDocumentEmptyView::kIpadSize.height) / 2,
                             CreateDocumentEmptyView::kIpadSize.width,
                             CreateDocumentEmptyView::kIpadSize.height});
        else
            empty->setFrame(bounds);
        // Gets the height of the whole view on both devices, not that of the tablet's smaller
        // block, and comes after the frame is set.
        empty->updateConstraintsWithHeight(bounds.height());
    }
    // Counts instead of setting a flag, so a single tap reported twice would show.
    void createDocumentEmptyViewDidTapInstallOption(CreateDocumentEmptyView&) override { ++installTaps; }

protected:
    EmptyScreen() = default;
};

TEST(CreateDocumentEmptyViewTest, TheInstallButtonOpensThePackagesAndThePictureReads) {
    const struct {
        gfx::Idiom idiom;
        const char* language;
    } looks[] = {{gfx::Idiom::Phone, "ru"},
                 {gfx::Idiom::Phone, "uk"},
                 {gfx::Idiom::Pad, "ru"},
                 {gfx::Idiom::Pad, "uk"}};
    for (const auto& look : looks) {
        EditorHarness app(look.idiom, look.language);
        const auto screen = EmptyScreen::create();
        app.navigation->pushViewController(screen, false);
        EditorHarness::settle(1);
        const auto& empty = *screen->empty;
        // The button stands centred, 20 points above the block's bottom, and the logo above the text.
        const auto& button = *empty.installButton();
        // Size and position together fix the button: 38 high and ending 20 above the block's
        // bottom, it begins 58 above it.
        EXPECT_EQ(button.frame().size, (gfx::Size{182, 38}));
        EXPECT_DOUBLE_EQ(button.frame().midX(), empty.buttonsBlockView()->bounds().width() / 2);
        EXPECT_DOUBLE_EQ(button.frame().maxY(), empty.buttonsBlockView()->bounds().height() - 20);
        EXPECT_LT(empty.annotationLabel()->frame().maxY(), button.frame().y());
        if (look.idiom == gfx::Idiom::Phone) {
            const double top = empty.topLayoutGuideLength();
            EXPECT_DOUBLE_EQ(empty.logoImageView()->frame().y(), top);
            // The logo takes half of what is left below the top guide once 164 is set aside. With
            // a height of 568 and a guide of 64 that is (568 - 64 - 164) / 2 = 170.
            EXPECT_DOUBLE_EQ(empty.logoImageView()->frame().height(), (empty.height() - top - 164) / 2);
        } else {
            EXPECT_EQ(empty.bounds().size, (gfx::Size{320, 378}));
            EXPECT_DOUBLE_EQ(empty.logoImageView()->frame().y(), 37);
        }
        app.tap(button);
        EXPECT_EQ(screen->installTaps, 1);
        const std::string name = std::string("create-empty") +
                                 (look.idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + look.language;
        // Taken after the tap, which changes nothing on screen because the delegate here does no
        // more than count. The name carries device and language, as in create-empty-ipad-ru, so
        // the four looks have four pictures.
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*app.host->window(), 2), name)) << name;
    }
}

} // namespace

namespace {

using edittest::EditorHarness;
using edittest::findText;

TEST(CreateDocumentPackages, TwoTypesOpenTheirVariationsAndTheRestOpenDirectly) {
    using T = model::DDocumentType;
    // The card that opens the band is the new licence, yet the old one comes first among its
    // variations; titles and types run in parallel, so the two lists must keep the same order.
    const auto licence = createdocument::variationsForDocumentType(T::ruDrivingLicenseNewType());
    ASSERT_TRUE(licence);
    EXPECT_EQ(licence->types,
              (std::vector<T::Pointer>{T::ruDrivingLicenseType(), T::ruDrivingLicenseNewType()}));
    EXPECT_EQ(licence->titles, (std::vector<std::string>{"Старый образец", "Новый образец"}));
    const auto policy = createdocument::variationsForDocumentType(T::ruMedicalInsurancePolicyPaperType());
    ASSERT_TRUE(policy);
    // The paper policy, which is the card's own type, stands in the middle, at index 1; the
    // gallery test below expects the band to open centred there.
    EXPECT_EQ(policy->types, (std::vector<T::Pointer>{T::ruMedicalInsurancePolicyOldType(),
                                                      T::ruMedicalInsurancePolicyPaperType(),
                                                      T::ruMedicalInsurancePolicyCardType()}));
    EXPECT_EQ(policy->navigationTitle, "ОМС");
    // Covers the rest of both packages, so a variation added to another type fails here until this
    // list of exceptions is widened.
    for (const auto& type : createdocument::documentItemsForPackage(0))
        if (type != T::ruDrivingLicenseNewType() && type != T::ruMedicalInsurancePolicyPaperType()) {
            EXPECT_FALSE(createdocument::variationsForDocumentType(type)) << type->name();
        }
    for (const auto& type : createdocument::documentItemsForPackage(1))
        EXPECT_FALSE(createdocument::variationsForDocumentType(type)) << type->name();
}

// The create screen showing the Russian types, with the editor slot writing down what it is asked.
struct CreateScreenWithRussianTypes {
    explicit CreateScreenWithRussianTypes(gfx::Idiom idiom = gfx::Idiom::Phone) : app(idiom) {
        // Writes down the code and returns no editor, so nothing is put over the create screen and
        // a test can go on tapping. The lambda captures this fixture's address, so the fixture
        // must stay where it was built.
        templates::DocumentPageScreens::shared().makeEditor =
            [this](long code) -> std::shared_ptr<ui::ViewController> {
            askedEditors.push_back(code);
            return nullptr;
        };
        screen = CreateDocumentViewController::create();
        app.navigation->pushViewController(screen, false);
        EditorHarness::settle();
        // As with the Russian package installed.
        screen->createView()->setEmptyView(nullptr);
        // Puts package 0's cards in without installing it. The settle before lets the pushed
        // screen load its view, and the one after lays out the cards, whose frames tapType reads.
        screen->setCollectionViewDocumentItems(0, false);
        EditorHarness::settle();
    }
    void tapType(const model::DDocumentType::Pointer& type) {
        const auto types = createdocument::documentItemsForPackage(0);
        // The row is the type's place in the list, as the grid shows the same items in the same
        // order: the new licence is item 3, so row 3. A type not in the list gives 14, one past
        // the last card.
        const auto row = static_cast<int>(std::find(types.begin(), types.end(), type) - types.begin());
        const auto grid = screen->collectionView()->collectionView();
        const auto frame = grid->frameForItem({0, row});
        // An ASSERT in a helper leaves the helper and not the test, so the caller goes on without
        // a tap and fails at its own checks.
        ASSERT_TRUE(frame);
        // Into sight: the card's row at the top of the grid's visible part.
        grid->setContentOffset({0, frame->y() - grid->contentInset().top});
        EditorHarness::settle();
        // Converted after the scroll, since the frame is in the grid's content coordinates and its
        // place in the window moves with the offset. A card at y 300 under an inset of 64 is
        // brought there by an offset of 236, so it stands 64 below the grid's top, clear of what
        // covers it.
        app.host->tap(grid->convertRectToView(*frame, nullptr).center());
        EditorHarness::settle();
    }

    EditorHarness app;
    // Codes in the order they were asked for; a tap that opens the band should add none, a chosen
    // variation exactly one.
    std::vector<long> askedEditors;
    std::shared_ptr<CreateDocumentViewController> screen;
};

TEST(CreateDocumentVariationsTest, TheLicenceOpensItsVariationsAndAVariationOpensItsEditor) {
    using T = model::DDocumentType;
    CreateScreenWithRussianTypes create;
    const auto collection = create.screen->collectionView();
    create.tapType(T::ruDrivingLicenseNewType());
    // Stops here if no band came up, as the checks below go through its pointer.
    ASSERT_TRUE(collection->variationsGallery()) << "the band shows";
    EXPECT_EQ(collection->collectionView()->indexPathsForSelectedItems().size(), 1u)
        << "its card stays chosen";
    EXPECT_TRUE(create.askedEditors.empty()) << "no editor before a variation is chosen";
    EXPECT_EQ(collection->variationsGallery()->items().size(), 2u);
    EXPECT_TRUE(findText(create.app.host->window(), "Водительское уд-ие")) << "the bar's title";
    EXPECT_TRUE(create.screen->createView()->isContainBlurView());
    EXPECT_DOUBLE_EQ(create.screen->createView()->blurViewAlpha(), 1);
    EXPECT_DOUBLE_EQ(collection->variationsGallery()->alpha(), 1);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*create.app.host->window(), 2),
                                       "create-variations-licence-iphone-ru"));

    // The first item is the old-format licence, so its code is asked for and not that of the card
    // that was tapped.
    create.app.tap(*collection->variationsGallery()->items().front());
    EXPECT_EQ(create.askedEditors, (std::vector<long>{101L /* old-format driving licence */}));
    ASSERT_TRUE(collection->variationsGallery()) << "the band stays until closed";

    // Close: the band fades out, the blur goes, the cancel item and the title come back.
    const auto& items = create.screen->navigationItem()->leftBarButtonItems();
    // While the band is up, the bar's left side holds one item, Close, in the place of Cancel. Its
    // action is run directly, without a tap on the bar.
    ASSERT_EQ(items.size(), 1u);
    items.front()->performAction();
    EditorHarness::settle();
    EXPECT_FALSE(collection->variationsGallery());
    EXPECT_FALSE(create.screen->createView()->isContainBlurView());
    EXPECT_TRUE(collection->collectionView()->indexPathsForSelectedItems().empty()) << "the card is let go";
    EXPECT_TRUE(findText(create.app.host->window(), LocalizedStringForKey("screens.document.create.title")));
    EXPECT_TRUE(findText(create.app.host->window(), LocalizedStringForKey("option.cancel")));
}

// On the tablet the blur under the band covers the whole screen in either orientation: a turn with
// the band up leaves none of the grid sharp beside it.
TEST(CreateDocumentVariationsTest, TheBlurUnderTheBandCoversTheTurnedTablet) {
    using T = model::DDocumentType;
    CreateScreenWithRussianTypes create(gfx::Idiom::Pad);
    create.tapType(T::ruDrivingLicenseNewType());
    const auto view = create.screen->createView();
    ASSERT_TRUE(view->isContainBlurView());
    // Turns twice: to landscape on the first pass and back to portrait on the second, so turn == 0
    // stands for "wider than high" in the checks below.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn == 0 ? "landscape" : "portrait again");
        create.app.host->toggleLandscape();
        EditorHarness::settle();
        ASSERT_TRUE(create.screen->collectionView()->variationsGallery());
        const gfx::Size size = view->bounds().size;
        // Makes sure the tablet really turned; without it the frame checks could pass on an
        // unchanged screen.
        EXPECT_EQ(size.width > size.height, turn == 0);
        EXPECT_EQ(view->blurFrame(), view->bounds());
        EXPECT_EQ(view->blurLayer().overlayView()->frame(), view->bounds());
        // Taken again at the new size: a picture of the turned grid, not the one before the turn.
        const auto& picture = view->blurLayer().blurView()->snapshot();
        ASSERT_TRUE(picture);
        // The shape of the picture tells when it was taken: one left from before the turn would
        // have its longer side the wrong way.
        EXPECT_EQ(picture->pixelWidth() > picture->pixelHeight(), turn == 0);
    }
}

// The screen has no field, so the band itself hears Escape: it closes as Close does, choosing
// nothing, and gives the keys back to the screen, which stays; with no band up Escape is the
// screen's Cancel.
TEST(CreateDocumentVariationsTest, EscapeClosesTheBandWithoutChoosingAndThenLeavesAsCancelDoes) {
    using T = model::DDocumentType;
    CreateScreenWithRussianTypes create;
    const auto collection = create.screen->collectionView();
    auto& host = *create.app.host;
    const auto escape = [&] {
        host.pressKey(ui::Key::Escape);
        EditorHarness::settle();
    };
    // The two types that have variations, one band of two and one of three. The second pass also
    // shows that the first Escape left the grid ready to open a band again.
    for (const auto& type : {T::ruDrivingLicenseNewType(), T::ruMedicalInsurancePolicyPaperType()}) {
        SCOPED_TRACE(type->name());
        create.tapType(type);
        // Held by the test, so the band can still be asked for its superview once the collection
        // has let go of it; a cleared pointer alone would not prove that the view left the screen.
        const auto band = collection->variationsGallery();
        ASSERT_TRUE(band);
        // Gives the band a key before Escape, so closing is tried on a band already in use and
        // must still choose nothing.
        host.pressKey(ui::Key::Right);
        escape();
        EXPECT_FALSE(collection->variationsGallery());
        EXPECT_FALSE(band->superview());
        EXPECT_FALSE(create.screen->createView()->isContainBlurView());
        EXPECT_TRUE(collection->collectionView()->indexPathsForSelectedItems().empty())
            << "the card is let go";
        EXPECT_TRUE(findText(host.window(), LocalizedStringForKey("screens.document.create.title")));
        EXPECT_TRUE(findText(host.window(), LocalizedStringForKey("option.cancel")));
        EXPECT_TRUE(create.screen->isFirstResponder()) << "the keys are back with the screen";
        EXPECT_TRUE(create.screen->navigationController()) << "one Escape, one step: the screen stays";
    }
    // Checked after both bands, so an editor asked for at any point in either pass would show up
    // here.
    EXPECT_TRUE(create.askedEditors.empty()) << "nothing was chosen";
    escape();
    EXPECT_FALSE(create.screen->navigationController()) << "with no band up Escape is Cancel";
}

TEST(CreateDocumentVariationsTest, ThePolicyOffersThreeAndOtherTypesOpenTheirEditorAtOnce) {
    using T = model::DDocumentType;
    CreateScreenWithRussianTypes create;
    create.tapType(T::ruMedicalInsurancePolicyPaperType());
    const auto gallery = create.screen->collectionView()->variationsGallery();
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->items().size(), 3u);
    // Index 1 of three is the paper policy, the type of the card that was tapped.
    EXPECT_EQ(gallery->centerItemIndex(), 1);
    for (const auto& item : gallery->items())
        EXPECT_TRUE(item->backImageView()->image()) << "each variation shows its type's card";
    // Back from the background: the band goes at once.
    create.screen->prepareForAskPassword();
    // Read with no settle in between, so a band that faded out as it does on Close would still be
    // there and fail.
    EXPECT_FALSE(create.screen->collectionView()->variationsGallery());

    create.tapType(T::ruPassportType());
    EXPECT_FALSE(create.screen->collectionView()->variationsGallery());
    // The whole record is this one code, so neither opening the policy's band nor dropping it
    // asked for an editor.
    EXPECT_EQ(create.askedEditors, (std::vector<long>{110L /* Russian passport */}));
}

} // namespace
