#pragma once

#include "FakeFirstRunScreen.h"
#include "app/AppDelegate.h"
#include "app/FirstRunViewController.h"
#include "app/LegacyAccess.h"
#include "app/PasswordViewController.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/host/Host.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/AlertCardView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardBand.h"
#include "support/screens/ScreenHarness.h"
#include "templates/core/DocumentPackageManager.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace apptest {

// The whole program in the headless host over a data directory of its own, on the common screen
// harness: the application delegate launched as the platform would, with the harness's
// environment (its manual clock measures the stay in the background too) and account registry.
// A test may "restart" the program over the same data directory; what it gave of the older
// release's data (LegacyAccess) stays for the next run.
class AppHarness : public dvtest::ScreenHarness {
public:
    // The first-run pages: the recording stand-in, or the real page (tapped through the window).
    enum class FirstRunPage { Fake, Real };

    explicit AppHarness(gfx::Idiom idiom = gfx::Idiom::Phone, std::string language = "ru",
                        FirstRunPage page = FirstRunPage::Fake)
        : dvtest::ScreenHarness({idiom, std::move(language)}), m_page(page) {
        // No older release's data unless a test gives some.
        LegacyAccess::shared().fillWithNoOlderData();
        launch();
    }
    ~AppHarness() { shutDown(); }

    // Ends this run and starts the program again over the same data.
    void restart() {
        shutDown();
        dvtest::ScreenHarness::restart();
        launch();
    }

    std::shared_ptr<ui::ViewController> top() const { return delegate->topViewController(); }
    template <typename T> std::shared_ptr<T> topAs() const { return std::dynamic_pointer_cast<T>(top()); }
    template <typename T> bool waitForTop(double seconds = 20) {
        return waitFor([this] { return topAs<T>() != nullptr; }, seconds);
    }
    // Types a password into the top password screen, submits it as a user would and waits for
    // the answer (the screen stops being busy or goes).
    void enter(const std::string& text) {
        const auto screen = topAs<PasswordViewController>();
        host().typeText(text);
        if (screen && !screen->automaticPositiveActionWhenMaximumInput())
            host().pressKey(host::Key::Return);
        settle(0.2);
        if (screen)
            waitFor([&] { return !screen->busy() || top() != screen; });
        settle(0.2);
    }
    // F2: to the background and (after `seconds` on the manual clock) back.
    void backgroundFor(double seconds) {
        host().toggleBackground();
        settle(seconds);
        host().toggleBackground();
    }
    std::filesystem::path accountsDirectory() const {
        return dataDirectory() / model::Domain::kAccountsDirectoryName;
    }
    std::shared_ptr<model::DAccount> signedInAccount() { return domain()->signedInAccount(); }
    // A finger on a button of the alert shown, through the host; false when none is shown.
    bool tapAlertButton(int index) {
        const auto alert = ui::AlertBase::visibleAlert();
        if (!alert || !alert->shownView())
            return false;
        const auto& card = static_cast<const ui::AlertCardView&>(*alert->shownView());
        host().tap(card.buttonFrame(index).center());
        settle(0.5);
        return true;
    }
    static void dismissAlert(int index = 0) {
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->pressButton(index);
        settle(0.5);
    }

    std::shared_ptr<AppDelegate> delegate;

private:
    void launch() {
        if (m_page == FirstRunPage::Real)
            FirstRunScreen::factory() = [] {
                return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
            };
        else
            FakeFirstRunScreen::install();
        DorvellaScreens::shared().makeDocumentsList = [] {
            return std::shared_ptr<DorvellaViewController>();
        };
        DorvellaScreens::shared().makeFirstRunPackageList = [](std::function<void()>, std::function<void()>) {
            return std::shared_ptr<DorvellaViewController>();
        };
        AppDelegate::Options options;
        options.domain = domain();
        options.environment = environment();
        options.window = window();
        delegate = std::make_shared<AppDelegate>(std::move(options));
        ui::Application::shared().setDelegate(delegate);
        host().activate();
        settle(0.1);
    }
    // The slots stay filled: an answer of the ended run that arrives late (a busy machine) must
    // find them as the program would, never empty. The harness empties every slot at its end,
    // once the run's work has settled, and a restart fills them again.
    void shutDown() {
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->dismissWithClickedButtonIndex(0, false);
        // Let the background and the queues finish what the run started, and their answers
        // arrive, so that nothing of this run outlives it on another thread.
        core::BackgroundPool::shared().waitUntilIdle();
        domain()->queue()->drain();
        domain()->secondaryQueue()->drain();
        settle(0.1);
        ui::Application::shared().resetForTesting();
        delegate.reset();
    }

    FirstRunPage m_page{FirstRunPage::Fake};
};

} // namespace apptest
