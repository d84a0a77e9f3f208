#pragma once

#include "platform/host/HostOptions.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// `dorvella --show-document FILE`: the document of FILE (its stored JSON form) on its drawn
// pages, opening on page `firstPage` (from 0). Installs the document's template from the template
// host first when it is missing; with `headless` renders once (to `screenshot` when given) and
// ends. The program's exit status.
int showDocument(const std::filesystem::path& file, const host::HostOptions& options, bool headless,
                 const std::optional<std::string>& screenshot, const std::string& windowTitle,
                 std::size_t firstPage = 0);
