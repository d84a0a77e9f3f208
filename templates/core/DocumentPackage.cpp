/*
 * Turns a package type into its fixed list of document type codes and derives the rest from that
 * list: types, templates, whether the package is whole and how much is still to install. Templates
 * are asked for anew on each call, so the answers follow what is installed at that moment.
 */
#include "templates/core/DocumentPackage.h"

#include "templates/core/DocumentTemplateManager.h"

#include <algorithm>
#include <span>

namespace templates {

namespace {

constexpr long kRussianTypes[] = {0,   1,   100, 101, 102, 103, 104, 105, 106,
                                  107, 108, 109, 110, 111, 112, 113, 114};
constexpr long kUkrainianTypes[] = {200, 201, 202, 203, 204, 1};

// The span refers to constant arrays of static duration, so it stays valid after the return.
std::span<const long> typeCodes(long packageType) {
    if (packageType == DocumentPackage::kRussian)
        return kRussianTypes;
    if (packageType == DocumentPackage::kUkrainian)
        return kUkrainianTypes;
    return {};
}

} // namespace

std::shared_ptr<DocumentPackage> DocumentPackage::create(long type) {
    return std::shared_ptr<DocumentPackage>(new DocumentPackage(type));
}

std::vector<model::DDocumentType::Pointer> DocumentPackage::documentTypes() const {
    std::vector<model::DDocumentType::Pointer> types;
    for (const long code : typeCodes(m_type))
        types.push_back(model::DDocumentType::objectForCode(code));
    return types;
}

std::vector<DocumentTemplate::Pointer> DocumentPackage::documentTemplates() const {
    std::vector<DocumentTemplate::Pointer> templates;
    for (const long code : typeCodes(m_type))
        templates.push_back(DocumentTemplateManager::templateForDocumentType(code));
    return templates;
}

// all_of accepts an empty list, so a package of a type other than 0 and 1 answers true.
bool DocumentPackage::installed() const {
    const auto templates = documentTemplates();
    return std::all_of(templates.begin(), templates.end(),
                       [](const DocumentTemplate::Pointer& t) { return t->isInstalled(); });
}

float DocumentPackage::installationSizeInMB() const {
    // With templates of 2, 3.5 and 4 MB of which the 3.5 one is installed, the sum is 6.
    float sum = 0;
    for (const auto& documentTemplate : documentTemplates()) {
        if (!documentTemplate->isInstalled())
            sum += documentTemplate->sizeInMB();
    }
    return sum;
}

} // namespace templates
