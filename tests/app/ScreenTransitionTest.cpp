/*
 * Checks where ScreenTransition puts the scan gallery and how long it keeps the screen that asked
 * for it. The first test walks four combinations of device idiom and source screen. It replaces
 * the gallery factory and the editor check in the shared DorvellaScreens, so the gallery comes
 * back to the test with the arguments it was made with. The second test hands a transition out
 * through the shared DorvellaServices, then drops the screen and looks at the source again.
 */
#include "app/ScreenTransition.h"

#include "AppScreenTestSupport.h"
#include "foundation/ui/DorvellaViewController.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

class DocumentScanGalleryDataSource {};

namespace {

using apptest::StackHarness;

class Gallery : public DorvellaViewController {
public:
    std::shared_ptr<DocumentScanGalleryDataSource> dataSource;
    std::weak_ptr<ui::ViewController> delegate;
    bool closeButton{false};
};

class Editor : public DorvellaViewController {};

TEST(ScreenTransition, TheGalleryIsPushedOverEditorsAndOnThePhoneAndIsAFormSheetElsewhere) {
    struct Case {
        gfx::Idiom idiom;
        bool fromEditor;
        bool pushed;
    };
    const Case cases[] = {
        {gfx::Idiom::Phone, false, true},
        {gfx::Idiom::Phone, true, true},
        {gfx::Idiom::Pad, true, true},
        {gfx::Idiom::Pad, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.idiom == gfx::Idiom::Pad ? "pad" : "phone") +
                     (c.fromEditor ? ", editor" : ""));
        StackHarness stack(c.idiom);
        std::shared_ptr<Gallery> gallery;
        auto& screens = DorvellaScreens::shared();
        // The hook captures this pass's local `gallery` by reference, so it must be installed anew
        // in each pass before the transition runs. The variable doubles as proof that the factory
        // was called: it stays null otherwise.
        screens.makeEditScanGallery = [&](const std::shared_ptr<DocumentScanGalleryDataSource>& dataSource,
                                          std::weak_ptr<ui::ViewController> delegate, bool closeButton) {
            gallery = ui::make<Gallery>();
            gallery->dataSource = dataSource;
            gallery->delegate = std::move(delegate);
            gallery->closeButton = closeButton;
            return gallery;
        };
        // Editors are told apart by dynamic type, so the plain controller of the other cases
        // answers false. The parameter `c` hides the loop's case here.
        screens.isDocumentEditor = [](const ui::ViewController& c) {
            return dynamic_cast<const Editor*>(&c) != nullptr;
        };
        std::shared_ptr<DorvellaViewController> source =
            c.fromEditor ? ui::make<Editor>() : DorvellaViewController::create();
        stack.push(source);
        const auto scans = std::make_shared<DocumentScanGalleryDataSource>();
        ScreenTransition transition;
        transition.setSourceViewController(source);
        transition.presentScanGalleryForEditWithScansDataSource(scans);
        StackHarness::settle();
        ASSERT_TRUE(gallery);
        EXPECT_EQ(gallery->dataSource, scans);
        EXPECT_EQ(gallery->delegate.lock(), source);
        // Example: a Pad without an editor has `pushed` false, so the gallery must have been asked
        // for with a close button; the three pushed cases expect none.
        EXPECT_EQ(gallery->closeButton, !c.pushed) << "only the form sheet closes itself";
        if (c.pushed) {
            EXPECT_EQ(stack.navigation()->topViewController(), gallery);
        } else {
            // Either the source or the navigation controller around it may be the presenter, and
            // the test accepts both.
            auto presented = source->presentedViewController();
            if (!presented)
                presented = stack.navigation()->presentedViewController();
            const auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(presented);
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
            EXPECT_EQ(sheet->topViewController(), gallery);
            EXPECT_EQ(stack.navigation()->topViewController(), source);
        }
    }
}

TEST(ScreenTransition, TheSourceIsTheScreenThatAskedAndGoesWithIt) {
    StackHarness stack;
    auto transition = std::make_shared<ScreenTransition>();
    DorvellaServices::shared().transitions =
        [transition](const std::shared_ptr<DorvellaViewController>& source) {
            transition->setSourceViewController(source);
            return transition;
        };
    auto screen = DorvellaViewController::create();
    EXPECT_EQ(screen->transitions(), transition);
    EXPECT_EQ(transition->sourceViewController(), screen);
    // This is the test's one strong reference to the screen. Had the transition kept a strong one,
    // the source would outlive the reset and the next check would fail.
    screen.reset();
    EXPECT_FALSE(transition->sourceViewController()) << "held weakly";
    // There is no expectation here: the test passes if the call returns with an expired source and
    // a null data source.
    transition->presentScanGalleryForEditWithScansDataSource(nullptr); // nothing to present from
}

} // namespace
