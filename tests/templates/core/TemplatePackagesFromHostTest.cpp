/*
 * Installs both packages from a host folder on disk, once as a phone and once as a tablet, then
 * uninstalls package 0 and checks which template directories remain. Requests go through the
 * package manager and their results arrive on the main run loop, which the test drives itself.
 * Without a built host folder the test is skipped.
 */
#include "templates/InstallTestSupport.h"
#include "templates/core/DocumentTemplateManager.h"

using namespace templates;
using namespace template_tests;
namespace fs = std::filesystem;

namespace {

// The host folder the package builder fills beside the test programs (<build>/template-host).
fs::path builtHost() {
    // With an error code read_symlink does not throw but gives an empty path. The folder then is
    // not found and the test skips.
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / ".." / "template-host").lexically_normal();
}

} // namespace

TEST(TemplatePackagesFromHostTest,
     BothRealPackagesInstallAndTheRussianOneUninstallsWithoutTheSharedTemplates) {
    const auto host = builtHost();
    if (!fs::is_directory(host / "dorvella"))
        GTEST_SKIP() << "no template host at " << host << " (the package builder makes it)";
    // Bound before the first install, because the test waits for the callbacks by running this
    // loop.
    core::RunLoop::main().bindToCurrentThread();
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        SCOPED_TRACE(idiom == UserInterfaceIdiom::Phone ? "phone" : "pad");
        ScopedIdiom scoped(idiom);
        core::paths::ScopedDataDirectoryForTesting data;
        DocumentTemplateInstaller::Options options;
        options.hostBaseURL = "file://" + host.string();
        const auto manager = DocumentPackageManager::create(options);
        for (const long type : {0L, 1L}) {
            // The outer optional says whether the callback has come, the inner one whether it
            // brought an error. A success is therefore an outer value that holds nothing.
            std::optional<std::optional<core::Error>> result;
            manager->installPackageWithType(
                type, [&](const auto&, const std::optional<core::Error>& error) { result = error; });
            // Waits for the outer value, with 120 as the upper bound. The next line may then look
            // inside it.
            ASSERT_TRUE(runMainUntil([&] { return result.has_value(); }, 120));
            ASSERT_FALSE(result->has_value()) << (*result)->describe();
            EXPECT_TRUE(manager->packageWithType(type)->installed());
        }
        const auto names = core::files::listNames(DocumentTemplateManager::rootURL());
        ASSERT_TRUE(names.ok());
        // The templates of both packages together, one directory each.
        EXPECT_EQ(names->size(), 21u);
        for (const auto& package : manager->allPackages()) {
            for (const auto& t : package->documentTemplates()) {
                EXPECT_TRUE(t->isUpToDate()) << t->typeCode();
                EXPECT_TRUE(fs::exists(t->contentURL())) << t->typeCode();
            }
        }

        manager->uninstallPackage(manager->packageWithType(0));
        std::vector<std::string> left = *core::files::listNames(DocumentTemplateManager::rootURL());
        std::sort(left.begin(), left.end());
        // Templates 0 and 1 stay because package 1 still needs them. The names are sorted first,
        // as text, since the listing's order is not relied on.
        EXPECT_EQ(left, (std::vector<std::string>{"0", "1", "200", "202", "203", "204"}));
        EXPECT_TRUE(manager->packageWithType(1)->installed());
        runMainFor(0.05);
    }
}
