#pragma once

#include "legacy/core/LegacyValue.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <optional>
#include <string>

namespace legacy {

// One old scan: the file of one picture, encrypted as the scan-image transformer writes it
// (32 bytes of IV field, then AES-256-CBC of the JPEG under SHA-256 of the scan-image password).
// Holds only the file's path and the password; the picture is decrypted anew on each ask.
class DocumentScan final {
public:
    static constexpr std::string_view kErrorDomain{"DocumentScanErrorDomain"};
    enum ErrorCode : long { missingFile = 1, missingPassword = 2, undecodable = 3 };

    // `password` nullopt: the scan-image password is not configured.
    DocumentScan(core::files::Path url, std::optional<std::string> password);

    const core::files::Path& url() const { return m_url; }

    // The picture (its JPEG bytes), or why there is none: the file is missing or unreadable, the
    // password is not configured, or the bytes do not decrypt to a JPEG (damaged or under
    // another password).
    core::Result<LegacyImage> image() const;

private:
    core::files::Path m_url;
    std::optional<std::string> m_password;
};

} // namespace legacy
