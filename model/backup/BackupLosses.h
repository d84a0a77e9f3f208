#pragma once

#include "platform/core/Error.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace model {

// The pictures a restore brings back without their content, told as a person knows them: the
// document (or folder) each belongs to and its place there, never the file's name. A restore that
// would lose pictures asks first with these, and says them again when it is done; both travel in
// an error's userInfo, so they reach the screen with the answer.
class BackupLosses final {
public:
    enum class Role {
        Scan,        // one of a document's scans, at `place` (from 1)
        Photo,       // the photograph of a person on a document
        FolderImage, // a folder's picture
        Unplaced,    // named by the store, but by nothing a person would know it by
    };

    struct Loss {
        std::string picture; // the picture's file name
        std::string owner;   // the document's shown name, or the folder's
        Role role{Role::Unplaced};
        int place{0};

        bool operator==(const Loss&) const = default;
    };

    // Where each of `pictures` sits in a store's decrypted data, in the order of the documents and
    // then of their scans; a picture named twice is told once, at its first place.
    static std::vector<Loss> describe(const nlohmann::json& data, const std::set<std::string>& pictures);

    // `losses` put into, and read back from, an error's userInfo (none when it carries none).
    static void attach(core::Error& error, const std::vector<Loss>& losses);
    static std::vector<Loss> of(const core::Error& error);
    // The picture names of the losses an error carries.
    static std::set<std::string> picturesOf(const core::Error& error);
};

} // namespace model
