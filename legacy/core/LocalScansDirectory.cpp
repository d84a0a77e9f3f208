/*
 * Reads a document's list file and turns its names into scans, using the base class for the folder
 * layout and name checks.
 */
#include "legacy/core/LocalScansDirectory.h"

#include "legacy/core/StringListFile.h"

namespace legacy {

LocalScansDirectory::LocalScansDirectory(core::files::Path documentsDirectory,
                                         const LegacyPasswords& passwords)
    : ScansDirectory([&]() -> std::optional<std::string> {
          const auto password = passwords.find(PasswordFamily::scanImage);
          // find() gives a view into the caller's passwords, so the text is copied for the base
          // class to own.
          return password ? std::optional<std::string>(*password) : std::nullopt;
      }()),
      m_root(std::move(documentsDirectory) / kRootName) {}

core::Result<ScanListing>
LocalScansDirectory::fetchScansWithRootURL(const core::files::Path& folder,
                                           const core::files::Path& listFile) const {
    const StringListFile list(listFile);
    // A document without a list file is ordinary and has no scans; read() is kept for files whose
    // failure is worth reporting.
    if (!list.exists())
        return ScanListing{};
    auto names = list.read();
    if (!names)
        return names.error();
    return scansForNames(folder, *names);
}

} // namespace legacy
