/*
 * Turns integer codes into shown texts in two steps: a constant table maps the code to a string
 * key, and a string table maps that key to the text. The public functions differ in the code table
 * they pass and in where the text comes from, fromMainTable asking the main table and fromTable
 * the strings handed in by the caller. The overloads for enumeration values pass the value's code,
 * and for document types also its name, to the number versions.
 */
#include "model/documents/DisplayNames.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/core/ZTEnumObject.h"

#include <span>

namespace {

// The code is held in the row and not implied by its position, so rows can be reordered or leave
// gaps. The keys are string literals, which is why bare pointers to them can be returned.
struct CodeKey {
    long code;
    const char* key;
};

constexpr CodeKey kPackageTypeKeys[] = {
    {0, "package.ru.name"},
    {1, "package.uk.name"},
};

constexpr CodeKey kBankCardColorKeys[] = {
    {0, "bankcard.attribute.color.green.dark"},  {1, "bankcard.attribute.color.turquoise"},
    {2, "bankcard.attribute.color.blue.dark"},   {3, "bankcard.attribute.color.blue"},
    {4, "bankcard.attribute.color.purple"},      {5, "bankcard.attribute.color.lilac"},
    {6, "bankcard.attribute.color.red"},         {7, "bankcard.attribute.color.orange"},
    {8, "bankcard.attribute.color.yellow"},      {9, "bankcard.attribute.color.green"},
    {10, "bankcard.attribute.color.gray.light"}, {11, "bankcard.attribute.color.gray.dark"},
    {12, "bankcard.attribute.color.black"},
};

constexpr CodeKey kDiplomaKindKeys[] = {
    {0, "diploma.attribute.kind.specialist"},
    {1, "diploma.attribute.kind.bachelor"},
    {2, "diploma.attribute.kind.master"},
};

// Indexed by the diploma kind, not by a code of its own: kind 1 picks the bachelor row here as it
// does in kDiplomaKindKeys. A new kind needs a row in all three diploma tables, or some of its
// texts will be absent.
constexpr CodeKey kDiplomaQualificationKeys[] = {
    {0, "diploma.attribute.qualification.specialist"},
    {1, "diploma.attribute.qualification.bachelor"},
    {2, "diploma.attribute.qualification.master"},
};

constexpr CodeKey kDiplomaDisciplineKeys[] = {
    {0, "diploma.attribute.discipline.specialist"},
    {1, "diploma.attribute.discipline.bachelor.master"},
    {2, "diploma.attribute.discipline.bachelor.master"},
};

// The keys name the minutes of the interval, not its code: code 4 is five minutes.
constexpr CodeKey kGuardIntervalShortKeys[] = {
    {0, "password.guard.interval.none.name.short"}, {1, "password.guard.interval.1.name.short"},
    {2, "password.guard.interval.2.name.short"},    {3, "password.guard.interval.3.name.short"},
    {4, "password.guard.interval.5.name.short"},
};

// Must cover the same codes as kGuardIntervalShortKeys, since one interval code is looked up in
// either table.
constexpr CodeKey kGuardIntervalAccusativeKeys[] = {
    {0, "password.guard.interval.none.name.accusativus"}, {1, "password.guard.interval.1.name.accusativus"},
    {2, "password.guard.interval.2.name.accusativus"},    {3, "password.guard.interval.3.name.accusativus"},
    {4, "password.guard.interval.5.name.accusativus"},
};

constexpr const char* kNotesTypeKey = "document.attribute.notes.1";

// Searches from the front, so the first row with the code wins. Null means the code is unknown,
// and both callers test for it.
const char* keyForCode(std::span<const CodeKey> table, long code) {
    for (const CodeKey& entry : table)
        if (entry.code == code)
            return entry.key;
    return nullptr;
}

std::optional<std::string> fromMainTable(std::span<const CodeKey> table, long code) {
    const char* key = keyForCode(table, code);
    // An unknown code stops here, so the string table is not asked for a null key and the caller
    // gets no text instead of a wrong one.
    if (!key)
        return std::nullopt;
    return LocalizedStringForKey(key);
}

// Same steps as fromMainTable, but the text comes from the given strings, so one code can show in
// different languages within a single run.
std::optional<std::string> fromTable(std::span<const CodeKey> table, long code,
                                     const ZTLocalizedStrings& strings) {
    const char* key = keyForCode(table, code);
    if (!key)
        return std::nullopt;
    return strings.stringWithKey(key);
}

} // namespace

std::optional<std::string> PackageTypeDisplayName(long packageType) {
    return fromMainTable(kPackageTypeKeys, packageType);
}

std::optional<std::string> BankCardColorDisplayName(long colorCode, const ZTLocalizedStrings& strings) {
    return fromTable(kBankCardColorKeys, colorCode, strings);
}

std::optional<std::string> DiplomaKindDisplayName(long kindCode, const ZTLocalizedStrings& strings) {
    return fromTable(kDiplomaKindKeys, kindCode, strings);
}

std::optional<std::string> DiplomaQualificationDisplayName(long kindCode, const ZTLocalizedStrings& strings) {
    return fromTable(kDiplomaQualificationKeys, kindCode, strings);
}

std::optional<std::string> DiplomaDisciplineDisplayName(long kindCode, const ZTLocalizedStrings& strings) {
    return fromTable(kDiplomaDisciplineKeys, kindCode, strings);
}

// Code 4 finds the row whose key names 5 and shows the five-minute text; code 5 has no row and
// gives no text.
std::optional<std::string> PasswordGuardIntervalShortName(long intervalCode) {
    return fromMainTable(kGuardIntervalShortKeys, intervalCode);
}

std::optional<std::string> PasswordGuardIntervalAccusativeName(long intervalCode) {
    return fromMainTable(kGuardIntervalAccusativeKeys, intervalCode);
}

// No code table is searched here: for codes other than the notes one, typeName comes back as it
// is, so an empty name yields a set but empty text, not an absent one.
std::optional<std::string> DocumentTypeDisplayName(long typeCode, const std::string& typeName) {
    if (typeCode == kNotesDocumentTypeCode)
        return LocalizedStringForKey(kNotesTypeKey);
    return typeName;
}

// The value's own name is not used; the shown text depends on the code and the given strings.
std::optional<std::string> BankCardColorDisplayName(const ZTEnumObject& color,
                                                    const ZTLocalizedStrings& strings) {
    return BankCardColorDisplayName(color.code(), strings);
}

std::optional<std::string> DiplomaKindDisplayName(const ZTEnumObject& kind,
                                                  const ZTLocalizedStrings& strings) {
    return DiplomaKindDisplayName(kind.code(), strings);
}

std::optional<std::string> DiplomaQualificationDisplayName(const ZTEnumObject& kind,
                                                           const ZTLocalizedStrings& strings) {
    return DiplomaQualificationDisplayName(kind.code(), strings);
}

std::optional<std::string> DiplomaDisciplineDisplayName(const ZTEnumObject& kind,
                                                        const ZTLocalizedStrings& strings) {
    return DiplomaDisciplineDisplayName(kind.code(), strings);
}

std::optional<std::string> PasswordGuardIntervalShortName(const ZTEnumObject& interval) {
    return PasswordGuardIntervalShortName(interval.code());
}

std::optional<std::string> PasswordGuardIntervalAccusativeName(const ZTEnumObject& interval) {
    return PasswordGuardIntervalAccusativeName(interval.code());
}

std::optional<std::string> DocumentTypeDisplayName(const ZTEnumObject& type) {
    return DocumentTypeDisplayName(type.code(), type.name());
}
