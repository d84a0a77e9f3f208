/*
 * Checks how old encrypted scans are found, decrypted and judged. A document's id names a folder,
 * the list in that folder names the files, and a scan decrypts its file when its image is asked
 * for, so a bad file shows up there and not in the listing. The repository loads on a queue,
 * chooses between the local and the iCloud root and reports removal through the main run loop. The
 * last part compares the quick check of a large scan's two ends with a reading of the whole file.
 */
#include "LegacyTestSupport.h"
#include "legacy/core/DocumentScanRepository.h"
#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/ICloudScansDirectory.h"
#include "legacy/core/LocalScansDirectory.h"
#include "legacy/core/PropertyList.h"
#include "model/store/PJpegData.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "support/FileTestSupport.h"

#include <cairo.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using legacy::DocumentScan;
using legacy::DocumentScanRepository;
using legacy::LocalScansDirectory;
using nlohmann::json;

// Each test gets its own fixture object and so its own tree, which lets the tests below overwrite
// and delete scans freely.
class ScansTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    legacy_testing::FixtureTree tree;
};

TEST_F(ScansTest, EveryFixtureScanReadsAsTheManifestAndNothingChanges) {
    const auto before = legacy_testing::snapshot(tree.documents());
    const LocalScansDirectory directory(tree.documents(), tree.passwords);
    const json& scans = tree.manifest["scans"];
    // A fixed count, since an empty manifest would let the loop below pass without checking
    // anything.
    ASSERT_EQ(scans.size(), 3u);
    bool sawNegative = false, sawBinary = false;
    for (const auto& [folder, expected] : scans.items()) {
        SCOPED_TRACE(folder);
        // The folder name is the document id in decimal and may be negative; the sign has to
        // survive both this conversion and the way back to a path.
        const std::int64_t timestamp = std::stoll(folder);
        sawNegative |= timestamp < 0;
        sawBinary |= expected["listFormat"] == "binary";
        EXPECT_EQ(directory.rootURLForDocumentId(timestamp), tree.documents() / "Scans" / folder);
        const auto listing = directory.fetchScansForDocumentId(timestamp);
        ASSERT_TRUE(listing.ok()) << listing.error().describe();
        // Scans whose file is missing or cannot be decrypted are not problems of the listing: they
        // are listed like the others and fail when their image is asked for.
        EXPECT_TRUE(listing->problems.empty());
        const json& items = expected["items"];
        ASSERT_EQ(listing->scans.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DocumentScan& scan = listing->scans[i];
            EXPECT_EQ(scan.url().filename(), items[i]["file"].get<std::string>());
            const auto image = scan.image();
            if (items[i].contains("image")) {
                ASSERT_TRUE(image.ok()) << image.error().describe();
                // The hash is taken over the decrypted JPEG bytes, not over pixels, so even a
                // harmless encoding anew would be noticed.
                EXPECT_EQ(legacy_testing::sha256Hex(image->data),
                          items[i]["image"]["sha256"].get<std::string>());
                EXPECT_TRUE(image->decode().ok());
                // Decrypted anew on each ask.
                EXPECT_EQ(scan.image()->data, image->data);
            } else {
                ASSERT_FALSE(image.ok());
                // An item without an image is one of two things, and the codes must keep them
                // apart: the list names a file that is not there, or the file is there but does
                // not decrypt to a picture.
                const long code =
                    items[i].contains("missing") ? DocumentScan::missingFile : DocumentScan::undecodable;
                EXPECT_EQ(image.error().code, code) << image.error().message;
            }
        }
    }
    // Makes sure the fixture still holds the two cases that are easy to lose: an id below zero and
    // a list in the binary format.
    EXPECT_TRUE(sawNegative && sawBinary);
    EXPECT_EQ(legacy_testing::snapshot(tree.documents()), before);
}

TEST_F(ScansTest, ListsWithoutFileDamagedOrNamingOutsideTheFolder) {
    const LocalScansDirectory directory(tree.documents(), tree.passwords);
    // No folder, no list: no scans, and asking creates nothing.
    const auto none = directory.fetchScansForDocumentId(42);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->scans.empty());
    EXPECT_FALSE(core::files::exists(tree.documents() / "Scans" / "42"));

    const auto folder = tree.documents() / "Scans" / "77";
    ASSERT_TRUE(core::files::createDirectories(folder).ok());
    const auto list = folder / "List.sca";
    struct Case {
        const char* name;
        core::Bytes content;
        bool ok;
        std::vector<std::string> scans;
        std::size_t problems;
    };
    const auto xml = [](const std::vector<std::string>& names) {
        return legacy::PropertyList::fromStrings(names).serialize(legacy::PropertyList::Format::xml);
    };
    // An empty list file means no scans, while a damaged one is an error, so that it cannot pass
    // for a document without scans. In the last case five of six names are refused and counted:
    // those with a path, the parent folder and the empty name. GOOD.sca is kept though no such
    // file exists, because the listing does not look for it.
    const Case cases[] = {
        {"empty file", {}, true, {}, 0},
        {"damaged", core::bytesOf("<?xml version=\"1.0\"?><plist><array><string>A.sca"), false, {}, 0},
        {"not a list", core::bytesOf("garbage that is no property list"), false, {}, 0},
        {"names outside",
         xml({"../escape.sca", "/etc/passwd", "a/b.sca", "..", "", "GOOD.sca"}),
         true,
         {"GOOD.sca"},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(core::files::writeFileAtomically(list, core::ByteView(c.content)).ok());
        // Taken after the list is written, so that it covers just what the fetch does.
        const auto before = legacy_testing::snapshot(folder);
        const auto listing = directory.fetchScansForDocumentId(77);
        ASSERT_EQ(listing.ok(), c.ok);
        if (listing.ok()) {
            std::vector<std::string> names;
            for (const auto& scan : listing->scans) {
                names.push_back(scan.url().filename().string());
                // Whatever the list says, a scan's path stays directly inside the document's
                // folder.
                EXPECT_EQ(scan.url().parent_path(), folder);
            }
            EXPECT_EQ(names, c.scans);
            EXPECT_EQ(listing->problems.size(), c.problems);
        } else {
            EXPECT_NE(listing.error().message.find("damaged"), std::string::npos) << listing.error().message;
        }
        EXPECT_EQ(legacy_testing::snapshot(folder), before);
    }
}

TEST_F(ScansTest, AScanWithoutPasswordOrDamagedHasNoPictureAndSaysWhy) {
    const json& scans = tree.manifest["scans"];
    // The JSON object keeps its keys sorted, so the first folder is the same one on each run.
    const std::string folder = scans.begin().key();
    const json& expected = scans.begin().value();
    const auto file = tree.documents() / "Scans" / folder / expected["items"][0]["file"].get<std::string>();
    // The file is whole at this point, so the missing password is the one reason left for the
    // failure.
    EXPECT_EQ(DocumentScan(file, std::nullopt).image().error().code, DocumentScan::missingPassword);
    auto bytes = testing_support::readBytes(file);
    ASSERT_TRUE(bytes.ok());
    const std::string scanPassword(*tree.passwords.find(legacy::PasswordFamily::scanImage));
    // The lengths run from an empty file to one that lacks just its last byte. They are cut from
    // the bytes held in memory, so overwriting the file in one round does not shorten the next.
    // Even the empty file counts as undecodable and not as missing.
    for (const std::size_t length : {std::size_t(0), std::size_t(20), std::size_t(47), bytes->size() - 1}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(core::files::writeFileAtomically(file, core::ByteView(bytes->data(), length)).ok());
        const auto image = DocumentScan(file, scanPassword).image();
        ASSERT_FALSE(image.ok());
        EXPECT_EQ(image.error().code, DocumentScan::undecodable);
    }
}

TEST_F(ScansTest, RepositoryChoosesTheLocalRootAndRemovesOnlyIt) {
    // A second scan folder beside the local root, there to show that removal does not reach it.
    const auto other = tree.documents() / "DorvellaScans";
    ASSERT_TRUE(core::files::createDirectories(other).ok());
    // A container whose folder is not there: no iCloud, whatever the user's home holds.
    services::CloudContainer container;
    container.setFolder(tree.documents() / "no-container");
    const auto repository = DocumentScanRepository::create(tree.documents(), tree.passwords, container);
    EXPECT_FALSE(repository->fetchScansForDocumentId(1).ok()); // before the load
    repository->loadTryUseiCloud(true);
    repository->loadTryUseiCloud(true); // a repeat while the first runs is ignored
    repository->waitForQueue();
    EXPECT_TRUE(repository->loaded());
    EXPECT_FALSE(repository->loading());
    // This keeps what was asked for, not what came of it: iCloud was requested, yet the directory
    // in use is the local one.
    EXPECT_TRUE(repository->tryUsingICloud());
    EXPECT_EQ(repository->scansDirectory(), repository->localDirectory());

    const std::string folder = tree.manifest["scans"].begin().key();
    const json& expected = tree.manifest["scans"].begin().value();
    const auto listing = repository->fetchScansForDocumentId(std::stoll(folder));
    ASSERT_TRUE(listing.ok());
    EXPECT_EQ(listing->scans.size(), expected["items"].size());

    // Empty until the completion runs, which tells "not called yet" from a failure. The lambda
    // holds a reference to it, so it has to outlive the call.
    std::optional<core::Status> outcome;
    repository->removeAllScansWithCompletion([&](core::Status status) { outcome = status; });
    repository->waitForQueue();
    // Waiting for the queue is not enough, because the completion arrives through the main loop,
    // which this thread has to run itself. The wait is bounded: 200 rounds of 5 ms, about one
    // second of sleep, and then the assertion below fails instead of the test hanging.
    for (int i = 0; i < 200 && !outcome; ++i) {
        core::RunLoop::main().runUntilIdle();
        if (!outcome)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->ok());
    // The local root goes as a whole, while the folder beside it and the record store stay.
    EXPECT_FALSE(core::files::exists(tree.documents() / "Scans"));
    EXPECT_TRUE(core::files::exists(other));
    EXPECT_TRUE(core::files::exists(tree.storeFile()));
}

TEST(ICloudScansDirectoryTest, OnlyDownloadedItemsAndOnlyWhenTheListIsDownloaded) {
    // The paths are made up: the function works on query results alone, so nothing has to exist on
    // disk.
    const std::filesystem::path folder = "/c/DorvellaScans/1400000000";
    const auto item = [&](const std::string& name, std::optional<bool> downloaded) {
        services::CloudItem result;
        result.url = folder / name;
        result.isDownloaded = downloaded;
        return result;
    };
    const std::vector<std::string> names{"A.sca", "B.sca", "C.sca"};
    struct Case {
        const char* name;
        std::vector<services::CloudItem> results;
        std::vector<std::string> expected;
    };
    // The list's own state comes first: unless it is downloaded, nothing is returned, even with A
    // and B present. After that each name needs a downloaded result of its own. With A and C
    // downloaded and B not, the answer is A, C; a name without a result, such as C in the last
    // case, is left out.
    const Case cases[] = {
        {"list only in the cloud", {item("List.sca", false), item("A.sca", true), item("B.sca", true)}, {}},
        {"list not in the results", {item("A.sca", true)}, {}},
        {"one of three still in the cloud",
         {item("List.sca", true), item("A.sca", true), item("B.sca", false), item("C.sca", true)},
         {"A.sca", "C.sca"}},
        {"first result for a URL decides",
         {item("List.sca", true), item("A.sca", false), item("A.sca", true)},
         {}},
        {"no download state reads as not downloaded",
         {item("List.sca", true), item("B.sca", std::nullopt)},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            legacy::ICloudScansDirectory::downloadedNames(c.results, folder, folder / "List.sca", names),
            c.expected);
    }
}

// A photograph-like JPEG well beyond what isStorableAsIs reads of either end: grain compresses
// badly, so 600 x 600 pixels come to several hundred kilobytes.
core::Bytes grainyJpeg() {
    auto image = gfx::Image::create(600, 600);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image->surface()));
    // A fixed start value gives the same grain, and so the same picture, on each run. The
    // multiplication overflows on purpose; unsigned arithmetic wraps around.
    std::uint32_t state = 12345;
    for (int i = 0; i < 600 * 600; ++i) {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 random bits for the colours and the top byte is set to opaque.
        // Counting straight through the pixels works because a row of 600 four-byte pixels takes
        // 2400 bytes, to which cairo adds no padding.
        pixels[i] = 0xFF000000u | (state >> 8);
    }
    // The pixels were written behind cairo's back, so it must be told before it reads the surface
    // again.
    cairo_surface_mark_dirty(image->surface());
    return *image->encodeJpeg(95);
}

// `jpeg` behind `segments` application segments of 60,000 bytes each, before its own header.
core::Bytes withSegments(const core::Bytes& jpeg, int segments) {
    core::Bytes out{0xFF, 0xD8};
    for (int i = 0; i < segments; ++i) {
        // A JPEG segment's length includes its own two bytes: 60002 is 0xEA62, written as EA 62.
        // It must stay within 16 bits, which is why the bulk comes from several segments; three of
        // them put 3 x 60004 = 180012 bytes before the real header.
        const std::size_t length = 60000 + 2;
        out.insert(out.end(), {0xFF, 0xE2, static_cast<std::uint8_t>(length >> 8),
                               static_cast<std::uint8_t>(length & 0xFF)});
        out.insert(out.end(), 60000, 0x20);
    }
    // Skips the picture's own start marker, since one has already been written.
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// An EXIF block saying "turned clockwise" right after the start marker.
core::Bytes turnedClockwise(const core::Bytes& jpeg) {
    // The length 34 is 2 for itself, 6 for the Exif name and 26 for the TIFF part. That part is
    // big-endian and has a single entry: tag 0x0112, orientation, with the value 6.
    const core::Bytes exif{0xFF, 0xE1, 0, 34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                           0,    1,    1, 0x12, 0,   3,   0,   0,   0, 1, 0,   6,   0, 0,  0, 0, 0, 0};
    core::Bytes out{0xFF, 0xD8};
    out.insert(out.end(), exif.begin(), exif.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Whether an old scan can be kept as it is is told from the ends of its file; a large scan must
// come out as a whole reading of it does: refused for the same damage, kept as it is only when
// the whole says so.
TEST(DocumentScanStorableTest, TheEndsOfALargeScanTellWhatTheWholeTells) {
    const std::string password = "a scan password of the older release";
    const legacy::EncryptionTransformer transformer(legacy::ValueKind::jpegImage, password);
    // A fixed IV makes the encrypted bytes the same on each run, so a flipped bit has the same
    // effect each time.
    const core::Bytes iv(32, 7);
    const auto encrypt = [&](const core::Bytes& jpeg) {
        return *transformer.transformedValue(legacy::LegacyValue(legacy::LegacyImage{jpeg}), iv);
    };
    const auto photo = grainyJpeg();
    // If the picture were smaller, the head and tail could cover most of it, and the check of the
    // ends would no longer be tested on its own.
    ASSERT_GT(photo.size(), 2 * (DocumentScan::kHeadLength + DocumentScan::kTailLength));
    const auto sound = encrypt(photo);
    // Changes one bit in a copy, so the sound file stays usable for the other cases.
    const auto flipped = [&](std::size_t at) {
        auto bytes = sound;
        bytes[at] ^= 0x01;
        return bytes;
    };
    // In CBC a bit changed in one block flips the same bit in the next block's plaintext. The byte
    // just before the last block thus alters the final padding byte, say 5 to 4, and the padding
    // no longer agrees with itself.
    const std::size_t lastBlock = sound.size() - 16;
    // asIs means the ends were enough to say yes. wholeDecides is a successful "no" that sends the
    // caller to the full reading, and refused is an error from both readings.
    enum class Verdict { asIs, wholeDecides, refused };
    struct Case {
        const char* name;
        core::Bytes file;
        Verdict verdict;
    };
    // The shortened and extended pictures are changed before encryption, so they decrypt without
    // error and differ only as JPEGs. The flipped and clipped files are changed after it, so the
    // damage is to the encrypted form itself.
    const Case cases[] = {
        {"whole and upright", sound, Verdict::asIs},
        {"turned by its EXIF block", encrypt(turnedClockwise(photo)), Verdict::wholeDecides},
        {"cut short before its end marker", encrypt(core::Bytes(photo.begin(), photo.end() - 300)),
         Verdict::wholeDecides},
        {"its header beyond the first bytes", encrypt(withSegments(photo, 3)), Verdict::wholeDecides},
        // The padding's length byte changed through the block before it.
        {"unsound padding", flipped(lastBlock - 1), Verdict::refused},
        // The first plaintext byte changed through the IV: no JPEG start.
        {"no JPEG start", flipped(0), Verdict::refused},
        {"a length no cipher makes", core::Bytes(sound.begin(), sound.end() - 1), Verdict::refused},
        {"a small picture read whole", encrypt(*gfx::Image::create(40, 30)->encodeJpeg(90)), Verdict::asIs},
    };
    testing_support::TemporaryDirectory dir;
    const auto file = dir / "scan.sca";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(core::files::writeFileAtomically(file, core::ByteView(c.file)).ok());
        const DocumentScan scan(file, password);
        const auto asIs = scan.isStorableAsIs();
        const auto whole = scan.image();
        if (c.verdict == Verdict::refused) {
            ASSERT_FALSE(asIs.ok());
            EXPECT_EQ(asIs.error().code, DocumentScan::undecodable);
            EXPECT_FALSE(whole.ok());
            continue;
        }
        ASSERT_TRUE(asIs.ok()) << asIs.error().describe();
        // image() decrypts but does not judge the JPEG, so even the picture without its end marker
        // is read successfully here.
        ASSERT_TRUE(whole.ok()) << whole.error().describe();
        const auto info = model::PJpegData::inspect(whole->data);
        ASSERT_TRUE(info.ok());
        EXPECT_EQ(*asIs, c.verdict == Verdict::asIs);
        // Never kept as it is where the whole says otherwise.
        if (*asIs) {
            // The rule runs one way. A "no" from the ends proves nothing about the picture: with
            // its header pushed far back it may still be upright and whole, and the full reading
            // finds that out. A wrong "yes" would store a picture that needs turning or repair.
            EXPECT_TRUE(model::PJpegData::storableAsIs(*info));
        }
    }
    // The whole reading gives the very bytes that were stored.
    ASSERT_TRUE(core::files::writeFileAtomically(file, core::ByteView(sound)).ok());
    // The sound file was written again just above, because the loop left its last case under this
    // name.
    const auto picture = DocumentScan(file, password).image();
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture->data, photo);
    // A missing file and a password not configured are told as a whole reading tells them.
    EXPECT_EQ(DocumentScan(dir / "none.sca", password).isStorableAsIs().error().code,
              DocumentScan::missingFile);
    // The file exists here, so the error can come only from the password.
    EXPECT_EQ(DocumentScan(file, std::nullopt).isStorableAsIs().error().code, DocumentScan::missingPassword);
}

} // namespace
