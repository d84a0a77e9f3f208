// A conversion stopped at any step, or whose save fails, runs again at the next sign-in without
// duplicates, and the old data goes only after a good save.

#include "ConversionTestSupport.h"
#include "model/documents/DFolder.h"
#include "support/FileTestSupport.h"

namespace {

using namespace conversion_testing;
using Kind = legacy::ConversionJob::Outcome::Kind;
using Step = legacy::ConversionJob::Step;

class ConversionInterruptionTest : public ConversionTest {
protected:
    // The names of the account's documents, in order.
    std::vector<std::string> documentNames() const {
        std::vector<std::string> names;
        for (const auto& document : accountDocuments())
            names.push_back(document->name().value_or("(none)"));
        return names;
    }
    std::vector<std::string> oldNames() const {
        std::vector<std::string> names;
        for (const auto& document : manifest["documents"])
            names.push_back(document["values"].contains("name")
                                ? document["values"]["name"]["text"].get<std::string>()
                                : std::string("(none)"));
        return names;
    }

    void expectOldDataKept() {
        EXPECT_TRUE(core::files::exists(oldStoreFile()));
        EXPECT_TRUE(core::files::exists(oldScans()));
        EXPECT_TRUE(keychainItemExists());
    }
    void expectFinished() {
        EXPECT_EQ(documentNames(), oldNames());
        EXPECT_FALSE(core::files::exists(oldStoreFile()));
        EXPECT_FALSE(core::files::exists(oldScans()));
        EXPECT_FALSE(keychainItemExists());
        EXPECT_FALSE(core::files::exists(record.file()));
    }
};

struct StopCase {
    const char* name;
    Step step;
    bool loseTheSavedMark; // the program stopped between the save and the record's mark
    bool documentsSavedBeforeRestart;
    Kind secondRun;
};

class ConversionStopTest : public ConversionInterruptionTest,
                           public ::testing::WithParamInterface<StopCase> {};

TEST_P(ConversionStopTest, TheNextSignInFinishesWithEveryOldDocumentOnce) {
    const auto c = GetParam();
    const auto job = makeJob(loadedOldData());
    job->stopAfterForTesting(c.step);
    job->run([](legacy::ConversionJob::Outcome) { ADD_FAILURE() << "a stopped run answered"; });
    ASSERT_TRUE(pumpUntil(
        [&] {
            switch (c.step) {
            case Step::built:
                return true;
            case Step::saved:
                return record.read().ok() && *record.read() && (*record.read())->saved;
            case Step::storeRemoved:
                return !core::files::exists(oldStoreFile());
            }
            return true;
        },
        domain.get()));
    core::BackgroundPool::shared().waitUntilIdle();
    core::RunLoop::main().runUntilIdle();
    if (c.loseTheSavedMark) {
        ASSERT_TRUE(record.write({legacy::ConversionJob::accountName(*account), 0, false}).ok());
    }

    // The program starts again and the user signs in.
    signInAgain();
    EXPECT_EQ(accountDocuments().size(), c.documentsSavedBeforeRestart ? oldNames().size() : 0u);
    if (c.step != Step::storeRemoved)
        expectOldDataKept();
    EXPECT_TRUE(legacy::ConversionJob::isPending(record, *account));

    const auto outcome = convertOnce();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, c.secondRun) << (outcome->error ? outcome->error->describe() : "");
    signInAgain();
    expectFinished();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ConversionStopTest,
    ::testing::Values(StopCase{"built", Step::built, false, false, Kind::converted},
                      StopCase{"saved", Step::saved, false, true, Kind::removedOnly},
                      StopCase{"savedMarkLost", Step::saved, true, true, Kind::removedOnly},
                      StopCase{"halfRemoved", Step::storeRemoved, false, true, Kind::removedOnly}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversionInterruptionTest, AFailedSaveKeepsEverythingAndTheNextSignInConvertsOnce) {
    // The account's picture directory is not a directory: every picture write fails.
    const auto images = model::DAccount::imageStoreURLWithAccountURL(account->accountURL());
    const auto away = images.string() + ".away";
    ASSERT_TRUE(core::files::move(images, away).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(images, std::string_view("not a directory")).ok());

    const auto failed = convertOnce();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, Kind::failed);
    EXPECT_TRUE(failed->error);
    EXPECT_EQ(failed->convertedDocuments, 0u);
    EXPECT_TRUE(accountDocuments().empty()) << "the folder shows documents that were not stored";
    expectOldDataKept();
    EXPECT_TRUE(legacy::ConversionJob::isPending(record, *account));

    ASSERT_TRUE(core::files::removeAll(images).ok());
    ASSERT_TRUE(core::files::move(away, images).ok());
    // The folder in memory goes on working: the user's next save goes through.
    accounttest::Answer<bool> saved;
    legacy::ConversionJob::defaultFolder(*account)->saveWithCompletion(saved.recorder());
    settle();
    EXPECT_TRUE(saved.result) << (saved.error ? saved.error->describe() : "");
    signInAgain();
    EXPECT_TRUE(accountDocuments().empty());
    const auto outcome = convertOnce();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, Kind::converted) << (outcome->error ? outcome->error->describe() : "");
    signInAgain();
    expectFinished();
}

TEST_F(ConversionInterruptionTest, ADamagedOldStoreStopsWithItsErrorAndKeepsTheOldData) {
    // Every byte of the store file turned over: not a database any more.
    auto bytes = testing_support::readBytes(oldStoreFile());
    ASSERT_TRUE(bytes.ok());
    for (auto& byte : *bytes)
        byte = static_cast<std::uint8_t>(~byte);
    ASSERT_TRUE(core::files::writeFileAtomically(oldStoreFile(), core::ByteView(*bytes)).ok());

    const auto outcome = convertOnce();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, Kind::failed);
    ASSERT_TRUE(outcome->error);
    EXPECT_TRUE(accountDocuments().empty());
    expectOldDataKept();
    EXPECT_TRUE(legacy::ConversionJob::isPending(record, *account));
}

TEST_F(ConversionInterruptionTest, UnreadableScansAreCountedAndTheOldDataIsKept) {
    // The maker's damaged tree: a listed scan file is missing and one is under another password.
    writeTree(/*damagedScans=*/true);
    const auto outcome = convertOnce();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, Kind::incomplete);
    EXPECT_EQ(outcome->report.unreadableScans, 2u);
    EXPECT_EQ(outcome->report.problems.size(), outcome->report.notBroughtOver());
    signInAgain();
    // Every document came over, each unreadable scan became no scan (not an empty one).
    EXPECT_EQ(documentNames(), oldNames());
    for (const auto& document : accountDocuments())
        for (const auto& scan : document->scans()) {
            auto picture = scan->fullImageWithError();
            EXPECT_TRUE(picture.ok() && *picture);
        }
    expectOldDataKept();
    // The conversion of this account is closed: the next sign-in opens the documents.
    EXPECT_FALSE(legacy::ConversionJob::isPending(record, *account));
}

} // namespace
