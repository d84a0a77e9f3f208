#pragma once

#include "model/documents/DImage.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "templates/pages/ZTTextLineDraw.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
}

namespace templates {

// Draws a page's values onto a view as plain subviews: texts as labels flowed over line slots,
// rules as thin coloured views, one picture in an image view. Everything it draws stays until
// clear(), except the image view, which the next image call replaces.
//
// Picture answers arrive later on the main thread; each request is tagged, and an answer is
// dropped when a later image call or a clear() came after the request, so a slow answer for an
// old picture never covers the current one. Main thread only. With no view every call does nothing.
class ZTTextDraw final : public ZTTextLineDraw, public std::enable_shared_from_this<ZTTextDraw> {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;
    using DrawBlock = std::function<void(ZTTextDraw& drawer, double width, double height)>;

    // A drawer over the view with no font (labels keep the default face) and no colour.
    static std::shared_ptr<ZTTextDraw> create(std::shared_ptr<ui::View> view,
                                              std::optional<gfx::Font> font = std::nullopt,
                                              std::optional<gfx::Color> color = std::nullopt);

    // -- settings; each returns the drawer so that calls chain
    const std::shared_ptr<ui::View>& view() const { return m_view; }
    ZTTextDraw& setView(std::shared_ptr<ui::View> view);
    const std::optional<gfx::Font>& font() const { return m_font; }
    ZTTextDraw& setFont(std::optional<gfx::Font> font);
    const std::optional<gfx::Color>& color() const { return m_color; }
    ZTTextDraw& setColor(std::optional<gfx::Color> color);
    pages::FontRange fontRange() const { return m_fontRange; }
    // {0, 0} keeps the font as set; else texts are drawn at location + length points and shrunk
    // down to location while they do not fit.
    ZTTextDraw& setFontRange(pages::FontRange range) override;

    // -- drawing
    // Removes every label, rule and the image view drawn so far; pending picture answers are dropped.
    ZTTextDraw& clear();
    // Calls the block at once with the drawer and the size of the view's frame.
    void draw(const DrawBlock& block);
    void drawText(const std::optional<std::string>& text, const Lines& lines,
                  const TextCompletion& completion = {}) override;
    void drawLines(const Lines& lines, double height, const gfx::Color& color,
                   const LineCompletion& completion = {}) override;
    // Replaces the image view with a new one at the frame; shows the placeholder while there is no
    // picture, then the picture when it arrives (rounded by the radius); a picture that does not
    // load leaves the placeholder (or nothing).
    void drawImage(const std::shared_ptr<const model::DImage>& image, const gfx::Rect& frame,
                   ImagePointer placeholder = nullptr, double cornerRadius = 0);
    // Shows the picture of the last image call if it arrives by `deadline` (seconds of the main run
    // loop's clock), waiting for it until then (a page about to be drawn whole).
    void placePictureArrivingBy(double deadline);

    // -- what it drew
    const std::vector<std::shared_ptr<ui::Label>>& labels() const { return m_labels; }
    const std::vector<std::shared_ptr<ui::View>>& lines() const { return m_lines; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }

private:
    ZTTextDraw(std::shared_ptr<ui::View> view, std::optional<gfx::Font> font,
               std::optional<gfx::Color> color);

    std::shared_ptr<ui::View> m_view;
    std::optional<gfx::Font> m_font;
    std::optional<gfx::Color> m_color;
    pages::FontRange m_fontRange;
    std::vector<std::shared_ptr<ui::Label>> m_labels;
    std::vector<std::shared_ptr<ui::View>> m_lines;
    std::shared_ptr<ui::ImageView> m_imageView;
    // Raised by every image call and clear; an answer carrying an older value is dropped.
    std::uint64_t m_imageRequest{0};
    // The picture of the last image call while it is being decrypted.
    std::shared_ptr<model::DImage::Opening> m_opening;
};

// Places labels made for slots: sized to their text, x..endX wide, first baseline at `baseLine`;
// then, for a range with a length, the font fitted between its ends; at a fixed size, a one-line
// text a few hundredths too wide for our faces drawn just small enough to fit. Shared by the drawer
// and the page controller so the two agree on every slot.
void placeLabelInSlot(ui::Label& label, double x, double endX, double baseLine, pages::FontRange range);
// How far placeLabelInSlot may shrink a label's font, as a share of the size the label has when
// placed: the text spread over a slot's lines breaks a word only where even that would not show it.
double smallestShareInSlot(pages::FontRange range);

} // namespace templates
