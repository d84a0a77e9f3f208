#include "ScreenHarness.h"

#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Queues.h"
#include "platform/core/Slot.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/TrackingClient.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/pages/DocumentPageScreens.h"
#include "templates/pages/DrawnTemplateScreens.h"

#include <gtest/gtest.h>

namespace dvtest {

namespace {

// The slots the program's launch fills: a restart starts them over.
void emptyLaunchSlots() {
    DorvellaScreens::shared() = {};
    DorvellaServices::shared() = {};
    templates::DocumentPageScreens::shared() = {};
}

// No shared analytics and a tracking client without trackers or sink.
void dropAnalytics() {
    DorvellaAnalytics::setSharedAnalytics(nullptr);
    services::TrackingClient::shared().resetForTesting();
}

// Every slot of every layer (those of the higher layers exist once anything reached them).
void emptySlots() {
    emptyLaunchSlots();
    core::slots::clearAll();
}

} // namespace

ScreenHarness::~ScreenHarness() {
    tearDownScreens();
    emptySlots();
    dropAnalytics();
    core::slots::setEmptyCallHandler(nullptr);
}

ScreenHarness::ScreenHarness(DeviceOptions options) : HostHarness(std::move(options)) {
    emptySlots();
    dropAnalytics();
    setUpScreens();
}

void ScreenHarness::setUpScreens() {
    emptyLaunchSlots();
    core::slots::setEmptyCallHandler(
        [](const std::string& name) { ADD_FAILURE() << "the empty slot " << name << " was called"; });
    templates::DrawnTemplateScreens::install();
    ui::TextField::setAppearanceTintColor(Theme::blueTintColor());
    ui::TextView::setAppearanceTintColor(Theme::blueTintColor());
    ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
    ZFKeyboardObserver::sharedKeyboardObserver().start();
    const auto idiom =
        options().idiom == gfx::Idiom::Pad ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
    m_environment = std::make_shared<Environment>(
        core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
        [idiom] { return std::optional<UserInterfaceIdiom>(idiom); }, clock());
    Environment::setSharedEnvironment(m_environment);
    // The services every screen reads: the harness's registry and packages (made when first
    // asked, on the main thread), the signed-in user's first folder, no older release's settings.
    // The slots are emptied before the harness ends, so `this` never outlives it.
    auto& services = DorvellaServices::shared();
    services.domain = [this] { return domain(); };
    services.packageManager = [this] { return packageManager(); };
    services.defaultFolder = [this]() -> std::shared_ptr<model::DFolder> {
        const auto account = domain()->signedInAccount();
        const auto user = account ? account->user() : nullptr;
        return user && !user->folders().empty() ? user->folders().front() : nullptr;
    };
    services.settings = [] { return std::shared_ptr<LegacySettings>(); };
}

void ScreenHarness::tearDownScreens() {
    // What the run started in the background and on the registry's queues finishes now, not in
    // the next test (nor after the slots it reads are emptied).
    core::BackgroundPool::shared().waitUntilIdle();
    if (m_domain) {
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
    emptyLaunchSlots();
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
    }
    return m_domain;
}

const std::shared_ptr<templates::DocumentPackageManager>& ScreenHarness::packageManager() {
    if (!m_packageManager) {
        m_packageManager = templates::DocumentPackageManager::create();
    }
    return m_packageManager;
}

std::shared_ptr<services::RecordingAnalyticsSink> ScreenHarness::recordAnalytics() {
    auto sink = std::make_shared<services::RecordingAnalyticsSink>();
    services::TrackingClient::shared().resetForTesting();
    services::TrackingClient::shared().setSink(sink);
    DorvellaAnalytics::setSharedAnalytics(std::make_shared<DorvellaAnalytics>("tracking-1"));
    return sink;
}

void ScreenHarness::restart() {
    tearDownScreens();
    startHost();
    setUpScreens();
}

} // namespace dvtest
