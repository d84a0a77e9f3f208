#pragma once

#include "platform/gfx/Image.h"
#include "tools/packages/Idiom.h"

#include <memory>

namespace packages {

// The parts the bank card is composed of at run time, for one idiom: the colour plates and
// payment-system badges come from the palette the editor's pickers are drawn from, so a card
// shows the colour and badge its owner picked.
class CardPictures final {
public:
    explicit CardPictures(Idiom idiom) : m_idiom(idiom) {}

    // Flat rounded plates that stretch from their centre row and column over the whole face.
    std::shared_ptr<gfx::Image> plate(int colourCode) const;
    // The card upright on the thumbnail's area, in the colour.
    std::shared_ptr<gfx::Image> thumbnailPlate(int colourCode) const;
    // Sheen and fine lines over any colour, the face's size (and the thumbnail's).
    std::shared_ptr<gfx::Image> overlay() const;
    std::shared_ptr<gfx::Image> thumbnailOverlay() const;
    std::shared_ptr<gfx::Image> chip() const;
    // "VALID THRU" in two small lines.
    std::shared_ptr<gfx::Image> validThru() const;
    // A neutral badge: a light rounded shape with the system's letters in plain type.
    std::shared_ptr<gfx::Image> badge(int systemCode) const;
    std::shared_ptr<gfx::Image> thumbnailBadge(int systemCode) const;
    // The back: magnetic stripe and signature panel; the page writes PIN, CVC and small print.
    std::shared_ptr<gfx::Image> back() const;

private:
    double unit() const; // one point of the iPhone card on this idiom's card

    Idiom m_idiom;
};

} // namespace packages
