/*
 * Keeps one process-wide list of the living slots, guarded by a single mutex. Construction enters
 * a slot, destruction takes it out, and the queries and the empty-call report work on that shared
 * registry. The mutex is let go before the handler or a slot's clear() runs, since either may come
 * back here for the same lock.
 */
#include "platform/core/Slot.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <mutex>

namespace core {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<SlotBase*> slots;
    slots::EmptyCallHandler handler;
};

// Never destroyed: slots of function-local statics end after any registry would.
Registry& registry() {
    static auto* const instance = new Registry;
    return *instance;
}

void enrol(SlotBase* slot) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.slots.push_back(slot);
}

} // namespace

SlotBase::SlotBase(std::string name) : m_name(std::move(name)) {
    enrol(this);
}

// Entered on its own, as the copy has its own address and its own end.
SlotBase::SlotBase(const SlotBase& other) : m_name(other.m_name) {
    enrol(this);
}

SlotBase::~SlotBase() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Closes the gap without reordering the rest, so all() still lists slots in the order they
    // were made.
    r.slots.erase(std::remove(r.slots.begin(), r.slots.end(), this), r.slots.end());
}

namespace slots {

void setEmptyCallHandler(EmptyCallHandler handler) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.handler = std::move(handler);
}

void reportEmptyCall(const std::string& name) {
    EmptyCallHandler handler;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        // Copied out, so a handler that sets another handler or calls an empty slot itself does
        // not deadlock.
        handler = r.handler;
    }
    if (handler)
        handler(name);
    else
        logLine("error: the empty slot " + name + " was called; nothing was done");
}

std::vector<State> all() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<State> states;
    for (const auto* slot : r.slots)
        states.push_back({slot->name(), slot->isFilled()});
    return states;
}

void clearAll() {
    // One at a time, outside the lock: what a slot held may end slots of its own as it goes.
    auto& r = registry();
    // Searches from the front each time, as a clear may have changed the list: if clearing A ends
    // B, the next pass no longer meets B.
    for (;;) {
        SlotBase* filled = nullptr;
        {
            std::lock_guard lock(r.mutex);
            const auto found = std::find_if(r.slots.begin(), r.slots.end(),
                                            [](const SlotBase* slot) { return slot->isFilled(); });
            if (found == r.slots.end())
                return;
            filled = *found;
        }
        filled->clear();
    }
}

} // namespace slots

} // namespace core
