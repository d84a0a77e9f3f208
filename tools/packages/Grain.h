#pragma once

#include "platform/gfx/Image.h"

#include <memory>

namespace packages {

// Paper grain: a fine, even noise over the opaque pixels of a picture, as a scanned page has.
// It gives the pictures the weight of real scans, so downloads take about the time the program
// announces. `amount` from 0 to 2 sets how much: up to 1 the share of grained pixels, above 1
// every pixel with a growing strength. The same seed gives the same grain.
class Grain final {
public:
    static constexpr double kMaximum = 2.0;

    Grain(double amount, unsigned seed) : m_amount(amount), m_seed(seed) {}

    // A copy of the picture with the grain added.
    std::shared_ptr<gfx::Image> appliedTo(const gfx::Image& image) const;

private:
    double m_amount;
    unsigned m_seed;
};

} // namespace packages
