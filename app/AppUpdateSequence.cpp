/*
 * Leads the user through two optional template installs, each on a screen of its own. Both steps
 * fill the same kind of screen with texts and icons, then give its install and cancel buttons to
 * shared helpers. A successful first install opens the second step above the first. Skipping
 * either step, or finishing the second install, runs the caller's completion, so control comes
 * back through a button handler and not through the return of the opening call.
 */
#include "app/AppUpdateSequence.h"

#include "app/DorvellaAlerts.h"
#include "app/FirstRunScreen.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "model/documents/DisplayNames.h"
#include "platform/core/Log.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/core/DocumentTemplateInstaller.h"

namespace {

using Manager = std::shared_ptr<templates::DocumentPackageManager>;
using Screen = std::shared_ptr<FirstRunScreen>;

// Hides the back button, so the way on from a step is through the screen's own buttons. The result
// is null when the screen cannot be made, and a caller must test it before setting properties or
// handlers.
Screen makeStepScreen(const std::string& title) {
    auto screen = FirstRunScreen::make();
    if (!screen)
        return nullptr;
    const auto controller = screen->viewController();
    controller->navigationItem()->setHidesBackButton(true);
    controller->navigationItem()->setBackBarButtonItem(Theme::backButton());
    controller->setTitle(title);
    return screen;
}

// Starts the package's install with the progress row; a failure other than the user's cancel is
// shown and the buttons come back.
void install(const Screen& screen, const Manager& manager, long packageType,
             const std::string& activityMessage, std::function<void(const Screen&)> installed) {
    // Leaves before the progress row is switched on, since without a manager no answer would come
    // to switch it off again.
    if (!manager)
        return;
    // The screen's tap handler holds the manager, and the manager holds the answer callback during
    // the install. A strong screen pointer in that callback would close the ring and keep them all
    // alive.
    const std::weak_ptr<FirstRunScreen> weak = screen;
    UIUtility::tryNetworkAction(
        [weak, manager, packageType, activityMessage, installed = std::move(installed)] {
            const auto screen = weak.lock();
            if (!screen)
                return;
            // The row is switched on before the install starts, so that even an immediate failure
            // finds it on and clears it. In the other order such a failure would leave the row
            // running.
            screen->setProperties([&activityMessage](FirstRunScreen::Properties& properties) {
                properties[FirstRunScreen::kWelcomeProgressTitleString] = activityMessage;
                properties[FirstRunScreen::kWelcomeProgressRunningBool] = true;
            });
            manager->installPackageWithType(
                packageType, [weak, installed](const templates::DocumentPackageManager::PackagePointer&,
                                               const std::optional<core::Error>& error) {
                    // A screen that went away meanwhile drops the answer: the next step does not
                    // open and no alert is shown.
                    const auto screen = weak.lock();
                    if (!screen)
                        return;
                    if (!error) {
                        installed(screen);
                        return;
                    }
                    // Done before the cancel test, so the buttons return after every error, a
                    // user's cancel included. Only the log entry and the alert are left out for a
                    // cancel.
                    screen->setProgressRunning(false);
                    if (error->isUserCancelled())
                        return;
                    core::logLine("package not installed: " + error->describe());
                    alerts::showErrorAlertView(templates::DocumentTemplateInstaller::failureMessage(*error));
                });
        });
}

// Brings the buttons back at once and does not wait for the manager's answer. If that answer
// arrives as a user cancel, the install callback clears the row a second time and stays silent.
void cancelInstall(const Screen& screen, const Manager& manager) {
    screen->setProgressRunning(false);
    if (manager)
        manager->cancelInstallPackage();
}

// The initiator has to be inside a navigation controller; with a null initiator, or one outside a
// stack, nothing is pushed.
void push(const std::shared_ptr<ui::ViewController>& initiator, const Screen& screen) {
    if (const auto navigation = initiator ? initiator->navigationController() : nullptr)
        navigation->pushViewController(screen->viewController(), true);
}

} // namespace

void AppUpdateSequence::performWithInitiator(
    const std::shared_ptr<ui::ViewController>& initiator,
    std::shared_ptr<templates::DocumentPackageManager> packageManager, Completion completion) {
    auto screen = makeStepScreen(LocalizedStringForKey("screens.update.1.title"));
    if (!screen) {
        // The offer cannot be shown: the templates stay to be installed from the package settings.
        core::logLine("template update offer not available");
        // The completion still runs when the offer cannot be made, so whatever the caller put
        // after the update is not held up by it.
        if (completion)
            completion();
        return;
    }
    // The text builder takes the manager by reference, so a null pointer must not reach it; the
    // annotation is then empty and the rest of the screen is filled as usual.
    const auto annotation =
        packageManager ? formatAnnotationStringRuWithPackageManager(*packageManager) : std::string();
    screen->setProperties([&annotation](FirstRunScreen::Properties& properties) {
        properties[FirstRunScreen::kWelcomeAnnotationString] = annotation;
        properties[FirstRunScreen::kWelcomeTopButtonIconImage] =
            gfx::imageNamed("appUpdateSequenceInstallIcon");
        properties[FirstRunScreen::kWelcomeTopButtonTitleString] =
            LocalizedStringForKey("screens.update.1.button.title.1");
        properties[FirstRunScreen::kWelcomeBottomButtonIconImage] =
            gfx::imageNamed("appUpdateSequenceLaterIcon");
        properties[FirstRunScreen::kWelcomeBottomTitleButtonString] =
            LocalizedStringForKey("screens.update.1.button.title.2");
    });
    screen->setTopButtonTap([packageManager, completion](const Screen& screen) {
        // The manager keeps this completion until the install ends, and an install the program's end
        // cuts off never does: holding the manager here would keep the two alive for good.
        const std::weak_ptr<templates::DocumentPackageManager> weakManager = packageManager;
        // Package type 0 is also the one whose size the annotation above gives, so the two have to
        // change together.
        install(screen, packageManager, 0, LocalizedStringForKey("screens.update.1.activity.message"),
                [weakManager, completion](const Screen& step1) {
                    // The first step's controller becomes the initiator, which puts the second
                    // screen above it on the same stack. If the manager is gone by now, the lock
                    // gives null, and the second step accepts that by leaving its annotation
                    // empty.
                    performUpdateStep2WithInitiator(step1->viewController(), weakManager.lock(), completion);
                });
    });
    // Skipping here ends the whole sequence: the second package is not offered.
    screen->setBottomButtonTap([completion](const Screen&) {
        if (completion)
            completion();
    });
    screen->setProgressCancelButtonTap(
        [packageManager](const Screen& screen) { cancelInstall(screen, packageManager); });
    push(initiator, screen);
}

void AppUpdateSequence::performUpdateStep2WithInitiator(
    const std::shared_ptr<ui::ViewController>& initiator,
    std::shared_ptr<templates::DocumentPackageManager> packageManager, Completion completion) {
    // One constant drives the title, the size, the button text and the install, so they cannot
    // name different packages. The tap handler below uses it without capturing it, which compiles
    // only while it stays a compile-time constant.
    constexpr long kUkrainian = 1;
    auto screen = makeStepScreen(PackageTypeDisplayName(kUkrainian).value_or(std::string()));
    // In the sequence this point is reached only after the first install succeeded, so a missing
    // screen costs just the second offer.
    if (!screen) {
        if (completion)
            completion();
        return;
    }
    const auto annotation =
        packageManager ? formatAnnotationStringWithPackageType(kUkrainian, *packageManager) : std::string();
    screen->setProperties([&annotation](FirstRunScreen::Properties& properties) {
        properties[FirstRunScreen::kWelcomeLogoImage] = gfx::imageNamed("appUpdateSequenceFlagIconUk");
        properties[FirstRunScreen::kWelcomeAnnotationString] = annotation;
        properties[FirstRunScreen::kWelcomeTopButtonIconImage] =
            gfx::imageNamed("appUpdateSequenceInstallIcon");
        properties[FirstRunScreen::kWelcomeTopButtonTitleString] =
            formatInstallButtonTitleWithPackageType(kUkrainian);
        properties[FirstRunScreen::kWelcomeBottomButtonIconImage] =
            gfx::imageNamed("appUpdateSequenceSkipIcon");
        properties[FirstRunScreen::kWelcomeBottomTitleButtonString] =
            LocalizedStringForKey("screens.update.2.button.title.2");
    });
    // Nothing after this install needs the manager, so the success callback keeps only the
    // completion and the manager does not end up holding itself.
    screen->setTopButtonTap([packageManager, completion](const Screen& screen) {
        install(screen, packageManager, kUkrainian, formatActivityMessageStringWithPackageType(kUkrainian),
                [completion](const Screen&) {
                    if (completion)
                        completion();
                });
    });
    // Gives up the second package only; the one installed in the step before stays.
    screen->setBottomButtonTap([completion](const Screen&) {
        if (completion)
            completion();
    });
    screen->setProgressCancelButtonTap(
        [packageManager](const Screen& screen) { cancelInstall(screen, packageManager); });
    push(initiator, screen);
}
