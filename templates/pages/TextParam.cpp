/*
 * Turns the slots of the page tables into text parameters and picks the font each one is drawn
 * with. The factories build on one another: the left-aligned form calls the aligned one, which
 * calls the coloured one with black. TextParamFromSlot resolves a slot's coordinates and maps its
 * face to the fields that font and fontWithSize read later.
 */
#include "templates/pages/TextParam.h"

#include "foundation/ui/Theme.h"

namespace templates {

gfx::Font TextParam::font() const {
    return fontWithSize(fontRange.largest());
}

gfx::Font TextParam::fontWithSize(double size) const {
    // A named face comes first, then medium, then bold, and the Theme's plain font is left for a
    // param with none of them; one with both flags is drawn medium.
    if (fontName)
        return gfx::Font(*fontName, size);
    if (fontMedium)
        return Theme::mediumFontWithSize(size);
    if (fontBold)
        return Theme::boldFontWithSize(size);
    return Theme::fontWithSize(size);
}

TextParam TextParamMakeColored(double x, double endX, double baseLine, pages::FontRange fontRange,
                               gfx::TextAlignment alignment, const gfx::Color& color) {
    TextParam param;
    param.x = x;
    param.endX = endX;
    param.baseLine = baseLine;
    param.fontRange = fontRange;
    param.textAlignment = alignment;
    param.textColor = color;
    return param;
}

TextParam TextParamMakeAligned(double x, double endX, double baseLine, pages::FontRange fontRange,
                               gfx::TextAlignment alignment) {
    return TextParamMakeColored(x, endX, baseLine, fontRange, alignment, gfx::Color::black());
}

TextParam TextParamMake(double x, double endX, double baseLine, pages::FontRange fontRange) {
    return TextParamMakeAligned(x, endX, baseLine, fontRange, gfx::TextAlignment::Left);
}

// The param is taken by value, so the caller's own copy keeps its face.
TextParam TextParamMedium(TextParam param) {
    param.fontMedium = true;
    return param;
}

TextParam TextParamBold(TextParam param) {
    param.fontBold = true;
    return param;
}

gfx::TextAlignment textAlignmentOf(pages::Align align) {
    switch (align) {
    case pages::Align::Centre:
        return gfx::TextAlignment::Center;
    case pages::Align::Right:
        return gfx::TextAlignment::Right;
    case pages::Align::Left:
        break;
    }
    return gfx::TextAlignment::Left;
}

TextParam TextParamFromSlot(const pages::Slot& slot, double pageWidth, double pageHeight) {
    TextParam param = TextParamMakeColored(slot.x.resolve(pageWidth), slot.endX.resolve(pageWidth),
                                           slot.baseline.resolve(pageHeight), slot.font,
                                           textAlignmentOf(slot.align), slot.colour.color());
    // Medium and Bold stay faces of the Theme and set a flag; the faces from Times to OcrA go by
    // name, which fontWithSize looks at before the flags.
    switch (slot.face) {
    case pages::Face::Regular:
        break;
    case pages::Face::Medium:
        param.fontMedium = true;
        break;
    case pages::Face::Bold:
        param.fontBold = true;
        break;
    case pages::Face::Times:
    case pages::Face::ArialItalic:
    case pages::Face::Arial:
    case pages::Face::OcrA:
        param.fontName = std::string(pages::faceName(slot.face));
        break;
    }
    return param;
}

} // namespace templates
