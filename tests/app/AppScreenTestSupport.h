#pragma once

#include "foundation/DorvellaNavigationController.h"
#include "foundation/DorvellaScreens.h"
#include "foundation/DorvellaServices.h"
#include "foundation/DorvellaViewController.h"
#include "foundation/Environment.h"
#include "foundation/EnvironmentSettings.h"
#include "foundation/Theme.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NamedImages.h"
#include "platform/ui/Screen.h"

#include <filesystem>
#include <memory>
#include <string>

namespace apptest {

// One screen stack in the headless host of an idiom and language, with an environment of that
// idiom, the project's resources, the manual clock and instant animations.
class StackHarness {
public:
    explicit StackHarness(ui::Idiom idiom = ui::Idiom::Phone, const std::string& language = "ru") {
        core::Bundle::setMainResourcesDirectory(std::filesystem::path(DV_SOURCE_DIR) / "resources");
        core::locale::setLanguageOverride(language);
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::Animator::main().setInstant(true);
        DorvellaScreens::shared() = {};
        DorvellaServices::shared() = {};
        host = std::make_unique<host::Host>(host::HostOptions{idiom, 2});
        ui::forgetNamedImages();
        const auto setting = idiom == ui::Idiom::Pad ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
        Environment::setSharedEnvironment(std::make_shared<Environment>(
            core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
            [setting] { return std::optional<UserInterfaceIdiom>(setting); }, loop.useManualClock()));
        root = DorvellaViewController::create();
        navigation = DorvellaNavigationController::create(root);
        Theme::setNavigationControllerStyleDefault(*navigation);
        host->window()->setRootViewController(navigation);
        host->activate();
        settle();
    }
    ~StackHarness() {
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->dismissWithClickedButtonIndex(0, false);
        settle();
        navigation.reset();
        root.reset();
        host.reset();
        DorvellaScreens::shared() = {};
        DorvellaServices::shared() = {};
        Environment::setSharedEnvironment(nullptr);
        ui::Animator::main().setInstant(false);
        ui::Screen::main().configure(ui::Idiom::Phone, 2);
        ui::forgetNamedImages();
        core::RunLoop::main().resetForTesting();
    }
    StackHarness(const StackHarness&) = delete;
    StackHarness& operator=(const StackHarness&) = delete;

    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        settle();
    }
    static void settle(double seconds = 0.5) { core::RunLoop::main().runFor(seconds); }

    core::paths::ScopedDataDirectoryForTesting data;
    std::unique_ptr<host::Host> host;
    std::shared_ptr<DorvellaViewController> root;
    std::shared_ptr<DorvellaNavigationController> navigation;
};

} // namespace apptest
