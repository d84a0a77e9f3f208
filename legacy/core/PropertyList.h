#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <memory>
#include <string>
#include <vector>

typedef void* plist_t;

namespace legacy {

// A property-list tree of libplist, owned. Reads binary ("bplist00") and XML forms alike.
class PropertyList final {
public:
    enum class Format { binary, xml };

    static constexpr std::string_view kErrorDomain{"PropertyListErrorDomain"};
    enum ErrorCode : long { unreadable = 1, wrongShape = 2 };

    // Takes ownership of a node made by libplist.
    explicit PropertyList(plist_t root);
    static core::Result<PropertyList> parse(core::ByteView bytes);

    plist_t root() const { return m_root.get(); }
    core::Bytes serialize(Format format) const;

    // An array of strings (a list file); any other shape is an error.
    core::Result<std::vector<std::string>> stringArray() const;
    static PropertyList fromStrings(const std::vector<std::string>& strings);

private:
    struct Deleter {
        void operator()(void* node) const;
    };
    std::unique_ptr<void, Deleter> m_root;
};

} // namespace legacy
