#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// Order-keeping array helpers over std::vector. Element equality is the elements' own: operator==
// for values, and for shared_ptr elements equality of the objects pointed to (two null pointers are
// equal). Every operation returns a new vector and leaves its argument unchanged, except the
// add... operations, which change the vector they are given.
namespace collections {

namespace detail {
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <typename T> struct IsOptional : std::false_type {};
template <typename U> struct IsOptional<std::optional<U>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename U> struct IsVector<std::vector<U>> : std::true_type {};
} // namespace detail

template <typename T> bool isEqualElement(const T& a, const T& b) {
    if constexpr (detail::IsSharedPtr<T>::value) {
        if (!a || !b)
            return a == b;
        return a == b || *a == *b;
    } else {
        return a == b;
    }
}

template <typename T> bool containsObject(const std::vector<T>& array, const T& object) {
    return std::any_of(array.begin(), array.end(), [&](const T& e) { return isEqualElement(e, object); });
}

template <typename T> std::size_t countOfObject(const std::vector<T>& array, const T& object) {
    return static_cast<std::size_t>(
        std::count_if(array.begin(), array.end(), [&](const T& e) { return isEqualElement(e, object); }));
}

// The array without every element equal to the object.
template <typename T> std::vector<T> arrayByRemovingObject(const std::vector<T>& array, const T& object) {
    std::vector<T> out;
    std::copy_if(array.begin(), array.end(), std::back_inserter(out),
                 [&](const T& e) { return !isEqualElement(e, object); });
    return out;
}

// The array without every element equal to any element of `objects`.
template <typename T>
std::vector<T> arrayByRemovingObjectsFromArray(const std::vector<T>& array, const std::vector<T>& objects) {
    std::vector<T> out;
    std::copy_if(array.begin(), array.end(), std::back_inserter(out),
                 [&](const T& e) { return !containsObject(objects, e); });
    return out;
}

// The predicate is asked once per position, in order, with the element and its index; every
// element equal to one it accepted is removed.
template <typename T, typename Predicate>
std::vector<T> arrayByRemovingObjectsWithPredicate(const std::vector<T>& array, Predicate&& predicate) {
    std::vector<T> doomed;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (predicate(array[i], i))
            doomed.push_back(array[i]);
    }
    return arrayByRemovingObjectsFromArray(array, doomed);
}

// The array's elements that `other` does not contain, in the array's order, repeats kept.
template <typename T>
std::vector<T> arrayByDifferenceWithArray(const std::vector<T>& array, const std::vector<T>& other) {
    return arrayByRemovingObjectsFromArray(array, other);
}

// The elements of `other` (not of the array) that the array contains, in other's order, repeats
// of other kept.
template <typename T>
std::vector<T> arrayByIntersectionWithArray(const std::vector<T>& array, const std::vector<T>& other) {
    std::vector<T> out;
    std::copy_if(other.begin(), other.end(), std::back_inserter(out),
                 [&](const T& e) { return containsObject(array, e); });
    return out;
}

// Maps with flattening: the block runs once per element in order and returns a std::vector (all
// of its elements are appended; empty drops the element), a std::optional (nullopt drops it) or a
// plain value (appended).
template <typename T, typename Block>
auto arrayByTransformObjectsWithBlock(const std::vector<T>& array, Block&& block) {
    using R = std::decay_t<std::invoke_result_t<Block&, const T&>>;
    if constexpr (detail::IsVector<R>::value) {
        std::vector<typename R::value_type> out;
        out.reserve(array.size());
        for (const T& e : array) {
            R part = block(e);
            std::move(part.begin(), part.end(), std::back_inserter(out));
        }
        return out;
    } else if constexpr (detail::IsOptional<R>::value) {
        std::vector<typename R::value_type> out;
        out.reserve(array.size());
        for (const T& e : array) {
            if (R value = block(e))
                out.push_back(std::move(*value));
        }
        return out;
    } else {
        std::vector<R> out;
        out.reserve(array.size());
        for (const T& e : array)
            out.push_back(block(e));
        return out;
    }
}

// Folds the elements in order: accumulated = block(accumulated, element). An empty array gives the
// initial value without calling the block.
template <typename T, typename A, typename Block>
A reduceArrayWithBlock(const std::vector<T>& array, Block&& block, A initialValue) {
    A accumulated = std::move(initialValue);
    for (const T& e : array)
        accumulated = block(std::move(accumulated), e);
    return accumulated;
}

template <typename T> using SecondaryComparator = std::function<std::weak_ordering(const T&, const T&)>;

// Each distinct value once, ordered by how often it occurs (fewer first when ascending, more first
// otherwise); equal counts are ordered by the secondary comparator when one is given, else by
// first appearance.
template <typename T>
std::vector<T> arrayBySortingByRepeatCountAndRemovingDuplicatesAscending(
    const std::vector<T>& array, bool ascending, const SecondaryComparator<T>& secondaryComparator = {}) {
    struct Counted {
        T value;
        std::size_t count;
    };
    const std::vector<Counted> counted = reduceArrayWithBlock(
        array,
        [](std::vector<Counted> set, const T& e) {
            auto found = std::find_if(set.begin(), set.end(),
                                      [&](const Counted& c) { return isEqualElement(c.value, e); });
            if (found == set.end())
                set.push_back({e, 1});
            else
                ++found->count;
            return set;
        },
        std::vector<Counted>{});
    std::vector<Counted> sorted = counted;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Counted& a, const Counted& b) {
        if (a.count != b.count)
            return ascending ? a.count < b.count : a.count > b.count;
        return secondaryComparator && secondaryComparator(a.value, b.value) < 0;
    });
    std::vector<T> out;
    out.reserve(sorted.size());
    for (Counted& c : sorted)
        out.push_back(std::move(c.value));
    return out;
}

template <typename T>
std::vector<T> arrayBySortingByDescendingRepeatCountAndRemovingDuplicatesWithSecondaryComparator(
    const std::vector<T>& array, const SecondaryComparator<T>& secondaryComparator) {
    return arrayBySortingByRepeatCountAndRemovingDuplicatesAscending(array, false, secondaryComparator);
}

// The first array's elements followed by the second's. A missing second array gives the first
// unchanged (missing stays missing); a missing first array counts as empty.
template <typename T>
std::optional<std::vector<T>> ArrayByAddingArray(const std::optional<std::vector<T>>& first,
                                                 const std::optional<std::vector<T>>& second) {
    if (!second)
        return first;
    std::vector<T> out = first.value_or(std::vector<T>{});
    out.insert(out.end(), second->begin(), second->end());
    return out;
}

// The array with the object appended; a missing object gives the array unchanged.
template <typename T>
std::optional<std::vector<T>> ArrayByAddingObject(const std::optional<std::vector<T>>& array,
                                                  const std::optional<T>& object) {
    if (!object)
        return array;
    return ArrayByAddingArray(array, std::optional<std::vector<T>>(std::vector<T>{*object}));
}

// Appends unless the object is missing (nullopt, or a null shared_ptr).
template <typename T> void addObjectIfNotNil(std::vector<T>& array, const std::optional<T>& object) {
    if (object)
        array.push_back(*object);
}
template <typename U>
void addObjectIfNotNil(std::vector<std::shared_ptr<U>>& array, const std::shared_ptr<U>& object) {
    if (object)
        array.push_back(object);
}

// Appends unless the object is missing or an equal element is already there.
template <typename T> void addObjectIfNotDuplicate(std::vector<T>& array, const std::optional<T>& object) {
    if (object && !containsObject(array, *object))
        array.push_back(*object);
}
template <typename U>
void addObjectIfNotDuplicate(std::vector<std::shared_ptr<U>>& array, const std::shared_ptr<U>& object) {
    if (object && !containsObject(array, object))
        array.push_back(object);
}

} // namespace collections
