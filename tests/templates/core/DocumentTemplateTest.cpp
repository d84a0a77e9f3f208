/*
 * Pins down what a single template answers: its values for each document type, its identity, its
 * install state on disk, its image paths and its behaviour when no screens are installed.
 * Templates are looked up by type code through DocumentTemplateManager and checked against one
 * table, which is itself checked against the list of document types. Install state comes from the
 * directory under the current root, so the tests create and remove entries there and ask the
 * template again. The last test needs no data directory and works on the installed screens
 * instead.
 */
#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUkBankCard.h"
#include "templates/TemplateTestSupport.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/core/DocumentTemplateScreens.h"
#include "templates/core/NotesTemplate.h"
#include "templates/core/RuBankCardTemplate.h"
#include "templates/core/RuPassportTemplate.h"
#include "templates/core/UkBankCardTemplate.h"
#include "templates/core/UkPassportTemplate.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

using namespace templates;
using template_tests::ScopedIdiom;
using template_tests::writeFile;

namespace {

// One row of expected answers. The code selects the document type, while the identifier names the
// directory on disk; they differ for 201, whose identifier is 0. An absent language means the
// template is tied to none, as for notes. The last two fields are sizes in bytes, one for each
// idiom.
struct Expected {
    long code;
    const char* className;
    long identifier;
    std::optional<std::string> language;
    long pageCount;
    float emergingWidth;
    float iphone;
    float ipad;
};

// What each document type's template answers.
const Expected kExpected[] = {
    {0, "RuBankCardTemplate", 0, "ru", 2, 14, 397132, 587619},
    {1, "NotesTemplate", 1, std::nullopt, 1, 0, 62262, 62262},
    {100, "RuBirthCertificateTemplate", 100, "ru", 1, 0, 388098, 745968},
    {101, "RuDrivingLicenseTemplate", 101, "ru", 1, 0, 158584, 271237},
    {102, "RuForeignPassportTemplate", 102, "ru", 1, 0, 700867, 1223631},
    {103, "RuInnCertificateTemplate", 103, "ru", 1, 0, 469024, 849549},
    {104, "RuVehicleInsurancePolicyTemplate", 104, "ru", 1, 0, 456890, 1172387},
    {105, "RuPensionInsuranceCertificateTemplate", 105, "ru", 1, 0, 410784, 814117},
    {106, "RuMedicalInsurancePolicyTemplate", 106, "ru", 1, 0, 337566, 1272389},
    {107, "RuMedicalInsurancePolicyPaperTemplate", 107, "ru", 1, 0, 601939, 1131760},
    {108, "RuMedicalInsurancePolicyCardTemplate", 108, "ru", 1, 0, 215414, 255887},
    {109, "RuMilitaryIDTemplate", 109, "ru", 2, 18, 853609, 1795388},
    {110, "RuPassportTemplate", 110, "ru", 2, 18, 716702, 2381053},
    {111, "RuVehicleCertificateTemplate", 111, "ru", 2, 15, 1146147, 2013046},
    {112, "RuMarriageCertificateTemplate", 112, "ru", 1, 0, 534886, 819379},
    {113, "RuDiplomaTemplate", 113, "ru", 1, 0, 647973, 991519},
    {114, "RuDrivingLicenseNewTemplate", 114, "ru", 2, 18, 527335, 773502},
    {200, "UkPassportTemplate", 200, "uk", 3, 15, 700431, 1108837},
    {201, "UkBankCardTemplate", 0, "uk", 2, 14, 397132, 587619},
    {202, "UkPensionInsuranceCertificateTemplate", 202, "uk", 1, 0, 337015, 457727},
    {203, "UkIdentificationNumberReferenceTemplate", 203, "uk", 1, 0, 267495, 435656},
    {204, "UkDrivingLicenseTemplate", 204, "uk", 2, 15, 704068, 1025958},
};

// Gives the class of the object behind the reference, not the declared base, since typeid looks up
// the dynamic type of a polymorphic object. The demangled name comes from malloc, so the pointer
// releases it with std::free. On failure there is no name to read, and the status check returns an
// empty string instead of building one from null.
std::string className(const DocumentTemplate& documentTemplate) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(documentTemplate).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : "";
}

class DocumentTemplateTest : public ::testing::Test {
protected:
    // Asked anew at each call because the root changes with the idiom; a value stored in the
    // fixture would go stale inside a ScopedIdiom block.
    std::filesystem::path root() const { return DocumentTemplateManager::rootURL(); }
    core::paths::ScopedDataDirectoryForTesting m_data;
};

} // namespace

TEST_F(DocumentTemplateTest, EveryTypeHasItsTemplateWithItsValues) {
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        ScopedIdiom scoped(idiom);
        for (const auto& e : kExpected) {
            SCOPED_TRACE(e.code);
            const auto found = DocumentTemplateManager::templateForDocumentType(e.code);
            ASSERT_NE(found, nullptr);
            // The demangled name carries its namespace, so the expected text for 110 is
            // templates::RuPassportTemplate.
            EXPECT_EQ(className(*found), std::string("templates::") + e.className);
            EXPECT_EQ(found->typeCode(), e.code);
            EXPECT_EQ(found->identifier(), e.identifier);
            EXPECT_EQ(found->documentLanguage(), e.language);
            EXPECT_EQ(found->newestVersion(), 1);
            EXPECT_EQ(found->pageCount(), e.pageCount);
            EXPECT_EQ(found->pageEmergingWidth(), e.emergingWidth);
            const float size = idiom == UserInterfaceIdiom::Phone ? e.iphone : e.ipad;
            EXPECT_EQ(found->sizeInBytes(), size);
            // The expression has to stay in float and in this order, since the two results are
            // compared exactly.
            EXPECT_EQ(found->sizeInMB(), size * (1.0f / 1024) * (1.0f / 1024));
            EXPECT_EQ(found->rootURL(), root());
            EXPECT_EQ(found->contentURL(), root() / std::to_string(e.identifier) / "1");
            // With the last argument true the version becomes an archive name instead of a
            // directory: the passport gives /host/t/110/1.zip. The root passed in replaces the
            // template's own.
            EXPECT_EQ(found->contentURLWithRootURL("/host/t", 1, true),
                      std::filesystem::path("/host/t") / std::to_string(e.identifier) / "1.zip");
        }
    }
    // Notes override the size alone; the per-idiom hooks keep their values of the table.
    EXPECT_EQ(DocumentTemplateManager::templateForDocumentType(1)->sizeInBytesIpad(), 62262);
}

// The expectations above cover the whole table of document types, one row a type.
TEST_F(DocumentTemplateTest, EveryTypeOfTheTableHasItsExpectation) {
    std::vector<long> expected;
    for (const auto& e : kExpected)
        expected.push_back(e.code);
    // Both lists are compared as vectors, so a new type needs its row in kExpected at the same
    // position, not just somewhere in it.
    std::vector<long> types;
    for (const auto& type : model::DDocumentType::allObjects())
        types.push_back(type->code());
    EXPECT_EQ(expected, types) << "kExpected lists other types than model/documents/DDocumentType.cpp";
}

TEST_F(DocumentTemplateTest, CodesWithoutTemplateAndEmptyTypesAnswerNone) {
    // Every code around the table's that the table of document types lacks.
    for (long code = -1; code <= 300; ++code) {
        if (!model::DDocumentType::objectForCode(code)) {
            EXPECT_EQ(DocumentTemplateManager::templateForDocumentType(code), nullptr) << code;
        }
    }
    EXPECT_EQ(DocumentTemplateManager::templateForDocumentType(model::DDocumentType::Pointer{}), nullptr);
    // A plain DDocument has no template either, and the answer is a null pointer rather than an
    // error.
    EXPECT_EQ(DocumentTemplateManager::templateFor(model::DDocument{}), nullptr);
}

TEST_F(DocumentTemplateTest, IdentityIsClassAndIdentifier) {
    const auto passport1 = DocumentTemplateManager::templateForDocumentType(110);
    const auto passport2 = DocumentTemplateManager::templateForDocumentType(110);
    const auto ruCard = DocumentTemplateManager::templateForDocumentType(0);
    const auto ukCard = DocumentTemplateManager::templateForDocumentType(201);
    const auto notes = DocumentTemplateManager::templateForDocumentType(1);

    EXPECT_NE(passport1, passport2) << "a new template at every lookup";
    EXPECT_TRUE(passport1->isEqual(*passport2));
    // Equal templates must hash alike, or a hashed container would keep both.
    EXPECT_EQ(passport1->hash(), passport2->hash());
    EXPECT_FALSE(passport1->isEqual(*notes));
    // Both cards have identifier 0, so the identifier alone can't tell them apart and the class
    // has to take part in the comparison.
    EXPECT_EQ(ruCard->identifier(), ukCard->identifier());
    EXPECT_FALSE(ruCard->isEqual(*ukCard)) << "same identifier, other class";
    EXPECT_FALSE(ukCard->isEqual(*ruCard));
    // A template made elsewhere with another root is still the same template.
    EXPECT_TRUE(RuPassportTemplate::create("/elsewhere", std::nullopt)->isEqual(*passport1));
}

// The installed version is the number at the start of the name of the sole entry in the template's
// directory, and 0 means not installed. A second entry of any kind, even a hidden file, makes the
// answer 0. Whether the entry is a file or a directory makes no difference: 1, 1/ and 1abc/ all
// give version 1.
TEST_F(DocumentTemplateTest, InstallStateIsReadFromTheDirectoryEveryTime) {
    struct Case {
        const char* name;
        std::vector<std::string> entries; // names in the template directory; a trailing "/" is a directory
        long version;
    };
    const Case cases[] = {
        {"no directory", {}, 0},
        {"empty directory", {"."}, 0},
        {"version 1", {"1/"}, 1},
        {"digits then letters", {"1abc/"}, 1},
        {"no leading digits", {"abc/"}, 0},
        {"version 2", {"2/"}, 2},
        {"two versions", {"1/", "2/"}, 0},
        {"a stray file beside the version", {"1/", "stray"}, 0},
        {"a hidden file beside the version", {"1/", ".hidden"}, 0},
        {"a hidden file alone", {".DS_Store"}, 0},
        {"a file named 1", {"1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The template is made before its directory is cleared and filled, so a state remembered
        // from construction would fail the checks below.
        const auto passport = DocumentTemplateManager::templateForDocumentType(110);
        std::filesystem::remove_all(root());
        const auto directory = root() / "110";
        for (const auto& entry : c.entries) {
            // The dot makes the bare directory, which sets the empty case apart from the missing
            // one. A trailing slash is cut off before the directory is made, so 1abc/ becomes
            // 1abc. For other names writeFile must also make the parent, since the case of a file
            // named 1 has no directory yet.
            if (entry == ".")
                std::filesystem::create_directories(directory);
            else if (entry.back() == '/')
                std::filesystem::create_directories(directory / entry.substr(0, entry.size() - 1));
            else
                writeFile(directory / entry);
        }
        EXPECT_EQ(passport->installedVersion(), c.version);
        EXPECT_EQ(passport->isInstalled(), c.version != 0);
        // The newest version is 1, so an installed version 2 is up to date as well.
        EXPECT_EQ(passport->isUpToDate(), c.version >= 1);
    }
}

TEST_F(DocumentTemplateTest, BankCardsShareOneDirectoryAndUninstallRemovesIt) {
    const auto ruCard = DocumentTemplateManager::templateForDocumentType(0);
    const auto ukCard = DocumentTemplateManager::templateForDocumentType(201);
    EXPECT_EQ(ruCard->templateDirectory(), ukCard->templateDirectory());
    // A single directory makes both cards installed, and by the same token removing it through
    // either one takes it away from the other.
    std::filesystem::create_directories(root() / "0" / "1");
    EXPECT_TRUE(ruCard->isInstalled());
    EXPECT_TRUE(ukCard->isInstalled());

    ASSERT_TRUE(ukCard->uninstall().ok());
    EXPECT_FALSE(std::filesystem::exists(root() / "0"));
    EXPECT_FALSE(ruCard->isInstalled());
    // The first uninstall already took the directory, so this call has to report the failure and
    // not pass as done.
    const auto again = ruCard->uninstall();
    ASSERT_FALSE(again.ok()) << "nothing to remove is an error";
    EXPECT_EQ(again.error().domain, core::kPosixErrorDomain);
}

TEST_F(DocumentTemplateTest, PageImagesComeFromTheNewestContentDirectory) {
    const auto content = root() / "110" / "1";
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    const auto notes = DocumentTemplateManager::templateForDocumentType(1);
    // Paths are put together without looking at the disk, as nothing is installed here. True picks
    // the numbered picture in the page directory, false the single page.png beside it.
    EXPECT_EQ(passport->pageBackgroundImagePath("2", true), (content / "page" / "2.png").string());
    EXPECT_EQ(passport->pageBackgroundImagePath("2", false), (content / "page.png").string());
    EXPECT_EQ(notes->pageBackgroundImagePath("1", false), (root() / "1" / "1" / "page.png").string());
    EXPECT_EQ(passport->page1BackgroundImage(), nullptr) << "a missing file gives no image";
    EXPECT_EQ(passport->page2BackgroundImage(), nullptr);

    // The page and photo stripe calls belong to the concrete class, so the pointer from the
    // manager has to be cast down first.
    const auto ruPassport = std::dynamic_pointer_cast<RuPassportTemplate>(passport);
    ASSERT_NE(ruPassport, nullptr);
    EXPECT_EQ(ruPassport->page1ImagePath(), (content / "page" / "1" / "1.png").string());
    EXPECT_EQ(ruPassport->photoStripeImage(), nullptr);

    const auto uk =
        std::dynamic_pointer_cast<UkPassportTemplate>(DocumentTemplateManager::templateForDocumentType(200));
    ASSERT_NE(uk, nullptr);
    EXPECT_EQ(uk->photoPlaceholderPath(), (root() / "200" / "1" / "page" / "photoPlaceholder.png").string());
    const auto ukStrings = ZTLocalizedStrings::localizedStringsForLanguage(std::string_view("uk"));
    const auto ruStrings = ZTLocalizedStrings::localizedStringsForLanguage(std::string_view("ru"));
    // An unknown key comes back as its own text from both languages, so the title shows the key
    // twice. For a known key the Ukrainian string stands first, then the Russian one.
    EXPECT_EQ(UkPassportTemplate::formatPageLineTitleWithKey("no.such.key", *ukStrings, *ruStrings),
              "no.such.key / no.such.key");
    EXPECT_EQ(
        UkPassportTemplate::formatPageLineTitleWithKey("document.attribute.name", *ukStrings, *ruStrings),
        ukStrings->stringWithKey("document.attribute.name") + " / " +
            ruStrings->stringWithKey("document.attribute.name"));
}

TEST(DocumentTemplateWithoutScreens, AnswersNoScreenAndPresentsNothing) {
    // A program of the data alone (a tool, a worker) installs no screens.
    DocumentTemplateScreens::install(nullptr);
    for (const long code : {1L, 110L, 201L}) {
        SCOPED_TRACE(code);
        const auto found = DocumentTemplateManager::templateForDocumentType(code);
        EXPECT_EQ(found->page1ViewController(), nullptr);
        EXPECT_EQ(found->documentPageContainerViewController(), nullptr);
        EXPECT_EQ(found->thumbnailWithCache(std::make_shared<ImageCache>()), nullptr);
        EXPECT_EQ(found->createEditorViewController(), nullptr);
        // This call and dismissEditor below return nothing to compare; they pass by coming back
        // without a crash when given null arguments.
        found->presentEditDocumentEditor(nullptr, nullptr, nullptr);
    }
    DocumentTemplate::dismissEditor(nullptr);
}
