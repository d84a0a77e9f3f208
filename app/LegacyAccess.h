// app/LegacyAccess.h -- what the start screens use of the older release's data. The program
// fills it from legacy/ at start; tests fill it with fakes (or leave the older data out with
// fillWithNoOlderData). Calling an empty slot is a wiring fault, reported by the slot's name.
#pragma once
#include "foundation/core/LegacySettings.h"
#include "platform/core/Slot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
namespace model {
class DAccount;
}
class DorvellaViewController;
struct LegacyAccess {
    core::Slot<bool()> dataExists{"LegacyAccess.dataExists"}; // any thread
    core::Slot<std::shared_ptr<LegacySettings>()> makeSettings{"LegacyAccess.makeSettings"};
    core::Slot<std::shared_ptr<DorvellaViewController>()> makeConvertScreen{"LegacyAccess.makeConvertScreen"};
    // The start screen calls this as soon as the sign-up of a conversion branch answered yes.
    core::Slot<void(const std::shared_ptr<model::DAccount>&)> conversionSignedUp{
        "LegacyAccess.conversionSignedUp"};
    // At a sign-in: true when a conversion into this account is unfinished; the start screen
    // then pushes makeConvertScreen() instead of the documents list.
    core::Slot<bool(const std::shared_ptr<model::DAccount>&)> conversionPending{
        "LegacyAccess.conversionPending"};
    static LegacyAccess& shared();
    // No older release's data: no data, no settings, no conversion (tests, and a program without
    // the legacy reader).
    void fillWithNoOlderData();
};
