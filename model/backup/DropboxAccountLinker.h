#pragma once

#include "platform/core/Error.h"
#include "platform/services/DropboxAccount.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace model {

// Starts linking Dropbox from a screen and completes it when the program receives the callback
// URL. Used on the main thread.
class DropboxAccountLinker final {
public:
    using Completion = std::function<void(std::shared_ptr<services::dropbox::DropboxAccount> account,
                                          std::optional<core::Error> error)>;

    static constexpr double kCompletionDelay = 0.1;

    static DropboxAccountLinker& sharedLinker();

    // Keeps the completion (replacing, uncalled, any earlier one) and asks the shared account
    // manager to link. Without a manager the completion gets (null, error) on the main loop; a
    // confirmed link whose app folder could not be made, (null, the manager's lastLinkError()).
    void linkFromController(Completion completion);
    // Every URL that opens the program comes here. A callback of our scheme whose state is pending
    // links the account, sends the analytics event and sets a new shared file system; any callback
    // of our scheme settles the pending completion 0.1 s later. True when an account got linked.
    bool didReceiveAccountLinkResultURL(const std::string& url);

    // Drops the pending completion (between tests).
    void resetForTesting();

private:
    std::mutex m_mutex;
    Completion m_pending;
};

} // namespace model
