#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace ui {

namespace detail {

// Reaches a protected constructor: the factory is the only way in, so an object is never used
// before its init ran.
template <typename T> class Made final : public T {
public:
    template <typename... Args> explicit Made(Args&&... args) : T(std::forward<Args>(args)...) {}
};

template <typename T>
concept ReportsBaseInit = requires(const T& object) {
    { object.didRunBaseInit() } -> std::convertible_to<bool>;
};

} // namespace detail

// The way in for the factory to the protected constructor of a `final` class (which the wrapper
// above cannot derive from): such a class befriends it, `friend ui::MakeAccess;`.
class MakeAccess {
    template <typename T, typename... Args> static std::shared_ptr<T> construct(Args&&... args) {
        return std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    }
    template <typename T, typename... Args> friend std::shared_ptr<T> make(Args&&... args);
};

// Makes an object whose set-up calls overridable hooks (views, recognisers, controllers): builds
// it through its protected constructor, then runs its virtual init. A class of the view tree that
// forgets to call its base init is a programmer error, caught here.
template <typename T, typename... Args> std::shared_ptr<T> make(Args&&... args) {
    std::shared_ptr<T> object;
    if constexpr (std::is_final_v<T>)
        object = MakeAccess::construct<T>(std::forward<Args>(args)...);
    else
        object = std::make_shared<detail::Made<T>>(std::forward<Args>(args)...);
    object->init();
    if constexpr (detail::ReportsBaseInit<T>) {
        if (!object->didRunBaseInit())
            throw std::logic_error("an init override did not call its base init");
    }
    return object;
}

} // namespace ui
