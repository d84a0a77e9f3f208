#pragma once

#include "model/documents/DDocumentType.h"
#include "templates/core/DocumentTemplate.h"

#include <memory>
#include <vector>

namespace templates {

// One of the two template packages a user installs: 0 Russian (17 document types), 1 Ukrainian
// (6). Both hold notes (1) and a bank card (identifier 0), so those two directories are shared.
// Everything is computed afresh at every question.
class DocumentPackage final {
public:
    static constexpr long kRussian = 0;
    static constexpr long kUkrainian = 1;

    static std::shared_ptr<DocumentPackage> create(long type);

    long type() const { return m_type; }
    // In the package's fixed order; none for another type.
    std::vector<model::DDocumentType::Pointer> documentTypes() const;
    // New templates of the types, in the same order.
    std::vector<DocumentTemplate::Pointer> documentTemplates() const;
    // Every template of the package is installed.
    bool installed() const;
    // The float sum of sizeInMB over the templates not installed, in list order.
    float installationSizeInMB() const;

private:
    explicit DocumentPackage(long type) : m_type(type) {}

    const long m_type;
};

} // namespace templates
