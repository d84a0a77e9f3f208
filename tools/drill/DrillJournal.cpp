#include "DrillJournal.h"

#include <charconv>

namespace drill {

namespace {

// "<word> <rest>" -> (word, rest).
std::pair<std::string_view, std::string_view> firstWord(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

std::optional<long> number(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::string> DrillJournal::splitOrder(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto comma = text.find(',');
        names.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return names;
}

bool DrillJournal::take(std::string_view line) {
    const auto [what, rest] = firstWord(line);
    if (what == "signup" || what == "password") {
        if (rest.empty())
            return false;
        m_pin = std::string(rest);
        m_pendingPin.reset();
        if (what == "password")
            ++m_confirmedPasswordChanges;
        return true;
    }
    if (what == "password-begin") {
        m_pendingPin = std::string(rest);
        return !rest.empty();
    }
    if (what == "save-begin" || what == "save") {
        const auto [name, versionText] = firstWord(rest);
        const auto version = number(versionText);
        if (name.empty() || !version)
            return false;
        if (what == "save") {
            auto& owed = m_versions[std::string(name)];
            owed = std::max(owed, *version);
            ++m_confirmedSaves;
        }
        return true;
    }
    if (what == "delete-begin") {
        m_pendingDeletions.insert(std::string(rest));
        return !rest.empty();
    }
    if (what == "delete") {
        m_pendingDeletions.erase(std::string(rest));
        m_versions.erase(std::string(rest));
        m_deletions.insert(std::string(rest));
        return !rest.empty();
    }
    if (what == "order-begin") {
        m_pendingOrder = splitOrder(rest);
        return true;
    }
    if (what == "order") {
        m_order = splitOrder(rest);
        m_pendingOrder.reset();
        return true;
    }
    if (what == "password-cancelled") {
        // The change answered that it stopped: the PIN in force stays.
        m_pendingPin.reset();
        ++m_cancelledPasswordChanges;
        return rest.empty();
    }
    if (what == "icloud-begin" || what == "dropbox-begin" || what == "icloud" || what == "dropbox")
        return rest.empty() && takeBackup(what);
    if (what == "restore-begin" || what == "restore")
        return takeRestore(what, rest);
    if (what == "damage") {
        m_damaged.insert(std::string(rest));
        return !rest.empty();
    }
    return what == "ready";
}

bool DrillJournal::takeBackup(std::string_view what) {
    const bool iCloud = what.starts_with("icloud");
    auto& pins = iCloud ? m_iCloudPins : m_dropboxPins;
    auto& begun = iCloud ? m_iCloudBegun : m_dropboxBegun;
    if (what.ends_with("-begin")) {
        pins.insert(m_pin);
        begun = current();
        return true;
    }
    if (!begun)
        return false;
    // The backup now kept is sealed with the PIN of this one and holds what the account held.
    pins = {m_pin};
    (iCloud ? m_iCloudBackup : m_dropboxBackup) = std::move(begun);
    begun.reset();
    (iCloud ? m_iCloudKept : m_dropboxKept) = true;
    ++m_confirmedBackups;
    return true;
}

bool DrillJournal::takeRestore(std::string_view what, std::string_view cloud) {
    if (cloud != "icloud" && cloud != "dropbox")
        return false;
    const auto& backup = cloud == "icloud" ? m_iCloudBackup : m_dropboxBackup;
    if (what == "restore-begin") {
        // Only a backup whose content is known for certain is restored.
        m_pendingRestore = backup;
        return backup.has_value();
    }
    if (!m_pendingRestore)
        return false;
    // The account is the backup now: what it lacks counts as deleted, what it holds is owed.
    for (const auto& [name, version] : m_versions)
        m_deletions.insert(name);
    for (const auto& [name, version] : m_pendingRestore->versions)
        m_deletions.erase(name);
    m_pin = m_pendingRestore->pin;
    m_pendingPin.reset();
    m_versions = m_pendingRestore->versions;
    m_order = m_pendingRestore->order;
    m_pendingRestore.reset();
    ++m_confirmedRestores;
    return true;
}

void DrillJournal::settle(std::string pin, std::map<std::string, long> versions,
                          std::vector<std::string> order) {
    m_pin = std::move(pin);
    m_pendingPin.reset();
    m_versions = std::move(versions);
    // A restore that landed may have brought back documents deleted since its backup.
    for (const auto& [name, version] : m_versions)
        m_deletions.erase(name);
    m_pendingDeletions.clear();
    m_order = std::move(order);
    m_pendingOrder.reset();
    m_pendingRestore.reset();
    // A backup cut off may have left either the old backup or the new one: neither is certain.
    if (m_iCloudBegun)
        m_iCloudBackup.reset();
    if (m_dropboxBegun)
        m_dropboxBackup.reset();
    m_iCloudBegun.reset();
    m_dropboxBegun.reset();
}

} // namespace drill
