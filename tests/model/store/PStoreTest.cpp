/*
 * Checks a store from creation through loading, saving, password change and archiving, and how it
 * refuses files it cannot use. Content is looked at both through PStore and through separate
 * container code, so a mistake made alike in writing and reading would still show. A store object
 * is first created or opened and then loaded; only after that can its tables be saved. Memory and
 * file are separate, so tests often reopen the file with a second object to see what really
 * reached the disk. Every test works in its own temporary directory.
 */
#include "model/store/PStore.h"

#include "IndependentContainer.h"
#include "StoreTestSupport.h"
#include "model/store/PCryptor.h"
#include "model/store/PProtocol.h"
#include "model/store/PStoreError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using model::PPassword;
using model::PRef;
using model::PStore;
using model::PStoreError;
using storetest::TemporaryDirectory;

// A minimal entry for a table. In the saved data it appears under "object", beside the "ref" it
// was inserted with.
nlohmann::json object(const char* name) {
    return nlohmann::json{{"name", name}};
}

// Loading succeeds although no file exists yet, because a created store starts empty. Tests that
// need the file on disk must save it themselves.
std::shared_ptr<PStore> createLoaded(const core::files::Path& url, const PPassword& password) {
    auto store = PStore::initCreateWithURL(url, password);
    EXPECT_TRUE(store.ok());
    EXPECT_TRUE((*store)->loadWithError().ok());
    return *store;
}

// Takes only the password's text; its kind and hint have to come from the file's header. Opening
// and loading are separate steps, and a wrong password shows only in the second.
std::shared_ptr<PStore> openLoaded(const core::files::Path& url, const std::string& password) {
    auto store = PStore::initOpenWithURL(url, password);
    EXPECT_TRUE(store.ok());
    const auto loaded = (*store)->loadWithError();
    EXPECT_TRUE(loaded.ok()) << loaded.error().describe();
    return *store;
}

// The data part opened with the test's own container code.
nlohmann::json openDataIndependently(const core::files::Path& url, const std::string& password) {
    const auto file = storetest::readJson(url);
    const core::Bytes container = core::base64Decode(file.at("data").get<std::string>());
    const auto plaintext =
        independent::open(independent::Bytes(container.begin(), container.end()), password);
    EXPECT_TRUE(plaintext.has_value());
    return plaintext ? nlohmann::json::parse(plaintext->begin(), plaintext->end()) : nlohmann::json();
}

// A store file assembled by hand: the given header and data, sealed with the test's own code.
void writeStoreFile(const core::files::Path& url, const nlohmann::json& header, const std::string& plaintext,
                    const std::string& password) {
    const auto sealed = independent::seal(independent::Bytes(plaintext.begin(), plaintext.end()), password);
    const nlohmann::json file{{"account", header}, {"data", core::base64Encode(sealed)}};
    storetest::writeText(url, file.dump());
}

TEST(PStore, NewStoreSavesAndOpensAgainForMasterPasswordAndPin) {
    // The pair covers both kinds, with and without a hint, and text beyond ASCII. The leading zero
    // of the PIN survives only if it is handled as text and never as a number.
    const PPassword passwords[] = {PPassword::masterPassword("Мастер пароль", "кот"),
                                   PPassword::pinPassword("0451")};
    for (const auto& password : passwords) {
        TemporaryDirectory directory;
        const auto url = directory / "ob";
        auto store = createLoaded(url, password);
        // The first argument is the entry, the second the ref it is filed under.
        ASSERT_TRUE(store->user()
                        .insert(nlohmann::json{{"folders", {{{"uid", "F"}}}}}, model::PProtocol::userRef())
                        .ok());
        ASSERT_TRUE(
            store->folder().insert(object("Все документы"), model::PProtocol::defaultFolderRef()).ok());
        ASSERT_TRUE(store->saveWithError().ok());

        // The file: exactly a plain header and Base64 data.
        const auto file = storetest::readJson(url);
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file.size(), 2u);
        const auto& header = file.at("account");
        EXPECT_EQ(header.at("passwordType"), password.type());
        EXPECT_EQ(header.at("passwordHash").get<std::string>().size(), 56u);
        // The hint member must be left out when there is none, not written as empty or null.
        EXPECT_EQ(header.contains("passwordHint"), password.hint().has_value());
        // No settings were given, so these are the defaults a new store writes.
        EXPECT_EQ(header.at("settings"),
                  (nlohmann::json{{"passwordGuardInterval", 0}, {"selfDestructionEnabled", true}}));
        const std::string data = file.at("data");
        // The standard Base64 alphabet contains nothing that JSON has to escape.
        EXPECT_EQ(data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        const auto plain = openDataIndependently(url, password.password());
        EXPECT_EQ(plain.at("folders").at(0).at("object").at("name"), "Все документы");
        EXPECT_EQ(plain.at("users").at(0).at("ref"), (nlohmann::json{{"uid", model::PProtocol::kUserUid}}));
        // Tables without entries are written as empty lists. A missing one would make at throw
        // here.
        EXPECT_TRUE(plain.at("documents").empty());
        EXPECT_TRUE(plain.at("scans").empty());

        // A new store object reads it back, taking kind and hint from the header.
        EXPECT_TRUE(*PStore::checkPassword(password.password(), url));
        EXPECT_FALSE(*PStore::checkPassword(password.password() + "1", url));
        auto reopened = openLoaded(url, password.password());
        EXPECT_EQ(reopened->password(), password);
        EXPECT_EQ(reopened->account()->passwordHint(), password.hint());
        auto folder = reopened->folder().openWithRef(model::PProtocol::defaultFolderRef());
        ASSERT_TRUE(folder.ok());
        EXPECT_EQ(*folder, object("Все документы"));
        EXPECT_TRUE(reopened->checkPassword(password.password()));
        // The password is compared as it stands: a trailing space is not trimmed.
        EXPECT_FALSE(reopened->checkPassword(password.password() + " "));
    }
}

// Fresh salts and IV for the data every time; the header hash may be the one this store already made.
TEST(PStore, TwoSavesGiveDifferentFilesThatBothOpen) {
    TemporaryDirectory directory;
    auto store = createLoaded(directory / "ob", PPassword::masterPassword("pw"));
    ASSERT_TRUE(store->saveWithError().ok());
    const auto first = storetest::readBytes(directory / "ob");
    ASSERT_TRUE(store->saveWithError().ok());
    const auto second = storetest::readBytes(directory / "ob");
    // Content and password are the same in both saves, so a difference can come only from the
    // values drawn anew for each save.
    EXPECT_NE(first, second);
    // The header can be read from the bytes alone, without the password.
    const auto firstHeader = PStore::openAccountWithStoreData(first);
    const auto secondHeader = PStore::openAccountWithStoreData(second);
    ASSERT_TRUE(firstHeader.ok() && secondHeader.ok());
    EXPECT_TRUE(firstHeader->checkPassword("pw"));
    EXPECT_TRUE(secondHeader->checkPassword("pw"));
    // The second save replaced the first file, so the kept bytes go to a file of their own to be
    // opened.
    storetest::writeBytes(directory / "first", first);
    openLoaded(directory / "first", "pw");
    openLoaded(directory / "ob", "pw");
}

TEST(PStore, OpensAFileWrittenByAnotherImplementationAndKeepsUnknownMembers) {
    TemporaryDirectory directory;
    // A copy, because the test saves over the file and the fixture must stay as it is.
    ASSERT_TRUE(core::files::copy(DV_TEST_DATA_DIR "/store/account/ob", directory / "ob").ok());
    EXPECT_TRUE(*PStore::checkPassword("fixture-пароль", directory / "ob"));
    auto store = openLoaded(directory / "ob", "fixture-пароль");
    EXPECT_EQ(store->password(), PPassword::masterPassword("fixture-пароль", "подсказка"));
    // Both settings differ from the defaults of a new store, which are 0 and on, so falling back
    // to defaults would be noticed.
    EXPECT_EQ(store->account()->settings()->passwordGuardInterval(), 2);
    EXPECT_FALSE(store->account()->settings()->selfDestructionEnabled());
    auto document = store->document().openWithRef(PRef("6F1C2A52-93B1-4C0E-8E0B-2B7F3C1D9A10"));
    ASSERT_TRUE(document.ok());
    EXPECT_EQ(document->at("type"), 110);

    ASSERT_TRUE(store->saveWithError().ok());
    const auto plain = openDataIndependently(directory / "ob", "fixture-пароль");
    // A member the store has no table for must survive loading and saving, or a save would lose
    // data written by others.
    EXPECT_EQ(plain.at("extra"), (nlohmann::json{{"kept", true}}));
    EXPECT_EQ(storetest::readJson(directory / "ob").at("account").at("settings").at("passwordGuardInterval"),
              2);
}

// Creating needs a free path and opening needs an existing file, and both report a breach with the
// same code. The content does not matter for creating: even a file that is no store blocks it.
TEST(PStore, CreateOverAFileAndOpenOfNothingAreRefused) {
    TemporaryDirectory directory;
    storetest::writeText(directory / "ob", "{}");
    auto created = PStore::initCreateWithURL(directory / "ob", PPassword::masterPassword("pw"));
    ASSERT_FALSE(created.ok());
    EXPECT_TRUE(created.error().is(std::string(PStoreError::kDomain), PStoreError::invalidStoreURL));
    auto opened = PStore::initOpenWithURL(directory / "missing", "pw");
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().is(std::string(PStoreError::kDomain), PStoreError::invalidStoreURL));
    // A missing file is an error and not a plain false, so a caller can tell it from a wrong
    // password.
    auto checked = PStore::checkPassword("pw", directory / "missing");
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().code, PStoreError::invalidStoreURL);
}

TEST(PStore, DamagedOrForeignFilesFailWithAClearErrorAndLoadNothing) {
    TemporaryDirectory directory;
    const auto good = directory / "good";
    auto original = createLoaded(good, PPassword::masterPassword("pw"));
    // This document is what the end of the test looks for, after a reload into the same object has
    // failed.
    ASSERT_TRUE(original->document().insert(object("doc"), PRef::generateRef()).ok());
    ASSERT_TRUE(original->saveWithError().ok());
    const core::Bytes bytes = storetest::readBytes(good);
    const auto file = storetest::readJson(good);
    const std::string data = file.at("data");
    std::string tampered = data;
    // Picking between two letters changes the character whatever it was. The text stays valid
    // Base64 of the same length, so the damage is found by the authentication and not by the
    // decoding.
    tampered[60] = tampered[60] == 'A' ? 'B' : 'A';
    const auto header = file.at("account");
    const std::string crypto(model::PCryptor::kErrorDomain);
    const std::string store(PStoreError::kDomain);

    struct Case {
        const char* name;
        std::string content;
        std::string domain;
        long code;
    };
    // The expected domain shows how far the load got: the Cocoa code for bytes that are not JSON,
    // the store's own codes for JSON of the wrong shape, and the cryptor's codes once the data is
    // handed to it. The foreign bytes pass their length of 10 explicitly, since a plain literal
    // would end at the first zero byte. Cutting 8 characters removes two whole Base64 groups, so
    // the text still decodes but the container does not fit.
    const Case cases[] = {
        {"truncated", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2), core::kCocoaErrorDomain,
         3840},
        {"empty", "", core::kCocoaErrorDomain, 3840},
        {"foreign bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), core::kCocoaErrorDomain, 3840},
        {"json list", "[1,2]", store, PStoreError::damagedStore},
        {"no header", nlohmann::json{{"data", data}}.dump(), store, PStoreError::invalidStoreURL},
        {"no data", nlohmann::json{{"account", header}}.dump(), store, PStoreError::damagedStore},
        {"data not text", nlohmann::json{{"account", header}, {"data", 5}}.dump(), store,
         PStoreError::damagedStore},
        {"tampered data", nlohmann::json{{"account", header}, {"data", tampered}}.dump(), crypto,
         model::PCryptor::authenticationFailed},
        {"data cut short",
         nlohmann::json{{"account", header}, {"data", data.substr(0, data.size() - 8)}}.dump(), crypto,
         model::PCryptor::malformedContainer},
        {"data of nothing", nlohmann::json{{"account", header}, {"data", "!!"}}.dump(), crypto,
         model::PCryptor::malformedContainer},
    };
    for (const auto& c : cases) {
        storetest::writeText(directory / "ob", c.content);
        // Constructed directly, so that it is the load which meets the bad content.
        auto store = std::make_shared<PStore>(directory / "ob", PPassword::masterPassword("pw"));
        const auto loaded = store->loadWithError();
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_TRUE(loaded.error().is(c.domain, c.code)) << c.name << ": " << loaded.error().describe();
        EXPECT_FALSE(loaded.error().message.empty()) << c.name;
        EXPECT_FALSE(store->isLoaded()) << c.name;
    }

    // Sealed correctly but holding something other than the tables.
    const std::pair<const char*, std::string> plaintexts[] = {
        {"not json", "hello"}, {"not a dictionary", "[]"}, {"table not a list", R"({"users":{}})"}};
    // The password is right and the decryption succeeds, so only the check of the plaintext can
    // refuse these.
    for (const auto& [name, plaintext] : plaintexts) {
        writeStoreFile(directory / "ob", header, plaintext, "pw");
        auto store = std::make_shared<PStore>(directory / "ob", PPassword::masterPassword("pw"));
        const auto loaded = store->loadWithError();
        ASSERT_FALSE(loaded.ok()) << name;
        EXPECT_FALSE(store->isLoaded()) << name;
    }

    // A failed reload keeps what the store held.
    const auto failed = original->loadWithPassword(PPassword::masterPassword("pw"), directory / "ob");
    // The file still holds the last plaintext of the loop, whose "users" is a dictionary, so the
    // load fails although the password is right.
    EXPECT_FALSE(failed.ok());
    // The new content must be checked completely before it replaces the old, or the document would
    // be gone by now.
    EXPECT_EQ(original->document().count(), 1u);
}

TEST(PStore, WrongPasswordFailsAtDecryptionAndLeavesTheStoreUnloaded) {
    TemporaryDirectory directory;
    auto store = createLoaded(directory / "ob", PPassword::pinPassword("1234"));
    ASSERT_TRUE(store->saveWithError().ok());
    // Opening does not test the password, so this succeeds and can be dereferenced at once.
    auto wrong = *PStore::initOpenWithURL(directory / "ob", "4321");
    const auto loaded = wrong->loadWithError();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().code, model::PCryptor::authenticationFailed);
    EXPECT_FALSE(wrong->isLoaded());
    // A store that never loaded has no content. Letting it save would replace the good file with
    // an empty one under the wrong password.
    EXPECT_FALSE(wrong->saveWithError().ok());
    EXPECT_EQ(wrong->saveWithError().error().code, PStoreError::notLoaded);
}

TEST(PStore, FailedWriteLeavesThePreviousFileWhole) {
    TemporaryDirectory directory;
    auto store = createLoaded(directory / "ob", PPassword::masterPassword("pw"));
    ASSERT_TRUE(store->document().insert(object("first"), PRef("A")).ok());
    ASSERT_TRUE(store->saveWithError().ok());
    const auto before = storetest::readBytes(directory / "ob");

    // This writer fails without touching the path, as a full disk would, and its error must reach
    // the caller unchanged.
    store->setFileWriter([](const core::files::Path& path, core::ByteView) {
        return core::Status(core::Error::posix(ENOSPC, "write " + path.string()));
    });
    ASSERT_TRUE(store->document().insert(object("second"), PRef("B")).ok());
    const auto failed = store->saveWithError();
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().is(core::kPosixErrorDomain, ENOSPC));
    EXPECT_EQ(storetest::readBytes(directory / "ob"), before);
    // One document: the file of the first save, without the entry that could not be written.
    EXPECT_EQ(openLoaded(directory / "ob", "pw")->document().count(), 1u);

    // The memory still holds the change, so the next good save writes it.
    store->setFileWriter([](const core::files::Path& path, core::ByteView bytes) {
        return core::files::writeFileAtomically(path, bytes);
    });
    ASSERT_TRUE(store->saveWithError().ok());
    // Two documents: nothing had to be inserted again after the failure.
    EXPECT_EQ(openLoaded(directory / "ob", "pw")->document().count(), 2u);
}

TEST(PStore, PasswordChangeIsPreparedThenCommitted) {
    TemporaryDirectory directory;
    auto store = createLoaded(directory / "ob", PPassword::masterPassword("old", "old hint"));
    ASSERT_TRUE(store->document().insert(object("doc"), PRef("A")).ok());
    ASSERT_TRUE(store->saveWithError().ok());
    // The directory must exist beforehand, because preparing fails when the target's directory is
    // missing.
    ASSERT_TRUE(core::files::createDirectories(directory / "temp").ok());
    const PPassword pin = PPassword::pinPassword("9876", "год");

    // Committing without a preparation is an error of its own, while cancelling without one
    // succeeds.
    const auto committedBefore = store->commitChangePassword();
    ASSERT_FALSE(committedBefore.ok());
    EXPECT_EQ(committedBefore.error().code, PStoreError::nothingPrepared);

    // Writes a complete file under the new password at the second path. The store file and the
    // password in memory stay as they are until the commit.
    ASSERT_TRUE(store->prepareChangePassword(pin, directory / "temp" / "ob").ok());
    EXPECT_TRUE(*PStore::checkPassword("old", directory / "ob")); // nothing changed yet
    EXPECT_TRUE(*PStore::checkPassword("9876", directory / "temp" / "ob"));
    EXPECT_TRUE(store->checkPassword("old"));
    EXPECT_FALSE(store->checkPassword("9876")) << "prepared, not decided: the old password only";
    // A save between the two halves is not undone by the commit.
    ASSERT_TRUE(store->document().insert(object("late"), PRef("B")).ok());
    ASSERT_TRUE(store->saveWithError().ok());

    const auto committed = store->commitChangePassword();
    ASSERT_TRUE(committed.ok()) << committed.error().describe();
    // The prepared file is moved into place, not copied, so no second file under the new password
    // is left.
    EXPECT_FALSE(core::files::exists(directory / "temp" / "ob"));
    EXPECT_FALSE(*PStore::checkPassword("old", directory / "ob"));
    EXPECT_FALSE((*PStore::initOpenWithURL(directory / "ob", "old"))->loadWithError().ok());
    auto reopened = openLoaded(directory / "ob", "9876");
    EXPECT_EQ(reopened->password(), pin);
    // Entries A and B: the second was inserted only after the file had been prepared, so the
    // commit must not put back the older state.
    EXPECT_EQ(reopened->document().count(), 2u);
    EXPECT_EQ(store->password(), pin);
    EXPECT_TRUE(store->checkPassword("9876"));
    EXPECT_FALSE(store->checkPassword("old"));
    // The object itself has to use the new password from here on, or its next save would bring the
    // old one back.
    ASSERT_TRUE(store->saveWithError().ok());
    EXPECT_TRUE(*PStore::checkPassword("9876", directory / "ob"));
}

TEST(PStore, ACommitThatCannotMoveTheFileInKeepsTheVerifiedFileAndTheOldPassword) {
    TemporaryDirectory directory;
    auto store = createLoaded(directory / "ob", PPassword::masterPassword("old"));
    ASSERT_TRUE(store->saveWithError().ok());
    const PPassword next = PPassword::masterPassword("new", "hint");
    ASSERT_TRUE(store->prepareChangePassword(next, directory / "prepared").ok());
    // Kept to show that a failed commit leaves the prepared file byte for byte as it was.
    const auto prepared = storetest::readBytes(directory / "prepared");

    // Something that no file can be renamed over now stands where the store file was.
    ASSERT_TRUE(core::files::removeAll(directory / "ob").ok());
    // A file cannot be renamed over a directory, and the entry inside keeps this one from being
    // empty.
    ASSERT_TRUE(core::files::createDirectories(directory / "ob" / "occupied").ok());
    ASSERT_FALSE(store->commitChangePassword().ok());
    EXPECT_EQ(storetest::readBytes(directory / "prepared"), prepared);
    EXPECT_TRUE(*PStore::checkPassword("new", directory / "prepared"));
    // The preparation stays in force after the failure, which is what allows the second commit
    // below without preparing again.
    EXPECT_EQ(store->preparedPassword(), next);
    EXPECT_TRUE(store->checkPassword("old"));
    EXPECT_FALSE(store->checkPassword("new")) << "a rename that failed lets the new password in no more";

    // Once the way is clear the same preparation commits.
    ASSERT_TRUE(core::files::removeAll(directory / "ob").ok());
    // With the old file gone, the prepared file alone becomes the store on disk.
    ASSERT_TRUE(store->commitChangePassword().ok());
    EXPECT_FALSE(core::files::exists(directory / "prepared"));
    EXPECT_EQ(openLoaded(directory / "ob", "new")->password(), next);
}

// Cancelling leaves no preparation behind and succeeds whether or not there was one, so callers
// need not check first.
TEST(PStore, CancelRemovesThePreparedFileAndMayBeRepeated) {
    TemporaryDirectory directory;
    auto store = createLoaded(directory / "ob", PPassword::masterPassword("old"));
    ASSERT_TRUE(store->saveWithError().ok());
    EXPECT_TRUE(store->cancelChangePassword().ok()); // nothing prepared
    ASSERT_TRUE(store->prepareChangePassword(PPassword::masterPassword("new"), directory / "prepared").ok());
    EXPECT_TRUE(core::files::exists(directory / "prepared"));
    EXPECT_TRUE(store->cancelChangePassword().ok());
    EXPECT_TRUE(store->cancelChangePassword().ok());
    EXPECT_FALSE(core::files::exists(directory / "prepared"));
    EXPECT_FALSE(store->preparedPassword().has_value());
    EXPECT_TRUE(store->checkPassword("old"));
    EXPECT_TRUE(*PStore::checkPassword("old", directory / "ob"));

    // A preparation that cannot write is cancelled at once.
    const auto failed =
        store->prepareChangePassword(PPassword::masterPassword("new"), directory / "no" / "ob");
    // The directory "no" does not exist, so the file cannot be written. No prepared password may
    // remain, since there is no file for it to be committed with.
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(store->preparedPassword().has_value());
}

// Restoring from an archive replaces the store file, the content in memory and the password
// together, and only after the archive has been opened with the given password. Until then both
// files must stay untouched.
TEST(PStore, UnarchiveVerifiesBeforeReplacing) {
    TemporaryDirectory directory;
    auto store = createLoaded(directory / "ob", PPassword::masterPassword("mine"));
    ASSERT_TRUE(store->saveWithError().ok());
    const auto before = storetest::readBytes(directory / "ob");

    // Differs from the first store in kind, password and hint, so each of them shows which store
    // was adopted.
    auto other = createLoaded(directory / "other", PPassword::pinPassword("1111", "h"));
    ASSERT_TRUE(other->document().insert(object("restored"), PRef("R")).ok());
    // The entry was never saved to this store's own file, so the archive is written from what is
    // in memory.
    ASSERT_TRUE(other->archiveAtURL(directory / "archive").ok());

    // A missing archive has its own code, different from that of a missing store file.
    const auto missing = store->unarchiveByMovingAtURL(directory / "nothing", "1111");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, PStoreError::unarchiveURLInvalid);
    const auto wrong = store->unarchiveByMovingAtURL(directory / "archive", "2222");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(storetest::readBytes(directory / "ob"), before);
    EXPECT_TRUE(core::files::exists(directory / "archive"));

    ASSERT_TRUE(store->unarchiveByMovingAtURL(directory / "archive", "1111").ok());
    EXPECT_FALSE(core::files::exists(directory / "archive"));
    // Only the text was passed in, so kind and hint come from the archive's header.
    EXPECT_EQ(store->password(), PPassword::pinPassword("1111", "h"));
    // The object holds the restored entry without being loaded again; the next check shows the
    // same for the file.
    EXPECT_EQ(store->document().count(), 1u);
    EXPECT_EQ(openLoaded(directory / "ob", "1111")->document().count(), 1u);
}

TEST(PStore, DecryptedDataIsCheckedAsAReadWouldBeforeItIsAdopted) {
    TemporaryDirectory directory;
    // Not loaded from any file: the test hands it dictionaries that are already decrypted.
    PStore store(directory / "ob", PPassword::pinPassword("1234"));
    struct Case {
        const char* data;
        bool accepted;
    };
    // The order matters, because all cases go to the same object. The first four are refused while
    // it is still unloaded, the next two are adopted one after the other, and the last is refused
    // with content in place. The accepted folder entry has neither "ref" nor "object", so entries
    // are not held to that form here.
    const Case cases[] = {
        {R"([])", false},
        {R"("text")", false},
        {R"({"scans": {}})", false},
        {R"({"users": [1], "documents": "x"})", false},
        {R"({})", true},
        {R"({"folders": [{"name": "a"}], "extra": 5})", true},
        {R"({"users": {}})", false}, // and what was adopted before stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const auto loaded = store.loadWithDataDictionary(nlohmann::json::parse(c.data));
        EXPECT_EQ(loaded.ok(), c.accepted);
    }
    ASSERT_TRUE(store.isLoaded());
    // This is the folder of the sixth case, which the refused seventh must not have cleared.
    EXPECT_EQ(store.folder().count(), 1u);
    EXPECT_EQ(store.user().count(), 0u) << "a missing table starts empty";
    EXPECT_EQ(store.data()->at("extra"), 5) << "other members are kept";
    // The dictionary carries no password, so the one given at construction stays.
    EXPECT_EQ(store.password().password(), "1234");
    EXPECT_FALSE(core::files::exists(directory / "ob")) << "nothing is written";
}

} // namespace
