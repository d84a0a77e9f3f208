// Converting the older release's data against the work it cannot avoid, in one run: the
// conversion from loading the old store to removing it, against its floor (the old store's rows
// and scan lists read, each scan decrypted once and its JPEG bytes sealed with OpenSSL as the new
// store seals a picture and written synced, a sealed list of the documents, then the old store and
// scans removed).
// Both start from a fresh copy of the old tree already on the disk. Shapes: 200 documents of 3
// small pages (400 x 300), and 34 and 100 documents of 3 full-size phone photographs (3264 x 2448
// JPEG with a camera's grain, about 5 MB each; the "scan_MB" counter gives their mean size). Each
// reports the process's peak resident memory during its runs ("peak_MB", the high-water mark reset
// before each run) and the processor time of all its threads per run ("cpu_s"), which holds better
// than the time on a machine whose disk and cores are shared.
// Goal: at most 1.3 times the floor's time, and a peak under 250 MB whatever the number of scans.

#include "legacy/core/AppDocumentList.h"
#include "legacy/core/ConversionJob.h"
#include "legacy/core/ConversionRecord.h"
#include "legacy/core/DocumentScan.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/store/PPassword.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "tools/legacy_fixture/LegacyFixtureMaker.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <optional>
#include <plist/plist.h>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

constexpr std::size_t kScansPerDocument = 3;
constexpr int kFullWidth = 3264;
constexpr int kFullHeight = 2448;
const std::string kPin = "1234";

struct Fixture {
    core::files::Path root;
    core::files::Path pristine;
    legacy::LegacyPasswords passwords;
    std::vector<core::files::Path> scanFiles;
};

using Shape = std::tuple<std::size_t, std::int64_t, std::int64_t>;

// The trees written in this run, removed when the program ends (a full-size shape takes about
// 70 MB of the temporary folder).
struct Fixtures {
    std::map<Shape, Fixture> made;
    Fixtures() = default;
    Fixtures(const Fixtures&) = delete;
    Fixtures& operator=(const Fixtures&) = delete;
    ~Fixtures() {
        for (const auto& [shape, f] : made)
            (void)core::files::removeAll(f.root);
    }
};

// One old tree per shape (documents, scan width, scan height), written once.
const Fixture& fixture(const benchmark::State& state) {
    const std::size_t documents = static_cast<std::size_t>(state.range(0));
    const Shape key{documents, state.range(1), state.range(2)};
    static Fixtures fixtures;
    auto& made = fixtures.made;
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    Fixture f;
    f.root = *core::files::makeTemporaryDirectory("dv-bench-conversion");
    f.pristine = f.root / "pristine";
    legacy_fixture::LegacyFixtureMaker::Options options;
    options.seed = 9;
    options.passwords = legacy_fixture::LegacyFixtureMaker::testPasswords(options.seed);
    options.damagedScans = false;
    options.extraDocuments = documents;
    options.scansPerExtraDocument = kScansPerDocument;
    options.extraScanWidth = static_cast<int>(state.range(1));
    options.extraScanHeight = static_cast<int>(state.range(2));
    // Full-size photographs as a phone's camera takes them: grain, about 5 MB each.
    options.cameraNoise = state.range(1) == kFullWidth;
    f.passwords = options.passwords;
    const auto manifest = legacy_fixture::LegacyFixtureMaker::write(f.pristine, options);
    if (!manifest)
        std::abort();
    for (const auto& document : (*manifest)["documents"])
        if (document["entity"] != "Notes" && document["values"].contains("timestamp")) {
            const auto folder = f.pristine / "Scans" /
                                std::to_string(document["values"]["timestamp"]["number"].get<std::int64_t>());
            if (!core::files::exists(folder))
                continue;
            const auto names = core::files::listNames(folder);
            for (const auto& name : names.ok() ? *names : std::vector<std::string>())
                if (name != "List.sca")
                    f.scanFiles.push_back(folder / name);
        }
    return made.emplace(key, std::move(f)).first->second;
}

// The mean size of the stored scan files.
double meanScanMegabytes(const Fixture& f) {
    double total = 0;
    for (const auto& file : f.scanFiles)
        total += static_cast<double>(std::filesystem::file_size(file));
    return f.scanFiles.empty() ? 0 : total / static_cast<double>(f.scanFiles.size()) / (1 << 20);
}

// The resident high-water mark, and its reset (Linux).
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The processor time of all the process's threads: what a run costs, whatever the disk and the
// other processes make it wait.
double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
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

// A fresh copy of the old tree, on the disk before the clock starts: the copy's writing back
// must not fall into the timed conversion (or its floor).
core::files::Path freshOldTree(const Fixture& f) {
    const auto old = f.root / "old";
    (void)core::files::removeAll(old);
    (void)core::files::copy(f.pristine, old);
    if (const int folder = ::open(old.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::syncfs(folder);
        ::close(folder);
    }
    return old;
}

// The old scan's JPEG: the file read whole and decrypted once, AES-256-CBC under SHA-256 of the
// scan password, the IV in the first 16 of its 32 leading bytes.
core::Result<core::Bytes> decryptedScan(const core::files::Path& file, const std::string& password) {
    auto stored = core::files::readRegularFile(file, legacy::DocumentScan::kFileLimit);
    if (!stored || stored->size() < 48)
        return core::Error("BenchFloor", 1, "the scan does not read");
    unsigned char key[32];
    unsigned int keyLength = 0;
    EVP_Digest(password.data(), password.size(), key, &keyLength, EVP_sha256(), nullptr);
    core::Bytes plain(stored->size());
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    const bool ok = EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, stored->data()) == 1 &&
                    EVP_DecryptUpdate(context, plain.data(), &n1, stored->data() + 32,
                                      static_cast<int>(stored->size() - 32)) == 1 &&
                    EVP_DecryptFinal_ex(context, plain.data() + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(context);
    if (!ok)
        return core::Error("BenchFloor", 2, "the scan does not decrypt");
    plain.resize(static_cast<std::size_t>(n1 + n2));
    return plain;
}

// The file names of one old document's scan list (a property list of strings), in order.
std::vector<std::string> listedScans(const core::files::Path& list) {
    std::vector<std::string> names;
    const auto bytes = core::files::readRegularFile(list, core::files::kSettingsFileLimit);
    if (!bytes)
        return names;
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes->data()), static_cast<std::uint32_t>(bytes->size()),
                      &root);
    for (std::uint32_t i = 0; root && i < plist_array_get_size(root); ++i) {
        char* name = nullptr;
        plist_get_string_val(plist_array_get_item(root, i), &name);
        if (name)
            names.emplace_back(name);
        std::free(name);
    }
    plist_free(root);
    return names;
}

// Per old document, the timestamp that names its scan folder (none for notes, which have no
// scans): every row of the store read whole.
std::vector<std::optional<std::int64_t>> storedTimestamps(const core::files::Path& store) {
    std::vector<std::optional<std::int64_t>> timestamps;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(store.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(
            database,
            "SELECT ZDOCUMENT.*, Z_NAME = 'Notes' AS NOTES FROM ZDOCUMENT JOIN Z_PRIMARYKEY USING (Z_ENT)",
            -1, &rows, nullptr);
        int timestampColumn = -1;
        for (int column = 0; rows && column < sqlite3_column_count(rows); ++column)
            if (std::string_view(sqlite3_column_name(rows, column)) == "ZTIMESTAMP")
                timestampColumn = column;
        while (rows && sqlite3_step(rows) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(rows); ++column)
                benchmark::DoNotOptimize(sqlite3_column_blob(rows, column));
            // Notes have no scans.
            const bool notes = sqlite3_column_int(rows, sqlite3_column_count(rows) - 1) != 0;
            timestamps.push_back(
                !notes && timestampColumn >= 0 && sqlite3_column_type(rows, timestampColumn) != SQLITE_NULL
                    ? std::optional<std::int64_t>(sqlite3_column_int64(rows, timestampColumn))
                    : std::nullopt);
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(database);
    return timestamps;
}

void BM_Convert(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    const auto& f = fixture(state);
    double peak = 0;
    double cpu = 0;
    std::size_t converted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto old = freshOldTree(f);
        NewAccount target(f.root / "accounts");
        const legacy::ConversionRecord record(f.root / "LegacyConversion.json");
        (void)legacy::ConversionJob::recordSignUp(record, *target.account);
        resetPeak();
        const double cpuBefore = processCpuSeconds();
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
        converted = outcome->convertedDocuments;
        core::BackgroundPool::shared().waitUntilIdle();
        state.PauseTiming();
        cpu += processCpuSeconds() - cpuBefore;
        peak = std::max(peak, peakMegabytes());
        state.ResumeTiming();
    }
    state.counters["documents"] = static_cast<double>(converted);
    state.counters["scans"] = static_cast<double>(f.scanFiles.size());
    state.counters["scan_MB"] = meanScanMegabytes(f);
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// The new container of one picture, the plainest way with OpenSSL: two random salts and an IV,
// a PBKDF2-HMAC-SHA1 key of 10,000 rounds from each salt, AES-256-CBC with padding, and an
// HMAC-SHA256 over all before it (the layout the account's store reads).
core::Result<core::Bytes> sealedPlainly(const core::Bytes& plain, const std::string& password) {
    constexpr std::size_t kSalt = 8, kIv = 16, kHeader = 2 + 2 * kSalt + kIv, kMac = 32;
    const std::size_t cipherLength = (plain.size() / 16 + 1) * 16;
    core::Bytes sealed(kHeader + cipherLength + kMac);
    sealed[0] = 2;
    sealed[1] = 1;
    unsigned char* const salts = sealed.data() + 2;
    unsigned char encryptionKey[32], macKey[32];
    if (RAND_bytes(salts, static_cast<int>(2 * kSalt + kIv)) != 1 ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salts, kSalt, 10000, EVP_sha1(),
                          32, encryptionKey) != 1 ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salts + kSalt, kSalt, 10000,
                          EVP_sha1(), 32, macKey) != 1)
        return core::Error("BenchFloor", 3, "the keys were not made");
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int n1 = 0, n2 = 0;
    const bool encrypted =
        EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, encryptionKey, salts + 2 * kSalt) == 1 &&
        EVP_EncryptUpdate(context, sealed.data() + kHeader, &n1, plain.data(),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context, sealed.data() + kHeader + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(context);
    unsigned int macLength = 0;
    if (!encrypted || !HMAC(EVP_sha256(), macKey, 32, sealed.data(), kHeader + cipherLength,
                            sealed.data() + kHeader + cipherLength, &macLength))
        return core::Error("BenchFloor", 4, "the picture was not sealed");
    return sealed;
}

// Written and synced to the disk, nothing more.
bool writtenAndSynced(const core::files::Path& file, const core::Bytes& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The floor: the old store's rows and each document's scan list read; each old scan read and
// decrypted once, its JPEG bytes sealed and written synced under a new name, one at a time; the
// list of the new documents' pictures sealed and written the same way; the folder synced once; then
// the old store and the old scans removed. Left out: the old text values' decryption (microseconds
// each; bench_legacy weighs it).
void BM_ConvertFloor(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    const auto& f = fixture(state);
    const auto scanPassword = std::string(*f.passwords.find(legacy::PasswordFamily::scanImage));
    double peak = 0;
    double cpu = 0;
    std::size_t stored = 0;
    std::size_t documentCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto old = freshOldTree(f);
        const auto target = f.root / "plain";
        (void)core::files::removeAll(target);
        (void)core::files::createDirectories(target);
        resetPeak();
        const double cpuBefore = processCpuSeconds();
        state.ResumeTiming();

        nlohmann::json documents = nlohmann::json::array();
        stored = 0;
        bool ok = true;
        for (const auto timestamp : storedTimestamps(old / "SandboxStores" / "fallbackStore.sqlite")) {
            const auto folder = old / "Scans" / std::to_string(timestamp.value_or(0));
            nlohmann::json pictures = nlohmann::json::array();
            for (const auto& name :
                 timestamp ? listedScans(folder / "List.sca") : std::vector<std::string>()) {
                const auto jpeg = decryptedScan(folder / name, scanPassword);
                const auto sealed =
                    jpeg ? sealedPlainly(*jpeg, kPin) : core::Result<core::Bytes>(jpeg.error());
                const std::string newName = std::to_string(stored++);
                ok = ok && sealed && writtenAndSynced(target / newName, *sealed);
                pictures.push_back(newName);
            }
            documents.push_back(std::move(pictures));
        }
        const std::string list = documents.dump();
        const auto sealedList = sealedPlainly(core::Bytes(list.begin(), list.end()), kPin);
        ok = ok && sealedList && writtenAndSynced(target / "documents", *sealedList);
        if (const int folder = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        if (!ok)
            state.SkipWithError("the floor did not store every scan");
        std::error_code ec;
        std::filesystem::remove_all(old / "SandboxStores", ec);
        std::filesystem::remove_all(old / "Scans", ec);
        state.PauseTiming();
        cpu += processCpuSeconds() - cpuBefore;
        peak = std::max(peak, peakMegabytes());
        documentCount = documents.size();
        state.ResumeTiming();
    }
    if (stored != f.scanFiles.size())
        state.SkipWithError(("the floor did not store every scan: " + std::to_string(stored) + " of " +
                             std::to_string(f.scanFiles.size()))
                                .c_str());
    state.counters["documents"] = static_cast<double>(documentCount);
    state.counters["scans"] = static_cast<double>(stored);
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// {old documents (3 scans each), scan width, scan height}: many small pages; then full-size phone
// photographs, 102 and 300 of them, where the peak memory must stay flat.
void shapes(benchmark::internal::Benchmark* b) {
    b->Args({200, 400, 300})->Args({34, kFullWidth, kFullHeight})->Args({100, kFullWidth, kFullHeight});
}

BENCHMARK(BM_Convert)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertFloor)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
