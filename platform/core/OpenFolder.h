#pragma once

#include "platform/core/FileDescriptor.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace core::files {

// A folder held open by its descriptor, and the way down from it that never follows a symbolic
// link: for the folders anyone on the machine may write into (the cloud folder, the Dropbox
// folder), where a link planted, or swapped in for a folder at any moment, must not carry a
// removal, a write or a read to somewhere else. Each folder below is opened one component at a time
// from its parent's descriptor, so a component swapped for a link after it was opened changes
// nothing: the work goes on in the folder that was opened. The operations on one entry of a folder
// (remove, move, read, write) take the folder and the entry's name: core::files::removeAll and its
// neighbours in platform/core/Files.h.
//
// Names are single components: empty, "." , ".." or a name with a '/' is refused (EINVAL).
class OpenFolder final {
public:
    using Path = std::filesystem::path;

    enum class Missing { Fail, Make };
    enum class Links { Refuse, Follow };

    // The folder at `path`, links on the way to it and at it followed: where it lives is the
    // user's choice. ENOTDIR when it is no folder.
    static Result<OpenFolder> open(const Path& path);

    // The folder `name` in this one, one step. A link at `name` is refused (ELOOP, the message
    // naming it) unless `links` is Follow; anything else that is no folder is ENOTDIR, nothing at
    // all ENOENT.
    Result<OpenFolder> child(std::string_view name, Links links = Links::Refuse) const;
    // The folder `relative` below this one, each component a child (empty: this one again). A
    // missing component is ENOENT, or made (0700) with Missing::Make.
    Result<OpenFolder> folder(const Path& relative, Missing missing = Missing::Fail) const;

    // What stands at `name`, a link as itself unless `links` is Follow; nullopt when nothing does.
    Result<std::optional<struct stat>> status(std::string_view name, Links links = Links::Refuse) const;
    // The names of the entries, hidden ones included, in the file system's order: the first `most`
    // of them (a folder anyone may write into can hold millions).
    Result<std::vector<std::string>> names(std::size_t most = SIZE_MAX) const;
    // The names `wanted` accepts, read one entry at a time, so that a folder anyone may fill by the
    // million never stands in memory whole: more than `most` of them is EOVERFLOW, naming the folder
    // and the bound. Of the other names only the first `mostOthers` are kept; all are counted.
    struct Selection {
        std::vector<std::string> wanted;
        std::vector<std::string> others;
        std::size_t otherCount{0};
    };
    Result<Selection> select(const std::function<bool(std::string_view)>& wanted, std::size_t most,
                             std::size_t mostOthers = 0) const;
    // A new, private folder `name` (0700); EEXIST when anything stands there.
    Status makeFolder(std::string_view name) const;
    // Flushes the folder's entries to disk.
    Status sync() const;

    int descriptor() const { return m_fd.get(); }
    // For messages only: the folder's path as it was reached, never opened again.
    const Path& path() const { return m_path; }
    Path pathOf(std::string_view name) const { return m_path / name; }

    // A name this folder can take, or EINVAL naming it.
    Status checkName(std::string_view name) const;

    // Hands each name (but "." and "..") to `take` as the folder is read, until it answers false:
    // for a reader that decides as it goes when to stop.
    Status eachName(const std::function<bool(std::string_view)>& take) const;

private:

    OpenFolder(FileDescriptor fd, Path path) : m_fd(std::move(fd)), m_path(std::move(path)) {}

    FileDescriptor m_fd;
    Path m_path;
};

} // namespace core::files
