/*
 * Checks the functions that turn the codes of colours, diploma fields, packages, intervals and
 * document types into shown names. Some take a string table as an argument, others read the main
 * table in the preferred language. Arrays of code and key pairs drive both the tests on made-up
 * tables, where each text names its language and key, and the last test, which runs over the
 * tables in the source tree. A code outside its range must give no value.
 */
#include "model/documents/DisplayNames.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/core/ZTEnumObject.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/StringTable.h"
#include "support/OwnStringTables.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace files = core::files;

// Ties a code to the string table key that must answer for it.
struct CodeKey {
    long code;
    const char* key;
};

// The codes run from 0 to 12 without a gap, which makes 13 the first unknown one. A new colour
// here needs `firstUnknown` in the family table raised as well.
const CodeKey kColors[] = {
    {0, "bankcard.attribute.color.green.dark"},  {1, "bankcard.attribute.color.turquoise"},
    {2, "bankcard.attribute.color.blue.dark"},   {3, "bankcard.attribute.color.blue"},
    {4, "bankcard.attribute.color.purple"},      {5, "bankcard.attribute.color.lilac"},
    {6, "bankcard.attribute.color.red"},         {7, "bankcard.attribute.color.orange"},
    {8, "bankcard.attribute.color.yellow"},      {9, "bankcard.attribute.color.green"},
    {10, "bankcard.attribute.color.gray.light"}, {11, "bankcard.attribute.color.gray.dark"},
    {12, "bankcard.attribute.color.black"},
};
const CodeKey kKinds[] = {{0, "diploma.attribute.kind.specialist"},
                          {1, "diploma.attribute.kind.bachelor"},
                          {2, "diploma.attribute.kind.master"}};
const CodeKey kQualifications[] = {{0, "diploma.attribute.qualification.specialist"},
                                   {1, "diploma.attribute.qualification.bachelor"},
                                   {2, "diploma.attribute.qualification.master"}};
// Codes 1 and 2 share one key on purpose: bachelor and master have the same title.
const CodeKey kDisciplines[] = {{0, "diploma.attribute.discipline.specialist"},
                                {1, "diploma.attribute.discipline.bachelor.master"},
                                {2, "diploma.attribute.discipline.bachelor.master"}};
const CodeKey kPackages[] = {{0, "package.ru.name"}, {1, "package.uk.name"}};
// Code 4 goes with the key for 5, so a key cannot be built from its code.
const CodeKey kShortIntervals[] = {
    {0, "password.guard.interval.none.name.short"}, {1, "password.guard.interval.1.name.short"},
    {2, "password.guard.interval.2.name.short"},    {3, "password.guard.interval.3.name.short"},
    {4, "password.guard.interval.5.name.short"},
};
const CodeKey kAccusativeIntervals[] = {
    {0, "password.guard.interval.none.name.accusativus"}, {1, "password.guard.interval.1.name.accusativus"},
    {2, "password.guard.interval.2.name.accusativus"},    {3, "password.guard.interval.3.name.accusativus"},
    {4, "password.guard.interval.5.name.accusativus"},
};
// Stands apart from the arrays because the document type function also takes a name to fall back
// on and so fits neither function type below.
const char* const kNotesKey = "document.attribute.notes.1";

using TableFunction = std::optional<std::string> (*)(long, const ZTLocalizedStrings&);
using MainFunction = std::optional<std::string> (*)(long);

// Describes a function that gets its string table as an argument. `keys` is a view and owns
// nothing, so it must point to an array that lives as long as the family, as the static ones above
// do.
struct TableFamily {
    const char* name;
    TableFunction function;
    std::span<const CodeKey> keys;
    long firstUnknown;
};
// The names also have forms that take an enumeration value; the type of the `function` field
// selects the one that takes a plain code.
const TableFamily kTableFamilies[] = {
    {"colour", BankCardColorDisplayName, kColors, 13},
    {"diploma kind", DiplomaKindDisplayName, kKinds, 3},
    {"qualification", DiplomaQualificationDisplayName, kQualifications, 3},
    {"discipline", DiplomaDisciplineDisplayName, kDisciplines, 3},
};

// Differs from the family above in that the function takes just the code, so a test must set the
// preferred language to choose the table.
struct MainFamily {
    const char* name;
    MainFunction function;
    std::span<const CodeKey> keys;
    long firstUnknown;
};
const MainFamily kMainFamilies[] = {
    {"package", PackageTypeDisplayName, kPackages, 2},
    {"short interval", PasswordGuardIntervalShortName, kShortIntervals, 5},
    {"accusative interval", PasswordGuardIntervalAccusativeName, kAccusativeIntervals, 5},
};

// Enumerations of the same shape as the model's: the functions read nothing but the code.
class Colour final : public ZTEnum<Colour> {
public:
    using ZTEnum::ZTEnum;
    // The entry names are misleading or empty, so a right answer can come from the code alone.
    // Code 13 is a valid entry here but lies past the last colour.
    static constexpr ZTEnumEntry kTable[] = {{4, "named for something else"}, {12, ""}, {13, "out of range"}};
};

class Interval final : public ZTEnum<Interval> {
public:
    using ZTEnum::ZTEnum;
    // Code 4 is the last interval with a name, and 9 is an entry that has none.
    static constexpr ZTEnumEntry kTable[] = {{0, "0"}, {4, "4"}, {9, "9"}};
};

class DocumentType final : public ZTEnum<DocumentType> {
public:
    using ZTEnum::ZTEnum;
    // Code 1 is the notes type, which reads the string table; the other two must show the names
    // given here.
    static constexpr ZTEnumEntry kTable[] = {{0, "Банковская карта"}, {1, "Заметки"}, {110, "Паспорт"}};
};

// Offers nothing but type(), which is all PackageDisplayName needs from its argument.
struct Package {
    int type() const { return packageType; }
    int packageType;
};

// Tables whose every text names its language and key, so a result shows which table and which
// key answered.
class DisplayNamesTest : public ::testing::Test {
protected:
    // Builds one table for each language from the same arrays the tests check against, so a new
    // pair is covered without another change here.
    void SetUp() override {
        ASSERT_TRUE(m_tables.made());
        for (const char* language : {"ru", "uk"}) {
            nlohmann::json table = nlohmann::json::object();
            // A key that occurs twice, like the shared discipline title, is written again with the
            // same text, so the repetition does no harm.
            auto add = [&](std::span<const CodeKey> keys) {
                for (const auto& entry : keys)
                    table[entry.key] = text(language, entry.key);
            };
            for (const auto& family : kTableFamilies)
                add(family.keys);
            for (const auto& family : kMainFamilies)
                add(family.keys);
            // Added by itself, as no family lists it.
            table[kNotesKey] = text(language, kNotesKey);
            const std::string json = table.dump();
            m_tables.write(language, table.dump());
        }
    }

    // For "uk" and "package.uk.name" this gives "uk:package.uk.name". A wrong language and a wrong
    // key can then be told apart in a failed comparison.
    static std::string text(const std::string& language, const std::string& key) {
        return language + ":" + key;
    }

    core::paths::ScopedDataDirectoryForTesting m_data; // the standard defaults live here
    testing_support::OwnStringTables m_tables{"display-names"};
};

// Besides every listed code, the two values next to the range are tried, -1 and the first unknown
// one, to catch a lookup that reads past either end.
TEST_F(DisplayNamesTest, GivenTableAnswersByCode) {
    for (const char* language : {"ru", "uk"}) {
        const auto strings = ZTLocalizedStrings::localizedStringsForLanguage(language);
        for (const auto& family : kTableFamilies) {
            for (const auto& entry : family.keys)
                EXPECT_EQ(family.function(entry.code, *strings), text(language, entry.key))
                    << family.name << " " << entry.code;
            EXPECT_EQ(family.function(-1, *strings), std::nullopt) << family.name;
            EXPECT_EQ(family.function(family.firstUnknown, *strings), std::nullopt) << family.name;
        }
    }
}

TEST_F(DisplayNamesTest, MainTableAnswersByCodeInTheDeviceLanguage) {
    for (const char* language : {"ru", "uk"}) {
        // Set before any lookup in the round, since these functions take no language. The second
        // round also shows that they follow a change and do not keep the first table.
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{language});
        for (const auto& family : kMainFamilies) {
            for (const auto& entry : family.keys)
                EXPECT_EQ(family.function(entry.code), text(language, entry.key))
                    << family.name << " " << entry.code;
            EXPECT_EQ(family.function(-1), std::nullopt) << family.name;
            EXPECT_EQ(family.function(family.firstUnknown), std::nullopt) << family.name;
        }
        // The package type picks the key and the device language picks the table: package 1 is
        // "uk:package.uk.name" in one round and "ru:package.uk.name" in the other. Type 2 is the
        // first without a name.
        EXPECT_EQ(PackageDisplayName(Package{1}), text(language, "package.uk.name"));
        EXPECT_EQ(PackageDisplayName(Package{2}), std::nullopt);
    }
}

TEST_F(DisplayNamesTest, GuardIntervalKeysNameMinutesNotCodes) {
    // Code 4 must answer with the key for 5. A key built from the code would ask for "interval.4",
    // which is not in the table.
    EXPECT_EQ(PasswordGuardIntervalShortName(4), text("ru", "password.guard.interval.5.name.short"));
    EXPECT_EQ(PasswordGuardIntervalAccusativeName(4),
              text("ru", "password.guard.interval.5.name.accusativus"));
}

TEST_F(DisplayNamesTest, BachelorAndMasterShareTheirDisciplineTitle) {
    const auto strings = ZTLocalizedStrings::localizedStringsForLanguage("uk");
    // The equality alone would also hold if neither code had a text; the comparison with code 0
    // shows that the titles still differ where they should.
    EXPECT_EQ(DiplomaDisciplineDisplayName(1, *strings), DiplomaDisciplineDisplayName(2, *strings));
    EXPECT_NE(DiplomaDisciplineDisplayName(0, *strings), DiplomaDisciplineDisplayName(1, *strings));
}

TEST_F(DisplayNamesTest, NotesTypeReadsTheMainTableOtherTypesShowTheirNames) {
    // For notes the given name is ignored and the table's text comes back. For the other types the
    // given name is returned as it is.
    EXPECT_EQ(DocumentTypeDisplayName(kNotesDocumentTypeCode, "Заметки"), text("ru", kNotesKey));
    EXPECT_EQ(DocumentTypeDisplayName(110, "Паспорт"), "Паспорт");
    EXPECT_EQ(DocumentTypeDisplayName(0, "Банковская карта"), "Банковская карта");
}

TEST_F(DisplayNamesTest, EnumerationValuesAnswerByTheirCodeAlone) {
    const auto uk = ZTLocalizedStrings::localizedStringsForLanguage("uk");
    // Entry 4 is named for something else, yet the answer is the purple text that belongs to its
    // code.
    EXPECT_EQ(BankCardColorDisplayName(*Colour::objectForCode(4), *uk),
              text("uk", "bankcard.attribute.color.purple"));
    EXPECT_EQ(BankCardColorDisplayName(*Colour::objectForCode(12), *uk),
              text("uk", "bankcard.attribute.color.black"));
    EXPECT_EQ(BankCardColorDisplayName(*Colour::objectForCode(13), *uk), std::nullopt);
    // A colour is passed where a kind is expected: just its code 4 is read, and kinds end at 2, so
    // there is no name.
    EXPECT_EQ(DiplomaKindDisplayName(*Colour::objectForCode(4), *uk), std::nullopt);

    EXPECT_EQ(PasswordGuardIntervalShortName(*Interval::objectForCode(4)),
              text("ru", "password.guard.interval.5.name.short"));
    EXPECT_EQ(PasswordGuardIntervalAccusativeName(*Interval::objectForCode(0)),
              text("ru", "password.guard.interval.none.name.accusativus"));
    // Being a valid entry of its enumeration does not give 9 a name; the function knows codes up
    // to 4.
    EXPECT_EQ(PasswordGuardIntervalShortName(*Interval::objectForCode(9)), std::nullopt);

    EXPECT_EQ(DocumentTypeDisplayName(*DocumentType::objectForCode(1)), text("ru", kNotesKey));
    EXPECT_EQ(DocumentTypeDisplayName(*DocumentType::objectForCode(110)), "Паспорт");
    EXPECT_EQ(DocumentTypeDisplayName(*DocumentType::objectForCode(0)), "Банковская карта");
}

// The tables the program ships answer for every code in both languages.
TEST(DisplayNamesShipped, EveryCodeHasATextInBothLanguages) {
    core::paths::ScopedDataDirectoryForTesting data;
    // The cache is cleared after the directory changes, since tables already loaded by an earlier
    // test would otherwise go on answering.
    core::string_tables::setDirectoryForTesting(files::Path(DV_SOURCE_DIR) / "resources" / "strings");
    core::string_tables::clearCacheForTesting();
    for (const char* language : {"ru", "uk"}) {
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{language});
        const auto strings = ZTLocalizedStrings::localizedStringsForLanguage(language);
        // Stops at once if the table was not found, which would otherwise show as a failure for
        // each key.
        ASSERT_TRUE(strings->hasTable()) << language;
        for (const auto& family : kTableFamilies)
            for (const auto& entry : family.keys) {
                const auto name = family.function(entry.code, *strings);
                ASSERT_TRUE(name.has_value());
                // A key without a text comes back as the key itself, so having a value proves
                // nothing until it is compared with the key.
                EXPECT_NE(*name, entry.key) << language << ": no text for " << entry.key;
                EXPECT_FALSE(name->empty()) << language << ": " << entry.key;
            }
        for (const auto& family : kMainFamilies)
            for (const auto& entry : family.keys) {
                const auto name = family.function(entry.code);
                ASSERT_TRUE(name.has_value());
                EXPECT_NE(*name, entry.key) << language << ": no text for " << entry.key;
                EXPECT_FALSE(name->empty()) << language << ": " << entry.key;
            }
        const auto notes = DocumentTypeDisplayName(*DocumentType::objectForCode(kNotesDocumentTypeCode));
        // The notes text gets the same comparison, while the passport keeps its Russian name in
        // both languages because it does not come from the table.
        EXPECT_NE(notes, kNotesKey) << language;
        EXPECT_EQ(DocumentTypeDisplayName(*DocumentType::objectForCode(110)), "Паспорт");
    }
    // The directory, the cache and the language are shared by the whole process, so they are put
    // back for the tests that follow. The cache is cleared after the directory is reset, so that
    // no table read from the source tree stays behind.
    core::string_tables::setDirectoryForTesting(std::nullopt);
    core::string_tables::clearCacheForTesting();
    core::locale::resetForTesting();
}

} // namespace
