/*
 * Keeps the state of a conversion in one JSON file, so that it survives a stopped program. Nothing
 * is cached: read() goes to the file each time, and markSaved() reads, changes and writes the
 * whole record. A missing file is a normal state for read() and remove(), but an error for
 * markSaved().
 */
#include "legacy/core/ConversionRecord.h"

#include "platform/core/FileLimits.h"
#include "platform/core/Json.h"
#include "platform/core/Paths.h"

#include <nlohmann/json.hpp>

namespace legacy {

ConversionRecord ConversionRecord::inDataDirectory() {
    return ConversionRecord(core::paths::dataDirectory() / kFileName);
}

core::Result<std::optional<ConversionRecord::State>> ConversionRecord::read() const {
    if (!core::files::exists(m_file))
        return std::optional<State>();
    auto bytes = core::files::readRegularFile(m_file, core::files::kSettingsFileLimit);
    if (!bytes)
        return bytes.error();
    auto json = core::json::parse(*bytes);
    const auto malformedError = [this] {
        return core::Error(std::string(kErrorDomain), malformed,
                           "The conversion record is damaged: " + m_file.string());
    };
    // Wrong JSON, a missing key and a wrong type give the same error, so a damaged record is not
    // mistaken for a missing one.
    if (!json || !json->is_object())
        return malformedError();
    const auto account = json->find("account");
    const auto count = json->find("documentCount");
    const auto saved = json->find("saved");
    // The count must be an unsigned integer: 3 passes, while -1 and 3.0 are refused before the
    // conversion to size_t.
    if (account == json->end() || !account->is_string() || count == json->end() ||
        !count->is_number_unsigned() || saved == json->end() || !saved->is_boolean())
        return malformedError();
    return std::optional<State>(
        State{account->get<std::string>(), count->get<std::size_t>(), saved->get<bool>()});
}

core::Status ConversionRecord::write(const State& state) const {
    const nlohmann::json json{
        {"account", state.account}, {"documentCount", state.documentCount}, {"saved", state.saved}};
    if (auto made = core::files::createDirectories(m_file.parent_path()); !made)
        return made.error();
    return core::files::writeFileAtomically(m_file, core::json::write(json));
}

core::Status ConversionRecord::markSaved() const {
    auto state = read();
    if (!state)
        return state.error();
    if (!*state)
        return core::Error(std::string(kErrorDomain), malformed, "There is no conversion record to mark");
    // Changes a copy, so the account and the earlier document count are written back as they were.
    auto marked = **state;
    marked.saved = true;
    return write(marked);
}

core::Status ConversionRecord::remove() const {
    if (!core::files::exists(m_file))
        return core::success();
    return core::files::removeAll(m_file);
}

} // namespace legacy
