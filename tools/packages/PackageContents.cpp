/*
 * Builds the list of pictures that make up one template's package, each with its path inside the
 * package and a flag for grain. The template id selects the set, and the idiom given to the
 * picture makers selects the phone or pad form. Everything stays in memory: this code neither
 * writes files nor applies the grain, it only marks the pictures. The pictures appear in the list
 * in the order they are added.
 */
#include "tools/packages/PackageContents.h"

#include "tools/packages/CardPictures.h"
#include "tools/packages/Catalogue.h"
#include "tools/packages/Pictures.h"

namespace packages {

namespace {

// Path and picture are moved into the new entry, so callers hand over their own copies.
void add(std::vector<PackageFile>& files, std::string path, std::shared_ptr<const gfx::Image> image,
         bool grained) {
    files.push_back({std::move(path), std::move(image), grained});
}

// Makes 51 entries: 24 under thumbnail/ and 27 under page/1/. The loop index is both the file name
// and the argument to CardPictures, so colours run from 0 to 12 and systems from 0 to 9 in both
// folders. Only the back side is marked for grain.
std::vector<PackageFile> cardContents(Idiom idiom) {
    const CardPictures card(idiom);
    std::vector<PackageFile> files;
    for (int colour = 0; colour < 13; ++colour)
        add(files, "thumbnail/frontSideColor/" + std::to_string(colour) + ".png", card.thumbnailPlate(colour),
            false);
    add(files, "thumbnail/frontSideOverlay.png", card.thumbnailOverlay(), false);
    for (int system = 0; system < 10; ++system)
        add(files, "thumbnail/paymentSystem/" + std::to_string(system) + ".png", card.thumbnailBadge(system),
            false);
    for (int colour = 0; colour < 13; ++colour)
        add(files, "page/1/frontSideColor/" + std::to_string(colour) + ".png", card.plate(colour), false);
    add(files, "page/1/frontSideOverlay.png", card.overlay(), false);
    add(files, "page/1/chip.png", card.chip(), false);
    add(files, "page/1/validThru.png", card.validThru(), false);
    for (int system = 0; system < 10; ++system)
        add(files, "page/1/paymentSystem/" + std::to_string(system) + ".png", card.badge(system), false);
    add(files, "page/1/backSide.png", card.back(), true);
    return files;
}

} // namespace

std::vector<PackageFile> packageContents(int templateId, Idiom idiom) {
    const Pictures pictures(idiom);
    const auto& sizes = sizesFor(idiom);
    std::vector<PackageFile> files;
    // The name is a view, often of a temporary string such as id + "/1", which lives until the
    // call ends; it must not be kept beyond that.
    const auto page = [&](std::string path, std::string_view name) {
        add(files, std::move(path), pictures.page(name), true);
    };
    const auto thumbnailOf = [&](std::string_view name) {
        add(files, "thumbnail.png", pictures.pageThumbnail(name), true);
    };
    switch (templateId) {
    case 0:
        // The card has its own complete list, so the still empty one here is dropped.
        return cardContents(idiom);
    case 1:
        // This template has a thumbnail and no page.
        add(files, "thumbnail.png", pictures.notesThumbnail(), true);
        break;
    case 100:
    case 101:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 112:
    case 202:
    case 203:
        // Single-page templates use the bare id as the page name, and the thumbnail shows that
        // same page.
        thumbnailOf(std::to_string(templateId));
        page("page.png", std::to_string(templateId));
        break;
    case 102:
        add(files, "thumbnail.png", pictures.cover(0x5A1A24, "РОССИЙСКАЯ ФЕДЕРАЦИЯ", "ПАСПОРТ"), true);
        page("page.png", "102");
        break;
    case 108:
    case 109:
    case 111:
    case 114: {
        const auto id = std::to_string(templateId);
        // With two pages the thumbnail comes from the first: 108 uses "108/1" for both
        // thumbnail.png and page/1.png.
        thumbnailOf(id + "/1");
        page("page/1.png", id + "/1");
        page("page/2.png", id + "/2");
        break;
    }
    case 110:
        // The thumbnail is a drawn cover here, not a reduced page. The stripe is a separate
        // picture beside the first page and stays without grain.
        add(files, "thumbnail.png", pictures.cover(0x6B1E22, "РОССИЙСКАЯ ФЕДЕРАЦИЯ", "ПАСПОРТ"), true);
        page("page/1/1.png", "110/1");
        add(files, "page/1/photoStripe.png", pictures.photoStripe(), false);
        page("page/2.png", "110/2");
        break;
    case 113:
        // Two covers share one page, so this package has no plain thumbnail.png.
        add(files, "thumbnail/red.png", pictures.cover(0x7A1F1F, "ДИПЛОМ", "С ОТЛИЧИЕМ"), true);
        add(files, "thumbnail/blue.png", pictures.cover(0x1F2F5C, "ДИПЛОМ", "БАКАЛАВРА"), true);
        page("page.png", "113");
        break;
    case 200:
        add(files, "thumbnail.png", pictures.cover(0x1E3550, "УКРАЇНА", "ПАСПОРТ"), true);
        page("page/page.png", "200/1");
        // The placeholder's size comes from the idiom's size table, so it changes between phone
        // and pad.
        add(files, "page/photoPlaceholder.png",
            pictures.photoPlaceholder(sizes.passportPhotoWidth, sizes.passportPhotoHeight), false);
        break;
    case 204:
        thumbnailOf("204/1");
        page("page/1/1.png", "204/1");
        add(files, "page/1/photoPlaceholder.png",
            pictures.photoPlaceholder(sizes.licencePhotoWidth, sizes.licencePhotoHeight), false);
        page("page/2.png", "204/2");
        break;
    // An unknown id gives an empty list; every id handled above adds at least a thumbnail, so
    // empty means unknown.
    default:
        break;
    }
    return files;
}

} // namespace packages
