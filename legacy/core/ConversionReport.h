#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace legacy {

// What a conversion could not bring over: old scans whose picture cannot be read (they become no
// scan) and old values the reader or the converter could not read, each with a line saying where.
struct ConversionReport {
    std::size_t unreadableScans{0};
    std::size_t unreadableValues{0};
    std::vector<std::string> problems;

    std::size_t notBroughtOver() const { return unreadableScans + unreadableValues; }
    bool complete() const { return notBroughtOver() == 0; }
};

} // namespace legacy
