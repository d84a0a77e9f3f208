#pragma once

#include "legacy/core/LegacyValue.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "platform/gfx/Image.h"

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

    // Whether the picture is a JPEG that a new store keeps as it is (whole and upright), told
    // from its first and last bytes alone, so that a large picture is not decrypted in full only
    // to be looked at: true when its header lies within the first kHeadLength bytes and says
    // upright, and it ends with the end-of-image marker. False when not, or when that cannot be
    // told from those bytes. The errors are image()'s: the file is missing or unreadable, the
    // password is not configured, or the bytes do not decrypt to a JPEG (a length no cipher
    // makes, unsound padding, no JPEG start).
    core::Result<bool> isStorableAsIs() const;

    // The plaintext bytes isStorableAsIs reads from either end of a longer picture.
    static constexpr std::size_t kHeadLength = 128 * 1024;
    static constexpr std::size_t kTailLength = 4 * 1024;
    // An old scan is the encrypted form of a photograph of at most a picture file's size.
    static constexpr core::files::FileLimit kFileLimit{gfx::Image::kMaximumFileBytes + 64,
                                                       "a scan file of the older release"};

private:
    // Why there is no picture, where the file or the password is missing; none when both are there.
    std::optional<core::Error> unavailable() const;
    core::Error undecodableError() const;

    core::files::Path m_url;
    std::optional<std::string> m_password;
};

} // namespace legacy
