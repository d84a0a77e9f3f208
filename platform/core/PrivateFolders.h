#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <optional>
#include <vector>

// The folders of the data directory that hold the user's documents or what is made of them: the
// data directory itself, Accounts and each account in it, the caches, the installed templates
// and the outbox. The program makes them 0700 (core::files::createDirectories); a data directory
// written by an older build, or opened up by hand, is tightened to that at start.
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
    std::filesystem::path m_dataDirectory;
    std::optional<std::filesystem::path> m_outbox;
};
