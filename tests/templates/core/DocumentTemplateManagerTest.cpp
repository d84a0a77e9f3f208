/*
 * Checks how documents and document types become lists of templates, how those lists are filtered
 * by install state and how their sizes add up. A template counts as installed once its content
 * directory exists under the fixture's data directory, so the tests need no real template files.
 * The idiom decides both the root directory and the sizes, and ScopedIdiom switches it for one
 * block. templatesFor and templatesSizeInBytes take the same pair of flags: installed only, then
 * not installed only.
 */
#include "templates/core/DocumentTemplateManager.h"

#include "model/documents/DNotes.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUkBankCard.h"
#include "templates/TemplateTestSupport.h"
#include "templates/core/RuPassportTemplate.h"
#include "templates/core/UkBankCardTemplate.h"

#include <cmath>

using namespace templates;
using template_tests::ScopedIdiom;
using Subject = DocumentTemplateManager::Subject;

namespace {

const long kRussian[] = {0, 1, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114};
// Installing the Russian set covers two of these as well: notes (1) is in both lists, and 201 has
// identifier 0, so it uses the same directory as the card of code 0.
const long kUkrainian[] = {200, 201, 202, 203, 204, 1};

// A code without a type or template drops out silently in templatesFor, so the caller has to
// assert the size of the result.
template <std::size_t N> std::vector<DocumentTemplate::Pointer> templatesOf(const long (&codes)[N]) {
    std::vector<Subject> subjects;
    for (const long code : codes)
        subjects.emplace_back(model::DDocumentType::objectForCode(code));
    return DocumentTemplateManager::templatesFor(subjects);
}

// Scales in float and rounds to two decimals in double: 62262 bytes give about 0.0594, which
// becomes 5.94, then 6, then 0.06.
double megabytesRounded(float bytes) {
    return std::round(static_cast<double>(bytes * (1.0f / 1024) * (1.0f / 1024)) * 100) / 100;
}

// An empty directory is enough, because the installed version is read from the name of the entry,
// here 1, and not from its content.
void install(const DocumentTemplate& documentTemplate) {
    std::filesystem::create_directories(documentTemplate.contentURL());
}

class DocumentTemplateManagerTest : public ::testing::Test {
protected:
    core::paths::ScopedDataDirectoryForTesting m_data;
};

} // namespace

TEST_F(DocumentTemplateManagerTest, RootIsTheDataDirectoryPlusTemplateAndIsNotCreated) {
    EXPECT_EQ(DocumentTemplateManager::rootURL(), m_data.path() / "Template");
    // Asking for the install state must only read; the next check would catch a root created by
    // it.
    DocumentTemplateManager::templateForDocumentType(110)->isInstalled();
    EXPECT_FALSE(std::filesystem::exists(DocumentTemplateManager::rootURL()));
}

// Pages are drawn per window size: a data directory first used on the phone and opened on the
// tablet must not take the phone's pictures for installed tablet templates.
TEST_F(DocumentTemplateManagerTest, EachIdiomKeepsItsOwnInstalledTemplates) {
    install(*DocumentTemplateManager::templateForDocumentType(110));
    ASSERT_TRUE(DocumentTemplateManager::templateForDocumentType(110)->isInstalled());
    {
        const ScopedIdiom tablet(UserInterfaceIdiom::Pad);
        EXPECT_EQ(DocumentTemplateManager::rootURL(), m_data.path() / "Template~ipad");
        EXPECT_FALSE(DocumentTemplateManager::templateForDocumentType(110)->isInstalled());
        // This goes under Template~ipad, so after the block 100 must still be missing on the
        // phone.
        install(*DocumentTemplateManager::templateForDocumentType(100));
    }
    EXPECT_TRUE(DocumentTemplateManager::templateForDocumentType(110)->isInstalled());
    EXPECT_FALSE(DocumentTemplateManager::templateForDocumentType(100)->isInstalled());
}

TEST_F(DocumentTemplateManagerTest, ListsKeepOrderAndDuplicatesAndSkipWhatHasNoTemplate) {
    EXPECT_TRUE(DocumentTemplateManager::templatesFor({}).empty());

    const auto passport = std::make_shared<model::DRuPassport>();
    const auto ukCard = std::make_shared<model::DUkBankCard>();
    // Seven subjects give four templates: the plain document, the empty type and the empty
    // document pointer are dropped, leaving passport, card, passport, passport in that order.
    const auto found = DocumentTemplateManager::templatesFor({
        Subject(std::shared_ptr<const model::DDocument>(std::make_shared<model::DDocument>())),
        Subject(std::shared_ptr<const model::DDocument>(passport)),
        Subject(model::DDocumentType::Pointer{}),
        Subject(std::shared_ptr<const model::DDocument>(ukCard)),
        Subject(std::shared_ptr<const model::DDocument>(passport)),
        Subject(model::DDocumentType::ruPassportType()),
        Subject(std::shared_ptr<const model::DDocument>{}),
    });
    ASSERT_EQ(found.size(), 4u);
    EXPECT_NE(std::dynamic_pointer_cast<RuPassportTemplate>(found[0]), nullptr);
    const auto card = std::dynamic_pointer_cast<UkBankCardTemplate>(found[1]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->identifier(), 0);
    EXPECT_TRUE(found[2]->isEqual(*found[0]));
    EXPECT_NE(found[2], found[0]);
    EXPECT_TRUE(found[3]->isEqual(*found[0]));
}

TEST_F(DocumentTemplateManagerTest, FiltersByInstallStateCountingDuplicates) {
    const auto passport = model::DDocumentType::ruPassportType();
    const auto notes = model::DDocumentType::notesType();
    const auto military = model::DDocumentType::ruMilitaryIDType();
    const std::vector<Subject> subjects{passport, notes, passport, military};
    install(*DocumentTemplateManager::templateForDocumentType(110));
    // An out-of-date version still counts as installed.
    std::filesystem::create_directories(DocumentTemplateManager::rootURL() / "109" / "0a");

    const auto codes = [](const std::vector<DocumentTemplate::Pointer>& list) {
        std::vector<long> result;
        for (const auto& t : list)
            result.push_back(t->typeCode());
        return result;
    };
    EXPECT_EQ(codes(DocumentTemplateManager::templatesFor(subjects, false, false)),
              (std::vector<long>{110, 1, 110, 109}));
    EXPECT_EQ(codes(DocumentTemplateManager::templatesFor(subjects, true, false)),
              (std::vector<long>{110, 110}));
    // 109 is listed here because the leading digits of 0a read as version 0, the value for not
    // installed.
    EXPECT_EQ(codes(DocumentTemplateManager::templatesFor(subjects, false, true)),
              (std::vector<long>{1, 109}));
    EXPECT_TRUE(DocumentTemplateManager::templatesFor(subjects, true, true).empty());

    // The sums below use phone sizes, 716702 for the passport against 2381053 on the pad. They
    // stay under 2^24, where float holds whole numbers exactly, so they can be compared without
    // rounding.
    ScopedIdiom phone(UserInterfaceIdiom::Phone);
    const auto all = DocumentTemplateManager::templatesFor(subjects);
    EXPECT_EQ(DocumentTemplateManager::templatesSizeInBytes(all, true, false), 716702.0f + 716702.0f);
    EXPECT_EQ(DocumentTemplateManager::templatesSizeInBytes(all, false, true), 62262.0f + 853609.0f);
    EXPECT_EQ(DocumentTemplateManager::templatesSizeInBytes(all, true, true), 0.0f);
    EXPECT_EQ(DocumentTemplateManager::templatesSizeInBytes({}, false, false), 0.0f);
}

TEST_F(DocumentTemplateManagerTest, PackageSizesBeforeAndAfterTheRussianTemplatesAreInstalled) {
    struct Case {
        UserInterfaceIdiom idiom;
        double russian;
        double ukrainian;
        double ukrainianAfterRussian;
    };
    const Case cases[] = {
        {UserInterfaceIdiom::Phone, 8.23, 2.35, 1.92},
        {UserInterfaceIdiom::Pad, 16.37, 3.51, 2.89},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idiom == UserInterfaceIdiom::Phone ? "phone" : "pad");
        std::filesystem::remove_all(DocumentTemplateManager::rootURL());
        ScopedIdiom idiom(c.idiom);
        const auto russian = templatesOf(kRussian);
        const auto ukrainian = templatesOf(kUkrainian);
        ASSERT_EQ(russian.size(), 17u);
        ASSERT_EQ(ukrainian.size(), 6u);
        // The pad total is 17160693 bytes, above 2^24, where float no longer holds every whole
        // number; rounded megabytes absorb that.
        EXPECT_EQ(megabytesRounded(DocumentTemplateManager::templatesSizeInBytes(russian, false, true)),
                  c.russian);
        EXPECT_EQ(megabytesRounded(DocumentTemplateManager::templatesSizeInBytes(ukrainian, false, true)),
                  c.ukrainian);
        for (const auto& t : russian)
            install(*t);
        // On the phone the six sizes sum to 2468403 bytes, or 2.35 MB. The Russian installs take
        // off 397132 for the shared card directory and 62262 for notes, leaving 2009009, or 1.92
        // MB.
        EXPECT_EQ(megabytesRounded(DocumentTemplateManager::templatesSizeInBytes(ukrainian, false, true)),
                  c.ukrainianAfterRussian);
        EXPECT_EQ(DocumentTemplateManager::templatesSizeInBytes(russian, false, true), 0.0f);
    }
}
