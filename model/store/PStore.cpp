/*
 * Loads, saves and replaces one encrypted store file while its decrypted tables live in memory. A
 * load reads the file, checks and decrypts it into a Loaded, and adopt then puts header, data and
 * password in force; a save seals the shared JSON data again and hands the whole container to the
 * writer. A password change goes through prepare, ready and adopt: it writes a second file under
 * the new password, checks that it opens, then renames it over the store file. A write counter
 * shows whether the store file was written between those steps.
 */
#include "model/store/PStore.h"

#include "model/store/PCryptor.h"
#include "model/store/PStoreError.h"
#include "model/store/PStoreFile.h"
#include "platform/core/Json.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <unistd.h>

namespace model {
namespace {

// The platform's error for bytes that are not JSON.
core::Error jsonError(std::string_view what) {
    return core::Error(core::kCocoaErrorDomain, 3840,
                       "The data couldn't be read because it isn't valid JSON: " + std::string(what));
}

core::Result<nlohmann::json> parseJson(core::ByteView bytes, std::string_view what) {
    auto value = core::json::parse(bytes);
    if (!value)
        return jsonError(what);
    return value;
}

// A readable file without a header gets the same code as an absent one, so a caller handling that
// code meets both; the message tells them apart.
core::Error missingHeaderError(std::string_view where) {
    return core::Error(std::string(PStoreError::kDomain), PStoreError::invalidStoreURL,
                       "The store file has no account header: " + std::string(where));
}

// Keeps the low-level cause, such as a failed read, attached to the store error that the caller
// sees.
core::Error withUnderlying(core::Error error, const core::Error& underlying) {
    error.underlying = std::make_shared<const core::Error>(underlying);
    return error;
}

// The replace handler writes U+FFFD for bytes that are not valid UTF-8; the library's default
// handler would throw out of a save instead.
std::string compactJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A data dictionary whose tables are all arrays; missing tables start empty.
core::Status normaliseTables(nlohmann::json& data, const core::files::Path& url) {
    if (!data.is_object())
        return PStoreError::damagedStoreError(url, "the data is not a dictionary");
    // Tables ahead of a wrong one may already have been added when this fails, so callers pass
    // data that the store has not adopted yet.
    for (const auto table : PStore::kTables) {
        auto found = data.find(table);
        if (found == data.end())
            data[std::string(table)] = nlohmann::json::array();
        else if (!found->is_array())
            return PStoreError::damagedStoreError(url,
                                                  "the table \"" + std::string(table) + "\" is not a list");
    }
    return core::success();
}

// Renames a file over another in one step, so the target is always either the old file or the new
// one, also across a crash; then makes the rename durable.
core::Status renameFileOver(const core::files::Path& from, const core::files::Path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec)
        return core::Error::posix(ec.value(), "replace " + to.string());
    // The new name lives in the directory, so that is what gets synced; a bare file name such as
    // "ob" has no parent path and lies in ".". The status stays a success whatever the sync gives,
    // since the rename has already taken effect.
    const int directory =
        ::open(to.parent_path().empty() ? "." : to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        (void)::fsync(directory);
        ::close(directory);
    }
    return core::success();
}

// Compares without stopping at the first difference, so the time taken tells nothing of the text.
bool matchesInConstantTime(std::string_view own, std::string_view text) {
    // The sizes must agree first, because CRYPTO_memcmp reads own.size() bytes from both texts.
    return own.size() == text.size() && CRYPTO_memcmp(own.data(), text.data(), own.size()) == 0;
}

} // namespace

// What a read yields, held apart from the store until its checks have passed.
struct PStore::Loaded {
    PAccount account;
    std::shared_ptr<nlohmann::json> data;
};

PStore::PStore(Path storeURL, PPassword password)
    : m_storeURL(std::move(storeURL)), m_password(std::move(password)),
      m_writer([](const core::files::Path& path, core::ByteView bytes) {
          return core::files::writeFileAtomically(path, bytes);
      }) {
    // The entity stores are made once, without data, and stay the same objects for the life of the
    // store; a load only gives them new data, so references from user() or folder() outlast it.
    for (std::size_t i = 0; i < kTables.size(); ++i)
        m_tables[i] = std::make_unique<PEntityStore>(std::string(kTables[i]), nullptr);
}

PStore::~PStore() = default;

core::Result<PAccount> PStore::openAccountWithStoreURL(const Path& storeURL) {
    auto bytes = core::files::readRegularFile(storeURL, kFileLimit);
    if (!bytes)
        return withUnderlying(PStoreError::invalidStoreURLErrorWithURL(storeURL), bytes.error());
    return openAccountWithStoreData(*bytes);
}

// Needs the header only: a file whose "data" member is missing still yields its account here,
// while read() refuses it.
core::Result<PAccount> PStore::openAccountWithStoreData(core::ByteView storeData) {
    const auto file = PStoreFile::read(storeData);
    if (!file)
        return jsonError("store file");
    const nlohmann::json* header = file->header();
    if (!file->isObject() || header == nullptr || !header->is_object())
        return missingHeaderError("store data");
    return PAccount::initWithDictionary(*header);
}

core::Result<bool> PStore::checkPassword(std::string_view password, const Path& storeURL) {
    auto account = openAccountWithStoreURL(storeURL);
    if (!account)
        return account.error();
    return account->checkPassword(password);
}

core::Bytes PStore::containerFromAccount(const PAccount& account, std::string_view base64EncryptedData) {
    // Built by hand so the large Base64 text is copied once; it needs no escaping.
    const std::string header = compactJson(account.toDictionary());
    core::Bytes bytes;
    // The fixed text takes 11 characters before the header, 9 between the parts and 2 at the end,
    // 22 in all, so 24 spare bytes let the appends run without a reallocation.
    bytes.reserve(header.size() + base64EncryptedData.size() + 24);
    const auto append = [&bytes](std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
    };
    append("{\"account\":");
    append(header);
    append(",\"data\":\"");
    append(base64EncryptedData);
    append("\"}");
    return bytes;
}

core::Result<std::string> PStore::base64EncryptedDataFromDataDictionary(const nlohmann::json& data,
                                                                        std::string_view password) {
    std::string plaintext = compactJson(data);
    auto encrypted = PCryptor::encryptDataBase64(core::bytesOf(plaintext), password);
    // Wipes the unencrypted account data before the string frees its memory, and before the result
    // is looked at, so it also happens when the encryption failed.
    OPENSSL_cleanse(plaintext.data(), plaintext.size());
    return encrypted;
}

core::Result<nlohmann::json> PStore::dataDictionaryFromBase64EncryptedData(std::string_view base64,
                                                                           std::string_view password) {
    auto plaintext = PCryptor::decryptDataBase64(base64, password);
    if (!plaintext)
        return plaintext.error();
    auto data = parseJson(*plaintext, "decrypted data");
    // Has to follow the parse, which reads these bytes, and comes before the return so that text
    // which was not JSON is wiped too.
    OPENSSL_cleanse(plaintext->data(), plaintext->size());
    return data;
}

core::Result<std::shared_ptr<PStore>> PStore::initCreateWithURL(const Path& storeURL,
                                                                const PPassword& password) {
    if (core::files::exists(storeURL))
        return PStoreError::invalidStoreURLErrorWithURL(storeURL);
    return std::make_shared<PStore>(storeURL, password);
}

core::Result<std::shared_ptr<PStore>> PStore::initOpenWithURL(const Path& storeURL,
                                                              std::string_view password) {
    if (!core::files::isFile(storeURL))
        return PStoreError::invalidStoreURLErrorWithURL(storeURL);
    // The file is not read yet, so a wrong password shows only when the load tries to decrypt.
    return std::make_shared<PStore>(storeURL, PPassword::masterPassword(std::string(password)));
}

// Structure and header are checked before the decryption, and the tables after it. The header's
// hash is not consulted: a wrong password comes back as the error of the decryption.
core::Result<PStore::Loaded> PStore::read(const Path& storeURL, std::string_view password) {
    auto bytes = core::files::readRegularFile(storeURL, kFileLimit);
    if (!bytes)
        return withUnderlying(PStoreError::invalidStoreURLErrorWithURL(storeURL), bytes.error());
    // The Base64 text is read in place: the bytes outlive its use.
    const auto file = PStoreFile::read(*bytes);
    if (!file)
        return jsonError(storeURL.string());
    if (!file->isObject())
        return PStoreError::damagedStoreError(storeURL, "not a dictionary");
    const nlohmann::json* header = file->header();
    if (header == nullptr || !header->is_object())
        return missingHeaderError(storeURL.string());
    auto account = PAccount::initWithDictionary(*header);
    if (!account)
        return account.error();
    const auto encrypted = file->data();
    if (!encrypted)
        return PStoreError::damagedStoreError(storeURL, "no encrypted data");
    auto data = dataDictionaryFromBase64EncryptedData(*encrypted, password);
    if (!data)
        return data.error();
    if (auto tables = normaliseTables(*data, storeURL); !tables)
        return tables.error();
    return Loaded{std::move(*account), std::make_shared<nlohmann::json>(std::move(*data))};
}

// The tables get the same shared object that m_data holds and a save writes. Replacing m_data
// without this loop would leave them on the former data.
void PStore::adopt(Loaded&& loaded, const PPassword& password) {
    m_account = std::move(loaded.account);
    m_data = std::move(loaded.data);
    for (auto& table : m_tables)
        table->setData(m_data);
    setPassword(password);
}

// Password and overlap change under one lock, so after a rename a concurrent check goes straight
// from accepting both passwords to accepting the new one alone, and at no moment refuses the new
// one.
void PStore::setPassword(PPassword password) {
    std::lock_guard lock(m_passwordMutex);
    m_password = std::move(password);
    m_passwordSwappingIn.reset();
}

core::Status PStore::renameOverStoreSwappingIn(const Path& url, const std::string& incoming) {
    {
        // Registered before the rename, because once that lands the file opens with the incoming
        // password while m_password still holds the old one. The lock is released before the
        // rename, so a check does not wait for the disk.
        std::lock_guard lock(m_passwordMutex);
        m_passwordSwappingIn = incoming;
    }
    auto replaced = renameFileOver(url, m_storeURL);
    if (!replaced) {
        std::lock_guard lock(m_passwordMutex);
        m_passwordSwappingIn.reset();
    }
    // Renamed, the file opens with the incoming password only: the caller's setPassword ends the
    // overlap.
    return replaced;
}

core::Status PStore::loadWithError() {
    return loadWithPassword(m_password, m_storeURL);
}

// The URL only says where to read from: m_storeURL stays as it is, so a later saveWithError still
// writes there.
core::Status PStore::loadWithPassword(const PPassword& password, const Path& storeURL) {
    if (!core::files::exists(storeURL)) {
        // A new account lives in memory only; no file appears before a save.
        auto account = PAccount::accountWithPassword(password);
        if (!account)
            return account.error();
        auto data = std::make_shared<nlohmann::json>(nlohmann::json::object());
        for (const auto table : kTables)
            (*data)[std::string(table)] = nlohmann::json::array();
        adopt(Loaded{std::move(*account), std::move(data)}, password);
        return core::success();
    }
    auto loaded = read(storeURL, password.password());
    if (!loaded)
        return loaded.error();
    // The given password has opened the file, but its kind and hint are taken from the header, not
    // from the argument. This must come before the move below, which takes the account out of
    // `loaded`.
    const PPassword adopted(password.password(), loaded->account.passwordType(),
                            loaded->account.passwordHint());
    adopt(std::move(*loaded), adopted);
    return core::success();
}

core::Status PStore::loadWithDataDictionary(nlohmann::json data) {
    if (auto tables = normaliseTables(data, m_storeURL); !tables)
        return tables;
    // No hash: a header without one matches no password, and making one costs a key derivation.
    auto account = PAccount::accountWithPasswordHash(m_password, std::nullopt, std::string());
    adopt(Loaded{std::move(account), std::make_shared<nlohmann::json>(std::move(data))}, m_password);
    return core::success();
}

bool PStore::isLoaded() const {
    return m_data != nullptr && m_account.has_value();
}

// Relies on m_tables following the order of kTables, as the constructor fills it; user() to scan()
// count on the same order with their indexes 0 to 3.
PEntityStore* PStore::entityStore(std::string_view entriesKey) {
    for (std::size_t i = 0; i < kTables.size(); ++i)
        if (kTables[i] == entriesKey)
            return m_tables[i].get();
    return nullptr;
}

bool PStore::checkPassword(std::string_view password) const {
    std::lock_guard lock(m_passwordMutex);
    // Both compared every time, so the time taken does not tell which one matched.
    const bool inForce = matchesInConstantTime(m_password.password(), password);
    const bool incoming = m_passwordSwappingIn && matchesInConstantTime(*m_passwordSwappingIn, password);
    return inForce || incoming;
}

core::Status PStore::saveWithError() {
    return archiveAtURL(m_storeURL, m_password);
}

core::Status PStore::archiveAtURL(const Path& url) {
    return archiveAtURL(url, m_password);
}

// Encryption and hashing come before the writer is called, so a failure in either leaves the file
// at the URL untouched.
core::Status PStore::archiveAtURL(const Path& url, const PPassword& password) {
    if (!isLoaded())
        return PStoreError::notLoadedError();
    auto encrypted = base64EncryptedDataFromDataDictionary(*m_data, password.password());
    if (!encrypted)
        return encrypted.error();
    auto header = headerFor(password);
    if (!header)
        return header.error();
    const core::Bytes bytes = containerFromAccount(*header, *encrypted);
    if (auto written = m_writer(url, bytes); !written)
        return written;
    // Writes to other places do not count, so preparing a password change does not make its own
    // temporary file look out of date.
    if (url == m_storeURL)
        ++m_writeCount;
    return core::success();
}

// Needs a loaded account, which archiveAtURL checks. The hash is kept for one password at a time:
// a save with A, a prepare with B and another save with A make three hashes, and further saves
// with A make none. The password is remembered only once its hash has been made, so a failure
// leaves the former pair matching.
core::Result<PAccount> PStore::headerFor(const PPassword& password) {
    if (!m_hashedPassword || m_hashedPassword->password() != password.password()) {
        auto hash = PCryptor::hashForPassword(password.password());
        if (!hash)
            return hash.error();
        m_hashedPassword = password;
        m_headerHash = std::move(*hash);
    }
    return PAccount::accountWithPasswordHash(password, m_account->settings(), m_headerHash);
}

core::Status PStore::unarchiveByMovingAtURL(const Path& url, std::string_view password) {
    if (!core::files::isFile(url))
        return PStoreError::unarchiveURLInvalidErrorWithURL(url);
    // The whole file is decrypted and checked first, so a wrong password or a damaged file is
    // refused while the store file and the memory are still as they were.
    auto loaded = read(url, password);
    if (!loaded)
        return loaded.error();
    if (auto replaced = renameOverStoreSwappingIn(url, std::string(password)); !replaced)
        return replaced;
    // Counted like a save, so a password change prepared before the restore gets its temporary
    // file written again from the restored data.
    ++m_writeCount;
    const PPassword adopted(std::string(password), loaded->account.passwordType(),
                            loaded->account.passwordHint());
    adopt(std::move(*loaded), adopted);
    return core::success();
}

core::Status PStore::prepareChangePassword(const PPassword& password, const Path& tempFileURL) {
    // Recorded before the write, so that cancelChangePassword can find and remove what a failed
    // write left at that path.
    m_preparedPassword = password;
    m_preparedTempURL = tempFileURL;
    if (auto written = archiveAtURL(tempFileURL, password); !written) {
        (void)cancelChangePassword();
        return written;
    }
    // The temporary file stands for the store at this count. Prepared at 4 and followed by one
    // save, the count is 5, and readyPreparedChange writes the file again.
    m_preparedAtWrite = m_writeCount;
    return core::success();
}

core::Status PStore::readyPreparedChange() {
    if (!m_preparedPassword || !m_preparedTempURL)
        return PStoreError::nothingPreparedError();
    // A save since the preparation would otherwise be undone by the commit.
    if (m_writeCount != m_preparedAtWrite || !core::files::isFile(*m_preparedTempURL)) {
        if (auto written = archiveAtURL(*m_preparedTempURL, *m_preparedPassword); !written)
            return written;
        m_preparedAtWrite = m_writeCount;
    }
    // A trial read with the new password; its result is dropped, since the memory already holds
    // the data.
    auto verified = read(*m_preparedTempURL, m_preparedPassword->password());
    if (!verified)
        return verified.error();
    return core::success();
}

core::Status PStore::adoptPreparedChange() {
    if (!m_preparedPassword || !m_preparedTempURL)
        return PStoreError::nothingPreparedError();
    // Read before the rename, as the temporary path is gone afterwards and an unreadable header
    // must be found while the old store file is still in place.
    auto header = openAccountWithStoreURL(*m_preparedTempURL);
    if (!header)
        return header.error();
    if (auto replaced = renameOverStoreSwappingIn(*m_preparedTempURL, m_preparedPassword->password());
        !replaced)
        return replaced;
    ++m_writeCount;
    // The memory keeps its data (the file holds the same); the header and password become new.
    if (m_account)
        header->setSettings(m_account->settings());
    m_account = std::move(*header);
    setPassword(*m_preparedPassword);
    // With both cleared, a second commit fails with nothingPrepared and a later cancel has no file
    // to remove.
    m_preparedPassword.reset();
    m_preparedTempURL.reset();
    return core::success();
}

// A failure in either step keeps the prepared password and path, so the commit can be tried again
// or cancelled.
core::Status PStore::commitChangePassword() {
    if (auto ready = readyPreparedChange(); !ready)
        return ready;
    return adoptPreparedChange();
}

// Succeeds when nothing is prepared or the file is already gone. The prepared state is cleared
// even if the removal fails, and that failure is returned.
core::Status PStore::cancelChangePassword() {
    core::Status status = core::success();
    if (m_preparedTempURL && core::files::exists(*m_preparedTempURL))
        status = core::files::removeAll(*m_preparedTempURL);
    m_preparedPassword.reset();
    m_preparedTempURL.reset();
    return status;
}

} // namespace model
