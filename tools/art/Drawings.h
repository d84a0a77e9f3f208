#pragma once

#include "platform/gfx/Geometry.h"

// The draw functions of the catalogue, by group. Each draws one picture (or a family told apart by
// `parameter`) into `size` points, at the canvas's scale.
namespace art {

class Canvas;

namespace screens {
void background(Canvas& canvas, gfx::Size size, int);
// `parameter`: the title band's height.
void titledPopup(Canvas& canvas, gfx::Size size, int bandHeight);
// `parameter`: 0 white, 1 black.
void backChevron(Canvas& canvas, gfx::Size size, int black);
void settingsGear(Canvas& canvas, gfx::Size size, int);
void closeCross(Canvas& canvas, gfx::Size size, int);
void editPencil(Canvas& canvas, gfx::Size size, int);
void createPlus(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 pointing right, 1 pointing left.
void disclosure(Canvas& canvas, gfx::Size size, int left);
void clearButton(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 normal, 1 selected.
void textOption(Canvas& canvas, gfx::Size size, int selected);
void pictureOption(Canvas& canvas, gfx::Size size, int selected);
} // namespace screens

namespace thumbnails {
void emptyDocument(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 normal, 1 highlighted.
void addOverlay(Canvas& canvas, gfx::Size size, int highlighted);
} // namespace thumbnails

namespace welcome {
void hintIcon(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 normal, 1 invalid.
void passwordField(Canvas& canvas, gfx::Size size, int invalid);
// `parameter`: 0 normal, 1 highlighted; +2 with the backspace glyph.
void digitKey(Canvas& canvas, gfx::Size size, int look);
void resumePlaceholder(Canvas& canvas, gfx::Size size, int);
// `parameter`: the logo's picture.
enum Logo { kLogoMark, kLogoSync, kLogoUkrainianOffer, kLogoNoPackages };
void logo(Canvas& canvas, gfx::Size size, int picture);
// `parameter`: the row icon's picture.
enum RowIcon {
    kRowSignUp,
    kRowSyncIn,
    kRowCloud,
    kRowBox,
    kRowInstall,
    kRowLater,
    kRowSkip,
    kRowPackageRu,
    kRowPackageUk,
    kRowPackageFuture
};
void rowIcon(Canvas& canvas, gfx::Size size, int picture);
void entrancePhoto(Canvas& canvas, gfx::Size size, int);
void attention(Canvas& canvas, gfx::Size size, int);
void attentionPoint(Canvas& canvas, gfx::Size size, int);
// `parameter`: the x of the arrow's tip.
void helpBubble(Canvas& canvas, gfx::Size size, int tipX);
enum SettingsIcon {
    kSettingsSecurity,
    kSettingsSync,
    kSettingsPackages,
    kSettingsContact,
    kSettingsRate,
    kSettingsSocial
};
void settingsIcon(Canvas& canvas, gfx::Size size, int picture);
} // namespace welcome

namespace viewing {
void footerBackground(Canvas& canvas, gfx::Size size, int);
void footerArrow(Canvas& canvas, gfx::Size size, int);
void emptyListPlaceholder(Canvas& canvas, gfx::Size size, int);
void rotateIndicator(Canvas& canvas, gfx::Size size, int);
void sendPanelArrow(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 normal, 1 highlighted.
void copyBubble(Canvas& canvas, gfx::Size size, int highlighted);
void textPage(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 the top mask (opaque at the top), 1 the bottom mask.
void textPageMask(Canvas& canvas, gfx::Size size, int bottom);
void scanAddTile(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 off, 1 on.
void scanSelection(Canvas& canvas, gfx::Size size, int on);
// `parameter`: 0 send, 1 save.
void galleryIcon(Canvas& canvas, gfx::Size size, int save);
} // namespace viewing

namespace editing {
// `parameter`: 0 normal, 1 highlighted.
void suggestionPill(Canvas& canvas, gfx::Size size, int highlighted);
// `parameter`: 0 down (folded), 1 up (unfolded).
void dropDownArrow(Canvas& canvas, gfx::Size size, int up);
void dropDownCheck(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 off, 1 off highlighted, 2 on.
void categoryToggle(Canvas& canvas, gfx::Size size, int look);
} // namespace editing

namespace cards {
void colorPicker(Canvas& canvas, gfx::Size size, int colorCode);
void paymentSystemPicker(Canvas& canvas, gfx::Size size, int systemCode);
void bankCardIcon(Canvas& canvas, gfx::Size size, int systemCode);
} // namespace cards

} // namespace art
