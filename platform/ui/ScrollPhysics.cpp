/*
 * Computes scroll positions along one axis, keeping no state between calls. A release first gets
 * its end from restingOffset or, when paging, from targetPage; glideOffset or overshootOffset then
 * gives the position for a given elapsed time. Rates must lie strictly between 0 and 1, because
 * the formulas divide by 1 - rate or by the rate's logarithm.
 */
#include "platform/ui/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace ui::scrollphysics {
namespace {

// The phone's rubber-band constant.
constexpr double kRubberBand = 0.55;

double band(double overshoot, double dimension) {
    if (dimension <= 0)
        return 0;
    // With a dimension of 400, an overshoot of 100 gives 1 - 1 / 1.1375 and is drawn as about 48
    // points.
    return (1.0 - 1.0 / (overshoot * kRubberBand / dimension + 1.0)) * dimension;
}

} // namespace

double rubberBand(double offset, double minimum, double maximum, double dimension) {
    maximum = std::max(minimum, maximum);
    if (offset < minimum)
        return minimum - band(minimum - offset, dimension);
    if (offset > maximum)
        return maximum + band(offset - maximum, dimension);
    return offset;
}

double glideDistance(double velocity, double rate) {
    return velocity * rate / (1.0 - rate);
}

double restingOffset(double offset, double velocity, double rate, double minimum, double maximum) {
    maximum = std::max(minimum, maximum);
    if (offset < minimum || offset > maximum)
        return std::clamp(offset, minimum, maximum);
    return std::clamp(offset + glideDistance(velocity, rate), minimum, maximum);
}

int targetPage(double offset, double velocity, double pageSize, int startPage, int pageCount) {
    if (pageSize <= 0 || pageCount <= 0)
        return 0;
    const double position = offset / pageSize;
    int page = 0;
    // From position 1.2 a fast forward release gives page 2, while a fast backward or a slow one
    // gives page 1.
    if (velocity > kPagingVelocity)
        page = static_cast<int>(std::floor(position)) + 1;
    else if (velocity < -kPagingVelocity)
        page = static_cast<int>(std::ceil(position)) - 1;
    else
        page = static_cast<int>(std::lround(position));
    page = std::clamp(page, startPage - 1, startPage + 1);
    return std::clamp(page, 0, pageCount - 1);
}

double glideOffset(double start, double target, double rate, double elapsed) {
    if (elapsed <= 0)
        return start;
    const double left = (target - start) * std::pow(rate, elapsed);
    // The decay alone would take very long to meet the target, so the last half point is snapped.
    // Callers can then test for the end with plain equality.
    return std::abs(left) < kRestDistance ? target : target - left;
}

double glideDuration(double start, double target, double rate) {
    const double distance = std::abs(target - start);
    if (distance < kRestDistance)
        return 0;
    // For 500 points at rate 0.998 this is ln(0.001) / ln(0.998), about 3450 ms.
    return std::log(kRestDistance / distance) / std::log(rate);
}

double overshootOffset(double start, double target, double edge, double rate, double elapsed) {
    // The glide x(t) = target - (target - start) * rate^t passes the edge when rate^t equals
    // (target - edge) / (target - start), at the speed (target - edge) * -ln(rate).
    const double toTarget = target - start;
    const double past = target - edge;
    if (toTarget == 0 || past / toTarget <= 0)
        return glideOffset(start, target, rate, elapsed); // it stops short of the edge
    if (past / toTarget >= 1)
        return glideOffset(start, edge, rate, elapsed); // it starts past the edge: back to it
    const double atEdge = std::log(past / toTarget) / std::log(rate);
    if (elapsed <= atEdge)
        return target - toTarget * std::pow(rate, elapsed);
    const double speed = std::clamp(past * -std::log(rate), -kEdgeArrivalLimit, kEdgeArrivalLimit);
    // A critically damped spring from the edge: out to speed / (k e), then back.
    const double s = elapsed - atEdge;
    const double beyond = speed * s * std::exp(-kEdgeSpring * s);
    // The displacement is also tiny just after the edge is crossed. Waiting until the spring's
    // peak at 1 / kEdgeSpring (100 ms) has passed keeps the motion from ending there.
    if (s > 1 / kEdgeSpring && std::abs(beyond) < kRestDistance)
        return edge;
    return edge + beyond;
}

} // namespace ui::scrollphysics
