#pragma once

#include "foundation/core/ZTEnumObject.h"

namespace model {

// The category types of a new-format driving licence, in code order; Latin letters except the tram
// and the trolleybus.
class DRuDLNCategoryType final : public ZTEnum<DRuDLNCategoryType> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {
        {0, "A"},   {1, "B"},       {2, "C"},          {3, "D"},  {4, "BE"},  {5, "CE"},
        {6, "DE"},  {7, "Трамвай"}, {8, "Троллейбус"}, {9, "A1"}, {10, "B1"}, {11, "C1"},
        {12, "D1"}, {13, "C1E"},    {14, "D1E"},       {15, "T"},
    };
};

} // namespace model
