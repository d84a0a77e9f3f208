#pragma once

#include "model/store/PRef.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"

#include <string_view>

namespace model {

// Errors of the account store, the image store and the store file.
class PStoreError final {
public:
    PStoreError() = delete;

    static constexpr std::string_view kDomain{"PStoreErrorDomain"};

    enum Code : long {
        invalidStoreURL = 0,     // store file missing, unreadable, without header, or present at creation
        unknownRef = 1,          // no entry or image file for the ref
        insertDuplicate = 2,     // ref inserted twice into a table, image file written twice
        unarchiveURLInvalid = 3, // nothing to restore from at the given place
        invalidRef = 4,          // a ref that cannot name an image file (not UUID text)
        damagedStore = 5,        // a store file whose parts are missing or of the wrong kind
        notLoaded = 6,           // the store has no header or data in memory yet
        nothingPrepared = 7,     // commit of a password change that was never prepared
    };

    static core::Error invalidStoreURLErrorWithURL(const core::files::Path& url);
    static core::Error unknownRefErrorWithRef(const PRef& ref);
    static core::Error insertDuplicateErrorWithRef(const PRef& ref);
    static core::Error unarchiveURLInvalidErrorWithURL(const core::files::Path& url);
    static core::Error invalidRefError(const PRef& ref);
    static core::Error damagedStoreError(const core::files::Path& url, std::string_view what);
    static core::Error notLoadedError();
    static core::Error nothingPreparedError();
};

} // namespace model
