#pragma once

// Helpers of the conversion tests: a fixture tree of the older release with a seeded keychain
// item, a new account made for the conversion, and driving a conversion to its answer.

#include "legacy/core/AppDocumentList.h"
#include "legacy/core/ConversionJob.h"
#include "legacy/core/ConversionRecord.h"
#include "legacy/core/Settings.h"
#include "model/account/AccountTestSupport.h"
#include "platform/core/Queues.h"
#include "platform/services/Keychain.h"
#include "support/FileTestSupport.h"
#include "tools/legacy_fixture/LegacyFixtureMaker.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace conversion_testing {

inline constexpr const char* kBundleIdentifier = "org.example.dorvella";
inline constexpr const char* kOldPassword = "4711";

// Runs the main loop and lets the background pool and the queues work until `done` or 60 s.
inline bool pumpUntil(const std::function<bool()>& done, model::Domain* domain = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        core::RunLoop::main().runUntilIdle();
        if (domain)
            domain->queue()->drain();
        core::RunLoop::main().runUntilIdle();
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A new account, an older release's documents directory and keychain item beside it.
class ConversionTest : public accounttest::DomainTest {
protected:
    void SetUp() override {
        DomainTest::SetUp();
        passwords = legacy_fixture::LegacyFixtureMaker::testPasswords(seed);
        writeTree(/*damagedScans=*/false);
        keychain = std::make_shared<services::Keychain>(scratch / "Keychain.json");
        ASSERT_TRUE(keychain
                        ->setString(kOldPassword,
                                    legacy::Settings::serviceForKey(kBundleIdentifier, "password"),
                                    "password")
                        .ok());
        settings = std::make_shared<legacy::Settings>(keychain, kBundleIdentifier, nullptr);
        account = signUp(model::PPassword::pinPassword(kOldPassword));
        ASSERT_TRUE(account);
        ASSERT_TRUE(legacy::ConversionJob::recordSignUp(record, *account).ok());
    }

    void TearDown() override {
        core::BackgroundPool::shared().waitUntilIdle();
        DomainTest::TearDown();
    }

    void writeTree(bool damagedScans, std::size_t extraDocuments = 0, std::size_t scansPerExtraDocument = 0) {
        legacy_fixture::LegacyFixtureMaker::Options options;
        options.seed = seed;
        options.passwords = passwords;
        options.damagedScans = damagedScans;
        options.extraDocuments = extraDocuments;
        options.scansPerExtraDocument = scansPerExtraDocument;
        if (core::files::exists(oldDocuments())) {
            ASSERT_TRUE(core::files::removeAll(oldDocuments()).ok());
        }
        auto written = legacy_fixture::LegacyFixtureMaker::write(oldDocuments(), options);
        ASSERT_TRUE(written.ok()) << written.error().describe();
        manifest = std::move(*written);
    }

    core::files::Path oldDocuments() const { return scratch.path() / "Documents"; }
    core::files::Path oldStoreFile() const {
        return oldDocuments() / "SandboxStores" / "fallbackStore.sqlite";
    }
    core::files::Path oldScans() const { return oldDocuments() / "Scans"; }

    // The older release's data, loaded (as the screen waits for it).
    std::shared_ptr<legacy::AppDocumentList> loadedOldData() {
        auto list = legacy::AppDocumentList::create(oldDocuments(), passwords, nullptr);
        list->loadTryUseiCloud(false);
        EXPECT_TRUE(pumpUntil([&] { return list->isFullLoadedWithScans(); }));
        return list;
    }

    std::shared_ptr<legacy::ConversionJob> makeJob(const std::shared_ptr<legacy::AppDocumentList>& oldData) {
        legacy::ConversionJob::Parts parts{oldData, account, legacy::ConversionJob::defaultFolder(*account),
                                           record, settings};
        return legacy::ConversionJob::create(std::move(parts));
    }

    // One whole run; the outcome, or nullopt when the job ended without answering.
    std::optional<legacy::ConversionJob::Outcome> convert(const std::shared_ptr<legacy::ConversionJob>& job) {
        std::optional<legacy::ConversionJob::Outcome> outcome;
        job->run([&](legacy::ConversionJob::Outcome o) { outcome = std::move(o); });
        pumpUntil([&] { return outcome.has_value(); }, domain.get());
        return outcome;
    }

    std::optional<legacy::ConversionJob::Outcome> convertOnce() { return convert(makeJob(loadedOldData())); }

    // The account as a later start finds it: signed out, then signed in from its files.
    void signInAgain() {
        core::BackgroundPool::shared().waitUntilIdle();
        settle();
        ASSERT_TRUE(account->signOutWithError());
        auto answer = signIn(account, kOldPassword);
        ASSERT_TRUE(answer.result);
    }

    std::vector<std::shared_ptr<model::DDocument>> accountDocuments() const {
        return legacy::ConversionJob::defaultFolder(*account)->documents();
    }

    bool keychainItemExists() const {
        auto item = keychain->stringForKey(legacy::Settings::serviceForKey(kBundleIdentifier, "password"),
                                           "password");
        return item.ok() && item->has_value();
    }

    std::uint64_t seed{11};
    testing_support::TemporaryDirectory scratch{"dv-conversion"};
    legacy::LegacyPasswords passwords;
    nlohmann::json manifest;
    std::shared_ptr<services::Keychain> keychain;
    std::shared_ptr<legacy::Settings> settings;
    std::shared_ptr<model::DAccount> account;
    legacy::ConversionRecord record{scratch.path() / "LegacyConversion.json"};
};

} // namespace conversion_testing
