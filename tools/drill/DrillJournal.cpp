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
    if (what == "icloud-begin" || what == "dropbox-begin") {
        auto& pins = what == "icloud-begin" ? m_iCloudPins : m_dropboxPins;
        pins.insert(m_pin);
        return true;
    }
    if (what == "icloud" || what == "dropbox") {
        // The backup now kept is sealed with the PIN of this one.
        auto& pins = what == "icloud" ? m_iCloudPins : m_dropboxPins;
        pins = {m_pin};
        (what == "icloud" ? m_iCloudKept : m_dropboxKept) = true;
        ++m_confirmedBackups;
        return true;
    }
    return what == "ready";
}

void DrillJournal::settle(std::string pin, std::map<std::string, long> versions,
                          std::vector<std::string> order) {
    m_pin = std::move(pin);
    m_pendingPin.reset();
    m_versions = std::move(versions);
    m_pendingDeletions.clear();
    m_order = std::move(order);
    m_pendingOrder.reset();
}

} // namespace drill
