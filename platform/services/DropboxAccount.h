#pragma once

#include "platform/services/Dropbox.h"

namespace services::dropbox {

// The linked account: the app folder it syncs with.
class DropboxAccount final {
public:
    explicit DropboxAccount(Path appFolder) : m_appFolder(std::move(appFolder)) {}
    const Path& appFolder() const { return m_appFolder; }

private:
    const Path m_appFolder;
};

} // namespace services::dropbox
