/*
 * Pins down the list helpers: removal, difference, intersection, flattening transform, reduce,
 * ordering by repeat count, and adding to lists that may be missing. The tests feed small literal
 * lists, mostly strings, and compare whole results, so order and repeats count as much as
 * membership. Elements held by shared_ptr are compared by what they point to, and a missing array
 * is kept apart from an empty one. The first group returns new lists, while the addObjectIf
 * helpers change the list passed in.
 */
#include "foundation/core/Collections.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Strings = std::vector<std::string>;
using OptionalStrings = std::optional<Strings>;

TEST(Collections, RemovesEveryEqualElementKeepingOrder) {
    EXPECT_EQ(collections::arrayByRemovingObject(Strings{"A", "B", "C", "B"}, std::string("B")),
              (Strings{"A", "C"}));
    // Removing a value that does not occur leaves the list as it was.
    EXPECT_EQ(collections::arrayByRemovingObject(Strings{"A"}, std::string("Z")), (Strings{"A"}));
    EXPECT_EQ(
        collections::arrayByRemovingObjectsFromArray(Strings{"A", "B", "C", "A", "D"}, Strings{"A", "D"}),
        (Strings{"B", "C"}));

    // The predicate sees each position once; every element equal to an accepted one goes.
    std::vector<std::size_t> asked;
    // The predicate accepts just the "x" at index 2, yet the "x" at index 0 goes too, although it
    // was refused there. Acceptance therefore marks a value, not a position, and the result cannot
    // be built in the same pass that asks the predicate.
    const Strings kept = collections::arrayByRemovingObjectsWithPredicate(
        Strings{"x", "y", "x", "z"}, [&](const std::string& s, std::size_t index) {
            asked.push_back(index);
            return s == "x" && index == 2;
        });
    EXPECT_EQ(kept, (Strings{"y", "z"}));
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(Collections, DifferenceAndIntersectionKeepTheirSidesOrderAndRepeats) {
    // Both "A" entries survive: the difference is not a set operation and does not collapse
    // repeats of the first list.
    EXPECT_EQ(collections::arrayByDifferenceWithArray(Strings{"A", "A", "B"}, Strings{"B"}),
              (Strings{"A", "A"}));
    // The result follows the second argument. Walking {"B", "C", "B"} and keeping what the first
    // list contains gives "B" twice, though the first list has it once.
    EXPECT_EQ(collections::arrayByIntersectionWithArray(Strings{"A", "B"}, Strings{"B", "C", "B"}),
              (Strings{"B", "B"}));
    // The second list's order wins again: {"B", "A"}, not the "A", "B" order of the first list.
    EXPECT_EQ(collections::arrayByIntersectionWithArray(Strings{"C", "A", "B"}, Strings{"B", "A"}),
              (Strings{"B", "A"}));
    EXPECT_TRUE(collections::arrayByIntersectionWithArray(Strings{}, Strings{"A"}).empty());
}

TEST(Collections, SharedElementsCompareByValue) {
    auto a1 = std::make_shared<std::string>("a");
    // Same text as a1 in a separate allocation, so a comparison of pointers would tell the two
    // apart.
    auto a2 = std::make_shared<std::string>("a");
    auto b = std::make_shared<std::string>("b");
    using Shared = std::vector<std::shared_ptr<std::string>>;
    // a2 removes a1 because their strings are equal. The null element has to be compared without
    // being dereferenced, and it stays in its place.
    const Shared left = collections::arrayByRemovingObject(Shared{a1, b, nullptr}, a2);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], b);
    EXPECT_EQ(left[1], nullptr);
    // A null argument matches null elements, so it can be used to strip them.
    EXPECT_EQ(collections::arrayByRemovingObject(Shared{a1, nullptr}, std::shared_ptr<std::string>()),
              (Shared{a1}));

    Shared list;
    // A null pointer is skipped, which leaves the list empty until a1 arrives.
    collections::addObjectIfNotNil(list, std::shared_ptr<std::string>());
    collections::addObjectIfNotNil(list, a1);
    collections::addObjectIfNotDuplicate(list, a2); // equal by value: not added
    collections::addObjectIfNotDuplicate(list, b);
    EXPECT_EQ(list, (Shared{a1, b}));
}

TEST(Collections, TransformFlattensAndDropsMissingResults) {
    int calls = 0;
    // A block that returns a list has its items spliced in: "A" gives two, "B" none and "C" one,
    // so three inputs become X, Y, Z with no nested or empty entries.
    const Strings mapped =
        collections::arrayByTransformObjectsWithBlock(Strings{"A", "B", "C"}, [&](const std::string& s) {
            ++calls;
            if (s == "A")
                return Strings{"X", "Y"};
            if (s == "B")
                return Strings{};
            return Strings{"Z"};
        });
    EXPECT_EQ(mapped, (Strings{"X", "Y", "Z"}));
    EXPECT_EQ(calls, 3);

    // A block may return an optional instead. The empty string yields nullopt and is dropped, so
    // the output is shorter than the input and indexes no longer line up.
    const auto lengths = collections::arrayByTransformObjectsWithBlock(
        Strings{"ab", "", "abc"}, [](const std::string& s) -> std::optional<std::size_t> {
            if (s.empty())
                return std::nullopt;
            return s.size();
        });
    EXPECT_EQ(lengths, (std::vector<std::size_t>{2, 3}));

    // A plain return value is neither flattened nor filtered: one result per input.
    const auto doubled =
        collections::arrayByTransformObjectsWithBlock(std::vector<int>{1, 2}, [](int v) { return v * 2; });
    EXPECT_EQ(doubled, (std::vector<int>{2, 4}));
}

TEST(Collections, ReduceFoldsInOrder) {
    int calls = 0;
    // With nothing to fold, the initial value comes back untouched. The comma expression counts a
    // call before returning the sum, so calls staying at 0 shows that the block was not entered.
    const std::string none = collections::reduceArrayWithBlock(
        Strings{}, [&](std::string acc, const std::string& s) { return ++calls, acc + s; },
        std::string("init"));
    EXPECT_EQ(none, "init");
    EXPECT_EQ(calls, 0);
    // Appending is order-sensitive: ">" then a, b, c gives ">abc", which a fold from the right
    // would not produce.
    const std::string all = collections::reduceArrayWithBlock(
        Strings{"a", "b", "c"}, [](std::string acc, const std::string& s) { return acc + s; },
        std::string(">"));
    EXPECT_EQ(all, ">abc");
}

TEST(Collections, OrdersDistinctValuesByRepeatCount) {
    // Counts are b 3, a 2, c 1, so descending order is b, a, c and ascending is the reverse, with
    // each value listed once.
    const Strings values{"b", "a", "b", "c", "b", "a"};
    EXPECT_EQ(collections::arrayBySortingByRepeatCountAndRemovingDuplicatesAscending(values, false),
              (Strings{"b", "a", "c"}));
    EXPECT_EQ(collections::arrayBySortingByRepeatCountAndRemovingDuplicatesAscending(values, true),
              (Strings{"c", "a", "b"}));
    EXPECT_TRUE(
        collections::arrayBySortingByRepeatCountAndRemovingDuplicatesAscending(Strings{}, true).empty());

    // Equal counts: the secondary comparator decides; without one, first appearance.
    const Strings ties{"m", "k", "z", "k", "z", "m", "a"};
    const collections::SecondaryComparator<std::string> alphabetical = [](const auto& x, const auto& y) {
        return x <=> y;
    };
    // k, m and z occur twice and are put in alphabetical order. "a" occurs once and stays last
    // although it sorts first by letter, because the comparator is consulted just for equal
    // counts.
    EXPECT_EQ(collections::arrayBySortingByDescendingRepeatCountAndRemovingDuplicatesWithSecondaryComparator(
                  ties, alphabetical),
              (Strings{"k", "m", "z", "a"}));
    // The same input without a comparator gives m, k, z: the order in which the tied values first
    // appear.
    EXPECT_EQ(collections::arrayBySortingByRepeatCountAndRemovingDuplicatesAscending(ties, false),
              (Strings{"m", "k", "z", "a"}));
}

TEST(Collections, AddingToMissingArraysAndMissingObjects) {
    const OptionalStrings a = Strings{"A"};
    EXPECT_EQ(collections::ArrayByAddingArray(OptionalStrings{}, a), a);
    EXPECT_EQ(collections::ArrayByAddingArray(a, OptionalStrings{}), a);
    // Two missing arrays stay missing; the result is nullopt, not an empty list.
    EXPECT_EQ(collections::ArrayByAddingArray(OptionalStrings{}, OptionalStrings{}), std::nullopt);
    EXPECT_EQ(collections::ArrayByAddingArray(a, OptionalStrings(Strings{"B", "C"})),
              (Strings{"A", "B", "C"}));
    EXPECT_EQ(collections::ArrayByAddingObject(a, std::optional<std::string>()), a);
    // Adding nothing to a missing array must not create an empty one.
    EXPECT_EQ(collections::ArrayByAddingObject(OptionalStrings{}, std::optional<std::string>()),
              std::nullopt);
    // A real object does create the array when there was none.
    EXPECT_EQ(collections::ArrayByAddingObject(OptionalStrings{}, std::optional<std::string>("B")),
              (Strings{"B"}));
    EXPECT_EQ(collections::ArrayByAddingObject(a, std::optional<std::string>("B")), (Strings{"A", "B"}));

    Strings list{"A"};
    collections::addObjectIfNotNil(list, std::optional<std::string>());
    // This helper checks for a missing value alone, so a second "A" is appended. The duplicate
    // check belongs to addObjectIfNotDuplicate, which refuses the next "A".
    collections::addObjectIfNotNil(list, std::optional<std::string>("A"));
    collections::addObjectIfNotDuplicate(list, std::optional<std::string>("A"));
    collections::addObjectIfNotDuplicate(list, std::optional<std::string>("B"));
    // The duplicate-checking helper also ignores a missing value.
    collections::addObjectIfNotDuplicate(list, std::optional<std::string>());
    EXPECT_EQ(list, (Strings{"A", "A", "B"}));
}

} // namespace
