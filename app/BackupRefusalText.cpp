/*
 * Turns an error that carries a backup refusal into a sentence: the refusal picks a localized
 * string, and the name of the refused entry replaces its %@.
 */
#include "app/BackupRefusalText.h"

#include "foundation/core/LocalizedStrings.h"
#include "model/backup/BackupContents.h"
#include "platform/core/Text.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// new Refusal that has no text yet. The return after it serves a value outside the enumerators,
// which reads as damaged.
const char* refusalCauseKey(model::BackupContents::Refusal refusal) {
    using Refusal = model::BackupContents::Refusal;
    switch (refusal) {
    case Refusal::Link:
        return "screens.settings.sync.restore.error.cause.link";
    case Refusal::NotAFile:
        return "screens.settings.sync.restore.error.cause.not.file";
    case Refusal::Folder:
        return "screens.settings.sync.restore.error.cause.folder";
    case Refusal::NotAFolder:
        return "screens.settings.sync.restore.error.cause.not.folder";
    case Refusal::TooLarge:
        return "screens.settings.sync.restore.error.cause.too.large";
    case Refusal::Damaged:
        return "screens.settings.sync.restore.error.cause.damaged";
    case Refusal::ListNotSealed:
        return "screens.settings.sync.restore.error.cause.list.not.sealed";
    case Refusal::ListElsewhere:
        return "screens.settings.sync.restore.error.cause.list.elsewhere";
    }
    return "screens.settings.sync.restore.error.cause.damaged";
}

} // namespace

std::optional<std::string> backupRefusalSentence(const core::Error& error) {
    const auto refusal = model::BackupContents::refusalOf(error);
    // No refusal in the error means no sentence, not an empty one.
    if (!refusal)
        return std::nullopt;
    return core::text::replaceAll(LocalizedStringForKey(refusalCauseKey(*refusal)), "%@",
                                  model::BackupContents::refusedEntry(error));
}
