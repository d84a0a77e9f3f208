#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace legacy {

// "TokenFoldersData" of "SandboxStores": which store folder belongs to which iCloud identity, a
// keyed archive of a dictionary from identity token to folder name. Every identity seen keeps its
// own folder, named by an upper-case UUID, so switching accounts never touches another account's
// store.
//
// A map that does not read (not an archive, not a dictionary of texts) counts as empty; it is never
// overwritten: before a new map is written, the damaged file is moved aside under a name of its
// own, and setAsideFiles() says where. Writes are atomic. Any thread.
class TokenFolderMap final {
public:
    static constexpr const char* kFileName = "TokenFoldersData";
    static constexpr std::string_view kErrorDomain{"TokenFolderMapErrorDomain"};
    enum ErrorCode : long { damaged = 1 };

    using Map = std::map<std::string, std::string>;

    explicit TokenFolderMap(core::files::Path storesDirectory);

    // The file's map: empty when there is no file; an error saying why when it does not read.
    core::Result<Map> read() const;
    // The folder stored for the token, creating nothing.
    std::optional<std::string> existingFolder(const std::string& token) const;
    // The folder stored for the token; else a new UUID folder name stored under it, the map written
    // atomically (a damaged file set aside first). An error when the map cannot be written.
    core::Result<std::string> folderForUbiquityToken(const std::string& token);

    // The archive of a map, and the map of an archive (binary or XML form).
    static core::Bytes archive(const Map& map);
    static core::Result<Map> unarchive(core::ByteView bytes);

    const core::files::Path& file() const { return m_file; }
    // Damaged maps moved aside by this object, oldest first.
    std::vector<core::files::Path> setAsideFiles() const;

private:
    const core::files::Path m_file;
    mutable std::mutex m_mutex;
    std::vector<core::files::Path> m_setAside;
};

} // namespace legacy
