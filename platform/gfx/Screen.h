#pragma once

#include "platform/gfx/Geometry.h"

namespace gfx {

enum class Idiom { Phone, Pad };

// The device the program shows itself as: a phone (320 x 568 points) or a tablet (768 x 1024),
// at scale 1 or 2. Fixed for a run by the host's options; tests may set it.
class Screen final {
public:
    static Screen& main();

    static constexpr Size kPhoneSize{320, 568};
    static constexpr Size kPadSize{768, 1024};

    Idiom idiom() const { return m_idiom; }
    double scale() const { return m_scale; }
    // Portrait bounds in points.
    Rect bounds() const;

    void configure(Idiom idiom, double scale);

private:
    Idiom m_idiom{Idiom::Phone};
    double m_scale{2.0};
};

} // namespace gfx
