#pragma once

#include "platform/core/Number.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The base of the program's closed enumerations (document types, guard intervals, card colours,
// countries, ...). A value is immutable: an integer code (what the store keeps) and a display name.
// Two values are equal when the other is of this value's class (or a class derived from it) and has
// the same code; the name takes no part.
class ZTEnumObject {
public:
    ZTEnumObject(int code, std::string name) : m_code(code), m_name(std::move(name)) {}
    virtual ~ZTEnumObject() = default;

    int code() const { return m_code; }
    const std::string& name() const { return m_name; }

    // A distinct object of the same class, equal to this one; a derived enumeration with fields of
    // its own copies them too.
    virtual std::shared_ptr<const ZTEnumObject> copy() const;
    virtual bool isEqual(const ZTEnumObject& other) const { return other.m_code == m_code; }
    std::size_t hash() const { return std::hash<int>{}(m_code); }
    friend bool operator==(const ZTEnumObject& a, const ZTEnumObject& b) { return a.isEqual(b); }

    // The base class has no values: its list is empty and its look-ups find nothing.
    static const std::vector<std::shared_ptr<const ZTEnumObject>>& allObjects();
    static std::shared_ptr<const ZTEnumObject> objectForCode(std::int64_t code);
    static std::shared_ptr<const ZTEnumObject> objectForCodeNumber(std::optional<core::Number> code);
    static std::shared_ptr<const ZTEnumObject> objectForName(std::optional<std::string_view> name);

protected:
    // Copies are made through copy(), so a value is never cut down to its base part by accident.
    ZTEnumObject(const ZTEnumObject&) = default;

private:
    int m_code;
    std::string m_name;
};

// One row of an enumeration's table.
struct ZTEnumEntry {
    int code;
    std::string_view name;
};

// The class shape of a concrete enumeration. A derived class either lists its values in a table
//
//     class DRuDKind final : public ZTEnum<DRuDKind> {
//     public:
//         using ZTEnum::ZTEnum;
//         static constexpr ZTEnumEntry kTable[] = {{0, "..."}, {1, "..."}, {2, "..."}};
//     };
//
// or builds them in `static std::vector<Pointer> createAllObjects()` (read from a resource, with
// fields of its own). allObjects() builds the values once for the whole run, also when several
// threads ask first at the same time, so a value looked up twice is the same object. The display
// order is the order of the table.
template <typename Derived, typename Base = ZTEnumObject> class ZTEnum : public Base {
public:
    using Base::Base;
    using Pointer = std::shared_ptr<const Derived>;

    static std::vector<Pointer> createAllObjects() {
        static_assert(
            requires { Derived::kTable; }, "an enumeration needs kTable or createAllObjects()");
        std::vector<Pointer> values;
        for (const ZTEnumEntry& entry : Derived::kTable)
            values.push_back(std::make_shared<const Derived>(entry.code, std::string(entry.name)));
        return values;
    }

    static const std::vector<Pointer>& allObjects() {
        static const std::vector<Pointer> values = Derived::createAllObjects();
        return values;
    }

    // The first value with the code, or null. Codes compare as 64-bit numbers, so no code outside
    // the 32-bit range matches by wrapping.
    static Pointer objectForCode(std::int64_t code) {
        for (const auto& value : allObjects()) {
            if (value->code() == code)
                return value;
        }
        return nullptr;
    }
    static Pointer objectForCodeNumber(std::optional<core::Number> code) {
        return code ? objectForCode(code->integerValue()) : nullptr;
    }
    // The first value whose name is exactly this text (case-sensitive), or null.
    static Pointer objectForName(std::optional<std::string_view> name) {
        if (!name)
            return nullptr;
        for (const auto& value : allObjects()) {
            if (value->name() == *name)
                return value;
        }
        return nullptr;
    }

    std::shared_ptr<const Derived> typedCopy() const {
        return std::make_shared<const Derived>(static_cast<const Derived&>(*this));
    }
    std::shared_ptr<const ZTEnumObject> copy() const override { return typedCopy(); }
    bool isEqual(const ZTEnumObject& other) const override {
        return dynamic_cast<const Derived*>(&other) != nullptr && other.code() == this->code();
    }
};

template <> struct std::hash<ZTEnumObject> {
    std::size_t operator()(const ZTEnumObject& value) const { return value.hash(); }
};
