#pragma once

#include "platform/gfx/Image.h"
#include "tools/art/Catalogue.h"

#include <memory>
#include <span>

namespace art {

// One picture of every entry for review: each at 2x on its backdrop (made from the catalogue's
// "background" when it has one) and on a checkerboard, labelled with its file stem.
class ContactSheet final {
public:
    explicit ContactSheet(std::span<const Entry> entries) : m_entries(entries) {}

    // `only` limits the sheet to those entries (all when empty); `magnification` enlarges the
    // whole sheet, each 2x pixel becoming a square block, for a close look.
    std::shared_ptr<gfx::Image> draw(std::span<const Entry* const> only = {}, int magnification = 1) const;

private:
    std::span<const Entry> m_entries;
};

} // namespace art
