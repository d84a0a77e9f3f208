/*
 * Holds the table of images the art tool can draw, with the functions that look rows up and check
 * them. Each row ties an image name and size to a variant, a backdrop and a draw function. An
 * image is identified by its file stem, which combines name and variant, so a plain and a tablet
 * row may share a name. findEntry() and validate() work on whatever span they are given, and
 * catalogue() supplies the built-in one without validating it. Nothing is drawn here.
 */
#include "tools/art/Catalogue.h"

#include "tools/art/Drawings.h"

#include <array>
#include <cmath>
#include <set>

namespace art {

namespace {

using B = Backdrop;
// Short names that keep most table rows on one line.
constexpr Variant kTablet = Variant::Tablet;
constexpr Variant kPlain = Variant::Plain;

// Columns are name, size in points, variant, backdrop, draw function and an optional number that
// lets one function serve several images. Rows without the number take Entry's default. In the
// card rows it is the code from the card tables, so it must agree with the name: colorPickerRed
// has 6, the code of "Red" in kCardColors. The names zdPopup, entrancePhoto and entrancePopup
// appear twice, as plain and tablet images of different sizes. A new tablet row needs a plain row
// of the same name and a new plain row needs an unused name, or validate() refuses the table.
constexpr Entry kEntries[] = {
    // -- screen base, bars and rows
    {"background", {320, 568}, kPlain, B::Background, screens::background},
    {"zdPopup", {21, 80}, kPlain, B::Background, screens::titledPopup, 37},
    {"zdPopup", {21, 100}, kTablet, B::Background, screens::titledPopup, 47},
    {"navigationBarBack", {13, 21}, kPlain, B::Bar, screens::backChevron, 0},
    {"navigationBarBackBlack", {13, 21}, kPlain, B::WhiteBar, screens::backChevron, 1},
    {"navigationBarSettings", {22, 22}, kPlain, B::Bar, screens::settingsGear},
    {"navigationBarClose", {20, 20}, kPlain, B::Bar, screens::closeCross},
    {"navigationBarEdit", {22, 22}, kPlain, B::Bar, screens::editPencil},
    {"navigationBarCreate", {22, 22}, kPlain, B::Bar, screens::createPlus},
    {"disclosureIndicatorRight", {8, 13}, kPlain, B::Row, screens::disclosure, 0},
    {"disclosureIndicatorLeft", {8, 13}, kPlain, B::Keyboard, screens::disclosure, 1},
    {"clearButton", {19, 19}, kPlain, B::Row, screens::clearButton},
    {"documentPageTextOption", {44, 30}, kPlain, B::Bar, screens::textOption, 0},
    {"documentPageTextOptionSelected", {44, 30}, kPlain, B::Bar, screens::textOption, 1},
    {"documentPagePictureOption", {44, 30}, kPlain, B::Bar, screens::pictureOption, 0},
    {"documentPagePictureOptionSelected", {44, 30}, kPlain, B::Bar, screens::pictureOption, 1},

    // -- bank card enumerations: the colour and payment-system pickers, the card logos
    {"colorPickerDarkGreen", {36, 24}, kPlain, B::Row, cards::colorPicker, 0},
    {"colorPickerTurquoise", {36, 24}, kPlain, B::Row, cards::colorPicker, 1},
    {"colorPickerDarkBlue", {36, 24}, kPlain, B::Row, cards::colorPicker, 2},
    {"colorPickerBlue", {36, 24}, kPlain, B::Row, cards::colorPicker, 3},
    {"colorPickerPurple", {36, 24}, kPlain, B::Row, cards::colorPicker, 4},
    {"colorPickerLilac", {36, 24}, kPlain, B::Row, cards::colorPicker, 5},
    {"colorPickerRed", {36, 24}, kPlain, B::Row, cards::colorPicker, 6},
    {"colorPickerOrange", {36, 24}, kPlain, B::Row, cards::colorPicker, 7},
    {"colorPickerYellow", {36, 24}, kPlain, B::Row, cards::colorPicker, 8},
    {"colorPickerGreen", {36, 24}, kPlain, B::Row, cards::colorPicker, 9},
    {"colorPickerLightGray", {36, 24}, kPlain, B::Row, cards::colorPicker, 10},
    {"colorPickerDarkGray", {36, 24}, kPlain, B::Row, cards::colorPicker, 11},
    {"colorPickerBlack", {36, 24}, kPlain, B::Row, cards::colorPicker, 12},
    {"paymentSystemPickerMaestro", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 0},
    {"paymentSystemPickerMasterCard", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 1},
    {"paymentSystemPickerVisa", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 2},
    {"paymentSystemPickerVisaElectron", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 3},
    {"paymentSystemPickerAmericanExpress", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 4},
    {"paymentSystemPickerCirrus", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 5},
    {"paymentSystemPickerDinersClub", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 6},
    {"paymentSystemPickerDiscover", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 7},
    {"paymentSystemPickerJcb", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 8},
    {"paymentSystemPickerPro100", {36, 24}, kPlain, B::Row, cards::paymentSystemPicker, 9},
    {"bankCardMaestroIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 0},
    {"bankCardMasterCardIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 1},
    {"bankCardVisaIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 2},
    {"bankCardVisaElectronIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 3},
    {"bankCardAmericanExpressIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 4},
    {"bankCardCirrusIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 5},
    {"bankCardDinersClubIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 6},
    {"bankCardDiscoverIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 7},
    {"bankCardJcbIcon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 8},
    {"bankCardPro100Icon", {50, 32}, kPlain, B::Dark, cards::bankCardIcon, 9},

    // -- thumbnails
    {"documentThumbnailEmpty", {108, 137}, kPlain, B::Background, thumbnails::emptyDocument},
    {"documentThumbnailPlusNormal", {50, 50}, kPlain, B::Background, thumbnails::addOverlay, 0},
    {"documentThumbnailPlusHighlighted", {50, 50}, kPlain, B::Background, thumbnails::addOverlay, 1},

    // -- password, digit pad, welcome, packages, empty screen, settings
    {"passwordHintIcon", {22, 22}, kPlain, B::Background, welcome::hintIcon},
    {"passwordTextFieldBorder", {21, 21}, kPlain, B::Background, welcome::passwordField, 0},
    {"passwordTextFieldBorderInvalid", {21, 21}, kPlain, B::Background, welcome::passwordField, 1},
    {"numberPadButton", {89, 48}, kPlain, B::Background, welcome::digitKey, 0},
    {"numberPadButtonHighlighted", {89, 48}, kPlain, B::Background, welcome::digitKey, 1},
    {"numberPadButtonBackspace", {89, 48}, kPlain, B::Background, welcome::digitKey, 2},
    {"numberPadButtonBackspaceHighlighted", {89, 48}, kPlain, B::Background, welcome::digitKey, 3},
    {"resumeScreenPlaceholder", {120, 120}, kPlain, B::Background, welcome::resumePlaceholder},
    {"bigLogo", {160, 120}, kPlain, B::Background, welcome::logo, welcome::kLogoMark},
    {"bigLogoSync", {160, 120}, kPlain, B::Background, welcome::logo, welcome::kLogoSync},
    {"appUpdateSequenceFlagIconUk",
     {160, 120},
     kPlain,
     B::Background,
     welcome::logo,
     welcome::kLogoUkrainianOffer},
    {"firstRunSignUpIcon", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowSignUp},
    {"firstRunSyncInIcon", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowSyncIn},
    {"firstRunSyncInICloudIcon", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowCloud},
    {"firstRunSyncInDropboxIcon", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowBox},
    {"appUpdateSequenceInstallIcon", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowInstall},
    {"appUpdateSequenceLaterIcon", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowLater},
    {"appUpdateSequenceSkipIcon", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowSkip},
    {"packageIconSmallRu", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowPackageRu},
    {"packageIconSmallUk", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowPackageUk},
    {"packageIconSmallFuture", {28, 28}, kPlain, B::Row, welcome::rowIcon, welcome::kRowPackageFuture},
    {"entrancePhoto", {320, 272}, kPlain, B::Background, welcome::entrancePhoto, 100},
    {"entrancePhoto", {400, 344}, kTablet, B::Background, welcome::entrancePhoto, 125},
    {"entranceAttention", {28, 28}, kPlain, B::Background, welcome::attention},
    {"entranceAttentionPoint", {4, 2}, kPlain, B::Background, welcome::attentionPoint},
    {"entrancePopup", {182, 99}, kPlain, B::Background, welcome::helpBubble, 167},
    {"entrancePopup", {231, 132}, kTablet, B::Background, welcome::helpBubble, 37},
    {"settingsSecurityButtonIcon",
     {24, 24},
     kPlain,
     B::Row,
     welcome::settingsIcon,
     welcome::kSettingsSecurity},
    {"settingsSyncButtonIcon", {24, 24}, kPlain, B::Row, welcome::settingsIcon, welcome::kSettingsSync},
    {"settingsPackagesButtonIcon",
     {24, 24},
     kPlain,
     B::Row,
     welcome::settingsIcon,
     welcome::kSettingsPackages},
    {"settingsContactButtonIcon", {24, 24}, kPlain, B::Row, welcome::settingsIcon, welcome::kSettingsContact},
    {"settingsRateButtonIcon", {24, 24}, kPlain, B::Row, welcome::settingsIcon, welcome::kSettingsRate},
    {"settingsVkButtonIcon", {30, 24}, kPlain, B::Row, welcome::settingsIcon, welcome::kSettingsSocial},

    // -- document list, page container, copy bubble, text page, scans
    {"documentListFooterBackground", {4, 48}, kPlain, B::Background, viewing::footerBackground},
    {"documentListFooterArrow", {18, 18}, kPlain, B::Dark, viewing::footerArrow},
    {"documentListEmptyPlaceholder", {80, 96}, kPlain, B::Background, viewing::emptyListPlaceholder},
    {"documentViewRotateIndicator", {32, 32}, kPlain, B::Dark, viewing::rotateIndicator},
    {"sendPanelArrow", {20, 10}, kPlain, B::Dark, viewing::sendPanelArrow},
    {"copyPopover", {140, 60}, kPlain, B::Background, viewing::copyBubble, 0},
    {"copyPopoverHighlighted", {140, 60}, kPlain, B::Background, viewing::copyBubble, 1},
    {"documentTextPageBackground", {21, 21}, kPlain, B::Background, viewing::textPage},
    {"documentTextPageTopMask", {8, 50}, kPlain, B::Dark, viewing::textPageMask, 0},
    {"documentTextPageBottomMask", {8, 50}, kPlain, B::Dark, viewing::textPageMask, 1},
    {"scanAddThumbnail", {137, 178}, kPlain, B::Background, viewing::scanAddTile},
    {"scanThumbnailSelectionOff", {20, 20}, kPlain, B::Background, viewing::scanSelection, 0},
    {"scanThumbnailSelectionOn", {20, 20}, kPlain, B::Background, viewing::scanSelection, 1},
    {"scanViewGallerySendIcon", {24, 24}, kPlain, B::Dark, viewing::galleryIcon, 0},
    {"scanViewGallerySaveIcon", {24, 24}, kPlain, B::Dark, viewing::galleryIcon, 1},

    // -- document editing
    {"autoFillOptionBackgroundNormal", {21, 44}, kPlain, B::Keyboard, editing::suggestionPill, 0},
    {"autoFillOptionBackgroundHighlighted", {21, 44}, kPlain, B::Keyboard, editing::suggestionPill, 1},
    {"documentPackageDropDownArrowCollapsed", {12, 7}, kPlain, B::Row, editing::dropDownArrow, 0},
    {"documentPackageDropDownArrowExpanded", {12, 7}, kPlain, B::Row, editing::dropDownArrow, 1},
    {"documentPackageDropDownArrowSelected", {14, 11}, kPlain, B::Row, editing::dropDownCheck},
    {"noInstalledPackagesLogo", {160, 120}, kPlain, B::Background, welcome::logo, welcome::kLogoNoPackages},
    {"editRuDrivingLicenseCategoryOffNormal", {36, 36}, kPlain, B::Background, editing::categoryToggle, 0},
    {"editRuDrivingLicenseCategoryOffHighlighted",
     {36, 36},
     kPlain,
     B::Background,
     editing::categoryToggle,
     1},
    {"editRuDrivingLicenseCategoryOnNormal", {36, 36}, kPlain, B::Background, editing::categoryToggle, 2},
};

// Every refusal carries the same domain and code, so only the message tells one from another. It
// should therefore name the entry wherever there is a name to give.
core::Error refused(std::string message) {
    return core::Error("dorvella-art", 2, std::move(message));
}

} // namespace

// The identity of an entry, used for both lookup and the duplicate check. The plain zdPopup gives
// "zdPopup" and the tablet one "zdPopup~ipad", so the two can stand side by side.
std::string Entry::fileStem() const {
    return std::string(name) + (variant == Variant::Tablet ? "~ipad" : "");
}

// The span views a table with static lifetime, so it and pointers into it stay valid for the whole
// run.
std::span<const Entry> catalogue() {
    return kEntries;
}

// Matches the whole stem exactly: "entrancePhoto" finds the 320 x 272 row, and the 400 x 344 one
// needs "entrancePhoto~ipad". The result points into the caller's span, so it must not outlive
// those entries. The search is linear and builds a string for each row, which suits a table of
// this size.
const Entry* findEntry(std::span<const Entry> entries, std::string_view fileStem) {
    for (const auto& entry : entries)
        if (entry.fileStem() == fileStem)
            return &entry;
    // No match is an ordinary outcome, so callers have to check for null.
    return nullptr;
}

// Stops at the first broken rule, so a table with several mistakes reports them one run at a time.
// An empty span passes. The first pass checks each row by itself and against the rows before it;
// the second checks tablet rows against the complete set of plain names.
core::Status validate(std::span<const Entry> entries) {
    // Owns its strings, because fileStem() returns a temporary.
    std::set<std::string> stems;
    // Views are enough here, as the names belong to entries that outlive this call.
    std::set<std::string_view> plainNames;
    for (const auto& entry : entries) {
        // Comes first because the later messages quote the name.
        if (entry.name.empty())
            return refused("an entry has no name");
        // Catches a row left without a function before anything tries to call it.
        if (!entry.draw)
            return refused("\"" + std::string(entry.name) + "\" has no draw function");
        // Sizes are whole points from 1 up: 20 x 20 passes, while 20.5 x 20 and 0 x 20 are refused
        // with the same message. A NaN is refused too, since it never equals its own floor.
        if (entry.size.width < 1 || entry.size.height < 1 ||
            std::floor(entry.size.width) != entry.size.width ||
            std::floor(entry.size.height) != entry.size.height)
            return refused("\"" + std::string(entry.name) + "\" is not a whole number of points");
        // insert() reports false when the stem is already there. Comparing stems rather than names
        // lets zdPopup appear once as plain and once as tablet, but not twice as either.
        if (!stems.insert(entry.fileStem()).second)
            return refused("\"" + entry.fileStem() + "\" is in the catalogue twice");
        // Only collected here. A tablet row may stand before its plain one, so the comparison has
        // to wait until every row has been seen.
        if (entry.variant == Variant::Plain)
            plainNames.insert(entry.name);
    }
    // A tablet image is only a variation of a plain one. A lone "entrancePhoto~ipad" row would be
    // refused, while a plain row without a tablet partner is fine, as most rows of the table show.
    for (const auto& entry : entries)
        if (entry.variant == Variant::Tablet && !plainNames.contains(entry.name))
            return refused("\"" + entry.fileStem() + "\" is a tablet variant of no plain image \"" +
                           std::string(entry.name) + "\"");
    return core::success();
}

} // namespace art
