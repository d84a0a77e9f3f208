// The values the converter reads of an old record: text or none, the masks (nothing cut), the
// derived values and the scans.

#include "legacy/core/AppDocument.h"
#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/LegacyEntities.h"
#include "legacy/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "support/FileTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {
namespace legacy_wrapper {

using legacy::AppDocument;
using legacy::Document;
using legacy::LegacyValue;

// Builds a one-record document of the named kind and hands it over to the wrapper. The lookup
// result is dereferenced unchecked, so `entity` must be a name that find() knows. `values` is
// taken by value because the loop moves the values out of it.
std::shared_ptr<AppDocument> wrap(std::string_view entity,
                                  std::vector<std::pair<std::string, LegacyValue>> values,
                                  std::shared_ptr<legacy::DocumentScanRepository> repository = nullptr) {
    Document document(*legacy::LegacyEntities::find(entity), 1);
    for (auto& [attribute, value] : values)
        document.setValue(attribute, std::move(value));
    return AppDocument::create(std::move(document), std::move(repository));
}

TEST(LegacyWrapperTest, TextValuesReadEmptyAndStoredValuesReadNoneWhenMissing) {
    // A missing value has two readings: text() gives "", while storedText(), number() and name()
    // give nullopt, so a caller can tell "not stored" from "stored empty".
    const auto empty = wrap("BankCard", {});
    EXPECT_EQ(empty->text("firstName"), "");
    EXPECT_EQ(empty->storedText("cvc"), std::nullopt);
    EXPECT_EQ(empty->number("monthCode"), std::nullopt);
    EXPECT_EQ(empty->name(), std::nullopt);
    // The card number is laid over the number as stored: none stays none; an account reads as text.
    EXPECT_EQ(empty->numberWithMask(), std::nullopt);
    EXPECT_EQ(empty->accountWithMask(), "");
    EXPECT_EQ(empty->correspondentAccountWithMask(), "");

    const auto filled =
        wrap("MilitaryID", {{"delivaryPlace", std::string("Москва")}, {"suitabilityCode", std::int64_t{3}}});
    EXPECT_EQ(filled->text("deliveryPlace"), "Москва"); // the record's attribute is spelled so
    EXPECT_EQ(filled->number("suitabilityCode"), std::optional<std::int64_t>(3));
    // The same mapping of names is needed here: the value is stored under "serieAndNumber" and
    // asked for as "serialAndNumber".
    EXPECT_EQ(wrap("Pts", {{"serieAndNumber", std::string("77 УН 123456")}})->text("serialAndNumber"),
              "77 УН 123456");
}

TEST(LegacyWrapperTest, AskingForAValueTheKindDoesNotHaveIsAProgrammerError) {
    // The record is empty on purpose: what throws is the kind lacking the attribute, not the value
    // being absent. The equally empty note below still reads "" for its own "notes".
    const auto passport = wrap("Passport", {});
    EXPECT_THROW((void)passport->text("cvc"), std::logic_error);
    EXPECT_THROW((void)passport->text("birthDate"), std::logic_error); // stored, not text
    EXPECT_THROW((void)passport->accountWithMask(), std::logic_error);
    EXPECT_THROW((void)wrap("Notes", {})->photo(), std::logic_error);
    EXPECT_EQ(wrap("Notes", {})->text("notes"), "");
}

TEST(LegacyWrapperTest, MasksAreLaidWithoutCuttingAnything) {
    const struct {
        const char* entity;
        const char* attribute;
        const char* stored;
        const char* laid;
    } cases[] = {
        {"BankCard", "number", "1234567890123456", "1234 5678 9012 3456"},
        {"BankCard", "number", "1234 5678 9012 3456", "1234 5678 9012 3456"},
        {"BankCard", "number", "12345678901234567", "123456789 01234567"},
        {"BankCard", "number", "1234567890123456789", "123456789 0123456789"},
        {"BankCard", "number", "12345678901234567890", "123456789 01234567890"},
        {"BankCard", "account", "40817810099910004312", "4081 7810 0999 1000 4312"},
        {"BankCard", "account", "4081781009991000431299", "4081 7810 0999 1000 431299"},
        {"ForeignPassport", "number", "123456789", "12\u21163456789"},
        {"ForeignPassport", "number", "12345678901", "12\u2116345678901"},
        {"InsuranceSertificate", "number", "12345678901", "123-456-789 01"},
        {"InsuranceSertificate", "number", "123456789012", "123-456-789 012"},
        {"Passport", "code", "123456", "123-456"},
        {"Passport", "code", "123-456", "123-456"},
        {"Passport", "code", "1234567", "123-4567"},
    };
    for (const auto& c : cases) {
        const auto wrapper = wrap(c.entity, {{c.attribute, std::string(c.stored)}});
        const std::string attribute = c.attribute;
        // The account reads as plain text and the number as an optional, so the account and code
        // results are wrapped to give the branches one type. A number that came back as none would
        // then fail the comparison rather than pass as "".
        const auto laid = attribute == "account" ? std::optional<std::string>(wrapper->accountWithMask())
                          : attribute == "code"  ? std::optional<std::string>(wrapper->codeWithMask())
                                                 : wrapper->numberWithMask();
        EXPECT_EQ(laid, std::optional<std::string>(c.laid)) << c.entity << " " << c.stored;
    }
}

TEST(LegacyWrapperTest, CardMaskByLengthAndCostAsText) {
    // With no number yet the mask is the one for 16 digits; the seventeenth digit switches to the
    // longer one, 9 + 1 + 10 = 20 characters if it splits as the laid numbers above do.
    EXPECT_EQ(AppDocument::editMaskForRawNumber(std::nullopt), "nnnn nnnn nnnn nnnn");
    EXPECT_EQ(AppDocument::editMaskForRawNumber(std::string(16, '1')), "nnnn nnnn nnnn nnnn");
    EXPECT_EQ(AppDocument::editMaskForRawNumber(std::string(17, '1')).size(), 20u); // 19 places and a blank
    // The cost is written as a plain integer with its sign and without grouping. A missing cost
    // gives "", which keeps it apart from a cost of 0.
    EXPECT_EQ(wrap("InsurancePolicy", {{"cost", std::int64_t{1500000}}})->costAsString(), "1500000");
    EXPECT_EQ(wrap("InsurancePolicy", {{"cost", std::int64_t{-7}}})->costAsString(), "-7");
    EXPECT_EQ(wrap("InsurancePolicy", {})->costAsString(), "");
}

TEST(LegacyWrapperTest, LicenceCategoriesAreReadFromTheMarks) {
    // The marks are stored as B before A, so a category has to be found wherever it stands. A
    // licence with no categories stored answers false instead of throwing.
    const auto licence = wrap("DrivingLicense", {{"categories", std::string("(B)(A)")}});
    EXPECT_TRUE(licence->hasCategory("A"));
    EXPECT_TRUE(licence->hasCategory("B"));
    EXPECT_FALSE(licence->hasCategory("C"));
    EXPECT_FALSE(wrap("DrivingLicense", {})->hasCategory("A"));
}

// Writes real encrypted scans into a temporary directory and reads them back through a loaded
// repository. SetUp must set the scan password before loadedRepository() passes the passwords on.
class LegacyWrapperScansTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main run loop is shared by the whole process, so it is tied to the test's thread and
        // reset before and after each test to keep work from leaking between them.
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
        passwords.set(legacy::PasswordFamily::scanImage, "scan password for the tests");
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // One good scan under the document id.
    void writeScan(std::int64_t documentId) {
        // A failed ASSERT leaves just this helper, not the test that called it, so a scan that
        // could not be written shows up again as a wrong count there.
        const auto folder = directory.path() / "Scans" / std::to_string(documentId);
        ASSERT_TRUE(core::files::createDirectories(folder).ok());
        // The password must be the one set in SetUp, or the repository's passwords would not open
        // the picture.
        const legacy::EncryptionTransformer transformer(legacy::ValueKind::jpegImage,
                                                        "scan password for the tests");
        auto jpeg = gfx::Image::solid(gfx::Color::rgb(0.2, 0.4, 0.6), {6, 4})->encodeJpeg(60);
        ASSERT_TRUE(jpeg.ok());
        auto stored = transformer.transformedValue(LegacyValue(legacy::LegacyImage{*jpeg}));
        ASSERT_TRUE(stored.ok());
        ASSERT_TRUE(core::files::writeFileAtomically(folder / "a.sca", core::ByteView(*stored)).ok());
        // Scans are found through this list of file names, not by looking into the folder: without
        // it a.sca would not be counted.
        const auto list =
            legacy::PropertyList::fromStrings({"a.sca"}).serialize(legacy::PropertyList::Format::xml);
        ASSERT_TRUE(core::files::writeFileAtomically(folder / "List.sca", core::ByteView(list)).ok());
    }

    std::shared_ptr<legacy::DocumentScanRepository> loadedRepository() {
        auto repository = legacy::DocumentScanRepository::create(directory.path(), passwords);
        // Loading runs on the repository's queue. Without the wait a test could ask for scans
        // before the load is done, which is an error and not an empty list.
        repository->loadTryUseiCloud(false);
        repository->waitForQueue();
        return repository;
    }

    testing_support::TemporaryDirectory directory{"dv-wrapper-scans"};
    legacy::LegacyPasswords passwords;
};

TEST_F(LegacyWrapperScansTest, ARecordWithoutTimestampAsksForDocumentZeroAndANoteHasNone) {
    // Documents 0 and 42 have one scan each and 7 has none. A passport without a timestamp
    // therefore finds the scan of document 0, while a note finds nothing even with timestamp 42,
    // whose folder does exist.
    writeScan(0);
    writeScan(42);
    const auto repository = loadedRepository();
    const struct {
        const char* entity;
        std::optional<std::int64_t> timestamp;
        std::size_t scans;
    } cases[] = {{"Passport", std::nullopt, 1},
                 {"Passport", 42, 1},
                 {"Passport", 7, 0},
                 {"Notes", 42, 0},
                 {"Notes", std::nullopt, 0}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, LegacyValue>> values;
        // No timestamp means the attribute is left out of the record altogether, not set to 0; the
        // wrapper has to arrive at 0 by itself.
        if (c.timestamp)
            values.emplace_back("timestamp", *c.timestamp);
        const auto wrapper = wrap(c.entity, values, repository);
        // The same repository is handed to every record, so the answer depends on the kind alone.
        EXPECT_EQ(wrapper->hasScanRepository(), std::string_view(c.entity) != "Notes");
        auto scans = wrapper->scans();
        // A document without a scan folder, such as 7, is a success with an empty list.
        ASSERT_TRUE(scans.ok()) << c.entity;
        EXPECT_EQ(scans->scans.size(), c.scans) << c.entity << " " << c.timestamp.value_or(-1);
    }
}

} // namespace legacy_wrapper
} // namespace
