#pragma once

#include "app/FirstRunScreen.h"
#include "foundation/ui/DorvellaViewController.h"

#include <memory>

namespace apptest {

// The first-run page as the tests see it: the dictionary and the three taps, which a test runs as
// the user's taps; never covered on return from the background, like the real page.
class FakeFirstRunScreen : public DorvellaViewController, public FirstRunScreen {
public:
    static std::shared_ptr<FakeFirstRunScreen> create() { return ui::make<FakeFirstRunScreen>(); }
    static void install() {
        FirstRunScreen::factory() = [] { return std::static_pointer_cast<FirstRunScreen>(create()); };
    }

    std::shared_ptr<DorvellaViewController> viewController() override {
        return std::static_pointer_cast<DorvellaViewController>(DorvellaViewController::shared_from_this());
    }
    void setProperties(const std::function<void(Properties&)>& block) override { block(properties); }
    void setTopButtonTap(Tap tap) override { top = std::move(tap); }
    void setBottomButtonTap(Tap tap) override { bottom = std::move(tap); }
    void setProgressCancelButtonTap(Tap tap) override { cancel = std::move(tap); }
    bool shouldAskPasswordOnResume() const override { return false; }

    void tapTop() { run(top); }
    void tapBottom() { run(bottom); }
    void tapCancel() { run(cancel); }
    bool progressRunning() const {
        const auto found = properties.find(kWelcomeProgressRunningBool);
        return found != properties.end() && std::get_if<bool>(&found->second) &&
               std::get<bool>(found->second);
    }

    Properties properties;
    Tap top, bottom, cancel;

protected:
    FakeFirstRunScreen() = default;

private:
    void run(const Tap& tap) {
        if (tap)
            tap(std::dynamic_pointer_cast<FirstRunScreen>(viewController()));
    }
};

} // namespace apptest
