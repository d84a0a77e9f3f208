/*
 * Runs the sample tool as a separate process and then opens the account it wrote through the
 * model. The exit status comes first, since the data is worth reading only after the tool has
 * ended. Each test then creates a Domain on the same directory, signs in on the domain's queue and
 * walks the user's folders. One test expects every kind of document, the other an error and no
 * documents.
 */
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "platform/core/Queues.h"
#include "support/FileTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// The sample tool fills an account for trying the screens by hand: one document of every kind of
// the table of document types, whatever kinds that table holds.

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the tool with the arguments; its exit status (-1 when it did not end normally).
int runSampleTool(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{DV_SAMPLE_DOCUMENTS_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in words, so words must not change or go away before the
    // spawn. The list has to end with a null pointer, and argv[0] must be a usable path because
    // posix_spawn does not search PATH.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A tool killed by a signal has no exit status, so it gives -1 and can't be mistaken for a
    // status it returned.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::set<int> everyKindCode() {
    std::set<int> codes;
    for (const auto& type : model::DDocumentType::allObjects())
        codes.insert(type->code());
    return codes;
}

TEST(SampleDocumentsTool, WritesADocumentOfEveryKindOfTheTable) {
    // Declared first so that it is destroyed last, after the domain and account that use the
    // directory.
    const testing_support::TemporaryDirectory data("dv-sample-tool");
    ASSERT_EQ(runSampleTool({"--data-dir", data.path().string(), "--password", "2580", "--scans", "0"}), 0);

    const auto domain = model::Domain::create(data.path());
    auto accounts = domain->accounts();
    ASSERT_TRUE(accounts && accounts->size() == 1u);
    const auto account = accounts->front();
    core::Result<bool> signedIn = false;
    // sync waits for the block, so signedIn is set before the next line reads it. An error and a
    // plain false both fail the check.
    domain->queue()->sync([&] { signedIn = account->signInWithPassword("2580"); });
    ASSERT_TRUE(signedIn.ok() && *signedIn);
    // A multiset keeps repeats. The set comparison below finds a missing kind, and the count finds
    // a kind written twice, which the set would hide.
    std::multiset<int> written;
    for (const auto& folder : account->user()->folders())
        for (const auto& document : folder->documents())
            written.insert(document->documentType()->code());
    const std::set<int> kinds = everyKindCode();
    EXPECT_EQ(std::set<int>(written.begin(), written.end()), kinds);
    EXPECT_EQ(written.size(), kinds.size()) << "one document a kind";
}

// A kind that has no sample is said, and nothing is added: the account never looks complete while
// a kind is missing.
TEST(SampleDocumentsTool, AKindWithoutASampleIsAnError) {
    const testing_support::TemporaryDirectory scratch("dv-sample-tool");
    const fs::path samples = scratch.path() / "samples";
    fs::create_directories(samples);
    // Copies the samples except one, so the tool runs on an otherwise complete set and the missing
    // sample is the only difference.
    for (const auto& entry : fs::directory_iterator(fs::path(DV_TEST_DATA_DIR) / "documents" / "samples"))
        if (entry.path().filename() != "1-full.json")
            fs::copy_file(entry.path(), samples / entry.path().filename());
    const fs::path data = scratch.path() / "data";
    EXPECT_EQ(runSampleTool({"--data-dir", data.string(), "--password", "2580", "--scans", "0", "--samples",
                             samples.string()}),
              1);
    const auto domain = model::Domain::create(data);
    auto accounts = domain->accounts();
    ASSERT_TRUE(accounts && accounts->size() == 1u) << "the account is made before the samples are read";
    const auto account = accounts->front();
    core::Result<bool> signedIn = false;
    domain->queue()->sync([&] { signedIn = account->signInWithPassword("2580"); });
    ASSERT_TRUE(signedIn.ok() && *signedIn);
    // Folders may exist after the failed run; what must not be there is a document, not even one
    // whose sample was present.
    for (const auto& folder : account->user()->folders())
        EXPECT_TRUE(folder->documents().empty());
}

} // namespace
