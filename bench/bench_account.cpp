// Signing in to an account of 1,000 documents and 2,000 scans, against the work that no sign-in
// can avoid, measured in the same run on the same store file: reading it, the two key derivations
// of the container, its MAC and AES-256-CBC, and the JSON parse of the file and of the decrypted
// data (OpenSSL and nlohmann-json alone; the file's "data" member found by a plain scan, the
// decrypted data parsed whole). Goal: sign-in at most 1.30 times the floor. And the start's removal
// of a leftover download against a plain removal of it.

#include "StoreFileFloor.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "model/store/DContext.h"
#include "model/store/PStore.h"
#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/services/CloudContainer.h"
#include "platform/core/Uuid.h"
#include "platform/gfx/Image.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

constexpr const char* kPassword = "Пароль от всех документов";
constexpr int kDocuments = 1000;
constexpr int kScansPerDocument = 2;

// The account, made once: one real encrypted picture copied under 2,000 names, so the set-up does
// not spend a minute encrypting pictures that sign-in never opens.
struct Fixture {
    core::files::Path directory;
    std::shared_ptr<model::Domain> domain;
    core::files::Path accountURL;

    Fixture() {
        directory = core::files::makeTemporaryDirectory("dv-bench-account").value();
        domain = model::Domain::create(directory);
        domain->queue()->sync([this] { build(); });
    }
    ~Fixture() {
        domain->queue()->drain();
        domain.reset();
        (void)core::files::removeAll(directory);
    }

    void build() {
        auto account = model::DAccount::createAccountWithPassword(model::PPassword::masterPassword(kPassword),
                                                                  domain->accountsURL(), domain)
                           .value();
        accountURL = account->accountURL();
        const auto folder = account->user()->folders().front();
        const auto context = folder->context();

        auto seed =
            model::DImage::initWithImage(gfx::Image::solid(gfx::Color{0.3, 0.4, 0.5, 1}, gfx::Size{16, 12}));
        auto seedScan = std::make_shared<model::DScan>(seed);
        auto holder = std::make_shared<model::DRuPassport>();
        holder->setScans({seedScan});
        folder->addDocuments({holder});
        (void)folder->saveWithError().value();
        const auto images = model::DAccount::imageStoreURLWithAccountURL(accountURL);
        const auto seedFile = images / seed->ref()->uid();

        std::vector<std::shared_ptr<model::DDocument>> documents;
        for (int i = 0; i < kDocuments; ++i) {
            auto passport = std::make_shared<model::DRuPassport>();
            auto person = std::make_shared<model::DPerson>();
            person->setLastName("Фамилия" + std::to_string(i % 97));
            person->setFirstName("Имя" + std::to_string(i % 31));
            person->setMiddleName("Отчество" + std::to_string(i % 17));
            person->setBirthDate(core::Date(86400.0 * (3000 + i)));
            person->setBirthPlace("гор. Населённый пункт № " + std::to_string(i));
            passport->setPerson(person);
            passport->setSerial(std::to_string(4500 + i % 100));
            passport->setNumber(std::to_string(100000 + i));
            passport->setDeliveredBy("Отделением УФМС России по району № " + std::to_string(i % 50));
            std::vector<std::shared_ptr<model::DScan>> scans;
            for (int s = 0; s < kScansPerDocument; ++s) {
                const model::PRef ref(core::makeUuidString());
                (void)core::files::copy(seedFile, images / ref.uid()).ok();
                auto image = model::DObject::loadWithRef<model::DImage>(ref, context).value();
                scans.push_back(std::make_shared<model::DScan>(image));
            }
            passport->setScans(std::move(scans));
            documents.push_back(std::move(passport));
        }
        folder->deleteDocuments({holder});
        folder->addDocuments(documents);
        (void)folder->saveWithError().value();
        (void)account->signOutWithError();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_SignIn(benchmark::State& state) {
    auto& f = fixture();
    std::size_t scans = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto account = model::DAccount::initWithURL(f.accountURL, f.domain).value();
        state.ResumeTiming();
        const bool signedIn = account->signInWithPassword(kPassword).value();
        state.PauseTiming();
        if (!signedIn)
            state.SkipWithError("sign-in failed");
        scans = 0;
        for (const auto& document : account->user()->folders().front()->documents())
            scans += document->scans().size();
        (void)account->signOutWithError();
        account.reset();
        state.ResumeTiming();
    }
    state.counters["documents"] = static_cast<double>(kDocuments);
    state.counters["scans"] = static_cast<double>(scans);
}

// -- the floor, with OpenSSL and nlohmann-json alone

void deriveKey(const std::string& prepared, const std::uint8_t* salt, std::uint8_t* key) {
    PKCS5_PBKDF2_HMAC(prepared.data(), static_cast<int>(prepared.size()), salt, 8, 10000, EVP_sha1(), 32,
                      key);
}

bool floorSignIn(const core::files::Path& storeURL, const std::string& password) {
    const core::Bytes file = core::files::readRegularFile(storeURL, model::PStore::kFileLimit).value();
    const std::string prepared = core::base64Encode(core::bytesOf(password));

    // The container proves the password: its MAC key comes from it and is checked first. (The
    // header's hash would cost one more derivation; sign-in reads it only when this fails.)
    const core::Bytes container = core::base64Decode(bench_floor::storeDataField(file));
    if (container.size() < 66)
        return false;
    std::uint8_t macKey[32];
    std::uint8_t encryptionKey[32];
    deriveKey(prepared, container.data() + 10, macKey);
    std::uint8_t mac[32];
    unsigned int macLength = 0;
    HMAC(EVP_sha256(), macKey, 32, container.data(), container.size() - 32, mac, &macLength);
    if (CRYPTO_memcmp(mac, container.data() + container.size() - 32, 32) != 0)
        return false;
    deriveKey(prepared, container.data() + 2, encryptionKey);
    core::Bytes plaintext(container.size() - 66);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    int n1 = 0;
    int n2 = 0;
    EVP_DecryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, encryptionKey, container.data() + 18);
    EVP_DecryptUpdate(cipher, plaintext.data(), &n1, container.data() + 34,
                      static_cast<int>(container.size() - 66));
    const bool finished = EVP_DecryptFinal_ex(cipher, plaintext.data() + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(cipher);
    plaintext.resize(static_cast<std::size_t>(n1 + n2));
    const auto data = nlohmann::json::parse(plaintext.begin(), plaintext.end());
    benchmark::DoNotOptimize(data);
    return finished && data["documents"].size() >= static_cast<std::size_t>(kDocuments);
}

void BM_SignInFloor(benchmark::State& state) {
    auto& f = fixture();
    const auto storeURL = model::DAccount::storeURLWithAccountURL(f.accountURL);
    for (auto _ : state) {
        if (!floorSignIn(storeURL, kPassword))
            state.SkipWithError("the floor did not open the store");
    }
    state.counters["bytes"] =
        static_cast<double>(core::files::readRegularFile(storeURL, model::PStore::kFileLimit).value().size());
}

BENCHMARK(BM_SignInFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SignIn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A download a restore never took (killed, or its PIN page quit), left in the data directory: the
// store and kLeftoverPictures pictures of kLeftoverPictureBytes each.
constexpr int kLeftoverPictures = 2000;
constexpr std::size_t kLeftoverPictureBytes = 256 * 1024;

void plantLeftoverDownload(const core::files::Path& backup) {
    const std::string bytes(kLeftoverPictureBytes, 'p');
    (void)core::files::createDirectories(backup / "im");
    (void)core::files::writeFileAtomically(backup / "ob", std::string_view(bytes));
    for (int i = 0; i < kLeftoverPictures; ++i) {
        const auto path = backup / "im" / core::makeUuidString();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// The start's removal of that download: Arg 0 its share of steps (what a start now does), Arg 1
// with no bound (the whole download at once, as a start did before).
void BM_StartRemovalOfALeftoverDownload(benchmark::State& state) {
    const auto directory = core::files::makeTemporaryDirectory("dv-bench-leftover").value();
    const auto domain = model::Domain::create(directory);
    // A container never made: no old iCloud backup to take a share of.
    services::CloudContainer container;
    container.setFolder(directory / "iCloud");
    const std::uint64_t steps =
        state.range(0) == 0 ? model::Domain::kMostLeftoverSteps : core::files::kMostRemovalSteps;
    for (auto _ : state) {
        state.PauseTiming();
        plantLeftoverDownload(domain->backupURL());
        state.ResumeTiming();
        const auto removed = domain->removeBackupLeftovers(container, steps);
        state.PauseTiming();
        if ((!removed && removed.error().code != EAGAIN) || core::files::exists(domain->backupURL()))
            state.SkipWithError("the download was not set aside");
        // What a bounded start left hidden goes before the next round, untimed.
        (void)domain->removeBackupLeftovers(container, core::files::kMostRemovalSteps);
        state.ResumeTiming();
    }
    state.counters["pictures"] = kLeftoverPictures;
    (void)core::files::removeAll(directory);
}
BENCHMARK(BM_StartRemovalOfALeftoverDownload)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: the whole download removed by the standard library.
void BM_PlainRemovalOfALeftoverDownload(benchmark::State& state) {
    const auto directory = core::files::makeTemporaryDirectory("dv-bench-leftover").value();
    const auto backup = directory / "Backup";
    for (auto _ : state) {
        state.PauseTiming();
        plantLeftoverDownload(backup);
        state.ResumeTiming();
        std::error_code ec;
        std::filesystem::remove_all(backup, ec);
        if (ec)
            state.SkipWithError("the removal failed");
    }
    state.counters["pictures"] = kLeftoverPictures;
    (void)core::files::removeAll(directory);
}
BENCHMARK(BM_PlainRemovalOfALeftoverDownload)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
