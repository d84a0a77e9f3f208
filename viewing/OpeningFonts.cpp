/*
 * Walks the documents in order and gathers, once per template type code, what their opens will
 * read: fonts for laying out text, or content folders for pictures. Both walks pass over null
 * documents and those without a template, and note the type codes seen in a local set, so a second
 * document of a kind adds nothing. No state is kept between calls.
 */
#include "viewing/OpeningFonts.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DDocument.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/PageFonts.h"
#include "viewing/DocumentAttributeCell.h"
#include "viewing/DocumentAttributeCellVertical.h"
#include "viewing/ScansPageViewController.h"

#include <algorithm>
#include <set>

namespace {

void appendOnce(std::vector<gfx::Font>& into, const std::vector<gfx::Font>& fonts) {
    // The linear search keeps first-come order, which a sorted set would lose.
    for (const auto& font : fonts)
        if (std::find(into.begin(), into.end(), font) == into.end())
            into.push_back(font);
}

} // namespace

std::vector<gfx::Font> textPageFonts() {
    const auto rows = DocumentAttributeCell::metrics();
    const auto vertical = DocumentAttributeCellVertical1::verticalMetrics();
    return {rows.titleFont(), rows.valueFont(), vertical.titleFont(), vertical.valueFont(),
            Theme::fontWithSize(rows.titleFontSize)};
}

std::vector<gfx::Font> openingFonts(const std::vector<std::shared_ptr<model::DDocument>>& documents) {
    std::vector<gfx::Font> fonts;
    std::set<long> kinds;
    bool textPage = false;
    for (const auto& document : documents) {
        if (!document)
            continue;
        const auto found = templates::DocumentTemplateManager::templateFor(*document);
        if (!found || !kinds.insert(found->typeCode()).second)
            continue;
        if (found->isUpToDate())
            appendOnce(fonts, templates::pageFonts(found->typeCode(), IsIpad()));
        // Runs at the first document with a template, even an outdated one, so these fonts come
        // before the second kind's.
        if (!textPage) {
            appendOnce(fonts, ScansPageViewController::placeholderFonts());
            appendOnce(fonts, textPageFonts());
            textPage = true;
        }
    }
    return fonts;
}

std::vector<core::files::Path>
openingPictureFolders(const std::vector<std::shared_ptr<model::DDocument>>& documents) {
    std::vector<core::files::Path> folders;
    std::set<long> kinds;
    for (const auto& document : documents) {
        if (!document)
            continue;
        const auto found = templates::DocumentTemplateManager::templateFor(*document);
        // The code is noted before the up-to-date check, so an outdated kind is checked once only.
        if (!found || !kinds.insert(found->typeCode()).second || !found->isUpToDate())
            continue;
        folders.push_back(found->contentURL());
    }
    return folders;
}
