#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// A rectangle in user info (a keyboard's end frame): origin and size, in points.
struct InfoRect {
    double x{0};
    double y{0};
    double width{0};
    double height{0};
    friend bool operator==(const InfoRect&, const InfoRect&) = default;
};

// The typed details a notification carries. Each getter answers nullopt (or null) for a missing key
// or a value of another type; an object is read back as the type it was stored as.
class UserInfo final {
public:
    UserInfo& setRect(std::string key, InfoRect value);
    UserInfo& setDouble(std::string key, double value);
    UserInfo& setInteger(std::string key, std::int64_t value);
    UserInfo& setString(std::string key, std::string value);
    template <typename T> UserInfo& setObject(std::string key, std::shared_ptr<T> object) {
        m_values[std::move(key)] = SharedObject{std::type_index(typeid(T)), std::move(object)};
        return *this;
    }

    bool contains(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    bool empty() const { return m_values.empty(); }
    std::optional<InfoRect> rect(std::string_view key) const;
    std::optional<double> doubleValue(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    template <typename T> std::shared_ptr<T> object(std::string_view key) const {
        const auto it = m_values.find(key);
        if (it == m_values.end())
            return nullptr;
        const auto* shared = std::get_if<SharedObject>(&it->second);
        if (!shared || shared->type != std::type_index(typeid(T)))
            return nullptr;
        return std::static_pointer_cast<T>(shared->object);
    }

private:
    struct SharedObject {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    using Value = std::variant<InfoRect, double, std::int64_t, std::string, SharedObject>;
    std::map<std::string, Value, std::less<>> m_values;
};

struct Notification {
    std::string name;
    // Who posted it; compared by address only, never followed.
    const void* sender{nullptr};
    UserInfo userInfo;
};

// Identifies one observation, for removing it.
struct ObservationToken {
    std::uint64_t id{0};
    friend bool operator==(const ObservationToken&, const ObservationToken&) = default;
};

// Observers register for a name, optionally for one sender only (a null sender means any sender).
// Posting calls the matching observers synchronously on the posting thread, in registration order,
// over the observations that existed when the post began; one removed meanwhile is skipped.
// Registration, removal and posting are safe from any thread.
class NotificationCenter final {
public:
    using Callback = std::function<void(const Notification&)>;

    // The program's centre.
    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // `observer` is an address that groups observations for removeObserver (usually the observing
    // object); it is never followed.
    ObservationToken addObserver(const void* observer, std::string name, const void* sender,
                                 Callback callback);
    void removeObservation(ObservationToken token);
    // Removes every observation of the observer.
    void removeObserver(const void* observer);

    void post(const Notification& notification) const;
    void post(std::string name, const void* sender = nullptr, UserInfo userInfo = {}) const;

private:
    struct Entry {
        std::uint64_t id;
        const void* observer;
        std::string name;
        const void* sender;
        Callback callback;
        std::atomic<bool> removed{false};
    };

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::uint64_t m_nextId{1};
};

// Holds one observation and removes it when it ends.
class ScopedObservation final {
public:
    ScopedObservation() = default;
    ScopedObservation(NotificationCenter& center, ObservationToken token)
        : m_center(&center), m_token(token) {}
    ~ScopedObservation() { reset(); }
    ScopedObservation(ScopedObservation&& other) noexcept { *this = std::move(other); }
    ScopedObservation& operator=(ScopedObservation&& other) noexcept {
        if (this != &other) {
            reset();
            m_center = std::exchange(other.m_center, nullptr);
            m_token = other.m_token;
        }
        return *this;
    }

    void reset() {
        if (m_center)
            std::exchange(m_center, nullptr)->removeObservation(m_token);
    }

private:
    NotificationCenter* m_center{nullptr};
    ObservationToken m_token;
};

} // namespace core
