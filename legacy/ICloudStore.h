#pragma once

#include "legacy/Store.h"

namespace legacy {

// The older release's iCloud-synchronised store. This system has no ubiquity container for the
// old data, so the store has no file, is never on disk and never loads; the token-folder map is
// not built.
class ICloudStore final : public Store {
public:
    ICloudStore() : Store(LegacyPasswords(), nullptr) {}

    static bool iCloudAvailable() { return false; }
    std::optional<core::files::Path> url() const override { return std::nullopt; }
    std::string_view className() const override { return "ICloudStore"; }
};

} // namespace legacy
