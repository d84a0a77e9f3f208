/*
 * Builds the welcome page and pushes it on the caller's navigation stack, with its two buttons
 * wired to the two ways of getting an account. The top one goes to the sign-up sequence, the
 * bottom one to the restore choice of this same object. Nothing is kept in members here: what the
 * buttons need travels in their handlers, so they work after the caller has let go of the
 * sequence.
 */
#include "app/AppStartSequence.h"

#include "app/FirstRunScreen.h"
#include "app/SignUpSequence.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "model/account/Domain.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {} // namespace

void AppStartSequence::performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                            std::shared_ptr<model::Domain> domain, bool animated) {
    const auto navigation = initiator ? initiator->navigationController() : nullptr;
    // Everything after this is pushed on that stack, so without one nothing is shown.
    if (!navigation)
        return;
    auto page = FirstRunScreen::make();
    if (!page) {
        // Without the first-run page the one way on is creating the account.
        SignUpSequence::performWithInitiator(initiator, std::move(domain));
        return;
    }
    auto welcome = page->viewController();
    // Beneath this page lies the start screen or the resume cover, and neither is a place to go
    // back to.
    welcome->navigationItem()->setHidesBackButton(true);
    welcome->navigationItem()->setBackBarButtonItem(Theme::backButton());
    welcome->setTitle(LocalizedStringForKey("screens.start.title"));
    page->setProperties([](FirstRunScreen::Properties& properties) {
        properties[FirstRunScreen::kWelcomeAnnotationString] =
            LocalizedStringForKey("screens.start.annotation");
        properties[FirstRunScreen::kWelcomeTopButtonIconImage] = gfx::imageNamed("firstRunSignUpIcon");
        properties[FirstRunScreen::kWelcomeTopButtonTitleString] =
            LocalizedStringForKey("screens.start.button.title.1");
        properties[FirstRunScreen::kWelcomeTopButtonFont] =
            Theme::lightFontWithSize(FirstRunScreen::kButtonFontSize);
        properties[FirstRunScreen::kWelcomeBottomButtonIconImage] = gfx::imageNamed("firstRunSyncInIcon");
        properties[FirstRunScreen::kWelcomeBottomTitleButtonString] =
            LocalizedStringForKey("screens.start.button.title.2");
        properties[FirstRunScreen::kWelcomeBottomButtonFont] =
            Theme::lightFontWithSize(FirstRunScreen::kButtonFontSize);
    });
    // Creating an account needs only the domain, so this handler does not hold the sequence.
    page->setTopButtonTap([domain](const std::shared_ptr<FirstRunScreen>& screen) {
        SignUpSequence::performWithInitiator(screen->viewController(), domain);
    });
    // The restore choice is a method of this object, so this handler holds it strongly; it may be
    // the only owner left once the call returns.
    page->setBottomButtonTap(
        [self = shared_from_this(), domain](const std::shared_ptr<FirstRunScreen>& screen) {
            self->syncInWithInitiator(screen->viewController(), domain);
        });
    // Tracking is optional: without analytics the page is shown all the same.
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackViewDidAppear("Welcome");
    // The pointer is given away here, so this has to stay the last use of the welcome screen.
    navigation->pushViewController(std::move(welcome), animated);
}
