#pragma once

#include <memory>
#include <stdexcept>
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

// Makes an object whose set-up calls overridable hooks (views, recognisers, controllers): builds
// it through its protected constructor, then runs its virtual init. A class of the view tree that
// forgets to call its base init is a programmer error, caught here.
template <typename T, typename... Args> std::shared_ptr<T> make(Args&&... args) {
    std::shared_ptr<T> object = std::make_shared<detail::Made<T>>(std::forward<Args>(args)...);
    object->init();
    if constexpr (detail::ReportsBaseInit<T>) {
        if (!object->didRunBaseInit())
            throw std::logic_error("an init override did not call its base init");
    }
    return object;
}

} // namespace ui
