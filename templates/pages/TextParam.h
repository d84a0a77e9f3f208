#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "templates/pages/PageTable.h"

#include <optional>
#include <string>

namespace templates {

// One text slot of a drawn page: the label spans x..endX and its first baseline lies at baseLine,
// all in page points. The label is drawn at fontRange.location + fontRange.length points and, when
// the length is not 0, shrunk a point at a time down to the location until its text fits.
class TextParam final {
public:
    double x{0};
    double endX{0};
    double baseLine{0};
    pages::FontRange fontRange;
    // The Theme's medium face; wins over fontBold.
    bool fontMedium{false};
    bool fontBold{false};
    gfx::TextAlignment textAlignment{gfx::TextAlignment::Left};
    gfx::Color textColor{gfx::Color::black()};
    // A face by name in place of the Theme's (the serif and card faces of some forms).
    std::optional<std::string> fontName;

    // The font of the slot at its largest size.
    gfx::Font font() const;
    // The same face at another size.
    gfx::Font fontWithSize(double size) const;
};

TextParam TextParamMakeColored(double x, double endX, double baseLine, pages::FontRange fontRange,
                               gfx::TextAlignment alignment, const gfx::Color& color);
TextParam TextParamMakeAligned(double x, double endX, double baseLine, pages::FontRange fontRange,
                               gfx::TextAlignment alignment);
TextParam TextParamMake(double x, double endX, double baseLine, pages::FontRange fontRange);
// The same slot in the medium (bold) face.
TextParam TextParamMedium(TextParam param);
TextParam TextParamBold(TextParam param);

// The slot of a page table row; a coordinate counted from the page's end is resolved against the
// page's width (x, endX) or height (baseline).
TextParam TextParamFromSlot(const pages::Slot& slot, double pageWidth, double pageHeight);
gfx::TextAlignment textAlignmentOf(pages::Align align);

} // namespace templates
