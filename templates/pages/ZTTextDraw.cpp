/*
 * Turns texts, rules and a picture into subviews of one view and remembers them so that clear()
 * can take them off again. For a text, drawText makes one label per line, spreads the text over
 * the labels' widths, and lets placeLabelInSlot position each label and fit its font.
 * smallestShareInSlot tells the spreading step how far that fit may shrink, so the two must agree.
 * A picture comes through a callback that checks its request number before touching the image
 * view.
 */
#include "templates/pages/ZTTextDraw.h"

#include "foundation/ui/LabelFontFitting.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace templates {

namespace {

// The fixed sizes of the pages were measured with faces a few hundredths narrower than ours (our
// Cyrillic and digits run about 6% wider): a one-line value that fits its slot there is drawn here
// at the largest size, no less than this share of its own, at which it fits, rather than cut. A
// value that would not fit even then keeps its size and is cut, as it is on the paper it copies.
constexpr double kNarrowerFaceShare = 0.94;
// Sizes are tried in tenths of a point.
constexpr double kSizeStep = 0.1;

// Needs the label's text, width and baseline set beforehand. If the text cannot be made to fit,
// the label ends up with the font it came with.
void fitFixedSizeToFace(ui::Label& label) {
    if (label.numberOfLines() != 1 || label.text().empty() || !label.font())
        return;
    const double room = views::width(label);
    const double wide = labels::textWidth(label);
    if (wide <= room)
        return;
    const gfx::Font face = *label.font();
    const double floorSize = face.pointSize() * kNarrowerFaceShare;
    // Scales by room over width and rounds down to a tenth: 14 points, 100 wide in 96 of room,
    // gives 13.44, then 13.4, above the floor of 13.16. With 90 of room it gives 12.6, so the
    // label stays at 14.
    double size = std::floor(face.pointSize() * room / wide / kSizeStep) * kSizeStep;
    if (size < floorSize)
        return;
    // Read before the font changes, since a new font and height would move the text off its line;
    // restored at the end.
    const double baseline = labels::topBaseLineY(label);
    label.setFont(face.withSize(size));
    // Text width need not scale exactly with the size, so the estimate is measured and lowered
    // step by step, never past the floor.
    while (labels::textWidth(label) > room && size - kSizeStep >= floorSize) {
        size -= kSizeStep;
        label.setFont(face.withSize(size));
    }
    if (labels::textWidth(label) > room) {
        label.setFont(face);
        return;
    }
    views::heightToFit(label);
    labels::setTopBaseLineY(label, baseline);
}

} // namespace

// The order matters: both fits work within the slot's width, and the fixed-size fit saves the
// baseline set here.
void placeLabelInSlot(ui::Label& label, double x, double endX, double baseLine, pages::FontRange range) {
    label.sizeToFit();
    views::setX(label, x);
    views::setWidth(label, endX - x);
    labels::setTopBaseLineY(label, baseLine);
    if (range.length != 0)
        labels::adjustFontWithMinSize(label, range.location, range.largest());
    else
        fitFixedSizeToFace(label);
}

double smallestShareInSlot(pages::FontRange range) {
    if (range.length == 0)
        return kNarrowerFaceShare;
    // Keeps the divisor and the clamp's upper bound at 1 or more. {13, 1} gives 13 / 14, about
    // 0.93.
    const int largest = std::max(range.largest(), 1);
    return static_cast<double>(std::clamp(range.location, 1, largest)) / largest;
}

std::shared_ptr<ZTTextDraw> ZTTextDraw::create(std::shared_ptr<ui::View> view, std::optional<gfx::Font> font,
                                               std::optional<gfx::Color> color) {
    // std::make_shared cannot reach the private constructor. Shared ownership is required because
    // drawImage takes a weak pointer to the drawer.
    return std::shared_ptr<ZTTextDraw>(new ZTTextDraw(std::move(view), std::move(font), std::move(color)));
}

ZTTextDraw::ZTTextDraw(std::shared_ptr<ui::View> view, std::optional<gfx::Font> font,
                       std::optional<gfx::Color> color)
    : m_view(std::move(view)), m_font(std::move(font)), m_color(std::move(color)) {}

// Subviews already drawn stay in the old view, and clear() still removes them from there.
ZTTextDraw& ZTTextDraw::setView(std::shared_ptr<ui::View> view) {
    m_view = std::move(view);
    return *this;
}

ZTTextDraw& ZTTextDraw::setFont(std::optional<gfx::Font> font) {
    m_font = std::move(font);
    return *this;
}

ZTTextDraw& ZTTextDraw::setColor(std::optional<gfx::Color> color) {
    m_color = std::move(color);
    return *this;
}

ZTTextDraw& ZTTextDraw::setFontRange(pages::FontRange range) {
    m_fontRange = range;
    return *this;
}

// The view, font, colour and font range are kept for the next drawing.
ZTTextDraw& ZTTextDraw::clear() {
    for (const auto& label : m_labels)
        label->removeFromSuperview();
    m_labels.clear();
    for (const auto& line : m_lines)
        line->removeFromSuperview();
    m_lines.clear();
    if (m_imageView) {
        m_imageView->removeFromSuperview();
        m_imageView.reset();
    }
    ++m_imageRequest;
    m_opening.reset();
    return *this;
}

void ZTTextDraw::draw(const DrawBlock& block) {
    if (!block)
        return;
    const gfx::Rect frame = m_view ? m_view->frame() : gfx::Rect();
    block(*this, frame.size.width, frame.size.height);
}

void ZTTextDraw::drawText(const std::optional<std::string>& text, const Lines& lines,
                          const TextCompletion& completion) {
    if (!m_view)
        return;
    std::vector<std::shared_ptr<ui::Label>> made;
    made.reserve(lines.size());
    for (const auto& line : lines) {
        auto label = ui::Label::create();
        if (m_font)
            label->setFont(*m_font);
        // The range overrides the size of the font but keeps its face.
        if (m_fontRange.location != 0)
            label->setFont(m_font.value_or(gfx::Font()).withSize(m_fontRange.largest()));
        label->setTextAlignment(line.textAlignment);
        if (m_color)
            label->setTextColor(*m_color);
        made.push_back(label);
        m_labels.push_back(label);
        m_view->addSubview(label);
        // Set before the text is distributed, which depends on how wide each line is.
        views::setWidth(*label, line.width());
    }
    labels::distributeText(text, made, smallestShareInSlot(m_fontRange));
    for (std::size_t i = 0; i < made.size(); ++i)
        placeLabelInSlot(*made[i], lines[i].x, lines[i].endX, lines[i].baseLine, m_fontRange);
    if (!completion)
        return;
    // Counts the labels that received text. The completion still runs for each line, so a text
    // filling two of three slots reports 2 three times.
    std::size_t count = 0;
    for (const auto& label : made)
        count += label->text().empty() ? 0 : 1;
    for (std::size_t i = 0; i < made.size(); ++i)
        completion(*made[i], i, count);
}

void ZTTextDraw::drawLines(const Lines& lines, double height, const gfx::Color& color,
                           const LineCompletion& completion) {
    if (!m_view)
        return;
    std::vector<std::shared_ptr<ui::View>> made;
    made.reserve(lines.size());
    for (const auto& line : lines) {
        // For a rule, `baseLine` is the top edge and the height extends down from it.
        auto rule = ui::View::create(gfx::Rect(line.x, line.baseLine, line.width(), height));
        rule->setBackgroundColor(color);
        made.push_back(rule);
        m_lines.push_back(rule);
        m_view->addSubview(rule);
    }
    if (!completion)
        return;
    for (std::size_t i = 0; i < made.size(); ++i)
        completion(*made[i], i, i + 1 == made.size());
}

void ZTTextDraw::drawImage(const std::shared_ptr<const model::DImage>& image, const gfx::Rect& frame,
                           ImagePointer placeholder, double cornerRadius) {
    if (!m_view)
        return;
    if (m_imageView)
        m_imageView->removeFromSuperview();
    m_imageView = ui::ImageView::create();
    m_view->addSubview(m_imageView);
    m_imageView->setFrame(frame);
    const std::uint64_t request = ++m_imageRequest;
    m_opening.reset();
    if (!image) {
        if (placeholder)
            m_imageView->setImage(placeholder);
        return;
    }
    // Weak, so that a picture still on its way does not keep the drawer alive.
    std::weak_ptr<ZTTextDraw> weakSelf = weak_from_this();
    m_opening =
        image->fullImageWithCompletion([weakSelf, request, placeholder, cornerRadius](
                                           model::DImage::Picture picture, std::optional<core::Error> error) {
            const auto self = weakSelf.lock();
            if (!self || self->m_imageRequest != request || !self->m_imageView)
                return;
            if (picture && !error) {
                self->m_imageView->setImage(std::move(picture));
                if (cornerRadius > 0) {
                    self->m_imageView->setCornerRadius(cornerRadius);
                    self->m_imageView->setClipsToBounds(true);
                }
            } else if (placeholder) {
                self->m_imageView->setImage(placeholder);
            }
        });
}

void ZTTextDraw::placePictureArrivingBy(double deadline) {
    // The local copy keeps the opening alive during the wait. m_opening is compared again
    // afterwards so that a newer opening, set meanwhile, is not dropped. If the deadline passes,
    // it stays and the picture can still arrive later.
    if (const auto opening = m_opening; opening && opening->deliverBy(deadline) && m_opening == opening)
        m_opening.reset();
}

} // namespace templates
