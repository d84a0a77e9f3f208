#pragma once

#include "model/documents/DDocumentType.h"

#include <optional>
#include <vector>

// What the create-document screen shows of the installed template packages.
namespace createdocument {

// The package to show: the last selected one while it is installed, else the first installed one
// (in the package manager's order); none when no package is installed. The screen stores the
// answer back as the last selected package.
std::optional<long> documentPackageToSelect(const std::vector<long>& installedPackageTypes,
                                            std::optional<long> lastSelectedPackageType);

// The document types a package offers, in the screen's order; empty for no package or another type.
std::vector<model::DDocumentType::Pointer> documentItemsForPackage(std::optional<long> packageType);

} // namespace createdocument
