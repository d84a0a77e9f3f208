#pragma once

#include "foundation/core/ZTEnumObject.h"

namespace model {

// The category of a registered vehicle: Latin A to D and the trailer.
class DRuVSCategory final : public ZTEnum<DRuVSCategory> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "Прицеп"}};
};

} // namespace model
