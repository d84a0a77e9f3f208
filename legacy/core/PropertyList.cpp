/*
 * Wraps a libplist tree in an owning object and converts it to and from bytes and lists of
 * strings. parse() and fromStrings() each make a root node and hand it to the constructor, after
 * which the unique_ptr frees it.
 */
#include "legacy/core/PropertyList.h"

#include <cstdlib>
#include <limits>
#include <plist/plist.h>

namespace legacy {

void PropertyList::Deleter::operator()(void* node) const {
    // Freeing the root frees its children too, so no child node may be freed on its own.
    plist_free(static_cast<plist_t>(node));
}

PropertyList::PropertyList(plist_t root) : m_root(root) {}

core::Result<PropertyList> PropertyList::parse(core::ByteView bytes) {
    // libplist takes a 32-bit length, so a larger size would be cut by the cast below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return core::Error(std::string(kErrorDomain), unreadable, "empty or oversized property list");
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                      &root);
    // Failure is judged by the root, which stays null unless the parser made a tree.
    if (!root)
        return core::Error(std::string(kErrorDomain), unreadable, "not a property list");
    return PropertyList(root);
}

core::Bytes PropertyList::serialize(Format format) const {
    char* data = nullptr;
    uint32_t length = 0;
    if (format == Format::binary)
        plist_to_bin(root(), &data, &length);
    else
        plist_to_xml(root(), &data, &length);
    // The bytes are copied out before libplist's buffer is released.
    core::Bytes bytes(data, data + length);
    if (format == Format::binary)
        plist_to_bin_free(data);
    else
        plist_to_xml_free(data);
    return bytes;
}

core::Result<std::vector<std::string>> PropertyList::stringArray() const {
    if (plist_get_node_type(root()) != PLIST_ARRAY)
        return core::Error(std::string(kErrorDomain), wrongShape, "the property list is not an array");
    std::vector<std::string> strings;
    const uint32_t count = plist_array_get_size(root());
    for (uint32_t i = 0; i < count; ++i) {
        // The item still belongs to the array and must not be freed here, unlike the text below,
        // which is a fresh copy for the caller to free.
        plist_t item = plist_array_get_item(root(), i);
        if (plist_get_node_type(item) != PLIST_STRING)
            return core::Error(std::string(kErrorDomain), wrongShape, "an item of the array is not text");
        char* text = nullptr;
        plist_get_string_val(item, &text);
        strings.emplace_back(text ? text : "");
        std::free(text);
    }
    return strings;
}

PropertyList PropertyList::fromStrings(const std::vector<std::string>& strings) {
    plist_t array = plist_new_array();
    for (const auto& text : strings)
        plist_array_append_item(array, plist_new_string(text.c_str()));
    return PropertyList(array);
}

} // namespace legacy
