#pragma once

#include "FakeFirstRunScreen.h"
#include "app/AppDelegate.h"
#include "app/FirstRunViewController.h"
#include "app/LegacyAccess.h"
#include "app/PasswordViewController.h"
#include "foundation/DorvellaScreens.h"
#include "foundation/DorvellaServices.h"
#include "foundation/Environment.h"
#include "foundation/EnvironmentSettings.h"
#include "foundation/ZFKeyboardObserver.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/NamedImages.h"
#include "platform/ui/Screen.h"
#include "templates/DocumentPackageManager.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace apptest {

// The whole program in the headless host over a data directory of its own: the application
// delegate launched as the platform would, the manual clock (the environment measures the stay
// in the background by it too), instant animations and keyboard band. A test may "restart" the
// program over the same data directory.
class AppHarness {
public:
    // The first-run pages: the recording stand-in, or the real page (tapped through the window).
    enum class FirstRunPage { Fake, Real };

    explicit AppHarness(ui::Idiom idiom = ui::Idiom::Phone, std::string language = "ru",
                        FirstRunPage page = FirstRunPage::Fake)
        : m_idiom(idiom), m_language(std::move(language)), m_page(page) {
        core::Bundle::setMainResourcesDirectory(std::filesystem::path(DV_SOURCE_DIR) / "resources");
        core::locale::setLanguageOverride(m_language);
        launch();
    }
    ~AppHarness() {
        shutDown();
        LegacyAccess::shared() = {};
    }
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Ends this run and starts the program again over the same data.
    void restart() {
        shutDown();
        launch();
    }

    // Runs the main loop (manual clock) until the condition holds, giving the background threads
    // real time meanwhile; false after `seconds` of real time.
    static bool waitFor(const std::function<bool()>& condition, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            core::RunLoop::main().runFor(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static void settle(double seconds = 0.5) { core::RunLoop::main().runFor(seconds); }

    std::shared_ptr<ui::ViewController> top() const { return delegate->topViewController(); }
    template <typename T> std::shared_ptr<T> topAs() const { return std::dynamic_pointer_cast<T>(top()); }
    template <typename T> bool waitForTop(double seconds = 20) {
        return waitFor([this] { return topAs<T>() != nullptr; }, seconds);
    }
    // Types a password into the top password screen, submits it as a user would and waits for
    // the answer (the screen stops being busy or goes).
    void enter(const std::string& text) {
        const auto screen = topAs<PasswordViewController>();
        host->typeText(text);
        if (screen && !screen->automaticPositiveActionWhenMaximumInput())
            host->pressKey(host::Key::Return);
        settle(0.2);
        if (screen)
            waitFor([&] { return !screen->busy() || top() != screen; });
        settle(0.2);
    }
    // F2: to the background and (after `seconds` on the manual clock) back.
    void backgroundFor(double seconds) {
        host->toggleBackground();
        settle(seconds);
        host->toggleBackground();
    }
    std::filesystem::path accountsDirectory() const {
        return m_data.path() / model::Domain::kAccountsDirectoryName;
    }
    std::shared_ptr<model::DAccount> signedInAccount() const { return domain->signedInAccount(); }
    static void dismissAlert(int index = 0) {
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->pressButton(index);
        settle(0.5);
    }

    std::unique_ptr<host::Host> host;
    std::shared_ptr<model::Domain> domain;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<Environment> environment;

private:
    void launch() {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        m_clock = loop.useManualClock();
        ui::Animator::main().setInstant(true);
        ui::KeyboardBand::setInstant(true);
        ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
        DorvellaScreens::shared() = {};
        DorvellaServices::shared() = {};
        if (m_page == FirstRunPage::Real)
            FirstRunScreen::factory() = [] {
                return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
            };
        else
            FakeFirstRunScreen::install();
        ui::Application::shared().resetForTesting();
        ui::forgetNamedImages();
        host = std::make_unique<host::Host>(host::HostOptions{m_idiom, 2});
        const auto idiom = m_idiom == ui::Idiom::Pad ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
        environment = std::make_shared<Environment>(
            core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
            [idiom] { return std::optional<UserInterfaceIdiom>(idiom); }, m_clock);
        domain = model::Domain::create(m_data.path());
        AppDelegate::Options options;
        options.domain = domain;
        options.environment = environment;
        options.window = host->window();
        delegate = std::make_shared<AppDelegate>(std::move(options));
        ui::Application::shared().setDelegate(delegate);
        host->activate();
        settle(0.1);
    }
    void shutDown() {
        if (!host)
            return;
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->dismissWithClickedButtonIndex(0, false);
        // Let the queues finish what the run started, and their answers arrive, so that nothing
        // of this run outlives it on another thread.
        domain->queue()->drain();
        domain->secondaryQueue()->drain();
        settle(0.1);
        ui::Application::shared().resetForTesting();
        delegate.reset();
        DorvellaScreens::shared() = {};
        DorvellaServices::shared() = {};
        FirstRunScreen::factory() = nullptr;
        Environment::setSharedEnvironment(nullptr);
        environment.reset();
        host.reset();
        domain.reset();
        ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
        ui::KeyboardBand::setInstant(false);
        ui::Animator::main().setInstant(false);
        ui::Screen::main().configure(ui::Idiom::Phone, 2);
        ui::forgetNamedImages();
        core::RunLoop::main().resetForTesting();
    }

    ui::Idiom m_idiom;
    std::string m_language;
    FirstRunPage m_page{FirstRunPage::Fake};
    core::paths::ScopedDataDirectoryForTesting m_data;
    std::shared_ptr<core::ManualClock> m_clock;
};

} // namespace apptest
