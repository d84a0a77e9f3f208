#pragma once

#include "platform/host/HostOptions.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

struct ScreenshotRequest {
    std::optional<std::string> file; // none: no screenshot
    double afterSeconds{0};          // in the window: the first frame shown once this long has passed
};

// `dorvella --show-document FILE`: the document of FILE (its stored JSON form) on its drawn
// pages, opening on page `firstPage` (from 0). Installs the document's template from the template
// host first when it is missing (a download from an http(s) host reloads the pages when it ends);
// with `headless` renders once, after such a download (to the screenshot's file when given), and
// ends. The program's exit status.
int showDocument(const std::filesystem::path& file, const host::HostOptions& options, bool headless,
                 const ScreenshotRequest& screenshot, const std::string& windowTitle,
                 std::size_t firstPage = 0);
