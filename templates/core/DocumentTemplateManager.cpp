/*
 * Joins two tables on the type code to make templates: the registry of factories below and the
 * value table that supplies the language. Every lookup, by type, document or subject, ends in
 * templateForDocumentType(long), which makes a new object rooted in the current idiom's folder.
 * The list functions build on those lookups and share one filter, passes. The compiler checks that
 * both tables hold the same codes, so a template class is added in both at once.
 */
#include "templates/core/DocumentTemplateManager.h"

#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DDocument.h"
#include "platform/core/DataFolderNames.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "templates/core/NotesTemplate.h"
#include "templates/core/RuBankCardTemplate.h"
#include "templates/core/RuBirthCertificateTemplate.h"
#include "templates/core/RuDiplomaTemplate.h"
#include "templates/core/RuDrivingLicenseNewTemplate.h"
#include "templates/core/RuDrivingLicenseTemplate.h"
#include "templates/core/RuForeignPassportTemplate.h"
#include "templates/core/RuInnCertificateTemplate.h"
#include "templates/core/RuMarriageCertificateTemplate.h"
#include "templates/core/RuMedicalInsurancePolicyCardTemplate.h"
#include "templates/core/RuMedicalInsurancePolicyPaperTemplate.h"
#include "templates/core/RuMedicalInsurancePolicyTemplate.h"
#include "templates/core/RuMilitaryIDTemplate.h"
#include "templates/core/RuPassportTemplate.h"
#include "templates/core/RuPensionInsuranceCertificateTemplate.h"
#include "templates/core/RuVehicleCertificateTemplate.h"
#include "templates/core/RuVehicleInsurancePolicyTemplate.h"
#include "templates/core/UkBankCardTemplate.h"
#include "templates/core/UkDrivingLicenseTemplate.h"
#include "templates/core/UkIdentificationNumberReferenceTemplate.h"
#include "templates/core/UkPassportTemplate.h"
#include "templates/core/UkPensionInsuranceCertificateTemplate.h"

#include <algorithm>
#include <array>

namespace templates {

namespace {

using Maker = DocumentTemplate::Pointer (*)(DocumentTemplate::Path, std::optional<std::string>);

// The maker is a plain function pointer and not a std::function, so that the whole registry can be
// a compile-time constant and be checked by the static_assert.
struct Registration {
    long typeCode;
    Maker make;
};

// The lambda captures nothing, which is what lets it convert to Maker; the class is known from the
// template argument alone. The code comes from the class itself, so the registry can't pair a
// class with another's code.
template <typename Template> constexpr Registration registration() {
    return {Template::kTypeCode, [](DocumentTemplate::Path root, std::optional<std::string> language) {
                return DocumentTemplate::Pointer(Template::create(std::move(root), std::move(language)));
            }};
}

// The class of every type code; the languages come from the value table.
constexpr std::array kRegistry{
    registration<RuBankCardTemplate>(),
    registration<NotesTemplate>(),
    registration<RuBirthCertificateTemplate>(),
    registration<RuDrivingLicenseTemplate>(),
    registration<RuForeignPassportTemplate>(),
    registration<RuInnCertificateTemplate>(),
    registration<RuVehicleInsurancePolicyTemplate>(),
    registration<RuPensionInsuranceCertificateTemplate>(),
    registration<RuMedicalInsurancePolicyTemplate>(),
    registration<RuMedicalInsurancePolicyPaperTemplate>(),
    registration<RuMedicalInsurancePolicyCardTemplate>(),
    registration<RuMilitaryIDTemplate>(),
    registration<RuPassportTemplate>(),
    registration<RuVehicleCertificateTemplate>(),
    registration<RuMarriageCertificateTemplate>(),
    registration<RuDiplomaTemplate>(),
    registration<RuDrivingLicenseNewTemplate>(),
    registration<UkPassportTemplate>(),
    registration<UkBankCardTemplate>(),
    registration<UkPensionInsuranceCertificateTemplate>(),
    registration<UkIdentificationNumberReferenceTemplate>(),
    registration<UkDrivingLicenseTemplate>(),
};
// Each template class has its row of values and each row its class, once: a row left out, or an
// array grown without its row (a zeroed row of type 0), stops the build.
constexpr bool templatesMatchTheirValues() {
    // The loop below starts from the rows only, so a class whose code has no row would slip
    // through it. With equal sizes, and each row matched to exactly one class, no class is left
    // over.
    if (kRegistry.size() != kTemplateValues.size())
        return false;
    for (const auto& values : kTemplateValues) {
        std::size_t rows = 0;
        std::size_t classes = 0;
        for (const auto& other : kTemplateValues)
            rows += other.typeCode == values.typeCode ? 1 : 0;
        for (const auto& entry : kRegistry)
            classes += entry.typeCode == values.typeCode ? 1 : 0;
        // A zeroed row next to the real row of type 0 gives rows = 2 for that code and fails here;
        // a row whose class isn't registered gives classes = 0.
        if (rows != 1 || classes != 1)
            return false;
    }
    return true;
}
static_assert(templatesMatchTheirValues(),
              "every template class has its row of values, and every row its class");

} // namespace

std::array<std::string_view, 2> DocumentTemplateManager::rootFolderNames() {
    return core::paths::kTemplateFolderNames;
}

// A failure doesn't stop the sweep, but it does replace the count: with three directories removed
// and one refused, the caller gets only the error.
core::Result<std::size_t>
DocumentTemplateManager::removeInterruptedInstalls(const std::filesystem::path& dataDirectory) {
    std::size_t removed = 0;
    std::optional<core::Error> firstError;
    for (const auto folder : rootFolderNames()) {
        const auto root = dataDirectory / folder;
        // A folder is missing until something is installed for that idiom, so its absence is
        // skipped and not reported as a failure.
        if (!core::files::isDirectory(root))
            continue;
        const auto names = core::files::listNames(root);
        if (!names) {
            // value_or keeps an error already held, so the first one survives and later ones are
            // dropped.
            firstError = firstError.value_or(names.error());
            continue;
        }
        for (const auto& name : *names) {
            // The name prefix alone tells a staging directory from an installed template, so an
            // install under way would lose its directory here too; hence the call before any
            // install runs.
            if (!name.starts_with(DocumentTemplate::kInstallStagingPrefix))
                continue;
            if (auto gone = core::files::removeAll(root / name); !gone)
                firstError = firstError.value_or(gone.error());
            else
                ++removed;
        }
    }
    if (firstError)
        return *firstError;
    return removed;
}

// The index relies on the order of rootFolderNames: the phone's folder at 0, the tablet's at 1.
// The idiom is asked at each call, while a template already made keeps the root it was given.
std::filesystem::path DocumentTemplateManager::rootURL() {
    return core::paths::resolvedDataDirectory() / rootFolderNames()[IsIpad() ? 1 : 0];
}

DocumentTemplateManager::Pointer DocumentTemplateManager::templateForDocumentType(long typeCode) {
    const auto* values = templateValuesForType(typeCode);
    const auto found =
        std::find_if(kRegistry.begin(), kRegistry.end(),
                     [typeCode](const Registration& entry) { return entry.typeCode == typeCode; });
    // The lookup needs both the row and the class. The static_assert keeps the tables in step, so
    // an unknown code is missing from both.
    if (!values || found == kRegistry.end())
        return nullptr;
    // Stays empty when the row yields no language, and the template is then made without one. The
    // name is copied into a string of its own because the maker takes ownership of it.
    std::optional<std::string> language;
    if (const auto name = templateLanguage(*values))
        language = std::string(*name);
    return found->make(rootURL(), std::move(language));
}

DocumentTemplateManager::Pointer
DocumentTemplateManager::templateForDocumentType(const model::DDocumentType::Pointer& type) {
    return type ? templateForDocumentType(type->code()) : nullptr;
}

DocumentTemplateManager::Pointer DocumentTemplateManager::templateFor(const model::DDocument& document) {
    return templateForDocumentType(document.documentType());
}

DocumentTemplateManager::Pointer DocumentTemplateManager::templateFor(const Subject& subject) {
    // The outer test asks which alternative the subject holds, the inner one whether that document
    // pointer is null. A null type is left to the overload called below.
    if (const auto* document = std::get_if<std::shared_ptr<const model::DDocument>>(&subject))
        return *document ? templateFor(**document) : nullptr;
    return templateForDocumentType(std::get<model::DDocumentType::Pointer>(subject));
}

// Subjects without a template shorten the result, so its indexes needn't match those of the
// subjects.
std::vector<DocumentTemplateManager::Pointer>
DocumentTemplateManager::templatesFor(const std::vector<Subject>& subjects) {
    std::vector<Pointer> result;
    for (const auto& subject : subjects) {
        if (auto found = templateFor(subject))
            result.push_back(std::move(found));
    }
    return result;
}

std::vector<DocumentTemplateManager::Pointer>
DocumentTemplateManager::templatesFor(const std::vector<Subject>& subjects, bool onlyInstalled,
                                      bool onlyNotInstalled) {
    auto result = templatesFor(subjects);
    std::erase_if(result,
                  [&](const Pointer& found) { return !passes(*found, onlyInstalled, onlyNotInstalled); });
    return result;
}

// Null entries are skipped, as the list may come from elsewhere than templatesFor. A template
// listed twice counts twice. A float holds every whole number only up to 16,777,216, so larger
// sums can be rounded and depend on the order of adding.
float DocumentTemplateManager::templatesSizeInBytes(const std::vector<Pointer>& templates, bool onlyInstalled,
                                                    bool onlyNotInstalled) {
    float sum = 0;
    for (const auto& found : templates) {
        if (found && passes(*found, onlyInstalled, onlyNotInstalled))
            sum += found->sizeInBytes();
    }
    return sum;
}

bool DocumentTemplateManager::passes(const DocumentTemplate& documentTemplate, bool onlyInstalled,
                                     bool onlyNotInstalled) {
    if (onlyInstalled && onlyNotInstalled)
        return false;
    // Without a filter the answer comes before isInstalled is asked, which spares a read of the
    // disk.
    if (!onlyInstalled && !onlyNotInstalled)
        return true;
    // Exactly one flag is set here, so onlyInstalled is itself the wanted state: true keeps the
    // installed templates, false (onlyNotInstalled set) keeps the others.
    return documentTemplate.isInstalled() == onlyInstalled;
}

std::shared_ptr<DorvellaViewController>
DocumentTemplateManager::documentPageContainerViewControllerForDocument(const model::DDocument& document) {
    const auto found = templateFor(document);
    return found ? found->documentPageContainerViewController() : nullptr;
}

} // namespace templates
