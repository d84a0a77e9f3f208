#pragma once

#include "foundation/core/ZTEnumObject.h"

#include <string>

namespace model {

// The kind of a diploma, listed bachelor, specialist, master; each names the captions the editor
// gives the qualification and discipline lines.
class DRuDKind final : public ZTEnum<DRuDKind> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {
        {1, "Диплом бакалавра"},
        {0, "Диплом специалиста"},
        {2, "Диплом магистра"},
    };

    // "" for a code outside 0 to 2.
    std::string qualificationTitle() const;
    std::string disciplineTitle() const;
};

} // namespace model
