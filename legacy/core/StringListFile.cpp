/*
 * Reads a list file in three steps, bytes, property list, strings, and gives each failure an error
 * code: unreadable for the file itself, damaged for its content.
 */
#include "legacy/core/StringListFile.h"

#include "legacy/core/PropertyList.h"
#include "platform/core/FileLimits.h"

namespace legacy {

core::Result<std::vector<std::string>> StringListFile::read() const {
    auto bytes = core::files::readRegularFile(m_url, core::files::kSettingsFileLimit);
    if (!bytes)
        return core::Error(std::string(kErrorDomain), unreadable,
                           "the list file " + m_url.filename().string() +
                               " cannot be read: " + bytes.error().message);
    // This must come before parsing, since PropertyList::parse() refuses empty input and an empty
    // file would be reported as damaged.
    if (bytes->empty())
        return std::vector<std::string>();
    auto list = PropertyList::parse(*bytes);
    if (!list)
        return core::Error(std::string(kErrorDomain), damaged,
                           "the list file " + m_url.string() + " is damaged: " + list.error().message);
    auto strings = list->stringArray();
    if (!strings)
        return core::Error(std::string(kErrorDomain), damaged,
                           "the list file " + m_url.string() + " is damaged: " + strings.error().message);
    return strings;
}

std::vector<std::string> StringListFile::readLines() const {
    auto strings = read();
    // The error is dropped here, so callers that must tell a damaged list from an empty one need
    // read().
    return strings ? std::move(*strings) : std::vector<std::string>();
}

} // namespace legacy
