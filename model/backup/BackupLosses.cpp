/*
 * Matches a set of picture names against the store's JSON to say where each belongs, and carries
 * the resulting list through an error as JSON text. The describe method goes through documents,
 * then folders, then whatever is left, and one set of told names lets the first place found win.
 * The attach and of methods are two halves of one format, so a member name or role word changed in
 * one must change in the other. Input of an unexpected shape is mostly skipped or read as empty.
 */
#include "model/backup/BackupLosses.h"

#include "model/documents/DDocumentType.h"
#include "model/documents/DisplayNames.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"

#include <map>
#include <nlohmann/json.hpp>

namespace model {

namespace {

using Json = nlohmann::json;

constexpr const char* kLossesKey = "BackupLosses";

// These words are the stored form of a role, and roleNamed compares against them, so a new role
// needs a case here and an entry in that method's list.
const char* roleName(BackupLosses::Role role) {
    switch (role) {
    case BackupLosses::Role::Scan:
        return "scan";
    case BackupLosses::Role::Photo:
        return "photo";
    case BackupLosses::Role::FolderImage:
        return "folder";
    case BackupLosses::Role::Unplaced:
        break;
    }
    return "unplaced";
}

BackupLosses::Role roleNamed(const std::string& name) {
    for (const auto role :
         {BackupLosses::Role::Scan, BackupLosses::Role::Photo, BackupLosses::Role::FolderImage})
        if (name == roleName(role))
            return role;
    // "unplaced" itself, an unknown word and an empty one all end here.
    return BackupLosses::Role::Unplaced;
}

std::string stringAt(const Json& object, std::string_view key) {
    const auto found = object.find(std::string(key));
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string uidOf(const Json& value) {
    return value.is_object() ? stringAt(value, PKey::uid) : std::string();
}

// The "object" of every entry of one table of the store, with its ref's uid, in table order.
std::vector<std::pair<std::string, const Json*>> entriesOf(const Json& data, std::string_view table) {
    // The pointers lead into `data`, so the result is usable only while `data` lives unchanged.
    std::vector<std::pair<std::string, const Json*>> entries;
    const auto found = data.find(std::string(table));
    if (found == data.end() || !found->is_array())
        return entries;
    for (const auto& entry : *found) {
        if (!entry.is_object())
            continue;
        const auto object = entry.find("object");
        const auto ref = entry.find("ref");
        if (object != entry.end() && object->is_object() && ref != entry.end())
            entries.emplace_back(uidOf(*ref), &*object);
    }
    return entries;
}

// As the documents list shows it: the name the person gave, else the type's name.
std::string documentName(const Json& document) {
    // An empty name counts as no name, and the type decides instead.
    if (auto name = stringAt(document, PKey::name); !name.empty())
        return name;
    const auto type = document.find(std::string(PKey::type));
    if (type == document.end() || !type->is_number_integer())
        return {};
    const auto kind = DDocumentType::objectForCode(type->get<std::int64_t>());
    return kind ? DocumentTypeDisplayName(kind->code(), kind->name()).value_or(kind->name()) : std::string();
}

// Every person's photograph a document holds, wherever the kind keeps its persons.
void collectPhotos(const Json& value, std::vector<std::string>& photos) {
    if (value.is_array()) {
        for (const auto& element : value)
            collectPhotos(element, photos);
        return;
    }
    if (!value.is_object())
        return;
    for (const auto& [key, member] : value.items()) {
        // Scans are left to describe, which numbers them; here they would lose their place.
        if (key == PKey::scans)
            continue;
        if (key == PKey::photo) {
            if (auto uid = uidOf(member); !uid.empty())
                photos.push_back(std::move(uid));
            continue;
        }
        collectPhotos(member, photos);
    }
}

} // namespace

std::vector<BackupLosses::Loss> BackupLosses::describe(const Json& data,
                                                       const std::set<std::string>& pictures) {
    std::vector<Loss> losses;
    std::set<std::string> told;
    // A repeated name fails the insert and adds nothing: a picture that is both a document's
    // second scan and a folder's image is listed as the scan alone.
    const auto add = [&](const std::string& picture, const std::string& owner, Role role, int place) {
        if (pictures.contains(picture) && told.insert(picture).second)
            losses.push_back({picture, owner, role, place});
    };

    // A document refers to a scan by uid and only the scan names its picture, so this index must
    // be filled before the documents are walked.
    std::map<std::string, std::string> scanPictures;
    for (const auto& [uid, scan] : entriesOf(data, PStore::kScans))
        scanPictures.emplace(uid, uidOf(scan->value(std::string(PKey::image), Json())));

    for (const auto& [uid, document] : entriesOf(data, PStore::kDocuments)) {
        const std::string owner = documentName(*document);
        const auto scans = document->find(std::string(PKey::scans));
        if (scans != document->end() && scans->is_array()) {
            int place = 0;
            for (const auto& scanRef : *scans) {
                // Counted before the lookup, so a reference that leads to no scan still takes a
                // number: with the second of three unresolved, the last stays at place 3.
                ++place;
                if (const auto picture = scanPictures.find(uidOf(scanRef)); picture != scanPictures.end())
                    add(picture->second, owner, Role::Scan, place);
            }
        }
        std::vector<std::string> photos;
        collectPhotos(*document, photos);
        for (const auto& photo : photos)
            add(photo, owner, Role::Photo, 0);
    }
    for (const auto& [uid, folder] : entriesOf(data, PStore::kFolders))
        add(uidOf(folder->value(std::string(PKey::image), Json())), stringAt(*folder, PKey::name),
            Role::FolderImage, 0);
    // Names already told are turned away by add, so this picks up just the rest, without an owner.
    // Each requested picture thus ends up in the result exactly once.
    for (const auto& picture : pictures)
        add(picture, std::string(), Role::Unplaced, 0);
    return losses;
}

void BackupLosses::attach(core::Error& error, const std::vector<Loss>& losses) {
    Json list = Json::array();
    for (const auto& loss : losses)
        list.push_back({{"picture", loss.picture},
                        {"owner", loss.owner},
                        {"role", roleName(loss.role)},
                        {"place", loss.place}});
    error.userInfo[kLossesKey] = list.dump();
}

std::vector<BackupLosses::Loss> BackupLosses::of(const core::Error& error) {
    std::vector<Loss> losses;
    const auto found = error.userInfo.find(kLossesKey);
    if (found == error.userInfo.end())
        return losses;
    // With exceptions turned off, text that does not parse gives a discarded value, which is no
    // array and so yields no losses.
    const auto list = Json::parse(found->second, nullptr, false);
    if (!list.is_array())
        return losses;
    for (const auto& entry : list) {
        if (!entry.is_object())
            continue;
        // A missing or non-integer place reads as 0, the value describe gives to roles without a
        // number.
        const auto place = entry.value("place", Json());
        losses.push_back({stringAt(entry, "picture"), stringAt(entry, "owner"),
                          roleNamed(stringAt(entry, "role")),
                          place.is_number_integer() ? place.get<int>() : 0});
    }
    return losses;
}

std::set<std::string> BackupLosses::picturesOf(const core::Error& error) {
    std::set<std::string> pictures;
    for (const auto& loss : of(error))
        pictures.insert(loss.picture);
    return pictures;
}

} // namespace model
