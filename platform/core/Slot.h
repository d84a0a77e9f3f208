#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

// A slot by which a lower layer reaches what a higher one builds (a screen, a service, a
// sequence): the program fills it at start, a test fills it with a fake. Calling an empty slot is
// a wiring fault, never a way to say "none": it is reported with the slot's name through the
// empty-call handler (the program logs it; the screen harness fails the test) and the call answers
// an empty value (null, false, nothing). Every slot alive is listed by name, so that a test can
// check that the program's wiring leaves none empty.
class SlotBase {
public:
    const std::string& name() const { return m_name; }
    virtual bool isFilled() const = 0;
    virtual void clear() = 0;

protected:
    explicit SlotBase(std::string name);
    // A copy is another slot of the same name; assignment moves the content, never the name.
    SlotBase(const SlotBase& other);
    SlotBase& operator=(const SlotBase&) { return *this; }
    virtual ~SlotBase();

private:
    std::string m_name;
};

namespace slots {

// Told the name of each empty slot that is called; none restores the default (a log line).
using EmptyCallHandler = std::function<void(const std::string& name)>;
void setEmptyCallHandler(EmptyCallHandler handler);
void reportEmptyCall(const std::string& name);

struct State {
    std::string name;
    bool filled{false};
};
// Every slot alive now, in the order they were made.
std::vector<State> all();
// Empties every slot alive (tests, between runs; main thread, no slot made or ended meanwhile).
void clearAll();

} // namespace slots

template <typename Signature> class Slot;

template <typename R, typename... Args> class Slot<R(Args...)> final : public SlotBase {
public:
    using Function = std::function<R(Args...)>;

    explicit Slot(std::string name) : SlotBase(std::move(name)) {}
    Slot(const Slot&) = default;
    Slot& operator=(const Slot& other) {
        m_function = other.m_function;
        return *this;
    }
    ~Slot() override = default;

    // What fills it: any callable of the signature, but never another slot (that is a copy).
    template <typename F>
        requires(!std::is_base_of_v<SlotBase, std::remove_cvref_t<F>> && std::is_constructible_v<Function, F>)
    Slot& operator=(F&& function) {
        m_function = Function(std::forward<F>(function));
        return *this;
    }
    Slot& operator=(std::nullptr_t) {
        m_function = nullptr;
        return *this;
    }

    bool isFilled() const override { return static_cast<bool>(m_function); }
    explicit operator bool() const { return isFilled(); }
    void clear() override { m_function = nullptr; }

    // Runs what fills the slot; an empty slot is reported and answers an empty value.
    R operator()(Args... args) const {
        if (!m_function) {
            slots::reportEmptyCall(name());
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return m_function(std::forward<Args>(args)...);
    }

private:
    Function m_function;
};

} // namespace core
