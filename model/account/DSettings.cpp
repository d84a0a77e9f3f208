/*
 * Keeps two security settings in memory and carries changes to them into the header of the store
 * file. A setter changes the member on the caller's thread, then passes a description of the
 * change to a task on the serial queue, which edits a copy of the account, installs it and saves.
 * The outcome returns to the UI loop, where a failure takes the member back before the completion
 * runs, so the completion already reads the settled value.
 */
#include "model/account/DSettings.h"

#include "foundation/core/Dispatch.h"
#include "model/store/PStore.h"

#include <nlohmann/json.hpp>

namespace model {

std::shared_ptr<DSettings> DSettings::create(std::shared_ptr<PStore> store,
                                             std::shared_ptr<core::SerialQueue> queue) {
    return std::make_shared<DSettings>(std::move(store), std::move(queue));
}

DSettings::DSettings(std::shared_ptr<PStore> store, std::shared_ptr<core::SerialQueue> queue)
    : m_store(std::move(store)), m_queue(std::move(queue)) {
    std::optional<PSettings> settings;
    if (m_store && m_store->account())
        settings = m_store->account()->settings();
    // Missing settings and a missing interval both read as 0 minutes. revert() falls back to 0 in
    // the same way, so the two must stay in step.
    m_passwordGuardInterval =
        PasswordGuardInterval::fromMinutes(settings ? settings->passwordGuardInterval().value_or(0) : 0);
    m_selfDestructionEnabled = settings && settings->selfDestructionEnabled();
}

void DSettings::setPasswordGuardInterval(PasswordGuardInterval::Pointer interval,
                                         WriteCompletion completion) {
    m_passwordGuardInterval = interval;
    Change change;
    // The outer optional says that the interval changes, the inner one holds the number. A null
    // interval gives a filled outer optional around an empty inner one, which write() stores as a
    // removal; an empty outer one would leave the interval alone.
    change.minutes = interval ? std::optional<int>(interval->toMinutes()) : std::nullopt;
    write(change, std::move(completion));
}

void DSettings::setSelfDestructionEnabled(bool enabled, WriteCompletion completion) {
    m_selfDestructionEnabled = enabled;
    Change change;
    change.selfDestruction = enabled;
    write(change, std::move(completion));
}

void DSettings::write(const Change& change, WriteCompletion completion) {
    // The captured self keeps the object alive until the UI step has run.
    m_queue->async([self = shared_from_this(), change, completion = std::move(completion)] {
        PStore& store = *self->m_store;
        std::optional<core::Error> failure;
        Stored before;
        if (!store.account()) {
            failure = core::Error("DSettingsErrorDomain", 1, "The account header is not loaded");
        } else {
            PAccount account = *store.account();
            // A header written without settings reads as no interval and self-destruction off;
            // start the record from that, so the other setting keeps what the screen showed.
            PSettings settings = account.settings().value_or(
                PSettings::initWithDictionary(nlohmann::json::object()).valueOr(PSettings()));
            before = {settings.passwordGuardInterval(), settings.selfDestructionEnabled()};
            // Stays empty when the header had no settings, so undoing a failed save also takes
            // away the record built from defaults.
            const std::optional<PSettings> previousRecord = account.settings();
            if (change.minutes)
                settings.setPasswordGuardInterval(*change.minutes);
            if (change.selfDestruction)
                settings.setSelfDestructionEnabled(*change.selfDestruction);
            account.setSettings(settings);
            store.updateAccount(account);
            if (auto saved = store.saveWithError(); !saved) {
                // The header in memory goes back too, or the next save of a document would write
                // the value that the screen has just been told did not stick.
                account.setSettings(previousRecord);
                store.updateAccount(account);
                failure = saved.error();
            }
        }
        dispatch::doOnUi([self, change, before, failure, completion] {
            if (failure)
                self->revert(change, before);
            if (completion)
                completion(!failure, failure);
        });
    });
}

void DSettings::revert(const Change& change, const Stored& stored) {
    // Only when no later change has replaced the value meanwhile; that one answers for itself.
    if (change.minutes) {
        const std::optional<int> shown =
            m_passwordGuardInterval ? std::optional<int>(m_passwordGuardInterval->toMinutes()) : std::nullopt;
        // If writing 5 fails after 10 has been chosen, shown is 10, differs from this change's 5,
        // and stays.
        if (shown == *change.minutes)
            m_passwordGuardInterval = PasswordGuardInterval::fromMinutes(stored.minutes.value_or(0));
    }
    if (change.selfDestruction && m_selfDestructionEnabled == *change.selfDestruction)
        m_selfDestructionEnabled = stored.selfDestruction;
}

} // namespace model
