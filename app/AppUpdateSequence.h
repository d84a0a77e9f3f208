#pragma once

#include "platform/gfx/AttributedString.h"

#include <functional>
#include <memory>
#include <string>

namespace templates {
class DocumentPackageManager;
}
namespace ui {
class ViewController;
}

// After a sign-in into a run version below 1.4: offers the Russian template package, then (once
// it installed) the Ukrainian one, each with install and skip; then the completion. A failed
// install is shown and the step's buttons come back.
class AppUpdateSequence final {
public:
    AppUpdateSequence() = delete;
    using Completion = std::function<void()>;

    static void performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                     std::shared_ptr<templates::DocumentPackageManager> packageManager,
                                     Completion completion);
    static void
    performUpdateStep2WithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                    std::shared_ptr<templates::DocumentPackageManager> packageManager,
                                    Completion completion);

    // -- texts
    // "screens.update.1.annotation" with the Russian package's size still to download, in MB.
    static std::string
    formatAnnotationStringRuWithPackageManager(const templates::DocumentPackageManager& manager);
    // "screens.update.2.annotation" with the package's name and its size still to download, in MB.
    static std::string
    formatAnnotationStringWithPackageType(long packageType, const templates::DocumentPackageManager& manager);
    // "screens.update.2.button.title.1" light 16 and grey, its first "$" replaced by the package's
    // name in straight double quotes in the medium face.
    static gfx::AttributedString formatInstallButtonTitleWithPackageType(long packageType);
    // "screens.update.2.activity.message" with the package's name.
    static std::string formatActivityMessageStringWithPackageType(long packageType);
};
