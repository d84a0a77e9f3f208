#include "legacy/core/DocumentScan.h"

#include "legacy/core/EncryptionTransformer.h"

namespace legacy {

DocumentScan::DocumentScan(core::files::Path url, std::optional<std::string> password)
    : m_url(std::move(url)), m_password(std::move(password)) {}

core::Result<LegacyImage> DocumentScan::image() const {
    const std::string name = m_url.filename().string();
    if (!core::files::isFile(m_url))
        return core::Error(std::string(kErrorDomain), missingFile, "the scan file " + name + " is missing");
    if (!m_password)
        return core::Error(std::string(kErrorDomain), missingPassword,
                           "the legacy scan image password is not configured");
    auto bytes = core::files::readFile(m_url);
    if (!bytes)
        return core::Error(std::string(kErrorDomain), missingFile,
                           "the scan file " + name + " cannot be read: " + bytes.error().message);
    const EncryptionTransformer transformer(ValueKind::jpegImage, *m_password);
    auto value = transformer.reverseTransformedValue(core::ByteView(*bytes));
    if (!value)
        return core::Error(std::string(kErrorDomain), undecodable,
                           "the scan file " + name +
                               " does not decrypt to a picture (damaged, or under another password)");
    return std::get<LegacyImage>(std::move(*value));
}

} // namespace legacy
