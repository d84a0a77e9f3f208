/*
 * Checks the package settings screen and the popup that follows an install, both on a simulated
 * phone. Version folders on disk are what make a package count as installed, so the tests create
 * them in place of a download and read back the rows, labels and frames. The fixture gives the
 * screen and the test the same package manager, so a change made by one shows to the other.
 * Folders go in before the screen is pushed; a test that adds them later reloads the view itself.
 * The popup test calls the install delegate by hand, report by report.
 */
#include "AppScreenTestSupport.h"
#include "app/PackageSettingsViewController.h"
#include "app/UIDocumentPackageManagerDelegate.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/ViewExtensions.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/store/DFuture.h"
#include "platform/core/Format.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupPresenter.h"
#include "templates/core/DocumentPackageManager.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using apptest::StackHarness;
using templates::DocumentPackage;

void tapCentre(host::Host& host, const ui::View& view) {
    host.tap(view.convertPointToView(view.bounds().center(), nullptr));
    StackHarness::settle();
}

// Puts the package's templates in place as an install leaves them (one version folder each).
void placePackage(const templates::DocumentPackageManager& manager, long type) {
    // One folder named 1 per template is enough for the manager to report the package as
    // installed. Missing parent folders are created too, and an existing folder is no error.
    for (const auto& documentTemplate : manager.packageWithType(type)->documentTemplates())
        std::filesystem::create_directories(documentTemplate->templateDirectory() / "1");
}

struct PackageFixture {
    // Members are built in the order of their declaration, so the stack, with its device and
    // language, exists before the manager and the screen and is destroyed after them.
    explicit PackageFixture(std::vector<long> installed, const std::string& language = "ru")
        : stack(gfx::Idiom::Phone, language) {
        for (const long type : installed)
            placePackage(*manager, type);
        // The lambda holds its own shared pointer, so each call returns this very manager, even
        // after the fixture is gone. It is set before the push, so the screen comes up with these
        // packages.
        DorvellaServices::shared().packageManager = [m = manager] { return m; };
        stack.push(screen);
    }
    std::shared_ptr<PackageSettingsView> view() const { return screen->packageView(); }

    StackHarness stack;
    std::shared_ptr<templates::DocumentPackageManager> manager = templates::DocumentPackageManager::create();
    std::shared_ptr<PackageSettingsViewController> screen = PackageSettingsViewController::create();
};

TEST(PackageSettings, RowsSortIntoTheirGroups) {
    // A group's first row stands 35 points below the top or the group before it, and a row takes
    // 46. With only the Ukrainian package installed, its row is at 35 and the Russian one at 35 +
    // 46 + 35 = 116. With none or both installed there is a single group, with rows at 35 and 81.
    const double p = 35;
    const struct {
        const char* name;
        std::vector<long> installed;
        double ruY, ukY;
        bool ruSeparator, ukSeparator;
        bool installedTitle, availableTitle, footer;
    } cases[] = {
        {"nothing installed", {}, p, p + 46, true, false, false, true, false},
        {"both installed", {0, 1}, p, p + 46, true, false, true, false, true},
        // Each alone in its group: both first rows again, so both show their top separators.
        {"the Ukrainian installed", {1}, p + 46 + p, p, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        PackageFixture f(c.installed);
        const auto view = f.view();
        EXPECT_EQ(view->ruPackageButton()->frame().y(), c.ruY) << c.name;
        EXPECT_EQ(view->ukPackageButton()->frame().y(), c.ukY) << c.name;
        EXPECT_EQ(!view->ruPackageButton()->topSeparatorHidden(), c.ruSeparator) << c.name;
        EXPECT_EQ(!view->ukPackageButton()->topSeparatorHidden(), c.ukSeparator) << c.name;
        EXPECT_EQ(view->installedGroupTitleLabel()->alpha() == 1, c.installedTitle) << c.name;
        EXPECT_EQ(view->availableGroupTitleLabel()->alpha() == 1, c.availableTitle) << c.name;
        EXPECT_EQ(view->availableGroupFooterLabel()->alpha() == 1, c.availableTitle) << c.name;
        EXPECT_EQ(view->footerLabel()->alpha() == 1, c.footer) << c.name;
        // An available package shows what is left to download; an installed one nothing.
        const bool ruInstalled = std::find(c.installed.begin(), c.installed.end(), 0) != c.installed.end();
        EXPECT_EQ(view->ruPackageButton()->detail().empty(), ruInstalled) << c.name;
        if (c.installedTitle) {
            // The title's baseline lies 8 points above the first installed row, which is the
            // Russian one whenever it is installed. In both cases that reach this check the row is
            // at 35, so the baseline is at 27.
            EXPECT_NEAR(labels::topBaseLineY(*view->installedGroupTitleLabel()),
                        (ruInstalled ? c.ruY : c.ukY) - 8, 0.01)
                << c.name;
        }
    }
}

// After an install the screen lays itself out again, animated: the labels that come with the
// first installed package (the group's title, the footer under the rows) stand in their places
// from the first frame and only fade in; grown from nowhere, their lines slid in from the left.
TEST(PackageSettings, LabelsThatComeWithAnInstallFadeInInPlace) {
    PackageFixture f({});
    const auto view = f.view();
    ASSERT_EQ(view->footerLabel()->alpha(), 0);
    placePackage(*f.manager, DocumentPackage::kRussian);
    // With instant animations the values on screen would equal the final ones at once, and nothing
    // could be caught halfway.
    ui::Animator::main().setInstant(false);
    view->reloadViewAnimated(true);
    core::RunLoop::main().runFor(0.05);
    for (const auto& label : {view->footerLabel(), view->installedGroupTitleLabel()}) {
        SCOPED_TRACE(label->text());
        // A real width rules out an empty frame, which would pass the next comparison without
        // proving anything.
        EXPECT_GT(label->frame().width(), 100);
        EXPECT_EQ(label->presentationFrame(), label->frame());
        EXPECT_LT(label->presentationAlpha(), 1) << "it fades in";
    }
    // The Ukrainian row moves to its new place as before, animated.
    EXPECT_NE(view->ukPackageButton()->presentationFrame(), view->ukPackageButton()->frame());
    core::RunLoop::main().runFor(1);
    EXPECT_EQ(view->footerLabel()->presentationAlpha(), 1);
}

// Both interface languages write a decimal comma: "16,4 МБ", never "16.4 МБ".
TEST(PackageSettings, SizesAreWrittenAsTheInterfaceLanguageWritesNumbers) {
    for (const char* language : {"ru", "uk"}) {
        PackageFixture f({}, language);
        for (const long type : {DocumentPackage::kRussian, DocumentPackage::kUkrainian}) {
            const auto button =
                type == DocumentPackage::kRussian ? f.view()->ruPackageButton() : f.view()->ukPackageButton();
            // The expected text comes from the manager's own size, so the test checks the notation
            // and not the figure: 16.44 would have to read "16,4 МБ".
            const double size = f.manager->packageWithType(type)->installationSizeInMB();
            const auto expected = core::formatString("%.1f МБ", {size}, core::NumberConventions{","});
            EXPECT_EQ(button->detail(), expected.valueOr("")) << language << " " << type;
            EXPECT_EQ(button->detail().find('.'), std::string::npos) << button->detail();
        }
    }
}

TEST(PackageSettings, RemovingAsksFirstAndTheRowMovesBack) {
    PackageFixture f({0});
    EXPECT_TRUE(f.manager->packageWithType(0)->installed());
    f.screen->packageSettingsViewDidTapPackageOption(*f.view(), DocumentPackage::kRussian);
    StackHarness::settle();
    const auto popup = std::dynamic_pointer_cast<ZDPopupView>(ui::PopupPresenter::shared().shownContent());
    ASSERT_TRUE(popup) << "the removal asks first";
    // Asking must not remove anything yet; only the tap on the popup's other button does.
    EXPECT_TRUE(f.manager->packageWithType(0)->installed());
    tapCentre(f.stack.host(), *popup->otherButton());
    EXPECT_FALSE(f.manager->packageWithType(0)->installed());
    EXPECT_FALSE(ui::PopupPresenter::shared().shownContent());
    EXPECT_FALSE(f.view()->ruPackageButton()->detail().empty()) << "back among the available, with its size";
    EXPECT_EQ(f.view()->installedGroupTitleLabel()->alpha(), 0);
}

TEST(PackageProgressPopup, FollowsOneInstallAndTellsTheOwnerAtTheEnd) {
    StackHarness stack;
    const auto manager = templates::DocumentPackageManager::create();
    const auto package = manager->packageWithType(0);
    UIDocumentPackageManagerDelegate delegate;
    std::vector<std::string> messages;
    // The total size arrives before the installed part, and the text turns them round: a size of
    // 10 with 2 installed gives "2/10".
    delegate.setPopupViewMessage([&](const auto&, float size, float installed) {
        messages.push_back(std::to_string(static_cast<int>(installed)) + "/" +
                           std::to_string(static_cast<int>(size)));
        return gfx::AttributedString(messages.back());
    });
    int installs = 0;
    std::optional<core::Error> lastError;
    delegate.setInstallCompletion([&](const auto&, const std::optional<core::Error>& error) {
        ++installs;
        lastError = error;
    });
    int cancels = 0;
    // Only the first future counts its cancellation. The second does nothing, so a count of 1
    // after the tap proves that the popup kept the future from the first report.
    const auto first = model::DFuture::initWithBock([&] { ++cancels; });
    const auto second = model::DFuture::initWithBock([] {});
    delegate.documentPackageManagerIsInstallingPackage(*manager, package, 10, 2, first);
    const auto popup = delegate.popupView();
    ASSERT_TRUE(popup);
    delegate.documentPackageManagerIsInstallingPackage(*manager, package, 10, 6, second);
    EXPECT_EQ(delegate.popupView(), popup) << "one popup per install";
    StackHarness::settle();
    EXPECT_EQ(ui::PopupPresenter::shared().shownContent(), popup);
    tapCentre(stack.host(), *popup->cancelButton());
    EXPECT_EQ(cancels, 1) << "cancel stops the install of the report that made the popup";
    EXPECT_EQ(ui::PopupPresenter::shared().shownContent(), popup) << "the popup waits for the end";

    // The end report closes the popup, not the tap on cancel. The delegate lets go of the popup at
    // once, while the owner's call is checked after settling.
    delegate.documentPackageManagerDidInstallPackage(*manager, package, core::Error::userCancelled());
    EXPECT_FALSE(delegate.popupView());
    StackHarness::settle();
    EXPECT_EQ(installs, 1);
    ASSERT_TRUE(lastError);
    EXPECT_TRUE(lastError->isUserCancelled());
    EXPECT_FALSE(ui::PopupPresenter::shared().shownContent());

    // An end with no popup on screen reaches the owner at once.
    delegate.documentPackageManagerDidInstallPackage(*manager, package, std::nullopt);
    // Nothing settles in between, so the completion must have run before the call returned. The
    // empty error stands for success and replaces the earlier cancellation.
    EXPECT_EQ(installs, 2);
    EXPECT_FALSE(lastError);
}

} // namespace
