/*
 * Keeps one slot table for the whole process, built on first use, and can fill its slots with
 * answers that mean there is nothing to convert.
 */
#include "app/LegacyAccess.h"

LegacyAccess& LegacyAccess::shared() {
    static LegacyAccess access;
    return access;
}

void LegacyAccess::fillWithNoOlderData() {
    dataExists = [] { return false; };
    makeSettings = [] { return std::shared_ptr<LegacySettings>(); };
    makeConvertScreen = [] { return std::shared_ptr<DorvellaViewController>(); };
    conversionSignedUp = [](const std::shared_ptr<model::DAccount>&) {};
    conversionPending = [](const std::shared_ptr<model::DAccount>&) { return false; };
}
