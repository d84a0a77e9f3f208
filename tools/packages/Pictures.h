#pragma once

#include "platform/gfx/Image.h"
#include "tools/packages/Idiom.h"

#include <memory>
#include <string_view>

namespace packages {

// The pictures of the template packages other than the card's parts, drawn for one idiom at
// scale 2 (files read at scale 1 carry the same pixels, since their views halve them).
class Pictures final {
public:
    explicit Pictures(Idiom idiom) : m_idiom(idiom) {}

    // A page's printed form at its table's size.
    std::shared_ptr<gfx::Image> page(std::string_view pageName) const;
    // The document's card in the lists: the page in miniature on the thumbnail's area.
    std::shared_ptr<gfx::Image> pageThumbnail(std::string_view pageName) const;
    // A booklet's cover: its colour, a rosette and the title lines.
    std::shared_ptr<gfx::Image> cover(std::uint32_t colour, std::string_view line1,
                                      std::string_view line2) const;
    // The notes' card: a lined sheet.
    std::shared_ptr<gfx::Image> notesThumbnail() const;
    // The photo window's stand-in while a document has no photo: a light field with a head and
    // shoulders outline.
    std::shared_ptr<gfx::Image> photoPlaceholder(double width, double height) const;
    // The passport's stripe over the photo's corner: a mostly clear square crossed by a light band.
    std::shared_ptr<gfx::Image> photoStripe() const;

private:
    Idiom m_idiom;
};

// A new transparent image of `width` x `height` points at scale 2.
std::shared_ptr<gfx::Image> newPicture(double width, double height);

} // namespace packages
