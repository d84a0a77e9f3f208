// The older release's iCloud side: the token folder map, the iCloud store's place, the merge of the
// two stores, the iCloud scans over the container's query, and conversions of trees with both
// stores and both scan roots, read back from the new account's files.

#include "ConversionTestSupport.h"
#include "LegacyTestSupport.h"
#include "legacy/core/CoreDataController.h"
#include "legacy/core/DocumentScanRepository.h"
#include "legacy/core/ICloudStore.h"
#include "legacy/core/PropertyList.h"
#include "legacy/core/TokenFolderMap.h"
#include "model/documents/DScan.h"
#include "model/store/DContext.h"
#include "model/store/PImageStore.h"
#include "platform/core/Uuid.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using legacy::CoreDataController;
using legacy::Document;
using legacy::ICloudStore;
using legacy::LegacyValue;
using legacy::TokenFolderMap;

// The first check leaves only hexadecimal digits and hyphens, so looking for the letters a to f is
// enough to rule out lower case.
bool isUpperUuid(const std::string& text) {
    return core::isUuidString(text) && text.find_first_of("abcdef") == std::string::npos;
}

TEST(TokenFolderMapTest, EveryIdentityKeepsItsOwnFolderAndTheOlderSystemPathStays) {
    testing_support::TemporaryDirectory scratch;
    const auto documents = scratch.path() / "Documents";
    const auto stores = documents / "SandboxStores";
    ASSERT_TRUE(core::files::createDirectories(scratch.path() / "first").ok());
    ASSERT_TRUE(core::files::createDirectories(scratch.path() / "second").ok());
    // The store follows later changes to this container, which the test uses to switch identities
    // by switching folders. The container must therefore outlive the stores built on it.
    services::CloudContainer container;
    container.setFolder(scratch.path() / "first");
    const ICloudStore store(documents, {}, nullptr, container);

    // Asking whether a store is there makes no folder and writes no map.
    EXPECT_FALSE(store.existsOnDisk());
    EXPECT_FALSE(core::files::exists(stores));

    // Unlike existsOnDisk(), asking for the URL has an effect: it creates the identity's folder
    // and records it in the map. Code that only wants to know whether there is a store should not
    // ask for the URL.
    const auto first = store.url();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->filename(), "iCloudStore.sqlite");
    const auto firstFolder = first->parent_path();
    EXPECT_EQ(firstFolder.parent_path(), stores);
    EXPECT_TRUE(isUpperUuid(firstFolder.filename().string())) << firstFolder;
    EXPECT_TRUE(core::files::isDirectory(firstFolder));
    EXPECT_EQ(store.url(), first); // stable
    // Any bytes will do, since existsOnDisk() looks for the file and does not open it as a
    // database.
    ASSERT_TRUE(core::files::writeFileAtomically(*first, std::string_view("store")).ok());
    EXPECT_TRUE(store.existsOnDisk());

    container.setFolder(scratch.path() / "second");
    const auto second = store.url();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->parent_path(), firstFolder);
    EXPECT_TRUE(isUpperUuid(second->parent_path().filename().string()));
    EXPECT_FALSE(store.existsOnDisk());       // the second identity has no store yet
    EXPECT_TRUE(core::files::isFile(*first)); // the first one's is untouched

    // Reads the map through a separate object, so the entries must have reached the disk and not
    // just the store's memory.
    auto map = TokenFolderMap(stores).read();
    ASSERT_TRUE(map.ok());
    ASSERT_EQ(map->size(), 2u);
    EXPECT_EQ(map->at(*container.ubiquityIdentityToken()), second->parent_path().filename().string());

    // Returning to the first identity finds its old folder again. A new folder here would cut the
    // user off from the store already written.
    container.setFolder(scratch.path() / "first");
    EXPECT_EQ(store.url(), first);
    EXPECT_TRUE(store.existsOnDisk());

    // Without a container there is no identity to look up, so there is no URL and no store, even
    // though both folders are still on the disk.
    container.setEnabled(false);
    EXPECT_FALSE(store.url().has_value());
    EXPECT_FALSE(store.existsOnDisk());
    container.setEnabled(true);

    // The last argument is the system version. For 5.1.1 the store lies directly in the stores
    // folder, without one per identity. The 10.0 case guards the comparison: as text "10.0" sorts
    // before "5.1.1", so the parts must be compared as numbers.
    const ICloudStore older(documents, {}, nullptr, container, "5.1.1");
    EXPECT_EQ(older.url(), stores / "iCloudStore.sqlite");
    const ICloudStore newer(documents, {}, nullptr, container, "10.0");
    EXPECT_EQ(newer.url(), first);
}

TEST(TokenFolderMapTest, TheArchiveReadsBackAndADamagedMapIsSetAsideNeverOverwritten) {
    const TokenFolderMap::Map written{{"token one", "6F1D2C3B-0000-4000-8000-000000000001"},
                                      {"token two", "6F1D2C3B-0000-4000-8000-000000000002"}};
    const auto archive = TokenFolderMap::archive(written);
    EXPECT_EQ(TokenFolderMap::unarchive(archive).valueOr({}), written);

    // Archiving accepts a folder name that climbs out of the stores folder; it is the reading side
    // that must refuse it, since the name would otherwise become part of a path.
    const auto escaping = TokenFolderMap::archive({{"token", "../Scans"}});
    struct Case {
        const char* name;
        core::Bytes bytes;
    };
    const Case cases[] = {
        {"not a property list", core::Bytes{'n', 'o', 'p', 'e'}},
        {"a property list of another shape",
         legacy::PropertyList::fromStrings({"a", "b"}).serialize(legacy::PropertyList::Format::xml)},
        {"a folder that leads out", escaping},
        {"cut short",
         core::Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(archive.size() / 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for every case, so the count of files set aside starts at zero.
        testing_support::TemporaryDirectory stores;
        const auto file = stores.path() / TokenFolderMap::kFileName;
        ASSERT_TRUE(core::files::writeFileAtomically(file, core::ByteView(c.bytes)).ok());
        TokenFolderMap map(stores.path());
        EXPECT_FALSE(map.read().ok());
        EXPECT_FALSE(map.existingFolder("token").has_value());
        EXPECT_EQ(testing_support::readBytes(file).valueOr({}), c.bytes); // looking changed nothing

        // This is the call that may write. It moves the unreadable file aside with its bytes
        // unchanged and starts a new map that holds only the requested token. The two lookups
        // before it fail without touching the file.
        const auto folder = map.folderForUbiquityToken("token");
        ASSERT_TRUE(folder.ok()) << folder.error().describe();
        EXPECT_TRUE(isUpperUuid(*folder));
        // Has to be an ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(map.setAsideFiles().size(), 1u);
        EXPECT_EQ(testing_support::readBytes(map.setAsideFiles().front()).valueOr({}), c.bytes);
        const auto fresh = map.read();
        ASSERT_TRUE(fresh.ok());
        EXPECT_EQ(*fresh, (TokenFolderMap::Map{{"token", *folder}}));
    }
}

// Here the position may be missing too, so that the order of such documents can be tested.
// "synchronized" starts at 0, as a true flag must come from the merge.
Document document(std::string_view entity, std::int64_t key, std::optional<std::int64_t> timestamp,
                  std::optional<std::int64_t> position, std::string name) {
    Document d(*legacy::LegacyEntities::find(entity), key);
    if (timestamp)
        d.setValue("timestamp", LegacyValue(*timestamp));
    if (position)
        d.setValue("position", LegacyValue(*position));
    d.setValue("name", LegacyValue(std::move(name)));
    d.setValue("synchronized", LegacyValue(std::int64_t{0}));
    return d;
}

TEST(StoreMergeTest, EveryDocumentOnceWithTheLocalValuesInPositionOrderNoneFirst) {
    using Seen = std::vector<std::pair<std::string, bool>>;
    // The lists are given in each store's own order, because that order decides between documents
    // with equal positions.
    struct Case {
        const char* name;
        std::vector<Document> local; // in the local store's order
        std::vector<Document> iCloud;
        Seen expected; // name, synchronized
    };
    // The first row has keys 1 and 7 but one timestamp, so it is one document, and it keeps the
    // local position 3. The second has equal keys and different timestamps, so both stay. In the
    // row with timestamp 300 twice in iCloud, the later values win and only one document remains.
    // Where a passport and a note share timestamp 100, the local passport stays: the kind plays no
    // part in the match.
    const Case cases[] = {
        {"one timestamp in both: the local values, synchronized",
         {document("Passport", 1, 100, 3, "local")},
         {document("Passport", 7, 100, 0, "cloud")},
         {{"local", true}}},
        {"only in one store: taken as it is",
         {document("Notes", 1, 100, 1, "local")},
         {document("Notes", 1, 200, 0, "cloud")},
         {{"cloud", false}, {"local", true}}},
        {"no position comes first, then by position",
         {document("Notes", 1, 100, 1, "local 1"), document("Inn", 2, 101, std::nullopt, "local none")},
         {document("Notes", 1, 200, std::nullopt, "cloud none"), document("Notes", 2, 201, 0, "cloud 0")},
         {{"local none", true}, {"cloud none", false}, {"cloud 0", false}, {"local 1", true}}},
        {"equal positions: the local documents first, each store in its order",
         {document("Notes", 1, 100, 2, "local a"), document("Notes", 2, 101, 2, "local b")},
         {document("Notes", 1, 200, 2, "cloud a"), document("Notes", 2, 201, 2, "cloud b")},
         {{"local a", true}, {"local b", true}, {"cloud a", false}, {"cloud b", false}}},
        {"one timestamp twice in iCloud only: once, with the later values",
         {},
         {document("Notes", 1, 300, 4, "cloud first"), document("Notes", 2, 300, 1, "cloud later")},
         {{"cloud later", false}}},
        {"one timestamp in both, of another kind in iCloud: the local document",
         {document("Passport", 1, 100, 0, "local passport")},
         {document("Notes", 1, 100, 0, "cloud note")},
         {{"local passport", true}}},
        {"no timestamp: never matched, both kept",
         {document("Inn", 1, std::nullopt, 0, "local")},
         {document("Inn", 1, std::nullopt, 0, "cloud")},
         {{"local", true}, {"cloud", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        for (const auto& d : CoreDataController::mergedDocuments(c.local, c.iCloud))
            seen.emplace_back(d.name().value_or("?"), d.synchronized().value_or(false));
        EXPECT_EQ(seen, c.expected);
    }
}

// An older release's tree with both stores and both scan roots, and a container of its own.
class ICloudTreeTest : public conversion_testing::ConversionTest {
protected:
    // The order matters. The base class prepares the scratch folder first, the container's folder
    // must exist before it is set, and writing the tree needs the container's identity token,
    // which is dereferenced there unchecked.
    void SetUp() override {
        ConversionTest::SetUp();
        ASSERT_TRUE(core::files::createDirectories(containerFolder()).ok());
        container.setFolder(containerFolder());
        writeICloudTree();
    }

    // Also used to start again in the middle of a test, so the old documents are removed first and
    // nothing of an earlier round is left among them. Damaged scans are switched off, so that
    // every loss a test counts is one it caused itself.
    void writeICloudTree() {
        legacy_fixture::LegacyFixtureMaker::Options options;
        options.seed = seed;
        options.passwords = passwords;
        options.damagedScans = false;
        options.iCloud = legacy_fixture::LegacyFixtureMaker::Options::ICloud{
            containerFolder(), *container.ubiquityIdentityToken(), "another account"};
        if (core::files::exists(oldDocuments())) {
            ASSERT_TRUE(core::files::removeAll(oldDocuments()).ok());
        }
        auto written = legacy_fixture::LegacyFixtureMaker::write(oldDocuments(), options);
        ASSERT_TRUE(written.ok()) << written.error().describe();
        manifest = std::move(*written);
    }

    core::files::Path containerFolder() const { return scratch.path() / "iCloud"; }
    core::files::Path iCloudScans() const { return containerFolder() / "DorvellaScans"; }

    // The scan files the manifest marks as never downloaded, each made a placeholder again where
    // an earlier download brought it to the device.
    std::vector<core::files::Path> markCloudOnly() {
        // The checks in this helper are EXPECTs because it returns a value, and the fatal ASSERT
        // macros work only in functions that return void.
        std::vector<core::files::Path> marked;
        for (const auto& [folder, entry] : manifest["iCloud"]["scans"].items())
            for (const auto& item : entry["items"])
                if (item.value("cloudOnly", false)) {
                    // Normalised, since the tests hand the same path back to the container to find
                    // its item and count its download requests.
                    const auto url =
                        (iCloudScans() / folder / item["file"].get<std::string>()).lexically_normal();
                    // In a newly written tree only the placeholder is there and nothing needs
                    // evicting. After a test has downloaded the scan, eviction turns the file back
                    // into a placeholder.
                    if (core::files::isFile(url)) {
                        EXPECT_TRUE(container.evictUbiquitousItem(url).ok());
                    }
                    EXPECT_TRUE(core::files::isFile(services::CloudContainer::placeholderURL(url)));
                    marked.push_back(url);
                }
        return marked;
    }

    // As pumpUntil, with the clock of the main loop moving, so that its timers come due.
    static bool pumpWithTimers(const std::function<bool()>& done) {
        // At most 3000 rounds of 0.05 on the loop's clock, 150 in all, which leaves ample room for
        // the default download wait of 5.0. The short real sleep gives the background queues time
        // to work between rounds.
        for (int i = 0; i < 3000 && !done(); ++i) {
            core::RunLoop::main().runFor(0.05);
            core::RunLoop::main().runUntilIdle();
            if (!done())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    std::shared_ptr<legacy::AppDocumentList> makeOldData(double downloadWait = 5.0) {
        auto list = legacy::AppDocumentList::create(oldDocuments(), passwords, nullptr, container);
        // Must be set before the load, which is what starts the wait for downloads.
        list->documentScanRepository()->setDownloadWaitForTesting(downloadWait);
        return list;
    }

    // Returns when documents and scans are both loaded. With a small wait the load also ends when
    // a download never finishes, which the tests of incomplete trees rely on.
    std::shared_ptr<legacy::AppDocumentList> loadedICloudData(double downloadWait = 5.0) {
        auto list = makeOldData(downloadWait);
        list->loadTryUseiCloud(true);
        EXPECT_TRUE(pumpWithTimers([&] { return list->isFullLoadedWithScans(); }));
        return list;
    }

    // The names the account should hold after a whole conversion: the local documents with their
    // values, the iCloud ones not in the local store, in position order (none first; on equal
    // positions the local ones first).
    std::vector<std::optional<std::string>> expectedNames() const {
        // Works out the expected order from the manifest alone, without the controller's merge, so
        // that a mistake in the merge cannot hide in the expectation.
        struct Entry {
            std::optional<std::int64_t> position;
            std::optional<std::string> name;
        };
        std::vector<Entry> entries;
        std::set<std::int64_t> local;
        const auto entryOf = [](const nlohmann::json& d) {
            const auto& values = d["values"];
            Entry e;
            // Asked first because operator[] on a const json value must not be given a key that is
            // missing.
            if (values.contains("position"))
                e.position = values["position"]["number"].get<std::int64_t>();
            if (values.contains("name"))
                e.name = values["name"]["text"].get<std::string>();
            return e;
        };
        for (const auto& d : manifest["documents"]) {
            entries.push_back(entryOf(d));
            if (d["values"].contains("timestamp"))
                local.insert(d["values"]["timestamp"]["number"].get<std::int64_t>());
        }
        // Relies on every iCloud document in the manifest having a timestamp. Local documents
        // without one were added above but are not in the set, so they match nothing.
        for (const auto& d : manifest["iCloud"]["documents"])
            if (!local.contains(d["values"]["timestamp"]["number"].get<std::int64_t>()))
                entries.push_back(entryOf(d));
        // The sort must be stable: local entries were added first and so stay ahead of iCloud ones
        // with an equal position. Two entries without a position compare as equal, which keeps the
        // comparison a valid ordering.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.position.has_value() != b.position.has_value())
                return !a.position.has_value();
            return a.position && *a.position < *b.position;
        });
        std::vector<std::optional<std::string>> names;
        for (const auto& e : entries) {
            // The converter puts plain spaces in place of no-break spaces in names, so the
            // expectation does the same. In UTF-8 that character takes two bytes, hence the length
            // of 2 in the replacement.
            auto name = e.name;
            if (name)
                for (std::size_t at; (at = name->find("\u00A0")) != std::string::npos;)
                    name->replace(at, 2, " ");
            names.push_back(name);
        }
        return names;
    }

    std::vector<std::optional<std::string>> accountNames() const {
        std::vector<std::optional<std::string>> names;
        for (const auto& d : accountDocuments())
            names.push_back(d->name());
        return names;
    }

    // The stored pictures of the account document named so, read from the account's files.
    std::vector<core::Bytes> storedScans(const std::string& name) const {
        // Scans without an image, a reference or a context are passed over, and so are pictures
        // that do not open. A loss therefore appears as a shorter list when the hashes are
        // compared with the manifest.
        std::vector<core::Bytes> pictures;
        for (const auto& d : accountDocuments()) {
            if (d->name() != name)
                continue;
            for (const auto& scan : d->scans()) {
                auto ref = scan->image() ? scan->image()->ref() : std::nullopt;
                if (!ref || !scan->image()->context())
                    continue;
                auto bytes = scan->image()->context()->imageStore().openImageDataWithRef(*ref);
                if (bytes)
                    pictures.push_back(std::move(*bytes));
            }
        }
        return pictures;
    }

    std::vector<std::string> iCloudPictureHashes(const std::string& folder) const {
        std::vector<std::string> hashes;
        for (const auto& item : manifest["iCloud"]["scans"][folder]["items"])
            hashes.push_back(item["image"]["sha256"].get<std::string>());
        return hashes;
    }

    static std::vector<std::string> hashes(const std::vector<core::Bytes>& pictures) {
        std::vector<std::string> result;
        for (const auto& picture : pictures)
            result.push_back(legacy_testing::sha256Hex(picture));
        return result;
    }

    // Returned as text because it serves as the name of the document's scan folder and as the key
    // of that folder in the manifest.
    std::string timestampOf(const nlohmann::json& d) const {
        return std::to_string(d["values"]["timestamp"]["number"].get<std::int64_t>());
    }

    // Lists from makeOldData() react to later changes of this object, such as switching it off, so
    // no test may keep one beyond the fixture.
    services::CloudContainer container;
};

TEST_F(ICloudTreeTest, TheRepositoryWaitsForDownloadsAndReadsOnlyWhatIsOnTheDevice) {
    const auto marked = markCloudOnly();
    ASSERT_EQ(marked.size(), 1u);
    // The third iCloud document is the one with the scan that exists only as a placeholder; it has
    // three scans in all.
    const auto passportTimestamp = std::stoll(timestampOf(manifest["iCloud"]["documents"][2]));

    // Only the placeholder is on the device: the query reports the scan as not downloaded.
    {
        // A second container over the same folder has no memory of transfers, so what it reports
        // comes from the files on the disk.
        services::CloudContainer fresh;
        fresh.setFolder(containerFolder());
        const auto items = fresh.items(marked[0].string());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].isDownloaded, false);
        EXPECT_FALSE(core::files::exists(marked[0]));
    }

    // Downloaded while the repository waits: every scan comes.
    {
        auto list = makeOldData();
        const auto& repository = list->documentScanRepository();
        list->loadTryUseiCloud(true);
        // Uses the pump that leaves the loop's clock alone. With moving timers the download wait
        // could run out before the test has seen that the repository is still waiting.
        ASSERT_TRUE(conversion_testing::pumpUntil([&] { return container.downloadRequests(marked[0]) > 0; }));
        core::RunLoop::main().runUntilIdle();
        EXPECT_FALSE(repository->loaded()); // gathered, but a download is asked for
        container.advanceTransfers(1 << 30);
        ASSERT_TRUE(pumpWithTimers([&] { return repository->loaded(); }));
        // One request is enough for the whole wait; the repository must not ask again each time it
        // looks.
        EXPECT_EQ(container.downloadRequests(marked[0]), 1);
        EXPECT_TRUE(core::files::isFile(marked[0]));
        EXPECT_FALSE(core::files::exists(services::CloudContainer::placeholderURL(marked[0])));
        const auto listing = repository->fetchScansForDocumentId(passportTimestamp);
        ASSERT_TRUE(listing.ok());
        EXPECT_EQ(listing->scans.size(), 3u);
        EXPECT_TRUE(listing->problems.empty());
    }

    // Never downloaded: loaded after the wait, the scan left out and said so.
    markCloudOnly();
    // The download is asked for but never moves, so only the end of the short wait can finish the
    // load. That is no error: the listing succeeds with the two scans on the device and one
    // problem for the third.
    container.setStalled(true);
    const auto list = loadedICloudData(0.2);
    const auto& repository = list->documentScanRepository();
    const auto listing = repository->fetchScansForDocumentId(passportTimestamp);
    ASSERT_TRUE(listing.ok());
    EXPECT_EQ(listing->scans.size(), 2u);
    ASSERT_EQ(listing->problems.size(), 1u);
    EXPECT_NE(listing->problems[0].find("still in iCloud"), std::string::npos);

    // A list still in the cloud: nothing of the document, and said so.
    const auto copyTimestamp = timestampOf(manifest["iCloud"]["documents"][0]);
    // Sets the state by hand, so the list file counts as not downloaded. The loop then has to run
    // for the change to reach the repository.
    services::CloudTransferState state;
    state.downloaded = false;
    container.setTransferState((iCloudScans() / copyTimestamp / "List.sca").lexically_normal(), state);
    core::RunLoop::main().runUntilIdle();
    const auto listOnly = repository->fetchScansForDocumentId(std::stoll(copyTimestamp));
    ASSERT_TRUE(listOnly.ok());
    EXPECT_TRUE(listOnly->scans.empty());
    EXPECT_EQ(listOnly->problems.size(), 1u);

    // A document without scans in the container: its local scans.
    std::int64_t negative = 0;
    std::size_t negativeCount = 0;
    for (const auto& [folder, entry] : manifest["scans"].items())
        if (std::stoll(folder) < negative) {
            negative = std::stoll(folder);
            negativeCount = entry["items"].size();
        }
    ASSERT_LT(negative, 0);
    const auto local = repository->fetchScansForDocumentId(negative);
    ASSERT_TRUE(local.ok());
    ASSERT_EQ(local->scans.size(), negativeCount);
    // Two levels above a scan file, past the folder named after the document, lies the scan root;
    // this shows that the local root was used and not the container's.
    EXPECT_EQ(local->scans.front().url().parent_path().parent_path(), oldScans());

    // The container gone: an error, never an empty listing.
    container.setEnabled(false);
    EXPECT_FALSE(repository->fetchScansForDocumentId(passportTimestamp).ok());
}

TEST_F(ICloudTreeTest, BothStoresAndBothScanRootsConvertEveryDocumentOnceAndAllOldFilesGo) {
    // The scan that was never on this device arrives while the conversion waits for it.
    ASSERT_EQ(markCloudOnly().size(), 1u);
    // Transfers must be running before the list is loaded, since the load waits only a limited
    // time for the missing scan.
    container.startTransfers(64.0 * 1024 * 1024, 20.0);
    const auto outcome = convert(makeJob(loadedICloudData()));
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->kind, legacy::ConversionJob::Outcome::Kind::converted)
        << (outcome->error ? outcome->error->describe() : "") << " / " << outcome->report.problems.size();
    // Everything below is read after signing in afresh, so it checks what was saved and not what
    // is still in memory.
    signInAgain();

    const auto names = accountNames();
    EXPECT_EQ(names, expectedNames());
    // This iCloud document shares its timestamp with a local one, so its values lose to the local
    // ones and its name must not appear.
    EXPECT_EQ(std::count(names.begin(), names.end(), std::optional<std::string>("iCloud copy of Passport")),
              0);
    EXPECT_EQ(
        std::count(names.begin(), names.end(), std::optional<std::string>("Another iCloud account's note")),
        0);
    EXPECT_EQ(names.front(), std::nullopt); // the record with nothing set has no position either

    // The iCloud scans, as they were encoded, in list order.
    const auto& iCloudDocuments = manifest["iCloud"]["documents"];
    // Equal hashes in equal order mean that the pictures were carried over byte for byte, not
    // encoded again, and kept the order of the list.
    EXPECT_EQ(hashes(storedScans("iCloud Passport")), iCloudPictureHashes(timestampOf(iCloudDocuments[2])));
    // Finds the local document with the timestamp of the first iCloud one. Its values came from
    // the local store but its pictures come from iCloud, so the two rules are independent of each
    // other.
    for (const auto& d : manifest["documents"]) {
        if (!d["values"].contains("timestamp") || timestampOf(d) != timestampOf(iCloudDocuments[0]))
            continue;
        // The iCloud list stands in for the local one of the same document.
        EXPECT_EQ(hashes(storedScans(d["values"]["name"]["text"].get<std::string>())),
                  iCloudPictureHashes(timestampOf(iCloudDocuments[0])));
    }

    // Old files go only after a complete conversion; the next test shows that all of them stay
    // otherwise.
    EXPECT_FALSE(core::files::exists(oldDocuments() / "SandboxStores"));
    EXPECT_FALSE(core::files::exists(oldScans()));
    EXPECT_FALSE(core::files::exists(iCloudScans()));
}

TEST_F(ICloudTreeTest, WhatCouldNotComeOverIsCountedAndTheOldFilesStay) {
    // "before" damages the tree or the container ahead of the load, and "afterLoad" does so
    // between the load and the conversion. Either may be empty, so each is tested before it is
    // called.
    struct Case {
        const char* name;
        std::function<void()> before; // before the load
        std::function<void()> afterLoad;
        std::size_t notBroughtOver; // at least
        bool iCloudDocumentsCome;
        bool cloudOnlyScanLeftOut{false};
    };
    const Case cases[] = {
        {"a scan never downloaded",
         [this] {
             markCloudOnly();
             container.setStalled(true);
         },
         {},
         1,
         true,
         true},
        {"an iCloud store that does not open",
         [this] {
             const auto file = oldDocuments() / manifest["iCloud"]["store"].get<std::string>();
             ASSERT_TRUE(core::files::writeFileAtomically(file, std::string_view("not a database")).ok());
             // The write-ahead log could still supply database pages in place of those in the
             // overwritten file, so it has to go as well for the store to fail to open.
             ASSERT_TRUE(core::files::removeAll(file.string() + "-wal").ok());
         },
         {},
         1,
         false},
        {"the container gone after the load",
         {},
         [this] { container.setEnabled(false); },
         2,
         true}, // every document whose scans were asked for, the two with iCloud scans among them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case did. The container is switched on and given its folder
        // before the tree is written, because writing needs the identity token.
        container.setEnabled(true);
        container.setStalled(false);
        container.setFolder(containerFolder());
        writeICloudTree();
        // The conversion record is made anew too, so that no case continues the unfinished
        // conversion of the one before.
        ASSERT_TRUE(record.remove().ok());
        ASSERT_TRUE(legacy::ConversionJob::recordSignUp(record, *account).ok());
        // Only the difference in the count is used below, so documents already in the account do
        // not disturb the result.
        const std::size_t documentsBefore = accountDocuments().size();
        if (c.before)
            c.before();
        // Taken after the deliberate damage and before the load, so the comparison at the end
        // covers loading and converting but not the damage itself.
        const auto before = legacy_testing::snapshot(oldDocuments());
        const auto cloudBefore = legacy_testing::snapshot(iCloudScans());
        const auto oldData = loadedICloudData(0.2);
        if (c.afterLoad)
            c.afterLoad();
        const auto outcome = convert(makeJob(oldData));
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->kind, legacy::ConversionJob::Outcome::Kind::incomplete)
            << (outcome->error ? outcome->error->describe() : "");
        // Where the damage came before the load, the loss is exactly known: one scan, or one store
        // counted as a whole. With the container gone afterwards, each document whose scans were
        // asked for may count, so only a lower bound is checked.
        if (c.iCloudDocumentsCome && c.before)
            EXPECT_EQ(outcome->report.notBroughtOver(), c.notBroughtOver);
        else
            EXPECT_GE(outcome->report.notBroughtOver(), c.notBroughtOver);
        signInAgain();
        if (c.cloudOnlyScanLeftOut) {
            // The downloaded scans came over, in list order; the one still in the cloud did not.
            auto expected = iCloudPictureHashes(timestampOf(manifest["iCloud"]["documents"][2]));
            ASSERT_EQ(expected.size(), 3u);
            // The scan that stays in the cloud is the last of the three, so dropping the last hash
            // leaves those that must have come over in their order.
            expected.pop_back();
            EXPECT_EQ(hashes(storedScans("iCloud Passport")), expected);
        }
        const auto added = accountDocuments().size() - documentsBefore;
        // An incomplete conversion still brings over what it can read. All local documents arrive
        // in every case, and the 3 that are only in iCloud join them unless that store could not
        // be opened.
        EXPECT_EQ(added, manifest["documents"].size() + (c.iCloudDocumentsCome ? 3 : 0));
        EXPECT_EQ(legacy_testing::snapshot(oldDocuments()), before);
        EXPECT_EQ(legacy_testing::snapshot(iCloudScans()), cloudBefore);
        // Start the next case from an empty folder of this account.
        const auto folder = legacy::ConversionJob::defaultFolder(*account);
        std::optional<bool> removed;
        auto documents = folder->documents();
        folder->deleteDocuments(documents);
        // The save ends later through its completion, which writes to the local variable above.
        // The pump has to see it finish before this iteration ends and the next tree is written.
        folder->saveWithCompletion([&](bool saved, std::optional<core::Error>) { removed = saved; });
        ASSERT_TRUE(conversion_testing::pumpUntil([&] { return removed.has_value(); }, domain.get()));
    }
}

} // namespace
