#pragma once

#include "model/account/PasswordGuardInterval.h"
#include "platform/core/Error.h"
#include "platform/core/Queues.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace model {

class PStore;

// The signed-in account's security settings as the settings screen edits them: the password guard
// interval and self-destruction. They live in the plain header of the store file, so they can be
// read before the password is known. Read and set on the main thread; the header is written on the
// account queue.
class DSettings final : public std::enable_shared_from_this<DSettings> {
public:
    // (true, nullopt) once the store file holds the new value; (false, error) when the write
    // failed, after the value has gone back to what the file still holds. On the main loop.
    using WriteCompletion = std::function<void(bool, std::optional<core::Error>)>;

    // Failed password attempts after which an account with self-destruction on is erased.
    static constexpr int kPasswordAttemptsBeforeSelfDestruction = 10;
    static int passwordAttemptsBeforeSelfDestruction() { return kPasswordAttemptsBeforeSelfDestruction; }

    // Reads the header of the open store (on the account queue): no stored interval reads as 0
    // minutes, a number of minutes that matches no interval as none; no stored flag as off.
    static std::shared_ptr<DSettings> create(std::shared_ptr<PStore> store,
                                             std::shared_ptr<core::SerialQueue> queue);

    PasswordGuardInterval::Pointer passwordGuardInterval() const { return m_passwordGuardInterval; }
    bool selfDestructionEnabled() const { return m_selfDestructionEnabled; }

    // The value is taken at once, so the screen reads it back; the header is rewritten on the
    // account queue, in the order of the calls. None removes the stored interval.
    void setPasswordGuardInterval(PasswordGuardInterval::Pointer interval, WriteCompletion completion = {});
    void setSelfDestructionEnabled(bool enabled, WriteCompletion completion = {});

    DSettings(std::shared_ptr<PStore> store, std::shared_ptr<core::SerialQueue> queue);

private:
    struct Change {
        std::optional<std::optional<int>> minutes;
        std::optional<bool> selfDestruction;
    };
    struct Stored {
        std::optional<std::int64_t> minutes;
        bool selfDestruction{false};
    };
    // On the queue: writes the change into the header and saves; on failure puts the header back
    // and answers what it held.
    void write(const Change& change, WriteCompletion completion);
    void revert(const Change& change, const Stored& stored);

    std::shared_ptr<PStore> m_store;
    std::shared_ptr<core::SerialQueue> m_queue;
    PasswordGuardInterval::Pointer m_passwordGuardInterval;
    bool m_selfDestructionEnabled{false};
};

} // namespace model
