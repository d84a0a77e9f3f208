#pragma once

#include "model/store/PAccount.h"
#include "model/store/PEntityStore.h"
#include "model/store/PPassword.h"
#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// The store file "ob" of an account, read into memory. The file is one compact JSON object:
//   {"account": <plain header, PAccount>, "data": "<Base64 of an encryption container>"}
// where the container's plaintext is the compact JSON of the data dictionary with the four tables
// "users", "folders", "documents" and "scans" (other members are kept as read). Every save
// rewrites the whole file atomically with fresh salts. Used on the account queue only, but for
// checkPassword(text), which any thread may call at any time; the class operations that read a
// header may run anywhere.
class PStore final {
public:
    using Path = core::files::Path;
    // Puts the bytes at the path so that a failure leaves the previous file whole.
    using FileWriter = std::function<core::Status(const Path&, core::ByteView)>;

    static constexpr std::string_view kUsers{"users"};
    static constexpr std::string_view kFolders{"folders"};
    static constexpr std::string_view kDocuments{"documents"};
    static constexpr std::string_view kScans{"scans"};
    static constexpr std::array<std::string_view, 4> kTables{kUsers, kFolders, kDocuments, kScans};
    // The store file holds every document's fields (a few kilobytes each once encrypted and
    // encoded) but no picture: 64 MB is some twenty thousand documents.
    static constexpr core::files::FileLimit kFileLimit{64ULL * 1024 * 1024, "a store file"};

    // -- the plain header, without the password
    static core::Result<PAccount> openAccountWithStoreURL(const Path& storeURL);
    static core::Result<PAccount> openAccountWithStoreData(core::ByteView storeData);
    // The password against the header's hash; false (no error) for a wrong one, the header's error
    // when it cannot be read. Decrypts nothing.
    static core::Result<bool> checkPassword(std::string_view password, const Path& storeURL);

    // -- the pieces of the file
    static core::Bytes containerFromAccount(const PAccount& account, std::string_view base64EncryptedData);
    static core::Result<std::string> base64EncryptedDataFromDataDictionary(const nlohmann::json& data,
                                                                           std::string_view password);
    static core::Result<nlohmann::json> dataDictionaryFromBase64EncryptedData(std::string_view base64,
                                                                              std::string_view password);

    // -- making and loading
    // For a new account: fails (code 0) when a file is already there. Nothing is read or written.
    static core::Result<std::shared_ptr<PStore>> initCreateWithURL(const Path& storeURL,
                                                                   const PPassword& password);
    // For an existing file: fails (code 0) when there is none. The kind and hint come with the load.
    static core::Result<std::shared_ptr<PStore>> initOpenWithURL(const Path& storeURL,
                                                                 std::string_view password);
    PStore(Path storeURL, PPassword password);
    PStore(const PStore&) = delete;
    PStore& operator=(const PStore&) = delete;
    ~PStore();

    core::Status loadWithError();
    // A missing file starts a new account; otherwise reads, decrypts and parses it. Nothing
    // changes in memory unless the whole load succeeds.
    core::Status loadWithPassword(const PPassword& password, const Path& storeURL);
    // Adopts a decrypted data dictionary as a read of the file would (the same checks of its
    // tables), under a header for the store's password: for data that reaches the store without its
    // file (fuzzing the entity loader). Nothing changes in memory unless the data is accepted.
    core::Status loadWithDataDictionary(nlohmann::json data);
    bool isLoaded() const;

    // -- use
    PEntityStore& user() { return *m_tables[0]; }
    PEntityStore& folder() { return *m_tables[1]; }
    PEntityStore& document() { return *m_tables[2]; }
    PEntityStore& scan() { return *m_tables[3]; }
    // The table under one of the four names, or null.
    PEntityStore* entityStore(std::string_view entriesKey);
    // The whole decrypted data (read-only view, for suggestions and tests).
    const nlohmann::json* data() const { return m_data.get(); }

    // The header as read at load (or made at creation); its settings are changed in place.
    std::optional<PAccount>& account() { return m_account; }
    const std::optional<PAccount>& account() const { return m_account; }
    void updateAccount(PAccount account) { m_account = std::move(account); }
    const PPassword& password() const { return m_password; }
    void setPassword(PPassword password);
    // The text against the open store's password, in memory (constant time). Any thread, without
    // waiting for the account queue: while a password change or a restore renames its store file
    // over this one (the step that decides which password opens the account), the password being
    // swapped in matches as well as the one in force; before that step only the old one matches,
    // after it only the one that won.
    bool checkPassword(std::string_view password) const;
    const Path& storeURL() const { return m_storeURL; }

    // Writes the whole file at storeURL with the store's password.
    core::Status saveWithError();
    core::Status archiveAtURL(const Path& url);
    // A complete store file for that password at the URL: the in-memory settings, the data sealed
    // with fresh salts and IV, and a header hash this store made for the password.
    core::Status archiveAtURL(const Path& url, const PPassword& password);
    // Replaces the store file by a verified one that opens with the password. The file is renamed
    // over the old one, so a failure leaves the old file in place.
    core::Status unarchiveByMovingAtURL(const Path& url, std::string_view password);

    // -- password change, store half
    core::Status prepareChangePassword(const PPassword& password, const Path& tempFileURL);
    // readyPreparedChange() then adoptPreparedChange().
    core::Status commitChangePassword();
    core::Status cancelChangePassword();
    // The two steps of a commit, for a caller that swaps other files between them. The first brings
    // the prepared file up to date and checks that it opens with the new password (nothing on disk
    // of the account changes); the second renames it over the store file and adopts the password.
    core::Status readyPreparedChange();
    core::Status adoptPreparedChange();
    const std::optional<PPassword>& preparedPassword() const { return m_preparedPassword; }
    const std::optional<Path>& preparedTempURL() const { return m_preparedTempURL; }

    // The writer of every store file (tests put a failing one in to play a full disk).
    void setFileWriter(FileWriter writer) { m_writer = std::move(writer); }
    // Successful writes to storeURL so far.
    std::uint64_t writeCount() const { return m_writeCount; }

private:
    struct Loaded;
    static core::Result<Loaded> read(const Path& storeURL, std::string_view password);
    void adopt(Loaded&& loaded, const PPassword& password);
    core::Result<PAccount> headerFor(const PPassword& password);
    // Renames the file at `url` over the store file; a check meanwhile also accepts `incoming`.
    core::Status renameOverStoreSwappingIn(const Path& url, const std::string& incoming);

    Path m_storeURL;
    // Written on the account queue under m_passwordMutex, which checkPassword takes to read from
    // any thread; the account queue reads it without the lock, being its only writer.
    PPassword m_password;
    // The password a rename over the store file is bringing in, while that rename runs.
    std::optional<std::string> m_passwordSwappingIn;
    mutable std::mutex m_passwordMutex;
    std::optional<PAccount> m_account;
    std::shared_ptr<nlohmann::json> m_data;
    std::array<std::unique_ptr<PEntityStore>, 4> m_tables;
    std::optional<PPassword> m_preparedPassword;
    std::optional<Path> m_preparedTempURL;
    std::uint64_t m_preparedAtWrite{0};
    std::uint64_t m_writeCount{0};
    FileWriter m_writer;
    // The header hash this store made for its password, reused by later saves: a hash with a
    // fresh salt costs a key derivation and protects nothing more than the one already made.
    std::optional<PPassword> m_hashedPassword;
    std::string m_headerHash;
};

} // namespace model
