#pragma once

#include <array>
#include <string_view>

namespace core::paths {

// Folders of the data directory, by name. The account registry, the template installs and the
// start-up's tightening of folder modes all find them here.
inline constexpr const char* kAccountsFolderName = "Accounts";
inline constexpr const char* kCachesFolderName = "Caches";
// The plain copies an account makes (mail written for the mail program, PDFs for the printer),
// kept in the account's own folder; an older build kept them under these names in the data
// directory, for all accounts at once.
inline constexpr const char* kOutboxFolderName = "Outbox";
inline constexpr const char* kPrintFolderName = "Print";
// The installed templates of the phone's window, then of the tablet's.
inline constexpr std::array<std::string_view, 2> kTemplateFolderNames = {"Template", "Template~ipad"};

} // namespace core::paths
