#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The vocabulary of hand-written layout: one accessor per frame edge, centre and dimension of
// every view, fitting in one direction, and baseline placement of labels.
namespace views {

// -- frame accessors: each setter replaces only what it names and keeps the rest of the frame
double x(const ui::View& view);
void setX(ui::View& view, double x);
double y(const ui::View& view);
void setY(ui::View& view, double y);
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);
gfx::Size size(const ui::View& view);
void setSize(ui::View& view, gfx::Size size);
double centerX(const ui::View& view);
// The centre becomes (value, centerY).
void setCenterX(ui::View& view, double centerX);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double centerY);
// The right edge, x + width; setting it moves the view, the width kept.
double endX(const ui::View& view);
void setEndX(ui::View& view, double endX);
// The bottom edge, y + height; setting it moves the view, the height kept.
double endY(const ui::View& view);
void setEndY(ui::View& view, double endY);

// Size to fit, then put back the height: only the width changes.
void widthToFit(ui::View& view);
// Size to fit, then put back the width: only the height changes (multi-line labels of a set width).
void heightToFit(ui::View& view);
void removeAllSubviews(ui::View& view);

// Called with the tapped view and the first of its siblings (in subview order, back to front)
// that holds the tapped point, so a tap on an empty strip can reach the form behind it.
using TapThroughBlock = std::function<void(ui::View& tapped, ui::View& found)>;
TapThroughBlock tapThroughBlock(const ui::View& view);
// Installs the block. Setting it again replaces the block; the view keeps one tap recognizer, so
// a tap calls the block once.
void setTapThroughBlock(ui::View& view, TapThroughBlock block);

using ChangeBlock = std::function<void()>;
using CompletionBlock = std::function<void(bool finished)>;
using AnimationBlock = std::function<void(const ChangeBlock& change, const CompletionBlock& completion)>;
// Animated: hands the change and the completion to the animation block, which chooses duration
// and curve. Not animated (or without an animation block): runs the change, then the completion
// with true; a missing change or completion is skipped.
void block(const ChangeBlock& change, const CompletionBlock& completion, bool performAnimated,
           const AnimationBlock& animation);

} // namespace views

namespace labels {

// Where the first line's baseline sits when the text starts at the top: y + the font's ascender.
double topBaseLineY(const ui::Label& label);
// Moves the label vertically (size kept) so that topBaseLineY becomes the value.
void setTopBaseLineY(ui::Label& label, double value);
// Puts the label's bottom baseline on the other view's (both sized to their text):
// endY = floor(other endY + other descender - own descender). A view without a font changes
// nothing.
void alignBaselineWith(ui::Label& label, const ui::View& other);
// Non-empty text becomes attributed text with one paragraph style over all of it (the alignment,
// the line spacing in points, tail truncation); missing or empty text sets the empty plain text.
void setAttributedText(ui::Label& label, const std::optional<std::string>& text, double lineSpaceing,
                       gfx::TextAlignment alignment);

} // namespace labels
