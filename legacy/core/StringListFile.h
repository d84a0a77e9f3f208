#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <string>
#include <vector>

namespace legacy {

// A list file of the old scans ("List.sca"): a property list, XML or binary, whose root is an
// array of strings. Making one or asking about it creates nothing.
class StringListFile final {
public:
    static constexpr std::string_view kErrorDomain{"StringListFileErrorDomain"};
    enum ErrorCode : long { unreadable = 1, damaged = 2 };

    explicit StringListFile(core::files::Path url) : m_url(std::move(url)) {}

    const core::files::Path& url() const { return m_url; }
    bool exists() const { return core::files::isFile(m_url); }

    // The strings; an error saying why when the file cannot be read or is not an array of strings.
    // An empty file is the empty list.
    core::Result<std::vector<std::string>> read() const;
    // As the older release read it: the empty list on any failure.
    std::vector<std::string> readLines() const;

private:
    core::files::Path m_url;
};

} // namespace legacy
