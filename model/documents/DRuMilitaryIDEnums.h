#pragma once

#include "foundation/core/ZTEnumObject.h"

namespace model {

// The reserve group of a military ID; the names are the texts shown.
class DRuMIReserveGroup final : public ZTEnum<DRuMIReserveGroup> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "РА"}, {1, "ВМФ"}};
};

// The reserve category: codes 0 and 1 show as "1" and "2".
class DRuMIReserveCategory final : public ZTEnum<DRuMIReserveCategory> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "1"}, {1, "2"}};
};

// The fitness category, named by the Cyrillic capitals А to Д.
class DRuMISuitability final : public ZTEnum<DRuMISuitability> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "А"}, {1, "Б"}, {2, "В"}, {3, "Г"}, {4, "Д"}};
};

} // namespace model
