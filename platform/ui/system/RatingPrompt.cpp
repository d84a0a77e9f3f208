/*
 * Decides when to ask for a store rating from a few values in the defaults, and acts on the
 * answer. recordUse builds up a count tied to the running version; isDue weighs it, with the days
 * since the first use, against the settings; showIfDue puts up the alert, whose click handler
 * writes the choice back through rate, decline or remindLater. The flag for an alert already up is
 * kept in memory, not in the defaults.
 */
#include "platform/ui/system/RatingPrompt.h"

#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"

#include <mutex>

namespace services {

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

std::mutex g_sharedMutex;
std::shared_ptr<RatingPrompt> g_shared;

} // namespace

std::shared_ptr<RatingPrompt> RatingPrompt::create(std::shared_ptr<core::Defaults> defaults,
                                                   std::string version, RatingPromptSettings settings,
                                                   Now now) {
    return std::shared_ptr<RatingPrompt>(
        new RatingPrompt(std::move(defaults), std::move(version), settings, std::move(now)));
}

RatingPrompt::RatingPrompt(std::shared_ptr<core::Defaults> defaults, std::string version,
                           RatingPromptSettings settings, Now now)
    : m_defaults(std::move(defaults)), m_version(std::move(version)), m_settings(settings),
      m_now(now ? std::move(now) : Now(&core::WallClock::now)) {}

// Hands out a copy taken under the lock, so the caller's prompt stays alive even if setShared
// replaces it meanwhile.
std::shared_ptr<RatingPrompt> RatingPrompt::shared() {
    const std::lock_guard lock(g_sharedMutex);
    return g_shared;
}

void RatingPrompt::setShared(std::shared_ptr<RatingPrompt> prompt) {
    const std::lock_guard lock(g_sharedMutex);
    g_shared = std::move(prompt);
}

// Keeps the stored count only when its version matches and a first-use date exists; otherwise all
// three keys are rewritten together, so uses and days start from the same moment.
void RatingPrompt::startCountForThisVersionIfNeeded() {
    if (m_defaults->stringForKey(kVersionKey) == m_version &&
        m_defaults->objectExistsForKey(kFirstUseDateKey))
        return;
    m_defaults->setString(m_version, kVersionKey);
    m_defaults->setDouble(m_now(), kFirstUseDateKey);
    m_defaults->setInteger(0, kUsesKey);
}

void RatingPrompt::recordUse() {
    startCountForThisVersionIfNeeded();
    m_defaults->setInteger(m_defaults->integerForKey(kUsesKey) + 1, kUsesKey);
}

int RatingPrompt::uses() const {
    if (m_defaults->stringForKey(kVersionKey) != m_version)
        return 0;
    return static_cast<int>(m_defaults->integerForKey(kUsesKey));
}

// With promptAgainForEachNewVersion on, an answer stored under 1.0 no longer counts when 1.1 runs;
// with it off, an answer from whichever version does.
bool RatingPrompt::answeredBefore(const char* key) const {
    const auto version = m_defaults->stringForKey(key);
    if (!version)
        return false;
    return !m_settings.promptAgainForEachNewVersion || *version == m_version;
}

bool RatingPrompt::isDue() const {
    if (answeredBefore(kRatedVersionKey) || answeredBefore(kDeclinedVersionKey))
        return false;
    if (m_defaults->stringForKey(kVersionKey) != m_version ||
        !m_defaults->objectExistsForKey(kFirstUseDateKey))
        return false;
    // Days are fractional: with a limit of 10, 863,999 seconds is still too early and 864,000 is
    // enough.
    const double days = (m_now() - m_defaults->doubleForKey(kFirstUseDateKey)) / kSecondsPerDay;
    return uses() >= m_settings.usesUntilPrompt && days >= m_settings.daysUntilPrompt;
}

bool RatingPrompt::showIfDue(const RatingPromptTexts& texts, const std::string& storeLink) {
    if (m_showing || !isDue())
        return false;
    const auto alert =
        ui::AlertView::create(texts.title, texts.message, texts.later, {texts.rate, texts.never});
    const int rateIndex = alert->indexOfButtonWithTitle(texts.rate);
    const int neverIndex = alert->indexOfButtonWithTitle(texts.never);
    const std::weak_ptr<RatingPrompt> weak = weak_from_this();
    // The indices come from the alert itself, so button order does not matter here; an index that
    // is neither rate nor never counts as later.
    alert->onClicked = [weak, rateIndex, neverIndex, storeLink](int index) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (index == rateIndex)
            self->rate(storeLink);
        else if (index == neverIndex)
            self->decline();
        else
            self->remindLater();
    };
    alert->onDidDismiss = [weak](int) {
        if (const auto self = weak.lock())
            self->m_showing = false;
    };
    // Set before show, so that a dismissal, however early, is what clears it last.
    m_showing = true;
    alert->show();
    return true;
}

void RatingPrompt::rate(const std::string& storeLink) {
    m_defaults->setString(m_version, kRatedVersionKey);
    if (const auto opener = UrlOpener::shared())
        opener->openURL(storeLink);
}

void RatingPrompt::remindLater() {
    m_defaults->setString(m_version, kVersionKey);
    m_defaults->setDouble(m_now(), kFirstUseDateKey);
    m_defaults->setInteger(0, kUsesKey);
}

void RatingPrompt::decline() {
    m_defaults->setString(m_version, kDeclinedVersionKey);
}

} // namespace services
