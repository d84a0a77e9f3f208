#pragma once

#include <optional>
#include <string>

class ZTEnumObject;
class ZTLocalizedStrings;

// The texts shown for coded values, taken from a string table: the main table, or the table of a
// document's language handed in by the caller. A code outside the known ones gives no text. The
// functions that take an enumeration value read only its code.

// 0 Russian, 1 Ukrainian package.
std::optional<std::string> PackageTypeDisplayName(long packageType);

// Any template package that tells its type().
template <typename Package> std::optional<std::string> PackageDisplayName(const Package& package) {
    return PackageTypeDisplayName(static_cast<long>(package.type()));
}

// Bank-card colours 0 to 12.
std::optional<std::string> BankCardColorDisplayName(long colorCode, const ZTLocalizedStrings& strings);
std::optional<std::string> BankCardColorDisplayName(const ZTEnumObject& color,
                                                    const ZTLocalizedStrings& strings);

// Diploma kinds: 0 specialist, 1 bachelor, 2 master.
std::optional<std::string> DiplomaKindDisplayName(long kindCode, const ZTLocalizedStrings& strings);
std::optional<std::string> DiplomaKindDisplayName(const ZTEnumObject& kind,
                                                  const ZTLocalizedStrings& strings);
// The title of the qualification line for a kind.
std::optional<std::string> DiplomaQualificationDisplayName(long kindCode, const ZTLocalizedStrings& strings);
std::optional<std::string> DiplomaQualificationDisplayName(const ZTEnumObject& kind,
                                                           const ZTLocalizedStrings& strings);
// The title of the discipline line for a kind; bachelor and master share one.
std::optional<std::string> DiplomaDisciplineDisplayName(long kindCode, const ZTLocalizedStrings& strings);
std::optional<std::string> DiplomaDisciplineDisplayName(const ZTEnumObject& kind,
                                                        const ZTLocalizedStrings& strings);

// Password guard intervals by code (0 none, 1, 2, 3 and 5 minutes for codes 1 to 4), main table.
std::optional<std::string> PasswordGuardIntervalShortName(long intervalCode);
std::optional<std::string> PasswordGuardIntervalAccusativeName(long intervalCode);
std::optional<std::string> PasswordGuardIntervalShortName(const ZTEnumObject& interval);
std::optional<std::string> PasswordGuardIntervalAccusativeName(const ZTEnumObject& interval);

// The notes type (code 1) reads its name from the main table; every other document type shows its
// own name.
inline constexpr long kNotesDocumentTypeCode = 1;
std::optional<std::string> DocumentTypeDisplayName(long typeCode, const std::string& typeName);
std::optional<std::string> DocumentTypeDisplayName(const ZTEnumObject& type);
