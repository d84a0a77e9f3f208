// app/LegacyAccess.h -- what the start screens use of the older release's data. The program
// fills it from legacy/ at start; tests fill it with fakes. An empty slot means "no older data".
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
namespace model {
class DAccount;
}
class DorvellaViewController;
// The older release's settings, made once at launch (reads the old password at that moment).
class LegacySettings {
public:
    virtual ~LegacySettings() = default;
    virtual std::optional<std::string> password() const = 0;
};
struct LegacyAccess {
    std::function<bool()> dataExists; // any thread
    std::function<std::shared_ptr<LegacySettings>()> makeSettings;
    std::function<std::shared_ptr<DorvellaViewController>()> makeConvertScreen;
    // The start screen calls this as soon as the sign-up of a conversion branch answered yes.
    std::function<void(const std::shared_ptr<model::DAccount>&)> conversionSignedUp;
    // At a sign-in: true when a conversion into this account is unfinished; the start screen
    // then pushes makeConvertScreen() instead of the documents list.
    std::function<bool(const std::shared_ptr<model::DAccount>&)> conversionPending;
    static LegacyAccess& shared();
};
