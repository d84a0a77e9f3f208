#pragma once

#include <memory>

namespace model {
class Domain;
}
namespace ui {
class ViewController;
}

// Creates the user's account at the first run: a four-digit PIN, its repeat and an optional hint,
// then a new signed-in account with them, and on to the package list (or, while there is none,
// the empty documents screen). Cancel on any of the three screens stops a running creation (the
// registry removes the half-made account) and goes back to the initiator.
class SignUpSequence final {
public:
    SignUpSequence() = delete;
    static void performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                     std::shared_ptr<model::Domain> domain);
};
