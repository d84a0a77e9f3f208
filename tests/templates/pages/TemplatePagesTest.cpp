/*
 * Checks which screens, pictures and editors a document template produces, depending on its type,
 * its installed files and the device idiom. Templates reach the viewer and editors through the
 * factory functions held in DocumentPageScreens::shared(); FakeScreens replaces these with
 * recorders, and the tests compare what was recorded. Thumbnail tests write pictures of distinct
 * widths into a template's content directory and identify the chosen file by the width shown. The
 * editor tests add a real window and navigation stack, driven by a run loop on a manual clock. The
 * shared factories, screen and run loop outlive a test, so the fixtures put them back.
 */
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaViewController.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuDiploma.h"
#include "model/documents/DRuPassport.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "templates/TemplateTestSupport.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/BankCardPage1ViewController.h"
#include "templates/pages/DocumentPageScreens.h"
#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/DocumentThumbnail.h"
#include "templates/pages/DocumentThumbnailBundle.h"
#include "templates/pages/DocumentThumbnailView.h"
#include "templates/pages/RuPassportPage1ViewController.h"
#include "templates/pages/RuPassportPage2ViewController.h"

#include <gtest/gtest.h>

namespace {

using templates::DocumentPageScreens;
using templates::DocumentTemplateManager;

// A picture file `width` pixels wide, so a test can tell which file an image came from.
void writePicture(const std::filesystem::path& path, int width) {
    // Scale 1.0 makes the width given here the width in pixels of the encoded file, which is what
    // widthOf reads back.
    const auto png = gfx::Image::create(width, 2, 1.0)->encodePng();
    // A failed assertion returns from this helper alone; the calling test goes on and is reported
    // as failed.
    ASSERT_TRUE(png.ok());
    template_tests::writeFile(path, std::string(png->begin(), png->end()));
}

// A missing image gives -1, which no written picture has, so a comparison fails with a readable
// number instead of dereferencing null.
int widthOf(const std::shared_ptr<const gfx::Image>& image) {
    return image ? image->pixelWidth() : -1;
}

// The viewer and editors of the higher libraries, as fakes that record what they were given.
struct FakeScreens {
    // What one makePageContainer call received, together with the controller it returned, so that
    // a test can match a returned container to its pages.
    struct Container {
        std::shared_ptr<DorvellaViewController> controller;
        DocumentPageScreens::Pages pages;
        std::optional<float> emergingWidth;
    };
    std::vector<Container> containers;
    // The blocks are kept uncalled; a test can run one with a document to see which attribute
    // groups the text page would get.
    std::vector<DocumentPageScreens::AttributeGroupsBlock> textPageBlocks;
    std::vector<long> editors;
    // Filled in step with presenters, one entry per setUpEditor call. A null entry stands for an
    // editor opened on a new document.
    std::vector<std::shared_ptr<model::DDocument>> editedDocuments;
    std::vector<std::shared_ptr<ui::ViewController>> presenters;

    // The lambdas capture this and are stored in a shared object, so this instance must stay at
    // its address for as long as they are installed.
    FakeScreens() {
        auto& screens = DocumentPageScreens::shared();
        screens.makePageContainer = [this](DocumentPageScreens::Pages pages, std::optional<float> width) {
            containers.push_back({DorvellaViewController::create(), std::move(pages), width});
            // The entry is stored before its controller is returned, so after a call
            // containers.back() describes the container the caller received.
            return containers.back().controller;
        };
        screens.makeTextPage = [this](DocumentPageScreens::AttributeGroupsBlock groups) {
            textPageBlocks.push_back(std::move(groups));
            return templates::DocumentPageViewController::create();
        };
        screens.makeEditor = [this](long typeCode) {
            editors.push_back(typeCode);
            return DorvellaViewController::create();
        };
        // The scan gallery data source is left unnamed and is not recorded, so no test here can
        // check it.
        screens.setUpEditor = [this](ui::ViewController&, std::shared_ptr<model::DDocument> document,
                                     std::shared_ptr<ui::ViewController> presenter,
                                     std::shared_ptr<DocumentScanGalleryDataSource>) {
            editedDocuments.push_back(std::move(document));
            presenters.push_back(std::move(presenter));
        };
    }
    // Assigning an empty value removes the lambdas before the object they point to is gone;
    // otherwise a later test could call into a destroyed recorder.
    ~FakeScreens() { DocumentPageScreens::shared() = {}; }
    // A copy would have its own lists while the installed lambdas went on filling the first
    // object's, and its destructor would clear the shared factories early.
    FakeScreens(const FakeScreens&) = delete;
    FakeScreens& operator=(const FakeScreens&) = delete;
};

// Members are built in the order declared and destroyed in reverse, so the data directory is in
// place before the idiom and the fake screens and is released after them.
class TemplatePagesTest : public ::testing::Test {
protected:
    core::paths::ScopedDataDirectoryForTesting data;
    template_tests::ScopedIdiom idiom{UserInterfaceIdiom::Phone};
    FakeScreens screens;

    // Puts a single file into a version directory of the type's template. The page tests rely on
    // this being enough for the template to count as installed.
    static void installVersion(long typeCode, const std::string& version = "1") {
        const auto found = DocumentTemplateManager::templateForDocumentType(typeCode);
        template_tests::writeFile(found->templateDirectory() / version / "thumbnail.png", "");
    }
};

TEST_F(TemplatePagesTest, InstalledTemplatesShowTheirPagesElseTheTextPage) {
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    passport->documentPageContainerViewController();
    ASSERT_EQ(screens.containers.size(), 1u);
    // The page list is checked with ASSERT because later lines index into it.
    ASSERT_EQ(screens.containers[0].pages.size(), 1u) << "not installed: the text page alone";
    EXPECT_EQ(screens.containers[0].emergingWidth, std::nullopt);
    ASSERT_EQ(screens.textPageBlocks.size(), 1u);
    model::DRuPassport document;
    // Runs the recorded block on a passport and compares the number of groups with the template's
    // own answer; the contents of the groups are not compared.
    EXPECT_EQ(screens.textPageBlocks[0](document).size(),
              passport->textDescriptionAttributeGroups(document, false).size());

    // The version directory is named 0001 here, while other tests use the default 1; both must be
    // recognised as an installed version.
    installVersion(110, "0001");
    // The same template object is asked again, so the install state must be read at each call and
    // not kept from the first one.
    passport->documentPageContainerViewController();
    ASSERT_EQ(screens.containers.size(), 2u);
    const auto& pages = screens.containers[1].pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<templates::RuPassportPage1ViewController>(pages[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<templates::RuPassportPage2ViewController>(pages[1]), nullptr);
    EXPECT_EQ(screens.containers[1].emergingWidth, 18.0f);
    // Starts from the document instead of a type code and must end in the same factory, which the
    // comparison with the last recorded controller shows.
    const auto container = DocumentTemplateManager::documentPageContainerViewControllerForDocument(document);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container, screens.containers.back().controller) << "the document's template answers";
    EXPECT_EQ(screens.containers.back().pages.size(), 2u);
}

TEST_F(TemplatePagesTest, EveryTypeDrawsAsManyPagesAsItCountsAndNoMore) {
    // Each type's pages are made by the drawn pages' table, apart from its template's data: every
    // type of the table of document types whose template draws pages has a line there.
    for (const auto& type : model::DDocumentType::allObjects()) {
        const long code = type->code();
        SCOPED_TRACE(code);
        const auto found = DocumentTemplateManager::templateForDocumentType(code);
        ASSERT_NE(found, nullptr);
        // Templates that draw no pictures have no drawn pages to count, so their types are left
        // out of the comparison.
        if (!found->drawsPagePictures())
            continue;
        // A page the type does not have comes back as null, which is what the loop below tests
        // for.
        const std::shared_ptr<templates::DocumentPageViewController> pages[] = {
            found->page1ViewController(), found->page2ViewController(), found->page3ViewController()};
        // Page numbers start at 1 and the array at 0. For a type with pageCount() 2, numbers 1 and
        // 2 need a page and number 3 needs null.
        for (long number = 1; number <= 3; ++number)
            EXPECT_EQ(pages[number - 1] != nullptr, number <= found->pageCount())
                << "page " << number << " (the type's pagesOf line in templates/pages/TemplatePages.cpp)";
    }
    const auto note = DocumentTemplateManager::templateForDocumentType(1);
    EXPECT_EQ(note->page1ViewController(), nullptr) << "a note has its text page only";
}

TEST_F(TemplatePagesTest, PagesStopAtTheFirstMissingOne) {
    // Files are installed for type 0 but the template asked for is 201, so this test also needs
    // the second card type to draw from the first one's installed files.
    installVersion(0);
    const auto card = DocumentTemplateManager::templateForDocumentType(201);
    card->documentPageContainerViewController();
    ASSERT_EQ(screens.containers.back().pages.size(), 2u) << "the card, then the bank details";
    EXPECT_NE(
        std::dynamic_pointer_cast<templates::BankCardPage1ViewController>(screens.containers.back().pages[0]),
        nullptr);
    // The same page class serves the card types, and the language tells them apart: type 201 must
    // give "uk".
    EXPECT_EQ(
        std::dynamic_pointer_cast<templates::BankCardPage1ViewController>(screens.containers.back().pages[0])
            ->language(),
        "uk");

    // Without this factory the second page cannot be made, so the list ends after the drawn card:
    // one page instead of two, with no null entry.
    DocumentPageScreens::shared().makeTextPage = nullptr;
    card->documentPageContainerViewController();
    EXPECT_EQ(screens.containers.back().pages.size(), 1u);
}

TEST_F(TemplatePagesTest, ANoteAlwaysOpensOnTheTextPage) {
    // Installing the type is what gives the test its meaning: for the passport an installed
    // version replaces the text page, for a note it must not.
    installVersion(1);
    DocumentTemplateManager::templateForDocumentType(1)->documentPageContainerViewController();
    ASSERT_EQ(screens.containers.size(), 1u);
    EXPECT_EQ(screens.containers[0].pages.size(), 1u);
    EXPECT_EQ(screens.textPageBlocks.size(), 1u);
}

TEST_F(TemplatePagesTest, WithoutTheViewerNothingIsMade) {
    // Drops the factories that the fixture's FakeScreens installed, so each call below has to
    // answer null by itself. The fixture's destructor assigns the same empty value again.
    DocumentPageScreens::shared() = {};
    // Installed type 110 and uninstalled type 1 are both asked, so neither the drawn pages nor the
    // text page may get past the missing container factory.
    installVersion(110);
    EXPECT_EQ(DocumentTemplateManager::templateForDocumentType(110)->documentPageContainerViewController(),
              nullptr);
    EXPECT_EQ(DocumentTemplateManager::templateForDocumentType(1)->documentPageContainerViewController(),
              nullptr);
    EXPECT_EQ(DocumentTemplateManager::templateForDocumentType(110)->createEditorViewController(), nullptr);
}

// The card's back image while the template is installed, "documentThumbnailEmpty" otherwise; the
// install state is read whenever the card is drawn.
TEST_F(TemplatePagesTest, ThumbnailsFollowTheInstallState) {
    const auto bundle = templates::DocumentThumbnailBundle::create();
    const auto view = templates::DocumentThumbnailView::create();
    const auto passport = bundle->thumbnailForDocumentType(model::DDocumentType::ruPassportType());
    ASSERT_NE(passport, nullptr) << "asked before thumbnailFor: the table is built all the same";
    // Nothing has been written for type 110 yet, so this first update has to fall back to the
    // placeholder.
    passport->updateThumbnailViewForCreateNewDocumentAction(*view);
    EXPECT_EQ(view->backImageView()->image(), gfx::imageNamed("documentThumbnailEmpty"));

    const auto content = DocumentTemplateManager::templateForDocumentType(110)->contentURL();
    // Writing the picture is the only change between the two updates. The same thumbnail and view
    // must now show the file, so the earlier answer may not be remembered.
    writePicture(content / "thumbnail.png", 216);
    passport->updateThumbnailViewForCreateNewDocumentAction(*view);
    EXPECT_EQ(widthOf(view->backImageView()->image()), 216);
    // The file holds 216 pixels and is read at scale 2, so it covers 108 points.
    EXPECT_EQ(view->backImageView()->image()->scale(), 2);
    EXPECT_EQ(view->frontImageView()->image(), nullptr);
    // Two updates have run but one entry is expected, for the picture read from the file; the
    // placeholder takes no place in this cache.
    EXPECT_EQ(bundle->imageCache()->size(), 1u);

    // The bundle is not called directly: it has to react to the application's memory warning by
    // itself.
    ui::Application::shared().sendMemoryWarning();
    EXPECT_TRUE(bundle->imageCache()->empty()) << "a memory warning empties the cache";

    // Looking up by document must give the very object that looking up by type gave, not an equal
    // one.
    EXPECT_EQ(
        bundle->thumbnailFor(std::shared_ptr<const model::DDocument>(std::make_shared<model::DRuPassport>())),
        passport);
    EXPECT_EQ(bundle->thumbnailFor(std::shared_ptr<const model::DDocument>()), nullptr);
    for (const auto& type : model::DDocumentType::allObjects())
        EXPECT_NE(bundle->thumbnailForDocumentType(type), nullptr) << type->code();
}

TEST_F(TemplatePagesTest, TheBankCardThumbnailIsComposed) {
    // The card's picture is put together from three layers: a back per colour code, one overlay,
    // and an icon per payment system code. Each file gets its own width, so 105 can only be the
    // back for colour 5.
    const auto content = DocumentTemplateManager::templateForDocumentType(0)->contentURL() / "thumbnail";
    writePicture(content / "frontSideColor" / "0.png", 100);
    writePicture(content / "frontSideColor" / "5.png", 105);
    writePicture(content / "frontSideOverlay.png", 50);
    writePicture(content / "paymentSystem" / "2.png", 22);
    writePicture(content / "paymentSystem" / "0.png", 20);
    const auto bundle = templates::DocumentThumbnailBundle::create();
    const auto view = templates::DocumentThumbnailView::create();
    const auto thumbnail = bundle->thumbnailForDocumentType(model::DDocumentType::ukBankCardType());

    // No document is passed here, so the gallery's fixed codes pick the files.
    thumbnail->updateThumbnailViewForCreateNewDocumentAction(*view);
    EXPECT_EQ(widthOf(view->backImageView()->image()), 100) << "colour 0 in the gallery";
    EXPECT_EQ(widthOf(view->frontImageView()->image()), 50);
    EXPECT_EQ(widthOf(view->iconImageView()->image()), 22) << "payment system 2 in the gallery";

    // Only the colour is set. The back must follow it to 5.png, while the unset payment system
    // must change the icon from 2.png to 0.png.
    auto card = std::make_shared<model::DBankCard>();
    card->setColor(model::DBCColor::objectForCode(5));
    thumbnail->updateThumbnailViewForDisplayExistingDocumentAction(*view, card.get());
    EXPECT_EQ(widthOf(view->backImageView()->image()), 105);
    EXPECT_EQ(widthOf(view->iconImageView()->image()), 20) << "a card without a payment system uses code 0";

    // The view still shows all three layers at this point. After the uninstall the back must
    // become the placeholder and the other two must be cleared, or old layers would stay on top of
    // it.
    ASSERT_TRUE(DocumentTemplateManager::templateForDocumentType(0)->uninstall().ok());
    thumbnail->updateThumbnailViewForDisplayExistingDocumentAction(*view, card.get());
    EXPECT_EQ(view->backImageView()->image(), gfx::imageNamed("documentThumbnailEmpty"));
    EXPECT_EQ(view->frontImageView()->image(), nullptr);
    EXPECT_EQ(view->iconImageView()->image(), nullptr);
}

TEST_F(TemplatePagesTest, TheDiplomaIsRedWithHonoursElseBlue) {
    const auto content = DocumentTemplateManager::templateForDocumentType(113)->contentURL() / "thumbnail";
    writePicture(content / "red.png", 11);
    writePicture(content / "blue.png", 22);
    const auto bundle = templates::DocumentThumbnailBundle::create();
    const auto view = templates::DocumentThumbnailView::create();
    const auto thumbnail = bundle->thumbnailForDocumentType(model::DDocumentType::ruDiplomaType());
    // Honours are not set on a new diploma, so the first update must choose blue, 22 pixels wide.
    auto diploma = std::make_shared<model::DRuDiploma>();
    thumbnail->updateThumbnailViewForDisplayExistingDocumentAction(*view, diploma.get());
    EXPECT_EQ(widthOf(view->backImageView()->image()), 22);
    diploma->setCumLaude(true);
    thumbnail->updateThumbnailViewForDisplayExistingDocumentAction(*view, diploma.get());
    EXPECT_EQ(widthOf(view->backImageView()->image()), 11);
    // The view has just shown red, and the gallery call carries no diploma, so it must return to
    // blue whatever was displayed before.
    thumbnail->updateThumbnailViewForCreateNewDocumentAction(*view);
    EXPECT_EQ(widthOf(view->backImageView()->image()), 22);
}

TEST_F(TemplatePagesTest, AFreshThumbnailShowsItsOwnImages) {
    const auto thumbnail = templates::DocumentThumbnail::create();
    const auto view = templates::DocumentThumbnailView::create();
    // An image is put into the view first; without it the null check below would pass even if the
    // thumbnail left the view untouched.
    view->setBackImage(gfx::Image::create(3, 3));
    thumbnail->updateThumbnailViewForCreateNewDocumentAction(*view);
    EXPECT_EQ(view->backImageView()->image(), nullptr);
    const auto icon = gfx::Image::create(4, 4);
    thumbnail->setIconImage(icon);
    thumbnail->updateThumbnailViewForCreateNewDocumentAction(*view);
    EXPECT_EQ(view->iconImageView()->image(), icon);
}

// Runs its tests once per idiom with a window, a navigation controller as its root and a presenter
// at the bottom of the stack, which is the state an editor is opened from.
class EditorPresentationTest : public ::testing::TestWithParam<UserInterfaceIdiom> {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        // The loop is reset, then bound to this thread and switched to the manual clock, before
        // any view exists, so transitions started later advance only when settle() runs it.
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        // The screen is configured before the window is created, because the window takes its size
        // from the screen's bounds.
        gfx::Screen::main().configure(pad() ? gfx::Idiom::Pad : gfx::Idiom::Phone, 2);
        window = ui::Window::create(gfx::Screen::main().bounds());
        window->makeKeyAndVisible();
        presenter = DorvellaViewController::create();
        root = DorvellaNavigationController::create(presenter);
        window->setRootViewController(root);
        // Lets the window's first appearance finish, so that a test starts from a settled stack.
        settle();
    }
    void TearDown() override {
        // The window is let go while the screen and loop are still set up for it. Both are shared
        // between tests, so the screen then goes back to the phone and the loop is reset.
        window.reset();
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        core::RunLoop::main().resetForTesting();
    }
    static void settle() { core::RunLoop::main().runFor(1); }
    bool pad() const { return GetParam() == UserInterfaceIdiom::Pad; }

    // GetParam() can be used in a member initialiser because GoogleTest sets the parameter before
    // it constructs the fixture, so the idiom is in force before SetUp runs.
    template_tests::ScopedIdiom idiom{GetParam()};
    FakeScreens screens;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DorvellaViewController> presenter;
    std::shared_ptr<DorvellaNavigationController> root;
};

// Pushed on the phone; in a form sheet of its own on the tablet; closed again the same way.
TEST_P(EditorPresentationTest, EditorsArePushedOnAPhoneAndSheetedOnATablet) {
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    auto document = std::make_shared<model::DRuPassport>();
    passport->presentEditDocumentEditor(document, presenter, nullptr);
    // The push or the sheet may still be under way when the call returns, so the loop is run
    // before the controllers are inspected.
    settle();
    ASSERT_EQ(screens.editors, std::vector<long>{110});
    EXPECT_EQ(screens.editedDocuments, std::vector<std::shared_ptr<model::DDocument>>{document});
    EXPECT_EQ(screens.presenters.back(), presenter);
    std::shared_ptr<ui::ViewController> editor;
    // On the tablet the editor is inside a navigation controller presented over root, whose own
    // stack keeps the presenter on top. On the phone it is on root's stack and nothing is
    // presented.
    if (pad()) {
        const auto sheet =
            std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
        editor = sheet->topViewController();
        EXPECT_EQ(root->topViewController(), presenter);
    } else {
        editor = root->topViewController();
        EXPECT_NE(editor, presenter);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    ASSERT_NE(editor, nullptr);

    // Just the editor is passed, so the way it was opened has to be worked out from the editor
    // itself. The same two checks afterwards hold for both idioms.
    templates::DocumentTemplate::dismissEditor(editor);
    settle();
    EXPECT_EQ(root->topViewController(), presenter);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // No settle() is needed here, since the checks look at the recorded factory calls and not at
    // the controllers on screen.
    DocumentTemplateManager::templateForDocumentType(201)->presentCreateDocumentEditor(presenter);
    EXPECT_EQ(screens.editors.back(), 201);
    EXPECT_EQ(screens.editedDocuments.back(), nullptr) << "a new document";
}

INSTANTIATE_TEST_SUITE_P(Idioms, EditorPresentationTest,
                         ::testing::Values(UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad));

} // namespace
