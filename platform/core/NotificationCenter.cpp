/*
 * Keeps observations in one mutex-guarded list in registration order and, on a post, copies the
 * matching ones out before calling them. Each entry is held by shared pointer, so a post that
 * copied it can finish with it after removal has taken it from the list. The entry's removed flag
 * links the two: removal sets it, and the post reads it just before each call.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace core {
namespace {

// The type must match exactly, with no conversion between numbers: a 3 stored by setInteger reads
// as nullopt through doubleValue.
template <typename T, typename Map> std::optional<T> valueOf(const Map& values, std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    if (const auto* value = std::get_if<T>(&it->second))
        return *value;
    return std::nullopt;
}

} // namespace

// As with the other setters, a key already present gets the new value, even one of another type.
UserInfo& UserInfo::setRect(std::string key, InfoRect value) {
    m_values[std::move(key)] = value;
    return *this;
}

UserInfo& UserInfo::setDouble(std::string key, double value) {
    m_values[std::move(key)] = value;
    return *this;
}

UserInfo& UserInfo::setInteger(std::string key, std::int64_t value) {
    m_values[std::move(key)] = value;
    return *this;
}

UserInfo& UserInfo::setString(std::string key, std::string value) {
    m_values[std::move(key)] = std::move(value);
    return *this;
}

std::optional<InfoRect> UserInfo::rect(std::string_view key) const {
    return valueOf<InfoRect>(m_values, key);
}

std::optional<double> UserInfo::doubleValue(std::string_view key) const {
    return valueOf<double>(m_values, key);
}

std::optional<std::int64_t> UserInfo::integer(std::string_view key) const {
    return valueOf<std::int64_t>(m_values, key);
}

std::optional<std::string> UserInfo::string(std::string_view key) const {
    return valueOf<std::string>(m_values, key);
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

ObservationToken NotificationCenter::addObserver(const void* observer, std::string name, const void* sender,
                                                 Callback callback) {
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->name = std::move(name);
    entry->sender = sender;
    entry->callback = std::move(callback);
    std::lock_guard lock(m_mutex);
    // Numbered and appended under one lock, so ids rise in list order.
    entry->id = m_nextId++;
    m_entries.push_back(entry);
    return ObservationToken{entry->id};
}

void NotificationCenter::removeObservation(ObservationToken token) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [&](const auto& entry) {
        if (entry->id != token.id)
            return false;
        // A post may already hold this entry in its own copy of the list; the flag is all that
        // tells it to skip the call.
        entry->removed = true;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [&](const auto& entry) {
        if (entry->observer != observer)
            return false;
        entry->removed = true;
        return true;
    });
}

void NotificationCenter::post(const Notification& notification) const {
    // Shared pointers keep each callback alive if its observer is removed during the loop.
    std::vector<std::shared_ptr<Entry>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries) {
            if (entry->name == notification.name && (!entry->sender || entry->sender == notification.sender))
                matching.push_back(entry);
        }
    }
    // Called without the lock, so an observer may add, remove and post in turn.
    for (const auto& entry : matching) {
        // Read anew before each call, so an earlier callback can still stop a later one.
        if (!entry->removed)
            entry->callback(notification);
    }
}

void NotificationCenter::post(std::string name, const void* sender, UserInfo userInfo) const {
    post(Notification{std::move(name), sender, std::move(userInfo)});
}

} // namespace core
