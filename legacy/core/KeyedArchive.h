#pragma once

#include "legacy/core/PropertyList.h"
#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

namespace legacy {

// The platform's keyed archive of a picture: a property list with "$archiver", "$version", "$top"
// (whose "root" is a UID into "$objects") and "$objects". The inner keys of the archived picture
// object are not known, so reading relies on none of them: the picture is the first data object of
// "$objects" that starts with a JPEG or PNG signature. Writing uses the same shape: a root object
// of class "UIImage" whose one key refers by UID to the data object of the encoded picture.
class KeyedArchive final {
public:
    KeyedArchive() = delete;

    static constexpr std::string_view kErrorDomain{"KeyedArchiveErrorDomain"};
    enum ErrorCode : long { notAnArchive = 1, noPicture = 2 };

    // The encoded picture (JPEG or PNG bytes) inside an archive of binary or XML form.
    static core::Result<core::Bytes> pictureData(core::ByteView archive);
    // An archive of the encoded picture.
    static core::Bytes archivePicture(core::ByteView encodedPicture,
                                      PropertyList::Format format = PropertyList::Format::binary);
};

} // namespace legacy
