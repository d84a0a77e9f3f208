/*
 * Draws pages with their layout tables traced on top, so that a picture and the positions in its
 * table can be compared by eye. For each idiom writeReview goes through kAllPages in order:
 * pagePicture gets the drawing, outline traces the boxes over it and save writes the PNG. The
 * finished pages stay in memory until the idiom's last one, then are placed together on one sheet.
 * The first error ends the run and leaves the files written so far.
 */
#include "tools/packages/Review.h"

#include "platform/core/Files.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "tools/packages/CardPictures.h"
#include "tools/packages/Catalogue.h"
#include "tools/packages/Pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace packages {

namespace {

using templates::pages::PageTable;

const auto kSlotColour = gfx::Color::rgb(0.1, 0.3, 0.95);
const auto kFrameColour = gfx::Color::rgb(0.9, 0.1, 0.1);
const auto kRuleColour = gfx::Color::rgb(0.0, 0.65, 0.2);
const auto kTitleColour = gfx::Color::rgb(0.95, 0.5, 0.0);

// The card's front as the page composes it: plate, overlay, chip, valid-thru mark and badge.
std::shared_ptr<gfx::Image> cardFront(Idiom idiom) {
    const CardPictures card(idiom);
    const auto& sizes = sizesFor(idiom);
    const auto& parts = idiom == Idiom::Phone ? templates::pages::bank_card::kPartsPhone
                                              : templates::pages::bank_card::kPartsPad;
    auto image = newPicture(sizes.cardWidth, sizes.cardHeight);
    gfx::Context context(*image);
    const auto plate = card.plate(2);
    context.drawImage(*plate->stretchable(plate->width() / 2, plate->height() / 2),
                      {0, 0, sizes.cardWidth, sizes.cardHeight});
    context.drawImage(*card.overlay(), {0, 0, sizes.cardWidth, sizes.cardHeight});
    context.drawImage(*card.chip(), {parts.chipX, parts.chipY, sizes.chipWidth, sizes.chipHeight});
    const auto& front = idiom == Idiom::Phone ? templates::pages::bank_card::kFrontPhone
                                              : templates::pages::bank_card::kFrontPad;
    // The mark stands left of a short expiry ("12/29").
    const double expiryRight = front.slotsOf("validThru").front().endX.value;
    // The 44 is the room kept for the expiry on a card 284 wide, and it scales with the card. At
    // that width, with an expiry ending at 200, a gap of 4 and a mark 20 wide, the mark starts at
    // 200 - 44 - 4 - 20 = 132.
    context.drawImage(*card.validThru(),
                      {expiryRight - 44 * sizes.cardWidth / 284 - parts.validThruGap - sizes.markWidth,
                       parts.validThruY, sizes.markWidth, sizes.markHeight});
    context.drawImage(*card.badge(1), {parts.badgeX, parts.badgeY, sizes.badgeWidth, sizes.badgeHeight});
    return image;
}

// A null from Pictures::page is passed on for writeReview to report.
std::shared_ptr<gfx::Image> pagePicture(const PageTable& table, Idiom idiom) {
    if (table.name == "0/front")
        return cardFront(idiom);
    if (table.name == "0/back")
        return CardPictures(idiom).back();
    // The passport's three pages are drawn over one bare page.
    if (table.name.starts_with("200/"))
        return Pictures(idiom).page("200/1");
    return Pictures(idiom).page(table.name);
}

void outline(gfx::Context& context, const PageTable& table, Idiom idiom) {
    const double w = table.width;
    const double h = table.height;
    const gfx::Font label("HelveticaNeue", 3.5);
    // The baseline is a parameter and not read from the slot, because the category table below
    // reuses each cell on several rows. Three quarters of the largest font size go above the
    // baseline: size 12 on baseline 100 gives a box from 91 to 103.
    const auto slotBox = [&](const templates::pages::Slot& slot, double baseline) {
        const double x = slot.x.resolve(w);
        const double endX = slot.endX.resolve(w);
        const double size = slot.font.largest();
        const gfx::Rect box{x, baseline - 0.75 * size, endX - x, size};
        context.fillRect(box, kSlotColour.withAlpha(0.07));
        context.strokeRectInside(box, kSlotColour.withAlpha(0.85), 0.4);
        context.drawStringAtBaseline(slot.value, {x + 0.5, baseline - 0.75 * size + 3.5}, label,
                                     kSlotColour.withAlpha(0.9));
        context.strokeLine({x, baseline}, {endX, baseline}, kSlotColour.withAlpha(0.5), 0.3);
    };
    for (const auto& slot : table.slots)
        slotBox(slot, slot.baseline.resolve(h));
    // Frames are used as they stand, while slots, rules and titles first resolve their x values
    // against the page width.
    for (const auto& frame : table.frames)
        context.strokeRectInside({frame.x, frame.y, frame.width, frame.height}, kFrameColour, 0.6);
    for (const auto& rule : table.rules)
        context.strokeLine({rule.x.resolve(w), rule.y}, {rule.endX.resolve(w), rule.y}, kRuleColour, 0.6);
    for (const auto& title : table.titles) {
        const double x = title.x.resolve(w);
        const double size = title.font.largest();
        context.strokeRectInside({x, title.baseline - 0.75 * size, title.endX.resolve(w) - x, size},
                                 kTitleColour, 0.4);
    }
    // The rows of the licences' category tables.
    if (table.name == "204/2") {
        using namespace templates::pages::uk_driving_license;
        // Spans give both branches of the choice one type, even if the two idioms' arrays differ
        // in length.
        const auto rows = idiom == Idiom::Phone ? std::span<const templates::pages::TableRow>(kRowsPhone)
                                                : std::span<const templates::pages::TableRow>(kRowsPad);
        const auto cells = idiom == Idiom::Phone ? std::span<const templates::pages::Slot>(kCellsPhone)
                                                 : std::span<const templates::pages::Slot>(kCellsPad);
        // Every cell is drawn on every row, with x and font from the cell and the baseline from
        // the row: 3 rows and 4 cells would make 12 boxes.
        for (const auto& row : rows)
            for (const auto& cell : cells)
                slotBox(cell, row.y);
    }
    if (table.name == "114/2") {
        using namespace templates::pages::ru_driving_license_new;
        const auto& t = idiom == Idiom::Phone ? kTablePhone : kTablePad;
        for (const auto& row : t.rows) {
            // The baseline lies above the row's y: y 200 with 5 for baselineAboveBottom gives 195.
            const double baseline = row.y - t.baselineAboveBottom;
            for (double centre : {t.deliveryCentreX, t.expirationCentreX}) {
                // These two columns are given by their centres, so a box is built around each: 22
                // to either side at page width 300, scaled with the width. The notes have a left
                // edge and a width instead.
                const double half = 22 * w / 300;
                context.strokeRectInside({centre - half, baseline - 0.75 * t.fontSize, 2 * half, t.fontSize},
                                         kSlotColour, 0.4);
            }
            context.strokeRectInside({t.notesX, baseline - 0.75 * t.fontSize, t.notesWidth, t.fontSize},
                                     kSlotColour, 0.4);
        }
    }
}

// Encodes before touching the disk, so a failed encoding creates no directory.
core::Status save(const gfx::Image& image, const std::filesystem::path& path) {
    auto png = image.encodePng();
    if (!png)
        return png.error();
    if (auto made = core::files::createDirectories(path.parent_path()); !made)
        return made;
    return core::files::writeFileAtomically(path, *png);
}

// A slash in the name would make a subdirectory, so "200/1" becomes "200-1".
std::string fileName(std::string_view page) {
    std::string name(page);
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

} // namespace

core::Status writeReview(const std::filesystem::path& dir) {
    for (const Idiom idiom : {Idiom::Phone, Idiom::Pad}) {
        std::vector<std::pair<std::string, std::shared_ptr<gfx::Image>>> reviewed;
        for (const auto& pair : templates::pages::kAllPages) {
            const auto& table = tableOf(pair, idiom);
            const auto picture = pagePicture(table, idiom);
            if (!picture)
                return core::Error("PackageReview", 1, "no picture for " + std::string(table.name));
            // The picture is fitted to the table's size before the outlines go on, so the table's
            // coordinates hold even where the picture was drawn at another size.
            auto page = newPicture(table.width, table.height);
            gfx::Context context(*page);
            context.drawImage(*picture, {0, 0, table.width, table.height});
            outline(context, table, idiom);
            if (auto saved = save(*page, dir / idiomWord(idiom) / (fileName(table.name) + ".png")); !saved)
                return saved;
            reviewed.emplace_back(std::string(table.name), page);
        }
        // The contact sheet: the pages in rows of five at half size, each named under it.
        constexpr int kColumns = 5;
        const double cell = idiom == Idiom::Phone ? 160 : 230;
        const double gap = 16;
        // Rounds up, so a part-filled last row gets its place: 12 pages give (12 + 4) / 5 = 3
        // rows.
        const int rows = static_cast<int>((reviewed.size() + kColumns - 1) / kColumns);
        // On the phone sheet a cell takes 176 across with its gap and 258 down with gap and name.
        // Three rows need 896 x 790 points, doubled to 1792 x 1580 pixels to match the scale of 2.
        auto sheet = gfx::Image::create(static_cast<int>((kColumns * (cell + gap) + gap) * 2),
                                        static_cast<int>((rows * (cell * 1.45 + gap + 10) + gap) * 2), 2);
        gfx::Context context(*sheet);
        context.fillRect({0, 0, sheet->width(), sheet->height()}, gfx::Color::white(0.85));
        const gfx::Font name("HelveticaNeue-Medium", 8);
        for (std::size_t i = 0; i < reviewed.size(); ++i) {
            const auto& [title, page] = reviewed[i];
            // Index 7 on the phone sheet falls in column 2, row 1, both counted from 0: x = 16 + 2
            // * 176 = 368, y = 16 + 258 = 274.
            const double x = gap + static_cast<double>(i % kColumns) * (cell + gap);
            const double y = gap + static_cast<double>(i / kColumns) * (cell * 1.45 + gap + 10);
            // Keeps the page's proportions within both limits: a 320 x 480 page in a 160 x 232
            // cell takes the smaller of 0.5 and 0.483.
            const double s = std::min(cell / page->width(), cell * 1.45 / page->height());
            context.drawImage(*page, {x, y, page->width() * s, page->height() * s});
            context.drawStringAtBaseline(title, {x, y + page->height() * s + 9}, name, gfx::Color::black());
        }
        if (auto saved = save(*sheet, dir / (std::string(idiomWord(idiom)) + ".png")); !saved)
            return saved;
    }
    return core::success();
}

} // namespace packages
