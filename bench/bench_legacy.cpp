// Reading the older release's data against the raw work it cannot avoid, measured in one run:
//   - 10,000 text values of the per-type family decoded (floor: AES-256-CBC decryption of the same
//     bytes with OpenSSL alone, keyed once; goal: at most 1.3 times the floor);
//   - a store of 1,000 records read (floor: one sqlite3 pass over the same table, its numbers read
//     and its values decrypted in place as above; goal: at most 1.5 times the floor).

#include "legacy/core/CoreDataStoreReader.h"
#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/LegacyCipher.h"
#include "platform/core/Files.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <openssl/evp.h>
#include <sqlite3.h>

namespace {

// The values, the store and both floors share this password, so a floor deciphers the same bytes
// as the code it is compared with.
constexpr const char* kPassword = "a notes password of the kind the older release used, 54 c";
constexpr std::size_t kValues = 10000;
// The store's Z_PRIMARYKEY row repeats this number as a literal 1000; change the two together.
constexpr int kRecords = 1000;

const legacy::EncryptionTransformer& transformer() {
    static const legacy::EncryptionTransformer instance(legacy::ValueKind::text, kPassword);
    return instance;
}

// Encoded at the first call, which the benchmarks make before their timed loops; later calls
// return the same bytes.
const std::vector<core::Bytes>& storedValues() {
    static const std::vector<core::Bytes> values = [] {
        std::vector<core::Bytes> made;
        for (std::size_t i = 0; i < kValues; ++i) {
            // The fixed part takes 53 bytes in UTF-8 and the number one to four more, so the texts
            // differ yet stay 54 to 57 bytes long.
            const std::string text = "Петров Пётр Петрович, запись " + std::to_string(i);
            made.push_back(*transformer().transformedValue(legacy::LegacyValue(text)));
        }
        return made;
    }();
    return values;
}

// The floor's cipher: AES-256-CBC by OpenSSL alone, one context keyed once (a read decrypts value
// after value under one password), each value setting only its IV.
class FloorCipher final {
public:
    // OpenSSL takes no key length here and reads 32 bytes, so the key must hold that many; a
    // SHA-256 digest does. The IV stays unset until decrypt gives one.
    explicit FloorCipher(const core::Bytes& key) {
        EVP_DecryptInit_ex(m_context.get(), EVP_aes_256_cbc(), nullptr, key.data(), nullptr);
    }

    // A stored value: its IV field of 32 bytes, then the ciphertext.
    bool decrypt(const std::uint8_t* stored, std::size_t size, core::Bytes& out) {
        // Sized to the whole stored value, 32 bytes more than the ciphertext, which leaves the
        // spare block that EVP_DecryptUpdate may ask for. The plaintext's length is not reported.
        // A caller that passes the same buffer again saves the allocation. The size must be at
        // least 32, or size - 32 wraps.
        out.resize(size);
        int n1 = 0, n2 = 0;
        // Null cipher and key keep the key schedule and restart the chain with a new IV, of which
        // AES reads the first 16 bytes of the 32-byte field. The update holds back the last block
        // until its padding is checked: 64 bytes of ciphertext give n1 = 48, and the final call
        // writes the remainder there. Bad padding gives false.
        return EVP_DecryptInit_ex(m_context.get(), nullptr, nullptr, nullptr, stored) == 1 &&
               EVP_DecryptUpdate(m_context.get(), out.data(), &n1, stored + 32,
                                 static_cast<int>(size - 32)) == 1 &&
               EVP_DecryptFinal_ex(m_context.get(), out.data() + n1, &n2) == 1;
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> m_context{EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free};
};

void BM_TextValuesFloor(benchmark::State& state) {
    const auto& values = storedValues();
    FloorCipher cipher(legacy::LegacyCipher::sha256(core::bytesOf(kPassword)));
    core::Bytes out;
    for (auto _ : state)
        for (const auto& stored : values) {
            benchmark::DoNotOptimize(cipher.decrypt(stored.data(), stored.size(), out));
            benchmark::DoNotOptimize(out.data());
        }
    // An iteration covers all 10,000 values, so 5 iterations count as 50,000 items and the rate
    // reads as values per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}
BENCHMARK(BM_TextValuesFloor)->Unit(benchmark::kMillisecond);

void BM_TextValuesDecoded(benchmark::State& state) {
    const auto& values = storedValues();
    for (auto _ : state)
        for (const auto& stored : values)
            benchmark::DoNotOptimize(transformer().reverseTransformedValue(core::ByteView(stored)));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}
BENCHMARK(BM_TextValuesDecoded)->Unit(benchmark::kMillisecond);

// A store of 1,000 notes, each with an encrypted name and note and plain position and timestamp.
struct BenchStore {
    core::files::Path directory;
    core::files::Path file;
    legacy::LegacyPasswords passwords;

    BenchStore() {
        directory = *core::files::makeTemporaryDirectory("dv-bench-legacy");
        file = directory / "fallbackStore.sqlite";
        passwords.set(legacy::PasswordFamily::notes, kPassword);
        sqlite3* database = nullptr;
        sqlite3_open(file.c_str(), &database);
        // The column order matters: the INSERT names no columns, and the floor reads by index (3
        // ZNAME, 4 to 6 the numbers, 7 ZNOTES). The closing BEGIN puts all the inserts in one
        // transaction; without it each would commit by itself and building the store would be far
        // slower.
        sqlite3_exec(
            database,
            "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
            "INSERT INTO Z_PRIMARYKEY VALUES (1, 'Document', 0, 0), (2, 'Notes', 1, 1000);"
            "CREATE TABLE ZDOCUMENT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZNAME BLOB,"
            " ZPOSITION INTEGER, ZTIMESTAMP INTEGER, ZSYNCHRONIZED INTEGER, ZNOTES BLOB);"
            "BEGIN;",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // Binding indices count the question marks from 1, not the columns: ZNOTES is column 7 but
        // parameter 5.
        sqlite3_prepare_v2(database, "INSERT INTO ZDOCUMENT VALUES (?, 2, 1, ?, ?, ?, 0, ?)", -1, &insert,
                           nullptr);
        const legacy::EncryptionTransformer notes(legacy::ValueKind::text, kPassword);
        for (int i = 1; i <= kRecords; ++i) {
            const auto name = *notes.transformedValue(legacy::LegacyValue("Заметка " + std::to_string(i)));
            const auto text =
                *notes.transformedValue(legacy::LegacyValue(std::string(300, 'x') + std::to_string(i)));
            // A statement that has been stepped must be reset before it takes new bindings; on the
            // first pass this does nothing.
            sqlite3_reset(insert);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_blob(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            // Positions run against the keys: record 1 gets 999, record 1000 gets 0.
            sqlite3_bind_int(insert, 3, kRecords - i);
            sqlite3_bind_int64(insert, 4, 1400000000 + i);
            sqlite3_bind_blob(insert, 5, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
        }
        // Finalized before closing, since sqlite3_close refuses a connection that still has a
        // statement.
        sqlite3_finalize(insert);
        sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
    ~BenchStore() { (void)core::files::removeAll(directory); }
};

// Built once, before the timed loop of whichever store benchmark runs first, and removed from disk
// when the program ends.
BenchStore& benchStore() {
    static BenchStore store;
    return store;
}

void BM_StoreFloor(benchmark::State& state) {
    auto& store = benchStore();
    FloorCipher cipher(legacy::LegacyCipher::sha256(core::bytesOf(kPassword)));
    core::Bytes out;
    for (auto _ : state) {
        sqlite3* database = nullptr;
        // Opening and closing are timed too, as the reader is handed a path and not an open
        // database.
        sqlite3_open_v2(store.file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* rows = nullptr;
        // Z_PK is the table's rowid, so this order needs no sort.
        sqlite3_prepare_v2(database, "SELECT * FROM ZDOCUMENT ORDER BY Z_PK", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (const int column : {3, 7}) {
                // The pointer is into SQLite's own memory and holds until the next step, so the
                // value is deciphered without a copy.
                const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(rows, column));
                benchmark::DoNotOptimize(
                    cipher.decrypt(data, static_cast<std::size_t>(sqlite3_column_bytes(rows, column)), out));
            }
            for (const int column : {4, 5, 6})
                benchmark::DoNotOptimize(sqlite3_column_int64(rows, column));
        }
        sqlite3_finalize(rows);
        sqlite3_close(database);
    }
}
BENCHMARK(BM_StoreFloor)->Unit(benchmark::kMillisecond);

void BM_StoreRead(benchmark::State& state) {
    auto& store = benchStore();
    for (auto _ : state) {
        auto contents = legacy::CoreDataStoreReader::read(store.file, store.passwords);
        // A failed or partial read is reported as an error, so that its short time does not pass
        // for a good one.
        if (!contents || contents->documents.size() != static_cast<std::size_t>(kRecords))
            state.SkipWithError("the store did not read");
        benchmark::DoNotOptimize(contents);
    }
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMillisecond);

} // namespace
