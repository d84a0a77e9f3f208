#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <concepts>
#include <memory>

namespace ui {

template <typename T>
concept SharedViewObject = std::derived_from<T, View> || std::derived_from<T, ViewController>;

// A view or controller as a pointer of its own class, for what it hands out (delegates, stored
// callables), instead of a cast of shared_from_this() written by hand:
//
//     const auto weak = ui::weakSelf(this);          // std::weak_ptr<ThisClass>
//     m_field->setDelegate(ui::sharedSelf(this));    // std::shared_ptr<ThisClass>
//
// The object is owned by a shared pointer, as every view and controller made by its factory is.
template <SharedViewObject T> std::shared_ptr<T> sharedSelf(T* self) {
    return std::static_pointer_cast<T>(self->shared_from_this());
}
template <SharedViewObject T> std::shared_ptr<const T> sharedSelf(const T* self) {
    return std::static_pointer_cast<const T>(self->shared_from_this());
}
template <SharedViewObject T> std::weak_ptr<T> weakSelf(T* self) {
    return sharedSelf(self);
}
template <SharedViewObject T> std::weak_ptr<const T> weakSelf(const T* self) {
    return sharedSelf(self);
}

} // namespace ui
