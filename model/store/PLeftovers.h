#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_set>
#include <vector>

namespace model {

// What interrupted writes leave in an account: temporary copies of the store file beside it
// (".ob.<UUID>.tmp" of a save cut off), temporary picture files in the image directory
// (".<picture UUID>.<UUID>.tmp" of an image write cut off), and the directory of a password change
// once DContext::recoverInterruptedPasswordChange has finished or undone it. Files of any other
// name, and temporary files of any other target, are never touched. Used before the account opens.
//
// Once the store is loaded, the pictures it does not name go too: a save writes its new pictures
// before the store file and removes dropped ones after it, so a save cut off between the two leaves
// picture files that no entry names.
class PLeftovers final {
public:
    using Path = core::files::Path;
    // Names of the image directory listed already (PImageStore::listFiles), so that opening an
    // account lists it once.
    using FileNames = std::unordered_set<std::string>;

    PLeftovers(Path storeURL, Path imagesURL, Path passwordChangeURL);

    // Every leftover there is now, in a stable order.
    std::vector<Path> find() const;
    std::vector<Path> find(const FileNames& imageFiles) const;
    // Removes every leftover; the number removed. The first failure is the error, after the rest
    // were still tried. The second form also takes the pictures' temporary files it removed out of
    // the listing.
    core::Result<std::size_t> remove() const;
    core::Result<std::size_t> remove(FileNames& imageFiles) const;

    // Picture files (UUID names) of the image directory whose name is in no string anywhere in the
    // store's decrypted data, key or value, in any case: only what surely nothing names.
    std::vector<Path> findUnnamedPictures(const nlohmann::json& data) const;
    core::Result<std::size_t> removeUnnamedPictures(const nlohmann::json& data) const;
    // The same over names of the image directory listed already (other names are ignored).
    std::vector<Path> findUnnamedPictures(const nlohmann::json& data, const FileNames& names) const;
    core::Result<std::size_t> removeUnnamedPictures(const nlohmann::json& data, const FileNames& names) const;

private:
    Path m_storeURL;
    Path m_imagesURL;
    Path m_passwordChangeURL;
};

} // namespace model
