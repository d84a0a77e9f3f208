#include "model/store/DFuture.h"
#include "support/LoopbackHttpServer.h"
#include "templates/InstallTestSupport.h"
#include "templates/core/DocumentTemplateManager.h"

#include <cmath>

using namespace templates;
using namespace template_tests;
using testing_support::LoopbackHttpServer;
using PackagePointer = DocumentPackageManager::PackagePointer;

namespace {

// Directory identifiers, not type codes: 201 is absent because that type is kept in directory 0.
// Ascending order matters, since installedIdentifiers() answers in it and the tests compare whole
// vectors.
const std::vector<long> kAllIdentifiers{0,   1,   100, 101, 102, 103, 104, 105, 106, 107, 108,
                                        109, 110, 111, 112, 113, 114, 200, 202, 203, 204};

// Two decimals make an exact EXPECT_EQ against a literal possible: 8.2294 becomes 822.94, then
// 823, then 8.23. Widening to double first makes the division give the same double as the literal.
double rounded(float megabytes) {
    return std::round(static_cast<double>(megabytes) * 100) / 100;
}

// Keeps the delegate calls in arrival order as lines such as "progress 0", "installed 0 ok" and
// "uninstalled 0", so that order and number can be checked as well as content.
class ManagerRecorder final : public DocumentPackageManagerDelegate {
public:
    void documentPackageManagerIsInstallingPackage(DocumentPackageManager&, const PackagePointer& package,
                                                   float, float,
                                                   const std::shared_ptr<model::DFuture>& future) override {
        lines.push_back("progress " + std::to_string(package->type()));
        futures.push_back(future);
    }
    void documentPackageManagerDidInstallPackage(DocumentPackageManager&, const PackagePointer& package,
                                                 const std::optional<core::Error>& error) override {
        lines.push_back("installed " + std::to_string(package->type()) + " " + codeOf(error));
    }
    void documentPackageManagerDidUninstallPackage(DocumentPackageManager&,
                                                   const PackagePointer& package) override {
        lines.push_back("uninstalled " + std::to_string(package->type()));
    }
    // Compares whole lines: "installed 0" does not find "installed 0 ok".
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> lines;
    std::vector<std::shared_ptr<model::DFuture>> futures;
};

// Looks only for the identifier's directory, so an empty or half-removed template still counts and
// would fail a test that expects it gone.
std::vector<long> installedIdentifiers() {
    std::vector<long> installed;
    for (const long identifier : kAllIdentifiers) {
        if (std::filesystem::exists(DocumentTemplateManager::rootURL() / std::to_string(identifier)))
            installed.push_back(identifier);
    }
    return installed;
}

class DocumentPackageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        fillHost(m_host.path(), kAllIdentifiers);
    }
    // Members are destroyed after TearDown, so callbacks still queued run here while the recorder
    // and the directories exist.
    void TearDown() override { core::RunLoop::main().runUntilIdle(); }

    // Each call makes a new manager over the same data directory and recorder; lines of an earlier
    // manager stay until a test clears them.
    std::shared_ptr<DocumentPackageManager> makeManager(bool http = false) {
        DocumentTemplateInstaller::Options options;
        options.hostBaseURL = http ? m_server.baseURL() : "file://" + m_host.path().string();
        auto manager = DocumentPackageManager::create(options);
        manager->setDelegate(m_recorder);
        return manager;
    }
    void install(DocumentPackageManager& manager, long type) {
        // Only lines added after this point end the wait; otherwise the "installed" line of an
        // earlier install would end it at once.
        const auto before = m_recorder->lines.size();
        manager.installPackageWithType(type, nullptr);
        ASSERT_TRUE(runMainUntil([&] {
            // The iterators are taken anew on each check because the vector may grow in between.
            // The prefix test accepts success and failure alike, and does not match "uninstalled".
            return std::any_of(m_recorder->lines.begin() + static_cast<long>(before), m_recorder->lines.end(),
                               [](const std::string& l) { return l.rfind("installed", 0) == 0; });
        }));
    }

    // Set ahead of the other members because download addresses contain the idiom.
    ScopedIdiom m_idiom{UserInterfaceIdiom::Phone};
    core::paths::ScopedDataDirectoryForTesting m_data;
    testing_support::TemporaryDirectory m_host{"dv-host"};
    // Declared after m_host, whose path its initializer reads.
    LoopbackHttpServer m_server{m_host.path()};
    std::shared_ptr<ManagerRecorder> m_recorder = std::make_shared<ManagerRecorder>();
};

} // namespace

TEST_F(DocumentPackageManagerTest, PackagesListTheirTypesInOrder) {
    const auto manager = makeManager();
    EXPECT_EQ(manager->packageWithType(2), nullptr);
    const auto russian = manager->packageWithType(0);
    const auto ukrainian = manager->packageWithType(1);
    // The elements are pointers, so this also requires the manager to hand out the same package
    // objects on each request.
    EXPECT_EQ(manager->allPackages(), (std::vector<PackagePointer>{russian, ukrainian}));
    std::vector<long> codes;
    for (const auto& type : ukrainian->documentTypes())
        codes.push_back(type->code());
    // The package's own order, not a sorted one: 1 comes last. 201 is listed as a type of its own
    // although it shares directory 0.
    EXPECT_EQ(codes, (std::vector<long>{200, 201, 202, 203, 204, 1}));
    // Types 0 and 1 plus 100 to 114: 2 + 15 = 17.
    EXPECT_EQ(russian->documentTemplates().size(), 17u);
    EXPECT_TRUE(DocumentPackage::create(5)->documentTypes().empty());
    EXPECT_TRUE(manager->noInstalledPackages());
    EXPECT_EQ(rounded(russian->installationSizeInMB()), 8.23);
    EXPECT_EQ(rounded(ukrainian->installationSizeInMB()), 2.35);
}

TEST_F(DocumentPackageManagerTest, InstallsAPackageAndTheOtherDownloadsOnlyWhatItLacks) {
    const auto manager = makeManager(true);
    install(*manager, 0);
    EXPECT_EQ(m_recorder->lines.front(), "progress 0");
    EXPECT_EQ(m_recorder->lines.back(), "installed 0 ok");
    EXPECT_TRUE(manager->packageWithType(0)->installed());
    EXPECT_EQ(manager->installedPackages(), (std::vector<PackagePointer>{manager->packageWithType(0)}));
    // Down from 2.35 with nothing installed: directories 0 and 1 arrived with the first package
    // and no longer count.
    EXPECT_EQ(rounded(manager->packageWithType(1)->installationSizeInMB()), 1.92);

    install(*manager, 1);
    EXPECT_EQ(m_recorder->lines.back(), "installed 1 ok");
    EXPECT_EQ(m_server.requestCount(hostPath(0)), 1) << "the shared bank card came once";
    EXPECT_EQ(m_server.requestCount(hostPath(1)), 1) << "the shared notes came once";
    EXPECT_EQ(m_server.requestCount(hostPath(200)), 1);

    // The Russian package goes; the shared directories stay for the Ukrainian one.
    manager->uninstallPackage(manager->packageWithType(0));
    // 100 to 114 are gone within the call, while 0 and 1 remain because the Ukrainian package
    // still needs them.
    EXPECT_EQ(installedIdentifiers(), (std::vector<long>{0, 1, 200, 202, 203, 204}));
    EXPECT_FALSE(m_recorder->has("uninstalled 0")) << "announced in a later turn";
    runMainUntil([&] { return m_recorder->has("uninstalled 0"); });

    // Has to follow the wait above, or the late "uninstalled 0" would be counted among the lines
    // of the next call.
    m_recorder->lines.clear();
    manager->uninstallAllPackages();
    EXPECT_TRUE(installedIdentifiers().empty());
    runMainUntil([&] { return m_recorder->lines.size() >= 2; });
    // Package 0 is announced again although it was already removed: the call reports both
    // packages, in order.
    EXPECT_EQ(m_recorder->lines, (std::vector<std::string>{"uninstalled 0", "uninstalled 1"}));
}

TEST_F(DocumentPackageManagerTest, AnInstalledPackageFinishesWithinTheCallAndAnswersNoFuture) {
    const auto manager = makeManager();
    install(*manager, 1);
    m_recorder->lines.clear();
    // No pumping up to the checks below, so the "installed" line must come from inside this call,
    // with no progress line before it.
    const auto future = manager->installPackageWithType(1, nullptr);
    EXPECT_EQ(future, nullptr);
    EXPECT_EQ(m_recorder->lines, (std::vector<std::string>{"installed 1 ok"}));

    // Without a delegate the completion hears the end.
    manager->setDelegate({});
    int completions = 0;
    manager->installPackageWithType(
        1, [&](const PackagePointer& package, const std::optional<core::Error>& error) {
            ++completions;
            EXPECT_EQ(package->type(), 1);
            EXPECT_FALSE(error.has_value());
        });
    EXPECT_EQ(completions, 1);
}

TEST_F(DocumentPackageManagerTest, ASecondRequestGetsTheRunningFutureAndAnInstallRunningError) {
    // Held before the first request, so package 1 is certain to be still running when the second
    // request comes.
    m_server.hold();
    const auto manager = makeManager(true);
    const auto future = manager->installPackageWithType(1, nullptr);
    ASSERT_NE(future, nullptr);
    std::optional<core::Error> secondError;
    PackagePointer secondPackage;
    const auto again =
        manager->installPackageWithType(0, [&](const PackagePointer& p, const std::optional<core::Error>& e) {
            secondPackage = p;
            secondError = e;
        });
    // The second caller asked for package 0 but receives the future of package 1's run.
    EXPECT_EQ(again, future);
    // The refusal goes to the request's own completion in a later turn, even though a delegate is
    // set.
    ASSERT_TRUE(runMainUntil([&] { return secondError.has_value(); }));
    EXPECT_EQ(secondError->domain, kDocumentPackageErrorDomain);
    EXPECT_EQ(secondError->code, package_error::kInstallRunning);
    EXPECT_EQ(secondPackage->type(), 0);
    EXPECT_EQ(manager->installingPackage()->type(), 1);
    m_server.release();
    ASSERT_TRUE(runMainUntil([&] { return m_recorder->has("installed 1 ok"); }));
    // The refused request is not queued: package 0 does not follow once package 1 is done.
    EXPECT_FALSE(manager->packageWithType(0)->installed());
}

TEST_F(DocumentPackageManagerTest, ACancelRemovesOnlyWhatThisRunInstalled) {
    // The Ukrainian package is whole; the passport was there before the Russian run.
    {
        const auto first = makeManager();
        install(*first, 1);
    }
    // An existing content directory is enough for a template to count as installed; it must exist
    // before the run so that the run does not claim it as its own.
    std::filesystem::create_directories(DocumentTemplateManager::templateForDocumentType(110)->contentURL());
    // Keeps 114 from arriving, so the run is still open when the cancel comes.
    m_server.setBehaviour(hostPath(114), {0, -1, 0});
    const auto manager = makeManager(true);
    m_recorder->lines.clear();
    const auto future = manager->installPackageWithType(0, nullptr);
    ASSERT_NE(future, nullptr);
    // Everything but the stalled licence arrives.
    ASSERT_TRUE(
        runMainUntil([&] { return std::filesystem::exists(DocumentTemplateManager::rootURL() / "113"); }));
    // Makes sure the run has installed something of its own; a cancel with nothing to remove would
    // prove little.
    ASSERT_TRUE(runMainUntil([] {
        return DocumentTemplateManager::templateForDocumentType(100)->isInstalled() &&
               DocumentTemplateManager::templateForDocumentType(112)->isInstalled();
    }));
    future->cancel();
    ASSERT_TRUE(runMainUntil([&] { return m_recorder->has("uninstalled 0"); }));
    // Extra turns give a wrongly repeated "installed" line time to show up before the count below.
    runMainFor(0.3);
    const auto installed = std::find(m_recorder->lines.begin(), m_recorder->lines.end(),
                                     "installed 0 " + std::string(core::kCocoaErrorDomain) + ":3072");
    ASSERT_NE(installed, m_recorder->lines.end());
    EXPECT_EQ(std::count_if(m_recorder->lines.begin(), m_recorder->lines.end(),
                            [](const std::string& l) { return l.rfind("installed", 0) == 0; }),
              1);
    // Compares positions in the record: the run's end must be announced before the removal of its
    // package.
    EXPECT_LT(installed - m_recorder->lines.begin(),
              std::find(m_recorder->lines.begin(), m_recorder->lines.end(), "uninstalled 0") -
                  m_recorder->lines.begin());
    // 0, 1 and the 200s belong to the Ukrainian package and 110 was there before; 100 to 109 and
    // 111 to 113, fetched by this run, are gone.
    EXPECT_EQ(installedIdentifiers(), (std::vector<long>{0, 1, 110, 200, 202, 203, 204}));
    EXPECT_EQ(manager->installingPackage(), nullptr);
}

TEST_F(DocumentPackageManagerTest, UninstallingThePackageBeingInstalledCancelsItFirst) {
    m_server.setBehaviour(hostPath(114), {0, -1, 0});
    const auto manager = makeManager(true);
    manager->installPackageWithType(0, nullptr);
    ASSERT_TRUE(
        runMainUntil([] { return DocumentTemplateManager::templateForDocumentType(113)->isInstalled(); }));
    manager->uninstallPackage(manager->packageWithType(0));
    // Waits on the manager's state, since the uninstall only starts the cancel and the run ends in
    // a later turn.
    ASSERT_TRUE(runMainUntil([&] { return manager->installingPackage() == nullptr; }));
    runMainFor(0.3);
    EXPECT_TRUE(m_recorder->has("installed 0 " + std::string(core::kCocoaErrorDomain) + ":3072"));
    // Here 0 and 1 go as well, because no other installed package shares them.
    EXPECT_TRUE(installedIdentifiers().empty());
}
