#pragma once

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// One picture of a view's whole drawing (its subtree), kept by the renderer while nothing in the
// subtree changes: a frame then composes one picture instead of every view of the subtree. Kept
// for a view that opts in (KeepsSubtreePicture), such as a drawn document page: a page picture
// with dozens of values, rules and titles over it that stay put frame after frame.
//
// What the subtree drew is known by its signature: every view's place, look and kept content, and
// the device scale and place within a pixel. A subtree that changes at every frame (an animation)
// is drawn view by view: a picture is made only once the same signature is seen two frames in a
// row, so a change costs one frame drawn the usual way, never a picture per frame. A subtree that
// only grows or shrinks with a zoom around it (its own views unchanged) is the kept picture scaled;
// one that a zoom shows before it was ever kept (a document growing in) is drawn once, at the
// scale the zoom ends at, and that picture is scaled.
class SubtreePicture final {
public:
    using Signature = std::vector<std::uint64_t>;
    // A signature starts with this many values of the device scale and place within a pixel; the
    // rest is the subtree's own.
    static constexpr std::size_t kPlacementValues = 4;

    // Lets the pixels and the signatures go (memory warnings, leaving the window).
    void clear();
    // Holds a picture for the signature: the same subtree, at the same scale and place within a
    // pixel to a millionth (a zoom's end reached by another sum of transforms than the one its
    // picture was drawn for).
    bool holds(const Signature& signature) const;
    // Holds a picture of the same subtree, drawn at another scale or place within a pixel.
    bool holdsSubtree(const Signature& signature) const;
    // Remembers the signature seen at this frame; answers whether it was also the last frame's.
    bool seenAgain(const Signature& signature);
    // The new picture for the signature, drawn with the device transform `drawnAt`; its top left
    // corner is (dx, dy) device pixels from the whole pixel where the view's origin lies.
    void keep(std::shared_ptr<gfx::Image> image, int dx, int dy, const gfx::AffineTransform& drawnAt,
              Signature signature);
    // Composes the picture for the view's origin at the context's current coordinates, with the
    // context's alpha.
    void compose(gfx::Context& context) const;
    // Composes it scaled to the context's current coordinates (filtered), for a subtree that a
    // zoom shows at another scale than the one it was drawn at.
    void composeScaled(gfx::Context& context) const;

    // How many frames composed a kept picture (for tests and diagnostics).
    std::uint64_t composedCount() const { return m_composed; }
    // How many pictures were drawn and kept (for tests and diagnostics).
    std::uint64_t keptCount() const { return m_kept; }

private:
    std::shared_ptr<gfx::Image> m_image;
    int m_dx{0};
    int m_dy{0};
    gfx::AffineTransform m_drawnAt;
    Signature m_signature;
    Signature m_lastSeen;
    mutable std::uint64_t m_composed{0};
    std::uint64_t m_kept{0};
};

// A view class that mixes this in has its subtree kept as one picture by the renderer.
class KeepsSubtreePicture {
public:
    virtual ~KeepsSubtreePicture() = default;
    // Whether the renderer draws a new picture of its own accord, once the subtree stays the same
    // for a frame; a view that answers no has one drawn only when asked
    // (Renderer::keepPicturesAtRest), at a moment chosen for it, and is drawn view by view while
    // it differs from the one it holds.
    virtual bool keepsPictureWhenStill() const { return true; }
    SubtreePicture& subtreePicture() { return m_subtreePicture; }
    const SubtreePicture& subtreePicture() const { return m_subtreePicture; }

private:
    SubtreePicture m_subtreePicture;
};

} // namespace ui
