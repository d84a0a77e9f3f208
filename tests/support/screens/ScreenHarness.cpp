#include "ScreenHarness.h"

#include "foundation/DorvellaNavigationController.h"
#include "foundation/DorvellaScreens.h"
#include "foundation/DorvellaServices.h"
#include "foundation/DorvellaViewController.h"
#include "foundation/Environment.h"
#include "foundation/EnvironmentSettings.h"
#include "foundation/Theme.h"
#include "foundation/ZFKeyboardObserver.h"
#include "model/account/Domain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "templates/DocumentPackageManager.h"
#include "templates/DocumentPageScreens.h"

namespace dvtest {

namespace {

void emptySlots() {
    DorvellaScreens::shared() = {};
    DorvellaServices::shared() = {};
    templates::DocumentPageScreens::shared() = {};
}

} // namespace

ScreenHarness::ScreenHarness(DeviceOptions options) : HostHarness(std::move(options)) {
    setUpScreens();
}

ScreenHarness::~ScreenHarness() {
    tearDownScreens();
}

void ScreenHarness::setUpScreens() {
    emptySlots();
    ui::TextField::setAppearanceTintColor(Theme::blueTintColor());
    ui::TextView::setAppearanceTintColor(Theme::blueTintColor());
    ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
    ZFKeyboardObserver::sharedKeyboardObserver().start();
    const auto idiom =
        options().idiom == ui::Idiom::Pad ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
    m_environment = std::make_shared<Environment>(
        core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
        [idiom] { return std::optional<UserInterfaceIdiom>(idiom); }, clock());
    Environment::setSharedEnvironment(m_environment);
}

void ScreenHarness::tearDownScreens() {
    if (m_domain) {
        // What the run started on the registry's queues finishes now, not in the next test.
        m_domain->queue()->drain();
        m_domain->secondaryQueue()->drain();
        settle(0.1);
    }
    // The window goes next, so that no screen outlives the objects it reads.
    stopHost();
    m_navigation.reset();
    m_root.reset();
    m_packageManager.reset();
    m_domain.reset();
    emptySlots();
    Environment::setSharedEnvironment(nullptr);
    m_environment.reset();
    ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
    ui::TextView::setAppearanceTintColor(std::nullopt);
    ui::TextField::setAppearanceTintColor(std::nullopt);
}

const std::shared_ptr<DorvellaNavigationController>& ScreenHarness::showStack() {
    if (!m_navigation) {
        m_root = DorvellaViewController::create();
        m_navigation = DorvellaNavigationController::create(m_root);
        Theme::setNavigationControllerStyleDefault(*m_navigation);
        showRoot(m_navigation);
    }
    return m_navigation;
}

void ScreenHarness::push(const std::shared_ptr<ui::ViewController>& screen) {
    showStack()->pushViewController(screen, false);
    settle();
}

const std::shared_ptr<model::Domain>& ScreenHarness::domain() {
    if (!m_domain) {
        m_domain = model::Domain::create(dataDirectory());
        DorvellaServices::shared().domain = [weak = std::weak_ptr(m_domain)] { return weak.lock(); };
    }
    return m_domain;
}

const std::shared_ptr<templates::DocumentPackageManager>& ScreenHarness::packageManager() {
    if (!m_packageManager) {
        m_packageManager = templates::DocumentPackageManager::create();
        DorvellaServices::shared().packageManager = [weak = std::weak_ptr(m_packageManager)] {
            return weak.lock();
        };
    }
    return m_packageManager;
}

void ScreenHarness::restart() {
    tearDownScreens();
    startHost();
    setUpScreens();
}

} // namespace dvtest
