#pragma once

#include "model/documents/DDocumentType.h"
#include "platform/core/Result.h"
#include "templates/core/DocumentTemplate.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace model {
class DDocument;
}

namespace templates {

// Maps a document type to its template and answers the questions that span several templates.
// It holds nothing: every lookup makes a new template, and every install question reads the disk.
class DocumentTemplateManager final {
public:
    using Pointer = DocumentTemplate::Pointer;
    // What a template can be looked up for: a document (its type decides) or a type.
    using Subject = std::variant<std::shared_ptr<const model::DDocument>, model::DDocumentType::Pointer>;

    DocumentTemplateManager() = delete;

    // The data directory plus "Template" on the phone, "Template~ipad" on the tablet; not created
    // here (an install makes what is missing). The pages are drawn for one idiom, and one data
    // directory can be opened in either window size: each size keeps its own installed set.
    static std::filesystem::path rootURL();
    // The template folders of both idioms, by name inside the data directory.
    static std::array<std::string_view, 2> rootFolderNames();
    // Removes the staging directories of installs that the end of the process cut off, in the
    // template folders of both idioms under the data directory; installed templates stay. At the
    // start, before any install runs. The number removed; the first failure after trying them all.
    static core::Result<std::size_t> removeInterruptedInstalls(const std::filesystem::path& dataDirectory);

    // A new template of the type's class and language; none for a code without a template.
    static Pointer templateForDocumentType(long typeCode);
    static Pointer templateForDocumentType(const model::DDocumentType::Pointer& type);
    // For a document, the template of its type; none without one.
    static Pointer templateFor(const model::DDocument& document);
    static Pointer templateFor(const Subject& subject);
    // One template per element, in order, duplicates kept; elements without a template are left
    // out.
    static std::vector<Pointer> templatesFor(const std::vector<Subject>& subjects);
    // templatesFor, without the templates that are not installed (onlyInstalled) or without the
    // installed ones (onlyNotInstalled); both flags leave nothing.
    static std::vector<Pointer> templatesFor(const std::vector<Subject>& subjects, bool onlyInstalled,
                                             bool onlyNotInstalled);
    // The float sum of sizeInBytes over the templates that pass the same filter, in order.
    static float templatesSizeInBytes(const std::vector<Pointer>& templates, bool onlyInstalled,
                                      bool onlyNotInstalled);
    // The document's template's page container (drawn pages or the text page); none without a
    // template.
    static std::shared_ptr<DorvellaViewController>
    documentPageContainerViewControllerForDocument(const model::DDocument& document);

private:
    static bool passes(const DocumentTemplate& documentTemplate, bool onlyInstalled, bool onlyNotInstalled);
};

} // namespace templates
