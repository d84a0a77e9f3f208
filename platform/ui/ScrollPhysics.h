#pragma once

namespace ui::scrollphysics {

// The phone's scroll physics along one axis, in points and milliseconds. A released scroll
// glides with its velocity multiplied by the deceleration rate every millisecond.
inline constexpr double kDecelerationNormal = 0.998;
inline constexpr double kDecelerationFast = 0.99;
// A release faster than this (points per millisecond) turns the page.
inline constexpr double kPagingVelocity = 0.3;
// A glide ends when less than this is left to go.
inline constexpr double kRestDistance = 0.5;

// Where the offset is drawn while dragged to `offset`: past an edge it goes only part of the
// way, less the further it is pulled (the rubber band), never a whole `dimension` beyond.
double rubberBand(double offset, double minimum, double maximum, double dimension);
// How far a glide starting at `velocity` goes.
double glideDistance(double velocity, double rate);
// Where a release at `offset` with `velocity` comes to rest: the glide's end, kept within the
// edges (a release past an edge goes back to it).
double restingOffset(double offset, double velocity, double rate, double minimum, double maximum);
// The page a paging release settles on: the nearest page when slow; when fast, the next page in
// the direction of the fling, never more than one page from where the drag began.
int targetPage(double offset, double velocity, double pageSize, int startPage, int pageCount);
// The offset `elapsed` milliseconds into a glide from `start` that comes to rest at `target`.
double glideOffset(double start, double target, double rate, double elapsed);
// How long (milliseconds) the glide from `start` to `target` takes to come to rest.
double glideDuration(double start, double target, double rate);
// A glide whose natural end `target` lies past `edge`: it runs as the glide up to the edge, goes
// on past it as far as its speed there carries it against a stiff spring, and comes back to rest
// exactly on the edge. The offset `elapsed` milliseconds after the release from `start`.
double overshootOffset(double start, double target, double edge, double rate, double elapsed);
// The spring past an edge: its stiffness (per millisecond) and the fastest arrival it takes
// (points per millisecond), so a wild fling does not throw the content off the screen.
inline constexpr double kEdgeSpring = 0.01;
inline constexpr double kEdgeArrivalLimit = 4.0;

} // namespace ui::scrollphysics
