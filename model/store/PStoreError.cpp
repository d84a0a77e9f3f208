/*
 * Builds the store's errors under one shared domain, so that a caller can branch on the code while
 * the message names the path or ref concerned.
 */
#include "model/store/PStoreError.h"

namespace model {
namespace {

core::Error make(long code, std::string message) {
    return core::Error(std::string(PStoreError::kDomain), code, std::move(message));
}

} // namespace

core::Error PStoreError::invalidStoreURLErrorWithURL(const core::files::Path& url) {
    return make(invalidStoreURL, "Invalid PStore URL: " + url.string());
}

core::Error PStoreError::unknownRefErrorWithRef(const PRef& ref) {
    return make(unknownRef, "PStore has no object with ref: " + ref.describe());
}

core::Error PStoreError::insertDuplicateErrorWithRef(const PRef& ref) {
    return make(insertDuplicate, "Try insert duplicate object with ref: " + ref.describe());
}

// Marks a restore source that is not a file; one that is there but cannot be read gets
// invalidStoreURL from the store's read instead.
core::Error PStoreError::unarchiveURLInvalidErrorWithURL(const core::files::Path& url) {
    return make(unarchiveURLInvalid, "Archive file no exist at URL: " + url.string());
}

core::Error PStoreError::invalidRefError(const PRef& ref) {
    return make(invalidRef, "Ref cannot name an image file: " + ref.describe());
}

// `what` ends the message: for the path "ob" and "no encrypted data" it reads "Damaged store file
// ob: no encrypted data".
core::Error PStoreError::damagedStoreError(const core::files::Path& url, std::string_view what) {
    return make(damagedStore, "Damaged store file " + url.string() + ": " + std::string(what));
}

core::Error PStoreError::notLoadedError() {
    return make(notLoaded, "The store is not loaded");
}

core::Error PStoreError::nothingPreparedError() {
    return make(nothingPrepared, "No password change is prepared");
}

} // namespace model
