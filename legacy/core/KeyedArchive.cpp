/*
 * Reads the encoded picture out of a keyed archive and builds such an archive around one, both as
 * libplist nodes. Reading checks the outer shape, then walks the object table in order and copies
 * out the first data object with a known signature; its failures share one error domain and differ
 * by code. Writing builds the tree first and serializes it last.
 */
#include "legacy/core/KeyedArchive.h"

#include "legacy/core/LegacyValue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <plist/plist.h>

namespace legacy {
namespace {

template <std::size_t N>
bool startsWith(const char* data, uint64_t length, const std::array<std::uint8_t, N>& signature) {
    // The length test comes first, so std::equal never reads past data shorter than the signature.
    return length >= N &&
           std::equal(signature.begin(), signature.end(), reinterpret_cast<const std::uint8_t*>(data));
}

core::Error error(long code, std::string message) {
    return core::Error(std::string(KeyedArchive::kErrorDomain), code, std::move(message));
}

} // namespace

core::Result<core::Bytes> KeyedArchive::pictureData(core::ByteView archive) {
    auto list = PropertyList::parse(archive);
    if (!list)
        return error(notAnArchive, "the keyed archive is not a property list");
    plist_t root = list->root();
    if (plist_get_node_type(root) != PLIST_DICT)
        return error(notAnArchive, "the keyed archive is not a dictionary");
    plist_t objects = plist_dict_get_item(root, "$objects");
    // "$top" only has to be present: its UID is not followed, since the search below goes by
    // signature.
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY || !plist_dict_get_item(root, "$top"))
        return error(notAnArchive, "the keyed archive has no \"$objects\" or \"$top\"");
    const uint32_t count = plist_array_get_size(objects);
    for (uint32_t i = 0; i < count; ++i) {
        plist_t item = plist_array_get_item(objects, i);
        if (plist_get_node_type(item) != PLIST_DATA)
            continue;
        char* data = nullptr;
        uint64_t length = 0;
        plist_get_data_val(item, &data, &length);
        const bool isPicture =
            data && (startsWith(data, length, kJpegSignature) || startsWith(data, length, kPngSignature));
        // libplist allocated the data for this call, so it is copied out before std::free, and the
        // return waits until after it; match or no match, the buffer is released on each pass.
        core::Bytes bytes;
        if (isPicture)
            bytes.assign(data, data + length);
        std::free(data);
        if (isPicture)
            return bytes;
    }
    return error(noPicture, "the keyed archive holds no JPEG or PNG data");
}

core::Bytes KeyedArchive::archivePicture(core::ByteView encodedPicture, PropertyList::Format format) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(root, "$version", plist_new_uint(100000));
    plist_t top = plist_new_dict();
    // A UID is an index into "$objects", which fixes the append order below: 0 is "$null", 1 the
    // picture, 2 its data, 3 its class. Inserting an object between them means renumbering the
    // UIDs.
    plist_dict_set_item(top, "root", plist_new_uid(1));
    plist_dict_set_item(root, "$top", top);

    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t picture = plist_new_dict();
    plist_dict_set_item(picture, "$class", plist_new_uid(3));
    plist_dict_set_item(picture, "UIImageData", plist_new_uid(2));
    plist_array_append_item(objects, picture);
    plist_array_append_item(
        objects, plist_new_data(reinterpret_cast<const char*>(encodedPicture.data()), encodedPicture.size()));
    plist_t pictureClass = plist_new_dict();
    plist_dict_set_item(pictureClass, "$classname", plist_new_string("UIImage"));
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string("UIImage"));
    plist_array_append_item(classes, plist_new_string("NSObject"));
    plist_dict_set_item(pictureClass, "$classes", classes);
    plist_array_append_item(objects, pictureClass);
    // Each set or append hands the node over to its parent, so by now the whole tree hangs from
    // root.
    plist_dict_set_item(root, "$objects", objects);

    return PropertyList(root).serialize(format);
}

} // namespace legacy
