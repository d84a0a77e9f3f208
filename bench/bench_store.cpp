// The encrypted store against the raw OpenSSL work it cannot avoid, measured in the same run:
//   - a container of 1 MiB sealed and opened (floor: 2 PBKDF2 derivations, AES-256-CBC, HMAC-SHA256);
//   - a store of 1,000 entries saved and loaded (floor: JSON write, encryption, Base64 and an atomic
//     write of the same bytes; reading back: the file's "data" member found by a plain scan, Base64,
//     decryption and the parse of the data).

#include "StoreFileFloor.h"
#include "model/store/PCryptor.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace {

// Times sealing and opening on generated bytes, and saving and loading on a store kept in a
// temporary directory, each beside a hand-written floor that does the same job. rawSeal and
// rawOpen are the two halves of the floor and share one byte layout, which the container and store
// floors both rely on. The store benchmarks work on one fixture built at first use, so they see
// the same entries and the same file. Whatever a floor computes before its loop, such as the
// prepared password, is left out of its time.
constexpr const char* kPassword = "correct horse battery staple";
constexpr std::size_t kMiB = 1 << 20;

// Fixed bytes that look mixed but are the same at every call, so the floor and the product work on
// equal input. Byte 0 is 0; byte 1 is 2654435761 >> 13 = 324027, cut to its low eight bits, 187.
core::Bytes payload(std::size_t size) {
    core::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    return bytes;
}

// -- the floor, written with OpenSSL alone

void deriveKey(const std::string& prepared, const std::uint8_t* salt, std::uint8_t* key) {
    PKCS5_PBKDF2_HMAC(prepared.data(), static_cast<int>(prepared.size()), salt, 8, 10000, EVP_sha1(), 32,
                      key);
}

// Layout: 2 header bytes, the encryption salt at 2, the MAC salt at 10, the IV at 18, the
// ciphertext at 34, then a 32-byte MAC.
core::Bytes rawSeal(core::ByteView plaintext, const std::string& prepared) {
    // CBC padding adds 1 to 16 bytes, so a whole block is added even to an exact multiple of 16:
    // 1,048,576 bytes become 1,048,592 of ciphertext and 1,048,658 in all.
    core::Bytes out(34 + (plaintext.size() / 16 + 1) * 16 + 32);
    out[0] = 2;
    out[1] = 1;
    // One draw fills both 8-byte salts and the 16-byte IV, so sealing the same plaintext twice
    // gives different containers.
    RAND_bytes(out.data() + 2, 32);
    std::uint8_t encryptionKey[32];
    std::uint8_t macKey[32];
    deriveKey(prepared, out.data() + 2, encryptionKey);
    deriveKey(prepared, out.data() + 10, macKey);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    int n1 = 0;
    int n2 = 0;
    EVP_EncryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, encryptionKey, out.data() + 18);
    EVP_EncryptUpdate(cipher, out.data() + 34, &n1, plaintext.data(), static_cast<int>(plaintext.size()));
    EVP_EncryptFinal_ex(cipher, out.data() + 34 + n1, &n2);
    EVP_CIPHER_CTX_free(cipher);
    unsigned int macLength = 0;
    const std::size_t macOffset = 34 + static_cast<std::size_t>(n1 + n2);
    // The MAC comes after encryption because it covers the header, salts, IV and ciphertext,
    // everything before its own place.
    HMAC(EVP_sha256(), macKey, 32, out.data(), macOffset, out.data() + macOffset, &macLength);
    return out;
}

// Takes the layout rawSeal writes and returns empty bytes when the MAC does not match.
core::Bytes rawOpen(core::ByteView container, const std::string& prepared) {
    std::uint8_t encryptionKey[32];
    std::uint8_t macKey[32];
    // The MAC key comes first: a wrong password or changed byte ends the work after one
    // derivation, before anything is decrypted.
    deriveKey(prepared, container.data() + 10, macKey);
    std::uint8_t mac[32];
    unsigned int macLength = 0;
    HMAC(EVP_sha256(), macKey, 32, container.data(), container.size() - 32, mac, &macLength);
    if (CRYPTO_memcmp(mac, container.data() + container.size() - 32, 32) != 0)
        return {};
    deriveKey(prepared, container.data() + 2, encryptionKey);
    // 66 is the 34 bytes before the ciphertext plus the 32 of the MAC. The buffer still has room
    // for the padding, which the resize below cuts off once the final call has told the true
    // length.
    core::Bytes plaintext(container.size() - 66);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    int n1 = 0;
    int n2 = 0;
    EVP_DecryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, encryptionKey, container.data() + 18);
    EVP_DecryptUpdate(cipher, plaintext.data(), &n1, container.data() + 34,
                      static_cast<int>(container.size() - 66));
    EVP_DecryptFinal_ex(cipher, plaintext.data() + n1, &n2);
    EVP_CIPHER_CTX_free(cipher);
    plaintext.resize(static_cast<std::size_t>(n1 + n2));
    return plaintext;
}

// -- containers

void BM_ContainerSeal_Floor(benchmark::State& state) {
    const core::Bytes plaintext = payload(kMiB);
    const std::string prepared = model::PCryptor::preparePassword(kPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawSeal(plaintext, prepared));
    // Set after the loop, when the iteration count is final, to report throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}

void BM_ContainerSeal(benchmark::State& state) {
    const core::Bytes plaintext = payload(kMiB);
    for (auto _ : state)
        benchmark::DoNotOptimize(model::PCryptor::encryptData(plaintext, kPassword));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}

void BM_ContainerOpen_Floor(benchmark::State& state) {
    const std::string prepared = model::PCryptor::preparePassword(kPassword);
    // Sealed once before the loop, so only opening is timed.
    const core::Bytes container = rawSeal(payload(kMiB), prepared);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawOpen(container, prepared));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}

void BM_ContainerOpen(benchmark::State& state) {
    const core::Bytes container = *model::PCryptor::encryptData(payload(kMiB), kPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(model::PCryptor::decryptData(container, kPassword));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}

// -- a store of 1,000 entries

class StoreFixture {
public:
    StoreFixture() {
        directory = *core::files::makeTemporaryDirectory("bench-store");
        store =
            *model::PStore::initCreateWithURL(directory / "ob", model::PPassword::masterPassword(kPassword));
        (void)store->loadWithError();
        for (int i = 0; i < 1000; ++i) {
            const nlohmann::json document{
                {"type", 110},
                {"name", "Паспорт гражданина РФ " + std::to_string(i)},
                {"serial", "4509"},
                {"number", std::to_string(100000 + i)},
                {"deliveredBy", "Отделом УФМС России по гор. Москве по району Арбат"},
                {"dates", {{"delivery", "01.02.2010"}, {"expiration", "01.02.2030"}}},
                {"person",
                 {{"lastName", "Иванов"},
                  {"firstName", "Иван"},
                  {"middleName", "Иванович"},
                  {"birthDate", "03.03.1980"},
                  {"birthPlace", "гор. Москва"}}},
                {"scans", {{{"uid", model::PRef::generateRef().uid()}}}}};
            (void)store->document().insert(document, model::PRef::generateRef());
        }
        (void)store->saveWithError();
    }
    ~StoreFixture() { (void)core::files::removeAll(directory); }

    core::files::Path directory;
    std::shared_ptr<model::PStore> store;
};

// Built by the first caller and kept until the program exits, when its directory is removed.
StoreFixture& fixture() {
    static StoreFixture instance;
    return instance;
}

void BM_StoreSave_Floor(benchmark::State& state) {
    const auto& data = *fixture().store->data();
    const std::string prepared = model::PCryptor::preparePassword(kPassword);
    const std::string header = fixture().store->account()->toDictionary().dump();
    const auto path = fixture().directory / "floor";
    for (auto _ : state) {
        const std::string json = data.dump();
        const core::Bytes sealed = rawSeal(core::bytesOf(json), prepared);
        // Base64 has no characters that JSON must escape, so the text can be joined between quotes
        // without a serializer.
        const std::string file =
            "{\"account\":" + header + ",\"data\":\"" + core::base64Encode(sealed) + "\"}";
        benchmark::DoNotOptimize(core::files::writeFileAtomically(path, file));
    }
}

void BM_StoreSave(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().store->saveWithError());
}

void BM_StoreLoad_Floor(benchmark::State& state) {
    (void)fixture().store->saveWithError();
    const std::string prepared = model::PCryptor::preparePassword(kPassword);
    const auto path = fixture().directory / "ob";
    for (auto _ : state) {
        // Reads the file the product saved, so rawOpen must agree with the product's container
        // layout; on a MAC mismatch it would return nothing and the parse would throw.
        const core::Bytes bytes = *core::files::readRegularFile(path, model::PStore::kFileLimit);
        const core::Bytes container = core::base64Decode(bench_floor::storeDataField(bytes));
        const core::Bytes plaintext = rawOpen(container, prepared);
        benchmark::DoNotOptimize(nlohmann::json::parse(plaintext.begin(), plaintext.end()));
    }
}

void BM_StoreLoad(benchmark::State& state) {
    (void)fixture().store->saveWithError();
    // A second store object on the same file, opened outside the loop: the loop times repeated
    // loads, and the fixture's own store is left alone.
    auto store = *model::PStore::initOpenWithURL(fixture().directory / "ob", kPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->loadWithError());
}

} // namespace

BENCHMARK(BM_ContainerSeal_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerSeal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerOpen_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoad_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond);
