#pragma once

#include "platform/core/Error.h"

#include <filesystem>
#include <string>

// The Dropbox client as this system has it: the app folder is a local folder, linking is our own
// confirmation that hands back a callback URL of our scheme, and transfers are copies made in
// chunks by a transfer thread, with per-file status and observers as a syncing client reports them.

namespace services::dropbox {

using Path = std::filesystem::path;

inline constexpr const char* kErrorDomain = "DBErrorDomain";
// The client's code for a path that does not exist.
inline constexpr long kErrorNotFound = 2002;
// Other codes of kErrorDomain.
inline constexpr long kErrorInvalidPath = 2001;
inline constexpr long kErrorExists = 2003;
inline constexpr long kErrorClosed = 2004;
inline constexpr long kErrorNotLinked = 2005;

// Yes for the client's error of a path that does not exist.
inline bool isNotFound(const core::Error& error) {
    return error.is(kErrorDomain, kErrorNotFound);
}

// Settings keys of the application's registration; read from the defaults, never written in code.
// The program ships their values in its resources; a setting overrides them.
inline constexpr const char* kAppKeySetting = "DropboxAppKey";
inline constexpr const char* kAppSecretSetting = "DropboxAppSecret";
// Where the linked account's app folder is kept between runs.
inline constexpr const char* kLinkedAppFolderSetting = "DropboxLinkedAppFolder";
// An absolute path: the app folder the next link uses instead of the one in the home.
inline constexpr const char* kAppFolderSetting = "DropboxAppFolder";
inline constexpr const char* kProductFolderName = "Dorvella";

// An error of the client's domain.
inline core::Error clientError(long code, const std::string& message) {
    return core::Error{kErrorDomain, code, message};
}

} // namespace services::dropbox
