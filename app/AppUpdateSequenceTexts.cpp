// The text builders of AppUpdateSequence.
#include "app/AppUpdateSequence.h"
#include "app/FirstRunScreen.h"
#include "foundation/core/AttributedTextExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DisplayNames.h"
#include "platform/core/Format.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"

namespace {

// A type the manager has no package for counts as 0 MB, so the annotation is still built, with a
// zero in it.
float installationSizeInMB(long packageType, const templates::DocumentPackageManager& manager) {
    const auto package = manager.packageWithType(packageType);
    return package ? package->installationSizeInMB() : 0.0f;
}

} // namespace

std::string AppUpdateSequence::formatAnnotationStringRuWithPackageManager(
    const templates::DocumentPackageManager& manager) {
    // Type 0 is fixed here, and the package's name is not passed: the localized text gets the size
    // alone.
    return LocalizedFormatForKey("screens.update.1.annotation", {installationSizeInMB(0, manager)});
}

std::string
AppUpdateSequence::formatAnnotationStringWithPackageType(long packageType,
                                                         const templates::DocumentPackageManager& manager) {
    // The order of the values matters: the name goes first and the size second, and the localized
    // text has to take them that way. A type without a display name puts an empty string in the
    // first place.
    return LocalizedFormatForKey("screens.update.2.annotation",
                                 {PackageTypeDisplayName(packageType).value_or(std::string()),
                                  installationSizeInMB(packageType, manager)});
}

gfx::AttributedString AppUpdateSequence::formatInstallButtonTitleWithPackageType(long packageType) {
    gfx::TextAttributes attributes;
    attributes.font = Theme::lightFontWithSize(FirstRunScreen::kButtonFontSize);
    attributes.color = Theme::grayTextColor();
    gfx::AttributedString title(LocalizedStringForKey("screens.update.2.button.title.1"), attributes);
    // The quotes are part of the inserted text, so they take the medium face too. A missing name
    // leaves just the pair of quotes.
    const auto name = "\"" + PackageTypeDisplayName(packageType).value_or(std::string()) + "\"";
    // With a title of "Add $ now" and a package named Basic, the result reads: Add "Basic" now.
    // The returned range is what the font change below works on.
    const auto range = attributedStrings::replaceFirstOccurenceOfString(title, "$", name);
    // A translation without "$" gives no range; the title then stays as it was, in the light face
    // throughout and without the package's name.
    if (range != core::text::Range::notFound())
        title.addFont(Theme::mediumFontWithSize(FirstRunScreen::kButtonFontSize), range);
    return title;
}

std::string AppUpdateSequence::formatActivityMessageStringWithPackageType(long packageType) {
    return LocalizedFormatForKey("screens.update.2.activity.message",
                                 {PackageTypeDisplayName(packageType).value_or(std::string())});
}
