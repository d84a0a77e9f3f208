/*
 * Finds the folders that hold user data and takes group and other permissions off them. One walk,
 * open(), goes down from the data directory, adds the separate outbox if one was given, and
 * returns the folders as open handles, with those below a folder listed before it. tighten()
 * passes each handle to makePrivate, while existing() keeps just the paths. Nothing is cached, so
 * each call walks the disk again and a folder that cannot be opened is left out.
 */
#include "platform/core/PrivateFolders.h"

#include "platform/core/DataFolderNames.h"
#include "platform/core/Files.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace {

// Through the folder's own descriptor: the very folder opened, whatever stands at its path now.
core::Status makePrivate(const core::files::OpenFolder& folder) {
    struct stat info {};
    if (::fstat(folder.descriptor(), &info) != 0)
        return core::Error::posix(errno, "make private " + folder.path().string());
    // The mask 07700 keeps the owner's bits and the special bits and adds none: 0755 becomes 0700,
    // 0550 becomes 0500. A folder already at 0700 has no bit in 077, so fchmod is not called.
    if ((info.st_mode & 077) != 0 && ::fchmod(folder.descriptor(), info.st_mode & 07700) != 0)
        return core::Error::posix(errno, "make private " + folder.path().string());
    return core::success();
}

} // namespace

PrivateFolders::PrivateFolders(std::filesystem::path dataDirectory,
                               std::optional<std::filesystem::path> outbox)
    : m_dataDirectory(std::move(dataDirectory)), m_outbox(std::move(outbox)) {}

std::vector<core::files::OpenFolder> PrivateFolders::open() const {
    using core::files::OpenFolder;
    std::vector<OpenFolder> folders;
    // A folder below `parent`, never through a link; nothing when it is missing or no folder.
    const auto child = [](const OpenFolder& parent, std::string_view name) -> std::optional<OpenFolder> {
        auto opened = parent.child(name);
        if (!opened)
            return std::nullopt;
        return std::move(opened).value();
    };
    const auto add = [&folders](std::optional<OpenFolder> folder) {
        if (folder)
            folders.push_back(std::move(*folder));
    };
    const auto addChildren = [&](const OpenFolder& parent, const std::vector<std::string_view>& below) {
        auto names = parent.names();
        // A parent whose names cannot be read loses its children from the list, but the caller
        // still adds the parent itself.
        if (!names)
            return;
        for (const auto& name : *names) {
            auto folder = child(parent, name);
            if (!folder)
                continue;
            for (const auto inner : below)
                add(child(*folder, inner));
            // Moved last, because the lookups of the inner folders above still need this handle as
            // their parent.
            folders.push_back(std::move(*folder));
        }
    };
    if (auto data = OpenFolder::open(m_dataDirectory)) {
        if (auto accounts = child(*data, core::paths::kAccountsFolderName)) {
            addChildren(*accounts, {core::paths::kOutboxFolderName, core::paths::kPrintFolderName});
            folders.push_back(std::move(*accounts));
        }
        // The plain copies of older builds, kept for all accounts at once.
        add(child(*data, core::paths::kOutboxFolderName));
        add(child(*data, core::paths::kPrintFolderName));
        if (auto caches = child(*data, core::paths::kCachesFolderName)) {
            addChildren(*caches, {});
            folders.push_back(std::move(*caches));
        }
        // The templates of both window sizes live under the data directory the program was given.
        for (const auto name : core::paths::kTemplateFolderNames)
            add(child(*data, name));
        folders.push_back(std::move(data).value());
    }
    // Outside the block above, so the outbox is covered even when the data directory cannot be
    // opened.
    if (m_outbox)
        if (auto outbox = OpenFolder::open(*m_outbox))
            folders.push_back(std::move(outbox).value());
    return folders;
}

std::vector<std::filesystem::path> PrivateFolders::existing() const {
    std::vector<std::filesystem::path> paths;
    for (const auto& folder : open())
        paths.push_back(folder.path());
    return paths;
}

core::Status PrivateFolders::tighten() const {
    core::Status first = core::success();
    for (const auto& folder : open()) {
        // `first` tests true until a failure is stored, so later failures do not replace it and
        // the loop goes on.
        if (auto tightened = makePrivate(folder); !tightened && first)
            first = tightened;
    }
    return first;
}
