/*
 * Words the pictures a backup or restore lost. backupLossesText turns the losses into one line an
 * owner, scanCountText words a number, and keptInBackupText builds on both, reading the losses and
 * the left-out count from one error.
 */
#include "app/BackupLossesText.h"

#include "foundation/core/LocalizedStrings.h"
#include "model/account/DAccount.h"
#include "platform/core/Format.h"
#include "platform/core/Plural.h"
#include "platform/core/Text.h"

#include <cstdlib>
#include <utility>

std::string backupLossesText(const std::vector<model::BackupLosses::Loss>& losses) {
    using Role = model::BackupLosses::Role;
    std::vector<std::pair<std::string, std::vector<std::string>>> owners;
    for (const auto& loss : losses) {
        std::string owner = loss.owner;
        std::string what;
        switch (loss.role) {
        case Role::Scan:
            what = core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.lost.scan"),
                                          "%@", std::to_string(loss.place));
            break;
        case Role::Photo:
            what = LocalizedStringForKey("screens.settings.sync.restore.lost.photo");
            break;
        case Role::FolderImage:
            what = LocalizedStringForKey("screens.settings.sync.restore.lost.folder");
            break;
        case Role::Unplaced:
            what = LocalizedStringForKey("screens.settings.sync.restore.lost.unplaced");
            break;
        }
        // The general name is put in before the comparison below, so neighbouring losses without
        // an owner share one line.
        if (owner.empty())
            owner = LocalizedStringForKey("screens.settings.sync.restore.lost.document");
        // Only the last group is compared, which keeps the order of the input: owners A, A, B give
        // two lines, but A, B, A give three.
        if (owners.empty() || owners.back().first != owner)
            owners.emplace_back(owner, std::vector<std::string>());
        owners.back().second.push_back(std::move(what));
    }
    std::string text;
    for (const auto& [owner, items] : owners) {
        if (!text.empty())
            text += "\n";
        // Owner A with items x and y becomes "A: x, y"; the newline goes between owners, so the
        // text does not end with one.
        text += owner + ":";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i == 0 ? " " : ", ") + items[i];
    }
    return text;
}

std::string scanCountText(long count) {
    const auto format = LocalizedStringForKey(core::pluralKey(count, "PhotoCount"));
    // If the format cannot be filled in, the bare number is returned instead of an empty text.
    const auto scans = core::formatString(format, {core::FormatArgument(static_cast<long long>(count))});
    return scans ? *scans : std::to_string(count);
}

std::string keptInBackupText(const core::Error& error) {
    std::string text =
        core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.create.kept.scans"), "%@",
                               backupLossesText(model::BackupLosses::of(error)));
    const auto also = error.userInfo.find(model::DAccount::kPicturesAlsoLeftOutKey);
    // A missing key counts as 0, and atol also gives 0 for text that does not start with a number;
    // in both cases the second sentence is left out.
    const long leftOut = also == error.userInfo.end() ? 0 : std::atol(also->second.c_str());
    if (leftOut > 0)
        text += "\n" + core::text::replaceAll(
                           LocalizedStringForKey("screens.settings.sync.create.kept.scans.also.left.out"),
                           "%@", scanCountText(leftOut));
    return text;
}
