/*
 * Decrypts a scan file into a JPEG picture, and tells whether that picture can be stored
 * unchanged. Both questions first require the file and a configured password. The second is
 * answered for larger files from their first and last blocks alone, so a photograph need not be
 * read and decrypted whole.
 */
#include "legacy/core/DocumentScan.h"

#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/LegacyCipher.h"
#include "model/store/PJpegData.h"

#include <algorithm>

namespace legacy {

DocumentScan::DocumentScan(core::files::Path url, std::optional<std::string> password)
    : m_url(std::move(url)), m_password(std::move(password)) {}

// The file is tested before the password, so a missing scan is reported as such even when no
// password is configured.
std::optional<core::Error> DocumentScan::unavailable() const {
    if (!core::files::isFile(m_url))
        return core::Error(std::string(kErrorDomain), missingFile,
                           "the scan file " + m_url.filename().string() + " is missing");
    if (!m_password)
        return core::Error(std::string(kErrorDomain), missingPassword,
                           "the legacy scan image password is not configured");
    return std::nullopt;
}

core::Error DocumentScan::undecodableError() const {
    return core::Error(std::string(kErrorDomain), undecodable,
                       "the scan file " + m_url.filename().string() +
                           " does not decrypt to a picture (damaged, or under another password)");
}

core::Result<LegacyImage> DocumentScan::image() const {
    if (auto error = unavailable())
        return *error;
    auto bytes = core::files::readRegularFile(m_url, kFileLimit);
    if (!bytes)
        return core::Error(std::string(kErrorDomain), missingFile,
                           "the scan file " + m_url.filename().string() +
                               " cannot be read: " + bytes.error().message);
    const EncryptionTransformer transformer(ValueKind::jpegImage, *m_password);
    // Decrypted straight into the picture's own bytes: a photograph is megabytes.
    auto plaintext = transformer.decryptedPlaintext(core::ByteView(*bytes));
    if (!plaintext)
        return undecodableError();
    LegacyImage picture{std::move(*plaintext)};
    // Sound padding alone does not prove the password: a wrong one can leave a valid last byte by
    // chance, roughly once in 256 tries. The JPEG check catches those cases.
    if (!picture.isJpeg())
        return undecodableError();
    return picture;
}

// False is an answer, not a failure: the file decrypts to a picture, but not one that can be kept
// as it is. Errors are for files that cannot be read or decrypted.
core::Result<bool> DocumentScan::isStorableAsIs() const {
    if (auto error = unavailable())
        return *error;
    constexpr std::size_t kIvField = EncryptionTransformer::kIvFieldLength;
    constexpr std::size_t kBlock = LegacyCipher::kBlockLength;
    std::error_code ec;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(m_url, ec));
    // Above this size the head and tail ranges cannot overlap. A failed size query also lands
    // here, and image() then reports what is wrong with the file.
    if (ec || size <= kIvField + kHeadLength + kTailLength + kBlock) {
        // Short enough to read whole.
        auto picture = image();
        if (!picture)
            return picture.error();
        const auto info = model::PJpegData::inspect(picture->data);
        return info && model::PJpegData::storableAsIs(*info);
    }
    // Rejects an impossible length before anything is read or decrypted.
    if (!EncryptionTransformer::isPossibleLength(size))
        return undecodableError();
    // CBC: any run of blocks decrypts with the block before it as its IV. The last blocks carry
    // the padding, checked as a whole decryption checks it.
    auto head = core::files::readRegularFileRange(m_url, kFileLimit, 0, kIvField + kHeadLength);
    // The range starts one block early, because that extra block serves as the IV for the tail and
    // is not decrypted itself.
    auto tail = core::files::readRegularFileRange(m_url, kFileLimit, size - kTailLength - kBlock,
                                                  kTailLength + kBlock);
    const auto unreadable = [this](const std::string& why) {
        return core::Error(std::string(kErrorDomain), missingFile,
                           "the scan file " + m_url.filename().string() + " cannot be read: " + why);
    };
    if (!head)
        return unreadable(head.error().message);
    if (!tail)
        return unreadable(tail.error().message);
    // The size was taken before the two reads, so a file shortened in between shows up here as a
    // short range.
    if (head->size() != kIvField + kHeadLength || tail->size() != kTailLength + kBlock)
        return unreadable("it ends before its size");
    const core::Bytes key = LegacyCipher::sha256(core::bytesOf(*m_password));
    const core::ByteView headView(*head), tailView(*tail);
    // The head stops in the middle of the ciphertext and has no padding to check, hence
    // decryptBlocks. The tail goes through decrypt, which strips the padding, so its plaintext
    // ends where the picture ends.
    auto first = LegacyCipher::decryptBlocks(headView.subspan(kIvField), key, headView.first(kIvField));
    auto last = LegacyCipher::decrypt(tailView.subspan(kBlock), key, tailView.first(kBlock));
    if (!first || !last)
        return undecodableError();
    const LegacyImage start{std::move(*first)};
    if (!start.isJpeg())
        return undecodableError();
    const auto info = model::PJpegData::inspect(start.data);
    // The header facts come from the head and the end-of-image check from the tail; the blocks
    // between them are not examined.
    return info && info->orientation == 1 && model::PJpegData::endsWithEndOfImage(*last);
}

} // namespace legacy
