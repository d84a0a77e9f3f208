#include "BackupAudit.h"

#include "model/account/DAccount.h"
#include "model/store/PCryptor.h"
#include "model/store/PImageStore.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"

#include <nlohmann/json.hpp>

namespace drill {

BackupLook lookAtBackup(const std::filesystem::path& folder, const std::vector<std::string>& pins,
                        std::size_t lastOnly) {
    namespace files = core::files;
    using model::DAccount;
    BackupLook look;
    const auto store = folder / DAccount::kStoreFileName;
    look.present = files::isFile(store);
    if (!look.present)
        return look;
    for (const auto& pin : pins) {
        if (!model::PStore::checkPassword(pin, store).valueOr(false))
            continue;
        look.pin = pin;
        auto opened = model::PStore::initOpenWithURL(store, pin);
        if (!opened || !(*opened)->loadWithError()) {
            look.problems.push_back("the backup does not load");
            return look;
        }
        std::vector<std::string> named;
        for (const auto& entry : (*opened)->data()->at("scans")) {
            const auto uid = entry.value("/object/image/uid"_json_pointer, std::string());
            if (uid.empty())
                continue;
            named.push_back(uid);
            if (!files::isFile(folder / DAccount::kImagesDirectoryName / uid)) {
                look.problems.push_back("the backup lacks picture " + uid);
                return look;
            }
        }
        look.pictures = static_cast<long>(named.size());
        const std::size_t first = lastOnly > 0 && named.size() > lastOnly ? named.size() - lastOnly : 0;
        for (std::size_t i = first; i < named.size(); ++i) {
            const auto bytes = files::readRegularFile(folder / DAccount::kImagesDirectoryName / named[i],
                                                      model::PImageStore::kFileLimit);
            if (!bytes || !model::PCryptor::decryptData(*bytes, pin)) {
                look.problems.push_back("picture " + named[i] + " of the backup does not open with its PIN");
                return look;
            }
        }
        return look;
    }
    return look;
}

} // namespace drill
