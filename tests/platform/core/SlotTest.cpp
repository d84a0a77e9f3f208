/*
 * Checks named callable slots that may be empty: calling an empty one gives back an empty value
 * and hands the slot's name to a handler shared by the process. The tests install a recorder of
 * those names first, then call slots while empty, filled and emptied again. The second test also
 * reads the shared registry, which follows slots as they are made, copied, cleared and destroyed.
 */
#include "platform/core/Slot.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the empty slots called while it lives.
class EmptyCalls {
public:
    // The handler captures this object's address, so the destructor must take it out. That sets
    // null and brings no earlier handler back, so two recorders must not overlap.
    EmptyCalls() {
        core::slots::setEmptyCallHandler([this](const std::string& name) { names.push_back(name); });
    }
    ~EmptyCalls() { core::slots::setEmptyCallHandler(nullptr); }
    std::vector<std::string> names;
};

// The prefix keeps slots from elsewhere in the process out of the result; "+" marks a filled slot,
// "-" an empty one.
std::vector<std::string> filledNamed(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& slot : core::slots::all())
        if (slot.name.rfind(prefix, 0) == 0)
            out.push_back(slot.name + (slot.filled ? "+" : "-"));
    return out;
}

TEST(Slot, AnEmptySlotIsReportedByNameAndAnswersAnEmptyValue) {
    EmptyCalls calls;
    core::Slot<std::shared_ptr<int>()> pointer{"Test.pointer"};
    core::Slot<bool(int)> flag{"Test.flag"};
    core::Slot<void(std::string&)> action{"Test.action"};
    std::string text = "kept";
    EXPECT_EQ(pointer(), nullptr);
    EXPECT_FALSE(flag(3));
    action(text);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(calls.names, (std::vector<std::string>{"Test.pointer", "Test.flag", "Test.action"}));

    pointer = [] { return std::make_shared<int>(7); };
    flag = [](int n) { return n > 2; };
    action = [](std::string& s) { s += "!"; };
    EXPECT_EQ(*pointer(), 7);
    EXPECT_TRUE(flag(3));
    EXPECT_FALSE(flag(1));
    action(text);
    EXPECT_EQ(text, "kept!");
    EXPECT_EQ(calls.names.size(), 3u) << "filled slots report nothing";

    flag = nullptr;
    EXPECT_FALSE(flag);
    EXPECT_FALSE(flag(5));
    EXPECT_EQ(calls.names.back(), "Test.flag");
}

TEST(Slot, TheRegistryListsTheLiveSlotsAndEmptiesThemAll) {
    EmptyCalls calls;
    {
        core::Slot<int()> first{"Listed.first"};
        core::Slot<int()> second{"Listed.second"};
        second = [] { return 2; };
        EXPECT_EQ(filledNamed("Listed."), (std::vector<std::string>{"Listed.first-", "Listed.second+"}));

        // A copy is a slot of the same name with the same content; assignment keeps the name.
        core::Slot<int()> copy = second;
        EXPECT_EQ(copy(), 2);
        EXPECT_EQ(copy.name(), "Listed.second");
        first = copy;
        EXPECT_EQ(first.name(), "Listed.first");
        EXPECT_EQ(first(), 2);

        core::slots::clearAll();
        EXPECT_EQ(filledNamed("Listed."),
                  (std::vector<std::string>{"Listed.first-", "Listed.second-", "Listed.second-"}));
        EXPECT_EQ(second(), 0);
        // Clearing reports nothing and the earlier calls reached filled slots, so the one name
        // comes from the call just above.
        EXPECT_EQ(calls.names, std::vector<std::string>{"Listed.second"});
    }
    EXPECT_TRUE(filledNamed("Listed.").empty()) << "ended slots leave the list";
}

} // namespace
