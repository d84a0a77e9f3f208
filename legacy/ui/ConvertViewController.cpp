/*
 * Takes the conversion through its states from waiting to done. viewDidAppear() starts the load
 * and a repeating timer, convertIfLoaded() polls on each tick, and finish() receives the outcome,
 * whether from the job or from a load that did not end. From there the way leads to the documents
 * list, after an alert if there is something to tell. The timer, job and alert callbacks hold the
 * screen weakly and do nothing once it is gone.
 */
#include "legacy/ui/ConvertViewController.h"

#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/DorvellaScreens.h"
#include "platform/core/Bundle.h"
#include "platform/core/Format.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace legacy {

void ConvertViewController::loadView() {
    setView(DorvellaBackgroundView::initWithDelegate({}, 1));
}

void ConvertViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    // The program's environment, or the bundle it would read the name from.
    const auto environment = Environment::sharedEnvironment();
    setTitle(environment ? environment->appName() : core::Bundle::main()->productDisplayName().value_or(""));
    navigationItem()->setHidesBackButton(true);
}

void ConvertViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    // The view can appear more than once; only the first time starts the load and the timer.
    if (m_state != State::waiting)
        return;
    m_state = State::loading;
    showProgressHUDWithText(LocalizedStringForKey("screens.convert.progress"));
    // Without a factory the list stays null, which convertIfLoaded() answers with a failure at the
    // first tick.
    m_appDocumentList = m_parts.makeOldData ? m_parts.makeOldData() : nullptr;
    const bool useICloud = m_parts.settings && m_parts.settings->enableiCloud();
    if (m_appDocumentList)
        m_appDocumentList->loadTryUseiCloud(useICloud);
    auto& loop = core::RunLoop::main();
    // Taken after the load call has returned, so time spent inside that call does not count
    // towards kLoadTimeout.
    m_appearedAt = loop.now();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_timer =
        loop.scheduleTimer(useICloud ? kICloudCheckInterval : kCheckInterval, true, [weak](core::Timer&) {
            if (const auto self = std::dynamic_pointer_cast<ConvertViewController>(weak.lock()))
                self->convertIfLoaded();
        });
}

std::optional<double> ConvertViewController::checkInterval() const {
    return m_timer && m_timer->isValid() ? std::optional<double>(m_timer->interval()) : std::nullopt;
}

void ConvertViewController::convertIfLoaded() {
    if (m_state != State::loading)
        return;
    if (!m_appDocumentList || !m_appDocumentList->isFullLoadedWithScans()) {
        // The limit is looked at only on a tick. With the 20-second interval a tick at 100 seconds
        // still waits, and the first one at 120 or later gives up. A null list does not wait at
        // all.
        if (m_appDocumentList && core::RunLoop::main().now() - m_appearedAt < kLoadTimeout)
            return;
        // Never wait for ever: the old data stays as it is and the next sign-in tries again.
        m_timer->invalidate();
        m_timer.reset();
        ConversionJob::Outcome outcome;
        outcome.error =
            core::Error("ConversionErrorDomain", 4, "The older release's data did not load in time");
        finish(std::move(outcome));
        return;
    }
    // The check ends before the job starts; from here checkInterval() gives nullopt, and the new
    // state turns away further calls of this method.
    m_timer->invalidate();
    m_timer.reset();
    m_state = State::converting;
    ConversionJob::Parts parts;
    parts.legacyData = m_appDocumentList;
    parts.account = m_parts.account;
    parts.folder = m_parts.account ? ConversionJob::defaultFolder(*m_parts.account) : nullptr;
    parts.record = m_parts.record;
    parts.settings = m_parts.settings;
    // Kept in a member so that this screen holds the job until finish() lets go of it.
    m_job = ConversionJob::create(std::move(parts));
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_job->run([weak](ConversionJob::Outcome outcome) {
        if (const auto self = std::dynamic_pointer_cast<ConvertViewController>(weak.lock()))
            self->finish(std::move(outcome));
    });
}

std::optional<std::string> ConvertViewController::messageForOutcome(const ConversionJob::Outcome& outcome) {
    using Kind = ConversionJob::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::converted:
    case Kind::removedOnly:
        return std::nullopt;
    case Kind::incomplete: {
        auto text = core::formatString(LocalizedStringForKey("screens.convert.incomplete"),
                                       {static_cast<long long>(outcome.report.notBroughtOver())});
        // If the count cannot be put into the text, the unformatted text is shown.
        return text ? *text : LocalizedStringForKey("screens.convert.incomplete");
    }
    // Leaves the switch for the shared return below, where the number of converted documents picks
    // the text: 3 gives the removal message, 0 the general one.
    case Kind::failed:
        break;
    }
    // Documents saved but the old data not removed yet, or nothing changed.
    return LocalizedStringForKey(outcome.convertedDocuments > 0 ? "screens.convert.error.removal"
                                                                : "screens.convert.error");
}

void ConvertViewController::finish(ConversionJob::Outcome outcome) {
    m_state = State::done;
    // The outcome came in by value, so it does not depend on the job released here.
    m_job.reset();
    hideProgressHUD();
    // Has to come before the next line, which moves the outcome away.
    const auto message = messageForOutcome(outcome);
    m_outcome = std::move(outcome);
    if (!message) {
        showDocumentsList();
        return;
    }
    auto alert = ui::AlertView::create("", *message, LocalizedStringForKey("option.ok"));
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    alert->onDidDismiss = [weak](int) {
        if (const auto self = std::dynamic_pointer_cast<ConvertViewController>(weak.lock()))
            self->showDocumentsList();
    };
    alert->show();
}

void ConvertViewController::showDocumentsList() {
    const auto navigation = navigationController();
    // Outside a navigation controller there is nothing to push onto, and the screen stays.
    if (!navigation)
        return;
    if (auto list = DorvellaScreens::shared().makeDocumentsList())
        navigation->pushViewController(list, true);
}

} // namespace legacy
