/*
 * Works the settings root as a user would, by taps and keys sent through a host, after first
 * measuring the layout of SettingsView by itself. SettingsFixture pushes the controller on a
 * navigation stack, next to an opener that records links and a delegate that counts reports. A tap
 * is settled before anything is checked, and its outcome is read from the navigation stack, the
 * presented controller, the popup presenter, the recorded links or the counters. The link opener,
 * the screen factories and the mail outbox are shared by the process, so the tests put their own
 * values there before the first tap.
 */
#include "AppScreenTestSupport.h"
#include "app/SecuritySettingsViewController.h"
#include "app/SettingsView.h"
#include "app/SettingsViewController.h"
#include "foundation/ui/ViewExtensions.h"
#include "foundation/ui/ZDPopupView.h"
#include "platform/services/MailOutbox.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/system/MailComposeViewController.h"

#include <gtest/gtest.h>

namespace {
namespace settings_screen {

using apptest::StackHarness;

// The centre is taken from the view's own bounds and converted for the host, so the tap lands
// wherever layout really put the view. Settling lets a push or a popup finish before the caller
// looks at the result.
void tapCentre(host::Host& host, const ui::View& view) {
    host.tap(view.convertPointToView(view.bounds().center(), nullptr));
    StackHarness::settle();
}

// Records what the settings root tells its presenter.
class RecordingSettingsDelegate final : public SettingsViewControllerDelegate {
public:
    void settingsViewControllerDidComplete(const std::shared_ptr<DorvellaViewController>&) override {
        ++completed;
    }
    void settingsViewControllerDidDeleteAllData(const std::shared_ptr<DorvellaViewController>&) override {
        ++deleted;
    }
    void settingsViewControllerDidRestorefromBackup(const std::shared_ptr<DorvellaViewController>&) override {
        ++restored;
    }
    // Counters rather than flags, so that a report made twice does not pass for one.
    int completed{0};
    int deleted{0};
    int restored{0};
};

// Installs an opener for the life of a scope (one that keeps the links and opens none by default).
template <typename Opener = services::RecordingUrlOpener> class UrlOpenerScope {
public:
    explicit UrlOpenerScope(std::shared_ptr<Opener> installed = std::make_shared<Opener>())
        : opener(std::move(installed)) {
        // Hands over the member, since the parameter has been moved from and is null by now.
        services::UrlOpener::setShared(opener);
    }
    // Sets null and not the opener that was there before, so these scopes must not be nested: the
    // end of the inner one would take away the outer one's opener too.
    ~UrlOpenerScope() { services::UrlOpener::setShared(nullptr); }
    std::shared_ptr<Opener> opener;
};

// The footer keeps to the bottom of the visible area while the rows leave room, and follows the
// rows at the group padding when they do not.
TEST(SettingsView, FooterSitsAtTheBottomOrFollowsTheRows) {
    // Each idiom gets one height with room and one without. The rows end at 378, so on the phone
    // 568 leaves 190 for the footer, while 400 leaves 22, less than the group padding of 35 alone.
    const struct {
        gfx::Idiom idiom;
        double height;
        double appNamePadding, versionPadding, securityPadding;
        bool roomy;
    } cases[] = {
        {gfx::Idiom::Phone, 568, 54, 40, 16, true},
        {gfx::Idiom::Phone, 400, 54, 40, 16, false},
        {gfx::Idiom::Pad, 620, 72, 56, 27, true},
        {gfx::Idiom::Pad, 380, 72, 56, 27, false},
    };
    for (const auto& c : cases) {
        // The idiom is set by the harness, so it has to be there before the view whose paddings
        // depend on it.
        StackHarness stack(c.idiom);
        auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<SettingsView>({}, 0);
        view->setFrame({0, 0, 320, c.height});
        view->layoutIfNeeded();
        // The group padding, which stands above each of the three groups of rows. The first row of
        // a group is 46 high and the others 45, so the first group takes 136, the contact row
        // starts at 2 * 35 + 136 = 206 and the VK row ends at 3 * 35 + 273 = 378.
        const double p = 35;
        EXPECT_EQ(view->securityButton()->frame(), (gfx::Rect{0, p, 320, 46}));
        EXPECT_EQ(view->syncButton()->frame(), (gfx::Rect{0, p + 46, 320, 45}));
        EXPECT_EQ(view->packagesButton()->frame(), (gfx::Rect{0, p + 91, 320, 45}));
        EXPECT_EQ(view->contactButton()->frame(), (gfx::Rect{0, 2 * p + 136, 320, 46}));
        EXPECT_EQ(view->rateButton()->frame(), (gfx::Rect{0, 3 * p + 182, 320, 46}));
        EXPECT_EQ(view->vkButton()->frame(), (gfx::Rect{0, 3 * p + 228, 320, 45}));
        const double vkBottom = view->vkButton()->frame().maxY();
        const double appName = labels::topBaseLineY(*view->appNameLabel());
        const double version = labels::topBaseLineY(*view->versionLabel());
        const double security = labels::topBaseLineY(*view->securityLabel());
        // The three baselines keep their distances in either case.
        EXPECT_NEAR(version - appName, c.appNamePadding - c.versionPadding, 0.01) << c.height;
        // The paddings are measured up from the bottom edge, so the difference of two of them is
        // the distance between their baselines: on the phone 54 - 16 = 38 from the name to the
        // security line.
        EXPECT_NEAR(security - appName, c.appNamePadding - c.securityPadding, 0.01) << c.height;
        if (c.roomy) {
            EXPECT_NEAR(appName, c.height - c.appNamePadding, 0.01) << c.height;
            EXPECT_GE(view->appNameLabel()->frame().y(), vkBottom + p);
        } else {
            // Without room the top of the name comes at 378 + 35 = 413, already past the end of a
            // view 400 high, so the content has to scroll.
            EXPECT_NEAR(view->appNameLabel()->frame().y(), vkBottom + p, 0.01) << c.height;
        }
        // The content ends one security padding below the last baseline. With room that baseline
        // lies at the height less the same padding, so the content comes out as high as the view
        // and there is nothing to scroll.
        EXPECT_NEAR(view->scrollView()->contentSize().height, security + c.securityPadding, 0.01);
        EXPECT_EQ(view->scrollView()->contentSize().height > c.height, !c.roomy) << c.height;
    }
}

// Members are built in the order they are declared, so the harness and the opener are in place
// before the controller is created, and they go in reverse, the controller first. The fixture
// holds the delegate itself, since the pages of the settings refer to it weakly.
struct SettingsFixture {
    explicit SettingsFixture(gfx::Idiom idiom = gfx::Idiom::Phone) : stack(idiom) {
        settings->setDelegate(delegate);
        stack.push(settings);
    }
    std::shared_ptr<SettingsView> view() const { return settings->settingsView(); }

    StackHarness stack;
    UrlOpenerScope<> urls;
    std::shared_ptr<RecordingSettingsDelegate> delegate = std::make_shared<RecordingSettingsDelegate>();
    std::shared_ptr<SettingsViewController> settings = SettingsViewController::create();
};

// One recorder serves both taps, so comparing the whole list checks the order too, and that each
// tap opened a single link.
TEST(SettingsScreen, RateAndVkOpenLinksTheDesktopCanOpen) {
    SettingsFixture f;
    tapCentre(f.stack.host(), *f.view()->rateButton());
    tapCentre(f.stack.host(), *f.view()->vkButton());
    const auto environment = Environment::sharedEnvironment();
    // The VK application's scheme is not the desktop's: its web page opens instead.
    EXPECT_EQ(f.urls.opener->openedURLs(),
              (std::vector<std::string>{environment->appItemsLink(), environment->vkWebLink()}));
}

// Without a program that opens links (no xdg-open on the desktop) the rows say so, in both
// languages, as the mail row does without mail; the popup's button closes it.
TEST(SettingsScreen, ALinkNoProgramCanOpenIsReported) {
    for (const char* language : {"ru", "uk"}) {
        SCOPED_TRACE(language);
        StackHarness stack(gfx::Idiom::Phone, language);
        const auto settings = SettingsViewController::create();
        stack.push(settings);
        // The template argument is deduced from the pointer, so this scope installs a desktop
        // opener and not the recording one. The path leads to no program, which makes both links
        // fail.
        const UrlOpenerScope urls(std::make_shared<services::DesktopUrlOpener>("/nonexistent/xdg-open"));
        const auto environment = Environment::sharedEnvironment();
        // Spelled out here rather than looked up by key: a lookup would compare a missing
        // translation with itself and pass.
        const std::string said =
            std::string(language) == "ru" ? "Не удалось открыть ссылку" : "Не вдалося відкрити посилання";
        for (const auto& [row, link] :
             {std::pair{settings->settingsView()->rateButton(), environment->appItemsLink()},
              std::pair{settings->settingsView()->vkButton(), environment->vkWebLink()}}) {
            tapCentre(stack.host(), *row);
            const auto popup =
                std::dynamic_pointer_cast<ZDPopupView>(ui::PopupPresenter::shared().shownContent());
            ASSERT_TRUE(popup) << link;
            EXPECT_NE(popup->message().find(said), std::string::npos) << popup->message();
            EXPECT_NE(popup->message().find(link), std::string::npos) << popup->message();
            tapCentre(stack.host(), *popup->cancelButton());
            // The popup must be gone before the next row is tapped, or the one for the first link
            // could be taken for the second's.
            EXPECT_FALSE(ui::PopupPresenter::shared().shownContent());
        }
    }
}

TEST(SettingsScreen, ContactWritesToSupportWithTheVersionInTheSubject) {
    SettingsFixture f;
    const core::paths::ScopedDataDirectoryForTesting outbox;
    // The outbox is shared by the process, so it gets a folder inside this test's own data
    // directory and is set back to none at the end.
    services::MailOutbox::shared().setFolder(outbox.path() / "outbox");
    tapCentre(f.stack.host(), *f.view()->contactButton());
    const auto composer = std::dynamic_pointer_cast<services::MailComposeViewController>(
        f.stack.navigation()->presentedViewController());
    // On a failure the text tells what came up in place of the composer: another controller, an
    // alert, or something presented by the settings controller itself.
    ASSERT_TRUE(composer) << (f.stack.navigation()->presentedViewController() ? "other" : "none") << " "
                          << (ui::AlertBase::visibleAlert() ? "alert" : "") << " "
                          << (f.settings->presentedViewController() ? "p" : "");
    const auto environment = Environment::sharedEnvironment();
    EXPECT_EQ(composer->message().toRecipients, std::vector<std::string>{environment->supportMailAddress()});
    EXPECT_NE(composer->message().subject.find(environment->version()), std::string::npos)
        << composer->message().subject;
    const auto first = f.settings->mailDelegate();
    ASSERT_TRUE(first);
    // The first composer has to be closed before the row is tapped again, so that the second tap
    // starts a new mail.
    composer->dismissViewController(false);
    StackHarness::settle();
    tapCentre(f.stack.host(), *f.view()->contactButton());
    EXPECT_NE(f.settings->mailDelegate(), first) << "a second mail gets a delegate of its own";
    if (auto again = f.settings->presentedViewController())
        again->dismissViewController(false);
    StackHarness::settle();
    services::MailOutbox::shared().setFolder(std::nullopt);
}

TEST(SettingsScreen, RowsPushTheirPagesAndDoneTellsThePresenter) {
    SettingsFixture f;
    int syncMade = 0;
    int packagesMade = 0;
    // The root gets these two pages from factories, so plain controllers are enough here, and the
    // counters show that each row called its own factory once.
    DorvellaScreens::shared().makeSyncSettings = [&](std::weak_ptr<SettingsViewControllerDelegate> d) {
        ++syncMade;
        EXPECT_EQ(d.lock(), f.delegate) << "the sync page reports to the presenter";
        return DorvellaViewController::create();
    };
    DorvellaScreens::shared().makePackageSettings = [&] {
        ++packagesMade;
        return DorvellaViewController::create();
    };
    tapCentre(f.stack.host(), *f.view()->securityButton());
    const auto security =
        std::dynamic_pointer_cast<SecuritySettingsViewController>(f.stack.navigation()->topViewController());
    ASSERT_TRUE(security) << f.stack.navigation()->viewControllers().size();
    EXPECT_EQ(security->delegate().lock(), f.delegate);
    // The root must be on top again before the next tap, as its rows are what is being tapped.
    f.stack.navigation()->popToViewController(f.settings, false);
    StackHarness::settle();
    tapCentre(f.stack.host(), *f.view()->syncButton());
    f.stack.navigation()->popToViewController(f.settings, false);
    StackHarness::settle();
    tapCentre(f.stack.host(), *f.view()->packagesButton());
    EXPECT_EQ(syncMade, 1);
    EXPECT_EQ(packagesMade, 1);
    // One controller below the settings, the settings, and the packages page, which is not popped.
    // A sync page left behind would make it 4.
    EXPECT_EQ(f.stack.navigation()->viewControllers().size(), 3u);

    f.settings->doneButtonTap();
    EXPECT_EQ(f.delegate->completed, 1);
}

// Escape on a page of the settings goes back to the root, as the page's back button does, and on
// the root it is Done.
TEST(SettingsScreen, EscapeGoesBackFromAPageAndIsDoneOnTheRoot) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SettingsFixture f(idiom);
        // Set in each turn of the loop, because the end of the turn clears it.
        DorvellaScreens::shared().makePackageSettings = [] { return DorvellaViewController::create(); };
        const auto escape = [&] {
            f.stack.host().pressKey(ui::Key::Escape);
            StackHarness::settle();
        };
        // Taken with the settings root on top. Checking for depth + 1 before Escape matters: if no
        // page had been pushed, the key would reach the root and count as Done.
        const auto depth = f.stack.navigation()->viewControllers().size();
        for (const auto& row : {f.view()->securityButton(), f.view()->packagesButton()}) {
            tapCentre(f.stack.host(), *row);
            ASSERT_EQ(f.stack.navigation()->viewControllers().size(), depth + 1);
            escape();
            EXPECT_EQ(f.stack.navigation()->topViewController(), f.settings);
            EXPECT_EQ(f.delegate->completed, 0) << "only back a level";
        }
        // The third Escape of the turn, and the first one with the root on top, so the count goes
        // from 0 to 1 only here.
        escape();
        EXPECT_EQ(f.delegate->completed, 1);
        DorvellaScreens::shared().makePackageSettings = nullptr;
    }
}

} // namespace settings_screen
} // namespace
