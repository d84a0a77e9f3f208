#pragma once

#include "model/documents/DDocumentType.h"

#include <optional>
#include <string>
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

// The variations a type opens before its editor: a band title, the bar's title while the band
// shows, and each variation's type and card title in order. None for a type opened directly.
struct DocumentVariations {
    std::string galleryTitle;
    std::string navigationTitle;
    std::vector<model::DDocumentType::Pointer> types;
    std::vector<std::string> titles;
};
std::optional<DocumentVariations> variationsForDocumentType(const model::DDocumentType::Pointer& type);

} // namespace createdocument
