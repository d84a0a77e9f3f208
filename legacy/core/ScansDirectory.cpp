/*
 * Maps a document id to its folder and list file, and builds scans from listed names. Subclasses
 * supply the root and the reading of the list; this class decides which path a fetch takes, checks
 * the names and gives every scan the same password. Removal of the whole root runs on the serial
 * queue, fetches on the caller's thread.
 */
#include "legacy/core/ScansDirectory.h"

#include "legacy/core/StringListFile.h"
#include "legacy/core/ValuePlaintext.h"
#include "platform/core/RunLoop.h"

namespace legacy {
namespace {

// Only a name that stays inside the document folder: no separators, not "." or "..", not empty.
bool isPlainFileName(const std::string& name) {
    // ".." holds no separator and so needs its own test, while "../x" fails on the slash. A NUL
    // byte would end the name early in system calls that take C strings.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

ScansDirectory::ScansDirectory(std::optional<std::string> scanPassword)
    : m_scanPassword(std::move(scanPassword)) {}

std::optional<core::files::Path> ScansDirectory::rootURLForDocumentId(std::int64_t documentId) const {
    const auto root = rootURL();
    if (!root)
        return std::nullopt;
    return *root / ValuePlaintext::formatLongLong(documentId);
}

std::optional<core::files::Path> ScansDirectory::listFileURLForDocumentId(std::int64_t documentId) const {
    const auto folder = rootURLForDocumentId(documentId);
    if (!folder)
        return std::nullopt;
    return *folder / kListFileName;
}

core::Result<ScanListing> ScansDirectory::fetchScansForDocumentId(std::int64_t documentId) const {
    const auto folder = rootURLForDocumentId(documentId);
    // Without a root the subclass chooses the answer: the default is an empty listing, and an
    // override may return an error.
    if (!folder)
        return fetchWithoutRoot();
    return fetchScansWithRootURL(*folder, *folder / kListFileName);
}

ScanListing ScansDirectory::scansForNames(const core::files::Path& folder,
                                          const std::vector<std::string>& names) const {
    ScanListing listing;
    for (const auto& name : names) {
        // A bad name costs only itself: it is reported and the remaining names are still used.
        if (!isPlainFileName(name)) {
            listing.problems.push_back("the list of " + folder.filename().string() + " names \"" + name +
                                       "\", which is not a file of the document folder; skipped");
            continue;
        }
        listing.scans.emplace_back(folder / name, m_scanPassword);
    }
    return listing;
}

void ScansDirectory::removeAllScansWithCompletion(std::function<void(core::Status)> completion) {
    // A root that is not reachable now (a container gone away) fails, so the caller keeps its mark.
    core::Status reachable = core::success();
    const auto root = rootURL();
    // With the default fetchWithoutRoot() a missing root counts as success; an override that
    // returns an error makes the removal fail with it.
    if (!root)
        if (auto missing = fetchWithoutRoot(); !missing)
            reachable = missing.error();
    // Root and status are worked out before queueing and captured by value, so the task does not
    // touch this object.
    m_queue.async([root, reachable, completion = std::move(completion)] {
        core::Status status = reachable;
        if (status && root && core::files::exists(*root))
            status = core::files::removeAll(*root);
        // The completion is posted to the main run loop even when nothing was removed, so the
        // caller hears of every outcome.
        if (completion)
            core::RunLoop::main().post([completion, status] { completion(status); });
    });
}

} // namespace legacy
