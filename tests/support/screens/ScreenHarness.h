#pragma once

#include "support/ui/HostHarness.h"
#include "support/ui/ViewFinder.h"

#include <memory>

class DorvellaNavigationController;
class DorvellaViewController;
class Environment;
namespace model {
class Domain;
}
namespace services {
class RecordingAnalyticsSink;
}
namespace templates {
class DocumentPackageManager;
}

namespace dvtest {

// The world a screen of the program runs in, for one test: everything of HostHarness (window of
// the idiom, orientation and language, manual clock, instant animations and keyboard band, a
// data directory of its own, pasteboard, alerts, popups), and above the platform: a shared
// environment of the idiom on the harness's clock and the data directory's defaults, the text
// tint the program sets at launch, no analytics unless asked for, the keyboard observer listening, the
// service slots filled with the harness's own registry and packages (made when first asked), and every other
// slot empty: a test fills the ones its screen reaches, and calling an empty one fails the test, naming the
// slot. The template registry and the defaults live in the data directory, so they start empty too. On its
// end every one of these is put back.
//
//     dvtest::ScreenHarness harness({gfx::Idiom::Pad, "uk"});
//     harness.showStack();
//     harness.push(MyScreen::create());
//     harness.user().type(harness.find().placeholder("Фамилия"), "Шевченко");
//     harness.user().tapText("Готово");
class ScreenHarness : public HostHarness {
public:
    explicit ScreenHarness(DeviceOptions options = {});
    ~ScreenHarness();

    const std::shared_ptr<Environment>& environment() const { return m_environment; }

    // A navigation stack as the program's own (themed, a plain screen at its root) as the
    // window's root, made on first use.
    const std::shared_ptr<DorvellaNavigationController>& showStack();
    const std::shared_ptr<DorvellaNavigationController>& navigation() const { return m_navigation; }
    const std::shared_ptr<DorvellaViewController>& stackRoot() const { return m_root; }
    // Pushes onto the stack (made if needed) without animation and lets the screen appear.
    void push(const std::shared_ptr<ui::ViewController>& screen);

    // The account registry over the data directory, which the service slot gives the screens;
    // made on first use. (A test may fill the service slots with its own.)
    const std::shared_ptr<model::Domain>& domain();
    // A package manager over the data directory's templates, given through the service slot;
    // made on first use.
    const std::shared_ptr<templates::DocumentPackageManager>& packageManager();

    // From now on the analytics the screens send are caught in the sink answered (a shared
    // analytics with a tracking id over it); the harness's end takes both away.
    std::shared_ptr<services::RecordingAnalyticsSink> recordAnalytics();

    // Ends this run and starts over the same data directory (the program restarted): the window,
    // the environment and the slots the launch fills (screens, services, pages) are made anew;
    // the other slots keep what the test gave them.
    void restart();

private:
    void setUpScreens();
    void tearDownScreens();

    std::shared_ptr<Environment> m_environment;
    std::shared_ptr<DorvellaViewController> m_root;
    std::shared_ptr<DorvellaNavigationController> m_navigation;
    std::shared_ptr<model::Domain> m_domain;
    std::shared_ptr<templates::DocumentPackageManager> m_packageManager;
};

} // namespace dvtest
