#include "templates/pages/PageFonts.h"

#include "templates/pages/PageTables.h"
#include "templates/pages/TextParam.h"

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
        for (const auto& title : table->titles)
            addOnce(fonts, gfx::Font(std::string(pages::faceName(title.face)), title.font.largest()));
    }
    return fonts;
}

} // namespace templates
