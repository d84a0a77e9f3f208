#include "support/LoopbackHttpServer.h"
#include "templates/InstallTestSupport.h"
#include "templates/core/DocumentTemplateManager.h"

using namespace templates;
using namespace template_tests;

namespace {

const std::vector<long> kCodes{0,   1,   100, 101, 102, 103, 104, 105, 106,
                               107, 108, 109, 110, 111, 112, 113, 114};

} // namespace

// Downloads, unpacking on the session's queue and cancels on the main thread at different moments:
// each run ends exactly once, and every template directory is either absent or one whole version.
TEST(DocumentTemplateInstallerConcurrencyTest, CancelsAtAnyMomentEndOnceAndLeaveWholeTemplates) {
    core::RunLoop::main().bindToCurrentThread();
    ScopedIdiom idiom(UserInterfaceIdiom::Phone);
    testing_support::TemporaryDirectory host("dv-host");
    fillHost(host.path(), kCodes);
    testing_support::LoopbackHttpServer server(host.path());
    server.setBytesPerSecond(64 * 1024);

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        core::paths::ScopedDataDirectoryForTesting data;
        std::vector<DocumentTemplate::Pointer> templates;
        for (const long code : kCodes)
            templates.push_back(DocumentTemplateManager::templateForDocumentType(code));
        const auto recorder = std::make_shared<InstallerRecorder>();
        const auto installer = DocumentTemplateInstaller::create(templates, {server.baseURL(), {}});
        installer->setDelegate(recorder);
        installer->startWithCompletion(nullptr);
        runMainFor(0.01 * round);
        // On a loaded machine a late round's small packages can all arrive before the cancel; that
        // run has ended (on this thread) and has nothing left to cancel.
        const bool cancelledWhileRunning = recorder->completions.empty();
        if (round == 0) {
            ASSERT_TRUE(cancelledWhileRunning);
        }
        installer->cancelAndUninstall(round % 2 == 0);
        ASSERT_TRUE(runMainUntil([&] { return !recorder->completions.empty(); }));
        runMainFor(0.2);
        ASSERT_EQ(recorder->completions.size(), 1u);
        const auto& completion = recorder->completions[0];
        if (cancelledWhileRunning) {
            ASSERT_TRUE(completion.has_value()) << "a cancelled run ended as a success";
            EXPECT_TRUE(completion->isUserCancelled()) << codeOf(completion);
        } else {
            EXPECT_FALSE(completion.has_value()) << codeOf(completion);
        }
        for (const auto& t : templates) {
            const auto names = core::files::listNames(t->templateDirectory());
            if (names.ok()) {
                EXPECT_EQ(*names, std::vector<std::string>{"1"}) << t->typeCode();
                EXPECT_TRUE(std::filesystem::exists(t->contentURL() / "thumbnail.png")) << t->typeCode();
            }
            if (cancelledWhileRunning && round % 2 == 0) {
                EXPECT_FALSE(names.ok()) << "uninstalled: " << t->typeCode();
            } else if (!cancelledWhileRunning) {
                EXPECT_TRUE(names.ok()) << "installed before the cancel: " << t->typeCode();
            }
        }
    }
}
