#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/host/Host.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

namespace dvtest {

class Driver;
class ViewFinder;

// The device a screen test runs on.
struct DeviceOptions {
    gfx::Idiom idiom{gfx::Idiom::Phone};
    // "ru" or "uk": the program's strings and the preferred language.
    std::string language{"ru"};
    bool landscape{false};
    double scale{2};
};

// Both idioms in both languages, portrait: the devices a picture test runs on.
std::vector<DeviceOptions> idiomsAndLanguages();
// A readable test name of the device: "IphoneRu", "IpadUkLandscape".
std::string deviceName(const DeviceOptions& device);

// The platform's shared state for one test: the project's resources and string tables in the
// language, a data directory of its own, the main loop on the manual clock, instant animations
// and keyboard band, an empty pasteboard, no application delegate, no alert or popup left up,
// and a headless window of the idiom (turned to landscape when asked). Everything goes back to
// its resting state when the harness ends, so the next test starts clean.
//
// Screen tests above the platform use ScreenHarness (tests/support/screens), which builds on
// this one; platform tests use this one directly.
class HostHarness {
public:
    explicit HostHarness(DeviceOptions options = {});
    ~HostHarness();
    HostHarness(const HostHarness&) = delete;
    HostHarness& operator=(const HostHarness&) = delete;

    const DeviceOptions& options() const { return m_options; }
    host::Host& host() const { return *m_host; }
    const std::shared_ptr<ui::Window>& window() const { return m_host->window(); }
    const core::paths::Path& dataDirectory() const { return m_data.path(); }

    // Makes the controller the window's root, activates the host and lets the screen appear.
    void showRoot(const std::shared_ptr<ui::ViewController>& controller);
    // The device turns until the interface stands as asked (where the top screen allows it).
    void setLandscape(bool landscape);

    // Runs the main loop for a while on the manual clock (timers, animations, posted blocks).
    static void settle(double seconds = 0.5);
    // Runs the main loop until the condition holds, giving background threads real time
    // meanwhile; false after `seconds` of real time.
    static bool waitFor(const std::function<bool()>& condition, double seconds = 20);

    // Views of the whole window (screens, bars, the keyboard band, alerts and popups).
    ViewFinder find() const;
    // The user's hand on the window, through the host's input.
    Driver user() const;

    // The window's end and a fresh window of the same device over the same data directory: a
    // restart of the program. Between them the platform's shared state is back at rest.
    void stopHost();
    void startHost();
    // The manual clock the main loop runs on.
    const std::shared_ptr<core::ManualClock>& clock() const { return m_clock; }

private:
    DeviceOptions m_options;
    core::paths::ScopedDataDirectoryForTesting m_data;
    std::unique_ptr<host::Host> m_host;
    std::shared_ptr<core::ManualClock> m_clock;
};

} // namespace dvtest
