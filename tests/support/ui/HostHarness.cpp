/*
 * Puts the process-wide platform state (main run loop, animator, application, pasteboard, locale,
 * bundle) into a known condition for one test and gives it a host window to drive. The constructor
 * sets resources and language, then startHost builds the host on a manual clock; the destructor
 * runs stopHost and then restPlatform. The start and stop pair can also run alone, which lets a
 * derived harness restart the host in mid-test with the same options. Tests then move time forward
 * through settle or waitFor.
 */
#include "support/ui/HostHarness.h"

#include "platform/core/Bundle.h"
#include "platform/core/Locale.h"
#include "platform/core/RunLoop.h"
#include "platform/core/StringTable.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/ViewController.h"
#include "support/ui/ViewFinder.h"

#include <chrono>
#include <thread>
#include <vector>

namespace dvtest {

namespace {

// Alerts and the popup stay up between tests unless someone takes them down; a few rounds, as
// dismissing one may show the next.
void takeDownModals() {
    // The bound ends the loop even when each dismissal brings up another alert.
    for (int round = 0; round < 8; ++round) {
        const auto alert = ui::AlertBase::visibleAlert();
        const bool popup = ui::PopupPresenter::shared().isShowing();
        if (!alert && !popup)
            return;
        if (alert)
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        if (popup)
            ui::PopupPresenter::shared().hide(false);
        core::RunLoop::main().runFor(0.5);
    }
}

// Runs from the destructor alone: stopHost leaves the language and the resources directory as they
// are, since a restart does not set them again.
void restPlatform() {
    ui::Application::shared().resetForTesting();
    services::Pasteboard::general().resetForTesting();
    ui::KeyboardBand::setInstant(false);
    ui::ViewController::setAppearanceRotationPolicy({});
    ui::Animator::main().resetForTesting();
    ui::Animator::main().setInstant(false);
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
    gfx::forgetNamedImages();
    core::RunLoop::main().resetForTesting();
    core::locale::setLanguageOverride("");
    core::locale::setPreferredLanguagesForTesting(std::nullopt);
    core::string_tables::clearCacheForTesting();
    core::Bundle::setMainResourcesDirectory(std::nullopt);
}

} // namespace

std::vector<DeviceOptions> idiomsAndLanguages() {
    std::vector<DeviceOptions> devices;
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad})
        for (const char* language : {"ru", "uk"})
            devices.push_back({idiom, language, false, 2});
    return devices;
}

// For example, a Pad in "ru" and landscape gives "IpadRuLandscape"; a language other than these
// two is appended as it is. The scale is left out, so devices that differ only in scale share a
// name.
std::string deviceName(const DeviceOptions& device) {
    std::string name = device.idiom == gfx::Idiom::Pad ? "Ipad" : "Iphone";
    name += device.language == "uk" ? "Uk" : device.language == "ru" ? "Ru" : device.language;
    return name + (device.landscape ? "Landscape" : "");
}

HostHarness::HostHarness(DeviceOptions options) : m_options(std::move(options)) {
    // The program's own strings and pictures, from the source tree.
    core::Bundle::setMainResourcesDirectory(std::filesystem::path(DV_SOURCE_DIR) / "resources");
    core::string_tables::clearCacheForTesting();
    // Set before startHost, so that the host is created with the test's language already in force.
    core::locale::setLanguageOverride(m_options.language);
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{m_options.language});
    startHost();
}

HostHarness::~HostHarness() {
    stopHost();
    restPlatform();
}

void HostHarness::startHost() {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    m_clock = loop.useManualClock();
    // A test that ran without the harness may have left animations or a frame waiting on the
    // loop just reset, which would hold back every animation of this one.
    ui::Animator::main().resetForTesting();
    ui::Animator::main().setInstant(true);
    ui::KeyboardBand::setInstant(true);
    services::Pasteboard::general().resetForTesting();
    ui::Application::shared().resetForTesting();
    gfx::forgetNamedImages();
    m_host = std::make_unique<host::Host>(host::HostOptions{m_options.idiom, m_options.scale});
    // Comes after the host is made, as setLandscape turns the device through m_host.
    if (m_options.landscape)
        setLandscape(true);
}

void HostHarness::stopHost() {
    // A derived harness may have stopped the host already; the base destructor's second call then
    // does nothing.
    if (!m_host)
        return;
    // Modals go while the host still exists and before the loop is reset, as their dismissal is
    // run on that loop.
    takeDownModals();
    settle(0.1);
    ui::Application::shared().resetForTesting();
    m_host.reset();
    ui::Animator::main().resetForTesting();
    gfx::forgetNamedImages();
    core::RunLoop::main().resetForTesting();
}

void HostHarness::showRoot(const std::shared_ptr<ui::ViewController>& controller) {
    window()->setRootViewController(controller);
    m_host->activate();
    settle();
}

void HostHarness::setLandscape(bool landscape) {
    // Checks before each turn, so a device already in the wanted orientation is not turned; four
    // turns at most.
    for (int turns = 0; turns < 4 && ui::isLandscape(m_host->deviceOrientation()) != landscape; ++turns)
        m_host->turnDevice(true);
    settle();
}

void HostHarness::settle(double seconds) {
    core::RunLoop::main().runFor(seconds);
}

// The limit is real time, while the loop is run 0.02 s for every 2 ms slept: with `seconds` 1, up
// to about 500 rounds, or 10 s asked of the loop. The condition is tested before the deadline, so
// one that already holds succeeds even with 0.
bool HostHarness::waitFor(const std::function<bool()>& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        core::RunLoop::main().runFor(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

ViewFinder HostHarness::find() const {
    return ViewFinder(window());
}

Driver HostHarness::user() const {
    return Driver(*m_host);
}

} // namespace dvtest
