#pragma once

#include "templates/core/DescriptionValues.h"
#include "templates/core/DocumentAttributeFunctions.h"

namespace model {
class DRuDrivingLicenseNew;
}

namespace templates {

// One group per licence category, in the licence's order, titled "<category> <type name>": the
// type, its delivery and expiry dates and its notes. Shared by the new Russian and the Ukrainian
// licence.
std::vector<GroupPointer> DrivingLicenseCategoryGroups(const model::DRuDrivingLicenseNew& licence,
                                                       const describe::Titles& title);

} // namespace templates
