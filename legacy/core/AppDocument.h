#pragma once

#include "legacy/core/Document.h"
#include "legacy/core/DocumentScanRepository.h"
#include "legacy/core/LegacyValue.h"
#include "platform/core/Dates.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace legacy {

// The twelve kinds of old document, in the order the converter tests them.
enum class AppDocumentKind {
    bankCard,
    birthSertificate,
    drivingLicense,
    foreignPassport,
    inn,
    insurancePolicy,
    insuranceSertificate,
    medicalInsurancePolicy,
    militaryID,
    notes,
    passport,
    vehicleSertificate,
};

// One old document as the converter reads it: the record's values under the names the converter
// asks for (a table per kind says which attribute stands behind each name and whether it is read
// as stored or as text), a few derived values, and the record's old scans. Only reads.
//
// A text value answers the empty text for a missing attribute; an as-stored value answers nullopt.
// Asking a kind for a name its table does not have, or in the other form, is a programmer error.
// Masked values are laid into their masks without cutting: a value longer than the mask keeps
// every character.
class AppDocument final {
public:
    // The wrapper of the record's entity; null for an entity that is none of the twelve. A note
    // gets no scan repository.
    static std::shared_ptr<AppDocument> create(Document document,
                                               std::shared_ptr<DocumentScanRepository> scanRepository);
    static std::optional<AppDocumentKind> kindForEntity(std::string_view entityName);
    // "AppBankCard", "AppPassport", ... (reports, tests).
    static std::string_view className(AppDocumentKind kind);

    AppDocument(AppDocumentKind kind, Document document,
                std::shared_ptr<DocumentScanRepository> scanRepository);

    AppDocumentKind kind() const { return m_kind; }
    const Document& document() const { return m_document; }
    bool hasScanRepository() const { return m_scanRepository != nullptr; }

    // The record's name as stored.
    std::optional<std::string> name() const { return m_document.name(); }

    // -- values by the kind's table
    std::string text(std::string_view operation) const;
    std::optional<std::string> storedText(std::string_view operation) const;
    std::optional<core::Date> date(std::string_view operation) const;
    std::optional<std::int64_t> number(std::string_view operation) const;
    std::optional<LegacyImage> photo() const;
    // Driving licence: hasCategoryA ... hasCategoryE by letter.
    bool hasCategory(std::string_view letter) const;

    // -- derived values
    // "nnnnnnnnn nnnnnnnnnn" for more than 16 characters, else "nnnn nnnn nnnn nnnn" (also for none).
    static std::string editMaskForRawNumber(const std::optional<std::string>& rawNumber);
    static std::string editMaskForAccounts() { return "nnnn nnnn nnnn nnnn nnnn"; }
    static std::string editMaskForCode() { return "nnn-nnn"; }
    static std::string foreignPassportNumberMask() { return "nn\u2116nnnnnnn"; }
    static std::string insuranceSertificateNumberMask() { return "nnn-nnn-nnn nn"; }
    // The value laid into the mask, nothing cut.
    static std::string layIntoMask(std::string_view value, std::string_view mask);

    // Bank card: the stored number in its mask (none without a number); foreign passport and
    // pension certificate: the number's text in theirs.
    std::optional<std::string> numberWithMask() const;
    std::string accountWithMask() const;
    std::string correspondentAccountWithMask() const;
    std::string codeWithMask() const;
    // The decimal text of `cost`, "" without one.
    std::string costAsString() const;

    // The old scans in the repository's order, read now on this thread (document 0 for a record
    // without a timestamp); none for a note. The repository's error when the listing fails.
    core::Result<ScanListing> scans() const;

    // One row of a kind's table (AppDocument.cpp): the converter's name of a value, the record's
    // attribute behind it, and whether it is read as text.
    struct Entry;

private:
    const Entry& entry(std::string_view operation, bool text) const;
    void expectKind(AppDocumentKind kind, std::string_view operation) const;

    const AppDocumentKind m_kind;
    const Document m_document;
    const std::shared_ptr<DocumentScanRepository> m_scanRepository;
};

} // namespace legacy
