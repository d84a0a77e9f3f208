#include "foundation/core/LocalizedStrings.h"
#include "platform/services/DownloadSession.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedTmpfs.h"
#include "templates/InstallTestSupport.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/packages/TemplateArchive.h"

#include <algorithm>
#include <cairo.h>
#include <cerrno>
#include <random>

using namespace templates;
using namespace template_tests;
using testing_support::LoopbackHttpServer;

namespace {

// Takes type codes and keeps order and repeats, so a list can name one template twice or two types
// that share a directory.
std::vector<DocumentTemplate::Pointer> templatesOf(std::initializer_list<long> codes) {
    std::vector<DocumentTemplate::Pointer> list;
    for (const long code : codes)
        list.push_back(DocumentTemplateManager::templateForDocumentType(code));
    return list;
}

// Scaling by a power of two is exact in float, so the result can be compared with the reported
// size by plain equality.
float megabytes(float bytes) {
    return bytes * (1.0f / 1024) * (1.0f / 1024);
}

class DocumentTemplateInstallerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        // Only these archives exist on the host. Type 201 needs none of its own, as it is fetched
        // from directory 0.
        fillHost(m_host.path(), {0, 1, 100, 109, 110, 111});
    }
    // Lets queued callbacks run while the recorder and the directories they may touch still exist.
    void TearDown() override { core::RunLoop::main().runUntilIdle(); }

    // The http server's address, or the folder's file:// address.
    std::string host() const { return GetParam() ? m_server.baseURL() : "file://" + m_host.path().string(); }
    // Guards what only the server can do: counting requests, holding them back and stalling.
    bool overHttp() const { return GetParam(); }

    std::shared_ptr<DocumentTemplateInstaller> makeInstaller(std::vector<DocumentTemplate::Pointer> templates,
                                                             double idleTimeout = 60) {
        DocumentTemplateInstaller::Options options;
        options.hostBaseURL = host();
        // The stall test passes 1 to end soon; the others keep the long default so that a slow
        // machine does not cause a timeout.
        options.session.idleTimeoutSeconds = idleTimeout;
        auto installer = DocumentTemplateInstaller::create(std::move(templates), options);
        installer->setDelegate(m_recorder);
        return installer;
    }

    ScopedIdiom m_idiom{UserInterfaceIdiom::Phone};
    core::paths::ScopedDataDirectoryForTesting m_data;
    testing_support::TemporaryDirectory m_host{"dv-host"};
    // Built from m_host's path, so it has to stay below m_host.
    LoopbackHttpServer m_server{m_host.path()};
    std::shared_ptr<InstallerRecorder> m_recorder = std::make_shared<InstallerRecorder>();
};

} // namespace

// Names the two runs by transport, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(HttpAndFile, DocumentTemplateInstallerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "http" : "file"; });

TEST_P(DocumentTemplateInstallerTest, InstallsEveryTemplateOnceAndReportsInOrder) {
    // Two passports and both bank cards: one download per template directory.
    const auto list = templatesOf({110, 1, 0, 201, 110});
    const auto installer = makeInstaller(list);
    // With a delegate set the completion must stay silent; a call to it fails the test.
    installer->startWithCompletion(
        [](int, const std::optional<core::Error>&) { ADD_FAILURE() << "a delegate is set"; });
    ASSERT_EQ(m_recorder->progress.size(), 1u) << "the start is announced at once";
    // Three directories, 110, 1 and 0, make 1176096 bytes, about 1.12 MB. The second 110 and 201,
    // which shares directory 0, add nothing.
    const float announced = megabytes(716702.0f + 62262.0f + 397132.0f);
    EXPECT_EQ(m_recorder->progress[0], std::make_pair(announced, 0.0f));

    ASSERT_TRUE(runMainUntil([&] { return !m_recorder->completions.empty(); }));
    // Leaves time for a second completion, which the count below would catch.
    runMainFor(0.2);
    ASSERT_EQ(m_recorder->completions.size(), 1u);
    EXPECT_EQ(m_recorder->completions[0], std::nullopt);
    EXPECT_TRUE(installer->complete());
    // Downloads may end in any order, so a sorted copy is compared.
    auto ended = m_recorder->ended;
    std::sort(ended.begin(), ended.end());
    // Five ends for three downloads: each entry of the list is reported, shared and repeated ones
    // too.
    EXPECT_EQ(ended, (std::vector<std::string>{"0 ok", "1 ok", "110 ok", "110 ok", "201 ok"}));
    for (const auto& t : list)
        EXPECT_TRUE(t->isInstalled()) << t->typeCode();
    EXPECT_EQ(installer->templatesInstalledByThisRun().size(), 5u);
    if (overHttp()) {
        EXPECT_EQ(m_server.requestCount(hostPath(110)), 1);
        EXPECT_EQ(m_server.requestCount(hostPath(0)), 1);
    }
    // The total stays fixed for the whole run; only the received part may change.
    for (const auto& [size, received] : m_recorder->progress)
        EXPECT_EQ(size, announced);
    // The end repeats to a delegate that asks.
    installer->notifyStatus();
    // Checked without pumping: a finished run answers notifyStatus() within the call, with its
    // completion instead of progress.
    EXPECT_EQ(m_recorder->completions.size(), 2u);
}

// A host may serve archives larger than the sizes the templates announce: the progress shown
// must stop at the whole, never pass 100 %.
TEST_P(DocumentTemplateInstallerTest, ProgressStopsAtTheAnnouncedSizeWhenTheHostSendsMore) {
    // A page of noise, which no compression shrinks: a PNG of some 4 MB.
    std::mt19937 random(7);
    const auto picture = gfx::Image::create(1024, 1024);
    // Cairo wants a flush before its pixels are written directly and mark_dirty afterwards, or it
    // may work from stale contents.
    cairo_surface_flush(picture->surface());
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(picture->surface()));
    // One running index covers the picture because a row of 1024 four-byte pixels has no padding.
    // The top byte keeps pixels opaque, so any colour is valid under premultiplied alpha; the 24
    // random bits each make 3145728 bytes that PNG cannot shrink.
    for (int i = 0; i < 1024 * 1024; ++i)
        pixels[i] = 0xFF000000u | (static_cast<std::uint32_t>(random()) & 0xFFFFFFu);
    cairo_surface_mark_dirty(picture->surface());
    const auto png = picture->encodePng();
    ASSERT_TRUE(png.ok());
    const std::string noise(png->begin(), png->end());
    ASSERT_GT(noise.size(), 3u * 1024 * 1024);
    // hostPath() begins with a slash. Without substr(1), operator/ would take it as an absolute
    // path and drop the host directory.
    std::filesystem::remove(m_host.path() / hostPath(100).substr(1));
    ZipBuilder(m_host.path() / hostPath(100).substr(1)).directory("1/").file("1/page.png", noise);
    const auto list = templatesOf({100});
    const float announced = list.front()->sizeInBytes() * (1.0f / 1024) * (1.0f / 1024);
    // Together with the 3 MB minimum above, this makes certain that more arrives than was
    // announced; otherwise the limit below would not be tested.
    ASSERT_LT(announced, 3.0f) << "the archive must be larger than announced";
    const auto installer = makeInstaller(list);
    installer->startWithCompletion(nullptr);
    ASSERT_TRUE(runMainUntil([&] { return !m_recorder->completions.empty(); }));
    EXPECT_EQ(m_recorder->completions[0], std::nullopt);
    ASSERT_FALSE(m_recorder->progress.empty());
    for (const auto& [size, received] : m_recorder->progress) {
        EXPECT_EQ(size, announced);
        // Received may reach the announced size but not exceed it, though the archive is larger.
        EXPECT_LE(received, size);
    }
}

TEST_P(DocumentTemplateInstallerTest, EveryFailureReachesItsTemplateAndTheRunEndsWithTheFirst) {
    // 109 is missing on the host, 111 is a zip slip, 100 arrives sound.
    ZipBuilder(m_host.path() / hostPath(111).substr(1)).file("1/../../../escape.png", "x");
    std::filesystem::remove(m_host.path() / hostPath(109).substr(1));
    const auto installer = makeInstaller(templatesOf({109, 111, 100}));
    installer->startWithCompletion(nullptr);
    ASSERT_TRUE(runMainUntil([&] { return !m_recorder->completions.empty(); }));

    ASSERT_EQ(m_recorder->ended.size(), 3u);
    std::optional<core::Error> first;
    // Ends come in no fixed order, so lines are matched by code. The space in "109 " keeps the
    // match to the whole code.
    for (std::size_t i = 0; i < m_recorder->ended.size(); ++i) {
        const auto& line = m_recorder->ended[i];
        if (line.rfind("109 ", 0) == 0) {
            // The transports fail differently: over HTTP the server answers with a bad status
            // (-1011), while a local path simply has no file (-1100).
            EXPECT_EQ(line, overHttp() ? "109 NSURLErrorDomain:-1011" : "109 NSURLErrorDomain:-1100");
        } else if (line.rfind("111 ", 0) == 0) {
            EXPECT_EQ(line, std::string("111 ") + kTemplateArchiveErrorDomain + ":2");
        } else {
            EXPECT_EQ(line, "100 ok");
        }
        // endedErrors runs parallel to ended, so the first error by arrival is the one the run
        // must end with, whichever template it belongs to.
        if (!first && m_recorder->endedErrors[i])
            first = m_recorder->endedErrors[i];
    }
    ASSERT_TRUE(m_recorder->completions[0].has_value()) << "a failure is never hidden by a later success";
    EXPECT_EQ(codeOf(m_recorder->completions[0]), codeOf(first));
    // One template's failure does not stop the others: 100 is installed although the run ends with
    // an error.
    EXPECT_TRUE(DocumentTemplateManager::templateForDocumentType(100)->isInstalled());
    EXPECT_FALSE(DocumentTemplateManager::templateForDocumentType(111)->isInstalled());
    EXPECT_FALSE(std::filesystem::exists(m_data.path() / "escape.png"));
}

// The data directory on a full disk: the archive is whole, so the person reads that the disk is
// full and nothing of a damaged or missing archive.
TEST_P(DocumentTemplateInstallerTest, OnAFullDiskOnlyTheFullDiskIsSaid) {
    testing_support::ScopedTmpfsInPlaceOf disk(m_data.path(), 1u << 20);
    // Mounting may not be possible on a given machine; the test is then skipped with the reason
    // instead of failing.
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk drill skipped: " << disk.whyNot();
    // Has to come before the start, so that the run meets a disk with no room left.
    disk.fillUp();
    const auto installer = makeInstaller(templatesOf({110}));
    installer->startWithCompletion(nullptr);
    ASSERT_TRUE(runMainUntil([&] { return !m_recorder->completions.empty(); }));
    ASSERT_TRUE(m_recorder->completions[0].has_value());
    // The message is the install text, a space and the disk text; a word about the archive would
    // break the equality.
    EXPECT_EQ(DocumentTemplateInstaller::failureMessage(*m_recorder->completions[0]),
              LocalizedStringForKey("screens.update.error.install.message") + " " +
                  LocalizedStringForKey("errors.disk.full"))
        << m_recorder->completions[0]->describe();
    EXPECT_FALSE(DocumentTemplateManager::templateForDocumentType(110)->isInstalled());
}

TEST_P(DocumentTemplateInstallerTest, NothingToDownloadFinishesWithinTheStart) {
    // The bare content directory is enough to count as installed, which leaves the run with
    // nothing to fetch.
    std::filesystem::create_directories(DocumentTemplateManager::templateForDocumentType(110)->contentURL());
    // Built without makeInstaller(), so there is no delegate and the completion is the one to be
    // told.
    const auto installer = DocumentTemplateInstaller::create(templatesOf({110}), {host(), {}});
    int calls = 0;
    installer->startWithCompletion([&](int result, const std::optional<core::Error>& error) {
        ++calls;
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(error.has_value());
    });
    // Counted before any pumping, so the completion ran inside startWithCompletion(); the second
    // count shows that no later turn repeats it.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(installer->complete());
    runMainFor(0.1);
    EXPECT_EQ(calls, 1);
}

TEST_P(DocumentTemplateInstallerTest, ACancelEndsTheRunOnceWithTheCancelledErrorAfterTheSessionEnded) {
    if (!overHttp())
        GTEST_SKIP() << "a local file cannot be held back";
    // Held before the start, so no download can finish ahead of the cancel.
    m_server.hold();
    // 1 was installed before the run; the uninstall flag removes it too.
    std::filesystem::create_directories(DocumentTemplateManager::templateForDocumentType(1)->contentURL());
    const auto installer = makeInstaller(templatesOf({110, 0, 1}));
    installer->notifyStatus();
    EXPECT_TRUE(m_recorder->progress.empty()) << "nothing to say before the start";
    installer->startWithCompletion(nullptr);
    installer->startWithCompletion(nullptr);
    // Both requests must have reached the server, so that the cancel meets downloads under way. 1
    // is already installed and is not waited for.
    ASSERT_TRUE(m_server.waitForRequests(hostPath(0), 1, 10));
    ASSERT_TRUE(m_server.waitForRequests(hostPath(110), 1, 10));
    const auto progressBefore = m_recorder->progress.size();
    EXPECT_EQ(progressBefore, 1u) << "the second start was ignored";

    installer->cancelAndUninstall(true);
    installer->notifyStatus();
    EXPECT_EQ(m_recorder->progress.size(), progressBefore) << "a cancelled run reports no progress";
    // Released only after the cancel: data that now arrives must not turn the run into a success.
    m_server.release();
    ASSERT_TRUE(runMainUntil([&] { return !m_recorder->completions.empty(); }));
    runMainFor(0.3);
    ASSERT_EQ(m_recorder->completions.size(), 1u);
    EXPECT_EQ(m_recorder->completions[0]->code, core::kUserCancelledErrorCode);
    EXPECT_EQ(m_recorder->completions[0]->domain, core::kCocoaErrorDomain);
    // With the uninstall flag every listed template goes, whereas cancelling a package through its
    // future keeps what was there before.
    for (const long code : {110L, 0L, 1L})
        EXPECT_FALSE(DocumentTemplateManager::templateForDocumentType(code)->isInstalled()) << code;
}

TEST_P(DocumentTemplateInstallerTest, AStalledServerEndsTheDownloadWithATimeout) {
    if (!overHttp())
        GTEST_SKIP() << "a local file does not stall";
    m_server.setBehaviour(hostPath(110), {0, -1, 10});
    // One second without data ends the download, reported as the URL timeout code -1001.
    const auto installer = makeInstaller(templatesOf({110}), 1);
    installer->startWithCompletion(nullptr);
    ASSERT_TRUE(runMainUntil([&] { return !m_recorder->completions.empty(); }));
    EXPECT_EQ(codeOf(m_recorder->completions[0]), "NSURLErrorDomain:-1001");
    EXPECT_FALSE(DocumentTemplateManager::templateForDocumentType(110)->isInstalled());
}

TEST(DocumentTemplateInstallerAddressTest, AddressesNameTheIdiomFormatIdentifierAndVersion) {
    core::paths::ScopedDataDirectoryForTesting data;
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    const auto ukCard = DocumentTemplateManager::templateForDocumentType(201);
    {
        // The inner scope ends the phone idiom before the pad one is set.
        ScopedIdiom phone(UserInterfaceIdiom::Phone);
        // A slash at the end of the host address is not doubled, and one is added where it is
        // missing, as in the second address.
        EXPECT_EQ(DocumentTemplateInstaller::downloadURL("https://host.example/", *passport),
                  "https://host.example/dorvella/ios/iphone/2/template/110/1.zip");
    }
    ScopedIdiom pad(UserInterfaceIdiom::Pad);
    // The path names the directory identifier, not the type: 201 is fetched from template/0.
    EXPECT_EQ(DocumentTemplateInstaller::downloadURL("file:///srv/t", *ukCard),
              "file:///srv/t/dorvella/ios/ipad/2/template/0/1.zip");
}

// An archive the host serves whole but that is refused, and a file a local host does not hold:
// no connection would mend either, so neither names the internet; a download cut on its way does.
TEST_P(DocumentTemplateInstallerTest, OnlyADownloadFailedOnItsWayNamesTheInternet) {
    std::filesystem::remove(m_host.path() / hostPath(100).substr(1));
    ZipBuilder(m_host.path() / hostPath(100).substr(1)).file("1/thumbnail.png", pngText(0.5));
    std::filesystem::remove(m_host.path() / hostPath(109).substr(1));
    const auto installer = makeInstaller(templatesOf({100, 109}));
    installer->startWithCompletion(nullptr);
    ASSERT_TRUE(runMainUntil([&] { return !m_recorder->completions.empty(); }));
    ASSERT_EQ(m_recorder->endedErrors.size(), 2u);
    // Written in lower case and without an ending, so it is found inside inflected forms of the
    // Russian word.
    const std::string internet = "интернет";
    for (const auto& error : m_recorder->endedErrors) {
        ASSERT_TRUE(error);
        // Over http a missing file is the server's answer, which may be any server's fault.
        if (overHttp() && error->domain == services::kURLErrorDomain)
            continue;
        const auto message = DocumentTemplateInstaller::failureMessage(*error);
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find(internet), std::string::npos) << error->describe() << ": " << message;
    }
    // The opposite case shows that the search word does occur in a real message; without it the
    // checks above could pass for a misspelt word.
    const auto lost = DocumentTemplateInstaller::failureMessage(
        core::Error(services::kURLErrorDomain, services::url_error::kNetworkConnectionLost, "lost"));
    EXPECT_NE(lost.find(internet), std::string::npos) << lost;
}

// What a person reads of each failure: the refusal's text with its cause after it, the size where
// the download was too large (no connection would mend it), the full disk where that is the cause.
TEST(DocumentTemplateInstallerMessageTest, EachFailureSaysItsCause) {
    // Expected texts come from the same string table as the messages, so the cases test which
    // texts are chosen and how they are joined, not their wording.
    const auto text = [](const char* key) { return LocalizedStringForKey(key); };
    const std::string refused = text("screens.update.error.refused.message");
    const std::string diskFull =
        text("screens.update.error.install.message") + " " + text("errors.disk.full");
    const auto archiveError = [](long code) {
        return core::Error(kTemplateArchiveErrorDomain, code, "refused");
    };
    // The outer error is a URL error and the full disk appears only as its underlying cause, so
    // failureMessage() has to look beneath the first error to find it.
    core::Error wrapped(services::kURLErrorDomain, services::url_error::kCannotWriteToFile, "not written");
    wrapped.underlying = std::make_shared<const core::Error>(core::Error::posix(ENOSPC, "writing x"));
    // Cases may share a text: "not a zip" and "bad CRC" both read as damaged. Refusals join two
    // texts with a space, while a download that is too large or a lost connection has one text
    // alone.
    const struct {
        const char* name;
        core::Error error;
        std::string message;
    } cases[] = {
        {"not a zip", archiveError(archive_error::kNotAnArchive),
         refused + " " + text("screens.update.error.cause.damaged")},
        {"bad CRC", archiveError(archive_error::kDamaged),
         refused + " " + text("screens.update.error.cause.damaged")},
        {"archive too large", archiveError(archive_error::kArchiveTooLarge),
         refused + " " + text("screens.update.error.cause.too.large")},
        {"unsafe entry", archiveError(archive_error::kUnsafeEntryName),
         refused + " " + text("screens.update.error.cause.contents")},
        {"bad picture", archiveError(archive_error::kBadPicture),
         refused + " " + text("screens.update.error.cause.picture")},
        {"no file at a local host",
         core::Error(services::kURLErrorDomain, services::url_error::kFileDoesNotExist, "missing"),
         refused + " " + text("screens.update.error.cause.missing")},
        {"a pipe in the archive's place", core::Error::posix(EINVAL, "read x: it is a pipe (FIFO)"),
         refused + " " + text("screens.update.error.cause.not.file")},
        {"download too large",
         core::Error(services::kURLErrorDomain, services::url_error::kDataLengthExceedsMaximum, "large"),
         text("screens.update.error.too.large.message")},
        // The archive was whole: the full disk alone, no word of a damaged archive.
        {"disk full while unpacking", core::Error::posix(ENOSPC, "writing x"), diskFull},
        {"disk full while downloading", wrapped, diskFull},
        {"connection lost",
         core::Error(services::kURLErrorDomain, services::url_error::kNetworkConnectionLost, "lost"),
         text("screens.update.error.message")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentTemplateInstaller::failureMessage(c.error), c.message) << c.name;
}
