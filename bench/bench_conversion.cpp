// Converting the older release's data against the work it cannot avoid, measured in one run:
// 200 old documents with 3 scans each (400 x 300 pages) converted into a new account, from loading
// the old store to removing it (floor: the same 600 scan files decrypted and decoded, plus one
// save of 200 new documents holding the same pictures into a new account; goal: at most 1.3 times
// the floor).

#include "legacy/AppDocumentList.h"
#include "legacy/ConversionJob.h"
#include "legacy/ConversionRecord.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/store/PPassword.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "tools/legacy_fixture/LegacyFixtureMaker.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

namespace {

constexpr std::size_t kDocuments = 200;
constexpr std::size_t kScansPerDocument = 3;
const std::string kPin = "1234";

struct Fixture {
    core::files::Path root;
    core::files::Path pristine; // the old tree, copied for every run
    legacy::LegacyPasswords passwords;
    std::vector<core::files::Path> scanFiles;
};

const Fixture& fixture() {
    static const Fixture made = [] {
        Fixture f;
        f.root = *core::files::makeTemporaryDirectory("dv-bench-conversion");
        f.pristine = f.root / "pristine";
        legacy_fixture::LegacyFixtureMaker::Options options;
        options.seed = 5;
        options.passwords = legacy_fixture::LegacyFixtureMaker::testPasswords(options.seed);
        options.damagedScans = false;
        options.extraDocuments = kDocuments;
        options.scansPerExtraDocument = kScansPerDocument;
        options.extraScanWidth = 400;
        options.extraScanHeight = 300;
        f.passwords = options.passwords;
        const auto manifest = legacy_fixture::LegacyFixtureMaker::write(f.pristine, options);
        if (!manifest)
            std::abort();
        // The scans the conversion brings over: those of every document but the notes.
        std::vector<std::string> folders;
        for (const auto& document : (*manifest)["documents"])
            if (document["entity"] != "Notes" && document["values"].contains("timestamp"))
                folders.push_back(
                    std::to_string(document["values"]["timestamp"]["number"].get<std::int64_t>()));
        for (const auto& folder : folders) {
            if (!core::files::exists(f.pristine / "Scans" / folder))
                continue;
            const auto names = core::files::listNames(f.pristine / "Scans" / folder);
            for (const auto& name : names.ok() ? *names : std::vector<std::string>())
                if (name != "List.sca")
                    f.scanFiles.push_back(f.pristine / "Scans" / folder / name);
        }
        return f;
    }();
    return made;
}

void pumpUntil(const std::function<bool()>& done, model::Domain& domain) {
    while (!done()) {
        core::RunLoop::main().runUntilIdle();
        domain.queue()->drain();
        core::RunLoop::main().runUntilIdle();
        if (!done())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// A registry with one new signed-in account over a fresh directory.
struct NewAccount {
    core::files::Path directory;
    std::shared_ptr<model::Domain> domain;
    std::shared_ptr<model::DAccount> account;

    explicit NewAccount(const core::files::Path& base) : directory(base) {
        (void)core::files::removeAll(directory);
        (void)core::files::createDirectories(directory);
        domain = model::Domain::create(directory);
        std::optional<bool> signedUp;
        domain->signUpWithPassword(model::PPassword::pinPassword(kPin),
                                   [&](std::optional<bool> result, std::optional<core::Error>) {
                                       signedUp = result.value_or(false);
                                   });
        pumpUntil([&] { return signedUp.has_value(); }, *domain);
        account = domain->signedInAccount();
    }
    ~NewAccount() {
        domain->queue()->drain();
        core::RunLoop::main().runUntilIdle();
    }
};

void BM_ConvertOldDocuments(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    const auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const auto old = f.root / "old";
        (void)core::files::removeAll(old);
        (void)core::files::copy(f.pristine, old);
        NewAccount target(f.root / "accounts");
        const legacy::ConversionRecord record(f.root / "LegacyConversion.json");
        (void)legacy::ConversionJob::recordSignUp(record, *target.account);
        state.ResumeTiming();

        auto oldData = legacy::AppDocumentList::create(old, f.passwords, nullptr);
        oldData->loadTryUseiCloud(false);
        pumpUntil([&] { return oldData->isFullLoadedWithScans(); }, *target.domain);
        auto job = legacy::ConversionJob::create({oldData, target.account,
                                                  legacy::ConversionJob::defaultFolder(*target.account),
                                                  record, nullptr});
        std::optional<legacy::ConversionJob::Outcome> outcome;
        job->run([&](legacy::ConversionJob::Outcome o) { outcome = std::move(o); });
        pumpUntil([&] { return outcome.has_value(); }, *target.domain);
        if (outcome->kind != legacy::ConversionJob::Outcome::Kind::converted)
            state.SkipWithError("the conversion did not finish");
        core::BackgroundPool::shared().waitUntilIdle();
    }
}

void BM_ConvertOldDocumentsFloor(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    const auto& f = fixture();
    const auto scanPassword = std::string(*f.passwords.find(legacy::PasswordFamily::scanImage));
    for (auto _ : state) {
        state.PauseTiming();
        NewAccount target(f.root / "accounts");
        state.ResumeTiming();

        std::vector<std::shared_ptr<model::DDocument>> documents;
        std::vector<std::shared_ptr<model::DScan>> scans;
        for (const auto& file : f.scanFiles) {
            auto image = legacy::DocumentScan(file, scanPassword).image();
            auto picture = image->decode();
            scans.push_back(model::DScan::initWithImage(std::move(*picture)));
            if (scans.size() == kScansPerDocument) {
                auto document = std::make_shared<model::DRuPassport>();
                document->setScans(std::move(scans));
                scans.clear();
                documents.push_back(std::move(document));
            }
        }
        const auto folder = legacy::ConversionJob::defaultFolder(*target.account);
        folder->addDocuments(documents);
        std::optional<bool> saved;
        folder->saveWithCompletion([&](bool ok, std::optional<core::Error>) { saved = ok; });
        pumpUntil([&] { return saved.has_value(); }, *target.domain);
        if (!*saved)
            state.SkipWithError("the save failed");
    }
}

BENCHMARK(BM_ConvertOldDocuments)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertOldDocumentsFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
