#pragma once

#include "app/PasswordViewController.h"
#include "foundation/DorvellaNavigationController.h"
#include "foundation/DorvellaScreens.h"
#include "foundation/Environment.h"
#include "foundation/Theme.h"
#include "foundation/ZFKeyboardObserver.h"
#include "platform/core/Bundle.h"
#include "platform/core/Locale.h"
#include "platform/core/RunLoop.h"
#include "platform/core/StringTable.h"
#include "platform/host/Host.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/NamedImages.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace apptest {

// A window of the idiom in the headless host, a navigation stack with a plain screen at its root,
// the manual clock, instant animations and keyboard band, the keyboard observer listening, and the
// text tint the program sets at launch (so a caret is drawn in its colour whatever ran before).
class ScreenHarness {
public:
    explicit ScreenHarness(ui::Idiom idiom, std::string language = "ru", double scale = 2) {
        // The program's own strings and pictures, from the source tree.
        core::Bundle::setMainResourcesDirectory(std::string(DV_SOURCE_DIR) + "/resources");
        core::string_tables::clearCacheForTesting();
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{language});
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::Animator::main().setInstant(true);
        ui::KeyboardBand::setInstant(true);
        ui::TextField::setAppearanceTintColor(Theme::blueTintColor());
        ui::TextView::setAppearanceTintColor(Theme::blueTintColor());
        ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
        ZFKeyboardObserver::sharedKeyboardObserver().start();
        Environment::setSharedEnvironment(nullptr);
        DorvellaScreens::shared() = {};
        host = std::make_unique<host::Host>(host::HostOptions{idiom, scale});
        ui::forgetNamedImages();
        root = DorvellaViewController::create();
        navigation = DorvellaNavigationController::create(root);
        Theme::setNavigationControllerStyleDefault(*navigation);
        host->window()->setRootViewController(navigation);
        host->activate();
        settle();
    }
    ~ScreenHarness() {
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->dismissWithClickedButtonIndex(0, false);
        navigation.reset();
        root.reset();
        host.reset();
        ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
        ui::TextView::setAppearanceTintColor(std::nullopt);
        ui::TextField::setAppearanceTintColor(std::nullopt);
        ui::KeyboardBand::setInstant(false);
        ui::Animator::main().setInstant(false);
        ui::Screen::main().configure(ui::Idiom::Phone, 2);
        ui::forgetNamedImages();
        core::RunLoop::main().resetForTesting();
        core::locale::setPreferredLanguagesForTesting(std::nullopt);
        core::string_tables::clearCacheForTesting();
        core::Bundle::setMainResourcesDirectory(std::nullopt);
    }
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        settle();
    }
    static void settle(double seconds = 0.5) { core::RunLoop::main().runFor(seconds); }

    std::unique_ptr<host::Host> host;
    std::shared_ptr<DorvellaViewController> root;
    std::shared_ptr<DorvellaNavigationController> navigation;
};

// Records what a password screen's actions received.
struct ActionLog {
    std::vector<std::string> positives;
    int negatives{0};

    void attach(PasswordViewController& screen) {
        screen.setPositive(
            [this](const std::shared_ptr<PasswordViewController>& s) { positives.push_back(s->input()); });
        screen.setNegative([this](const std::shared_ptr<PasswordViewController>&) { ++negatives; });
    }
};

// Picture tests over both idioms and both languages: the parameters and their readable names.
inline auto idiomsAndLanguages() {
    return ::testing::Combine(::testing::Values(ui::Idiom::Phone, ui::Idiom::Pad),
                              ::testing::Values(std::string("ru"), std::string("uk")));
}

inline std::string
idiomAndLanguageName(const ::testing::TestParamInfo<std::tuple<ui::Idiom, std::string>>& info) {
    return std::string(std::get<0>(info.param) == ui::Idiom::Phone ? "Iphone" : "Ipad") +
           (std::get<1>(info.param) == "ru" ? "Ru" : "Uk");
}

} // namespace apptest
