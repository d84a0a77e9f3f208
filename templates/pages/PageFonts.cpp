#include "templates/pages/PageFonts.h"

#include "foundation/ui/Theme.h"
#include "templates/core/RuDrivingLicenseNewTemplate.h"
#include "templates/pages/PageTables.h"
#include "templates/pages/TextParam.h"
#include "templates/pages/ZTTextDraw.h"

#include <algorithm>
#include <string>

namespace templates {
namespace {

void addOnce(std::vector<gfx::Font>& fonts, gfx::Font font) {
    if (std::find(fonts.begin(), fonts.end(), font) == fonts.end())
        fonts.push_back(std::move(font));
}

} // namespace

std::vector<gfx::Font> pageFonts(long typeCode, bool pad) {
    std::vector<gfx::Font> fonts;
    for (const auto& page : pages::kAllPages) {
        const pages::PageTable* table = pad ? page.pad : page.phone;
        if (page.templateId != typeCode || !table)
            continue;
        for (const auto& slot : table->slots) {
            // As the page fills the slot (the page's size only places it).
            const TextParam param = TextParamFromSlot(slot, table->width, table->height);
            for (int size = slot.font.largest(); size >= slot.font.location && size >= 1; --size)
                addOnce(fonts, param.fontWithSize(size));
        }
        // A value flowing over several slots measures its words, on every slot but the last, at
        // the smallest share of its size any of them may be fitted to.
        for (std::size_t first = 0; first < table->slots.size();) {
            const auto flow = table->slotsOf(table->slots[first].value);
            double share = 0;
            for (const auto& slot : flow)
                share = std::max(share, smallestShareInSlot(slot.font));
            for (std::size_t i = 0; i + 1 < flow.size(); ++i) {
                const gfx::Font font = TextParamFromSlot(flow[i], table->width, table->height).font();
                addOnce(fonts, font.withSize(font.pointSize() * std::min(share, 1.0)));
            }
            first += std::max<std::size_t>(flow.size(), 1);
        }
        // A form's titles are fitted as values are (the blocks of the Ukrainian forms).
        for (const auto& title : table->titles)
            for (int size = title.font.largest(); size >= title.font.location && size >= 1; --size)
                addOnce(fonts, gfx::Font(std::string(pages::faceName(title.face)), size));
    }
    // The new driving licence's categories: the marks of the front, the table of the back.
    if (typeCode == RuDrivingLicenseNewTemplate::kTypeCode) {
        namespace licence = pages::ru_driving_license_new;
        const auto& marks = pad ? licence::kMarksPad : licence::kMarksPhone;
        addOnce(fonts, Theme::boldFontWithSize(marks.fontSize));
        addOnce(fonts, Theme::italicFontWithSize(marks.fontSize));
        addOnce(fonts, Theme::fontWithSize((pad ? licence::kTablePad : licence::kTablePhone).fontSize));
    }
    return fonts;
}

} // namespace templates
