#pragma once

#include "platform/core/Files.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Screen.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// A resource image by name, as screens ask for their icons and backgrounds, searched in the
// "images" directory of the main bundle and then at its top. On the tablet "name~ipad@2x",
// "name~ipad" come first; then "name@2x" (at screen scale 2) and "name". Each image is read once
// per name, idiom and scale and shared; null when there is none.
std::shared_ptr<const Image> imageNamed(const std::string& name);

// Forgets the images read so far and the folders keepPicturesDecodedIn was given (tests that change
// the bundle, the idiom or the scale).
void forgetNamedImages();

// Lets go of the images that nobody but the cache holds (the application's memory warning); an
// image still shown stays, and one let go of is read again when next asked for. Answers how many
// were let go of.
std::size_t dropUnusedNamedImages();

// Keeps the decoded pixels of large images in `directory` between starts of the program, so that
// the next start reads them instead of decoding the PNG again (see DecodedImageCache). nullopt,
// the default, keeps none.
void keepDecodedImagesIn(std::optional<core::files::Path> directory);
// Removes, on the shared pool, the kept decoded pixels of that directory whose source went or
// changed since they were kept (a template uninstalled or updated; DecodedImageCache::prune);
// nothing when none is kept.
void pruneKeptDecodedImages();

// A picture file of the program's own that is only ever replaced whole (an installed template's
// page), read afresh at each call but, like the named images, from its kept decoded pixels when
// they are kept and there; a large one decoded is kept for the next time. Null when it does not
// decode.
std::shared_ptr<const Image> imageOfOwnFile(const core::files::Path& path, double scale);

// Decodes on the shared pool, a block a folder, the PNG files in these folders of the program's
// own and below (read as imageOfOwnFile reads them) whose pixels are worth keeping and are not
// kept yet, and keeps them: the first open of a document then maps its pages' pictures, where it
// decoded them on the main thread while the tap waited (20 to 25 ms for a passport's page on a
// busy core). Each folder is looked through once a run; links are not followed. Nothing when no
// directory keeps decoded pixels. A quit drops the folders not begun and waits for one begun.
void keepPicturesDecodedIn(const std::vector<core::files::Path>& folders);

// The files looked for, best first, with the scale each is read at: the rule of imageNamed.
struct NamedImageCandidate {
    std::string file; // without ".png"
    double scale{1};
    friend bool operator==(const NamedImageCandidate&, const NamedImageCandidate&) = default;
};
std::vector<NamedImageCandidate> namedImageCandidates(const std::string& name, Idiom idiom,
                                                      double screenScale);

// Marks a string literal as the name of a resource image, so the names written into tables (and
// not passed straight to imageNamed) can be found in the sources: "colorPickerRed"_image.
namespace image_literals {
constexpr std::string_view operator""_image(const char* name, std::size_t length) {
    return {name, length};
}
} // namespace image_literals

} // namespace gfx
