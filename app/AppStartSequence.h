#pragma once

#include <functional>
#include <memory>

namespace model {
class Domain;
}
namespace ui {
class ViewController;
}

// The first run of the program when no account exists: the welcome screen offers to create an
// account (the sign-up sequence) or to restore one from a backup.
class AppStartSequence final : public std::enable_shared_from_this<AppStartSequence> {
public:
    static std::shared_ptr<AppStartSequence> create() { return std::make_shared<AppStartSequence>(); }

    // Pushes the welcome screen on the initiator's navigation stack.
    void performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                              std::shared_ptr<model::Domain> domain, bool animated);

    // The restore branch behind the welcome screen's second button (the restore choice), provided
    // by the restore flow; without it the button does nothing.
    using SyncInBranch = std::function<void(const std::shared_ptr<ui::ViewController>& welcome,
                                            std::shared_ptr<model::Domain>)>;
    static SyncInBranch& syncInBranch();
};
