#pragma once

#include "platform/core/OpenFolder.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <optional>
#include <vector>

// The folders of the data directory that hold the user's documents or what is made of them: the
// data directory itself, Accounts and each account in it, the caches, the installed templates
// and the outbox. The program makes them 0700 (core::files::createDirectories); a data directory
// written by an older build, or opened up by hand, is tightened to that at start. The data directory
// and the outbox are reached as the user named them; every folder below the data directory is
// opened from its parent without following a link, so a link planted there never carries the
// change to a folder elsewhere.
class PrivateFolders final {
public:
    explicit PrivateFolders(std::filesystem::path dataDirectory,
                            std::optional<std::filesystem::path> outbox = {});

    // The folders of the list that exist now.
    std::vector<std::filesystem::path> existing() const;
    // Takes the group's and others' rights off each of them; the first failure is reported after
    // all were tried.
    core::Status tighten() const;

private:
    // Each folder of the list that exists now, held open.
    std::vector<core::files::OpenFolder> open() const;

    std::filesystem::path m_dataDirectory;
    std::optional<std::filesystem::path> m_outbox;
};
