#pragma once

#include "legacy/core/DocumentScan.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace legacy {

// The scans of one document as listed, and what was left out of the list.
struct ScanListing {
    std::vector<DocumentScan> scans;
    // Names the list gave that are not plain file names in the document folder ("../x", "/x",
    // "a/b"): skipped, never opened.
    std::vector<std::string> problems;
};

// A root of old scans: per document a folder named by its timestamp ("%qi", so a negative one
// starts with "-") holding "List.sca" and the scan files it names.
class ScansDirectory {
public:
    static constexpr const char* kListFileName = "List.sca";

    virtual ~ScansDirectory() = default;
    ScansDirectory(const ScansDirectory&) = delete;
    ScansDirectory& operator=(const ScansDirectory&) = delete;

    // nullopt when this root does not exist on this system.
    virtual std::optional<core::files::Path> rootURL() const = 0;

    std::optional<core::files::Path> rootURLForDocumentId(std::int64_t documentId) const;
    std::optional<core::files::Path> listFileURLForDocumentId(std::int64_t documentId) const;

    // On the caller's thread. No list file: no scans (and nothing is created). A list file that
    // cannot be read is an error saying why. The scans are in list order; a listed file that is
    // missing still gives a scan, whose image() says so.
    core::Result<ScanListing> fetchScansForDocumentId(std::int64_t documentId) const;

    // Removes the whole root on the directory's queue and returns at once; the completion, when
    // given, runs on the main run loop with the outcome (a root that is not there is success).
    void removeAllScansWithCompletion(std::function<void(core::Status)> completion);

    const core::SerialQueue& queue() const { return m_queue; }

protected:
    explicit ScansDirectory(std::optional<std::string> scanPassword);

    virtual core::Result<ScanListing> fetchScansWithRootURL(const core::files::Path& folder,
                                                            const core::files::Path& listFile) const = 0;
    // What a fetch answers while rootURL() is none: no scans.
    virtual core::Result<ScanListing> fetchWithoutRoot() const { return ScanListing{}; }
    // The scans of a list's names, skipping and reporting names that are not plain file names.
    ScanListing scansForNames(const core::files::Path& folder, const std::vector<std::string>& names) const;

private:
    const std::optional<std::string> m_scanPassword;
    core::SerialQueue m_queue{"dorvella.legacy.ScansDirectoryQueue"};
};

} // namespace legacy
