#pragma once

#include "platform/gfx/Context.h"
#include "templates/pages/PageTable.h"
#include "tools/packages/Form.h"
#include "tools/packages/Idiom.h"

#include <optional>

namespace packages {

// Draws the printed form of one page in one idiom at the page's size in points: the paper and
// its tint, then (unless the page draws its own form) the captions, lines, boxes and marks by the
// slots of the page's table.
class FormPainter final {
public:
    FormPainter(const Form& form, const templates::pages::PageTable& table, Idiom idiom)
        : m_form(form), m_table(table), m_idiom(idiom) {}

    void paint(gfx::Context& context) const;

    // The border: its outer line 3 points in from the page, nearer to the edge where values need
    // it, and the width of its band, narrower where even that is not enough.
    struct Border {
        gfx::Rect outer;
        double band{0};
    };
    Border border() const;

    // Where a mark stands and at what size (no font when its slot is missing).
    struct MarkPlace {
        double x{0};
        double baseline{0};
        std::optional<gfx::Font> font;
    };
    MarkPlace placeMark(const Mark& mark) const;
    // Where a caption stands and at what size (no font when its slot is missing): inside the
    // border's inner line and clear of the boxes.
    MarkPlace placeCaption(const Caption& caption) const;

private:
    void paintPaper(gfx::Context& context) const;
    void paintPhotoWindows(gfx::Context& context) const;
    void paintHeadings(gfx::Context& context) const;
    void paintSlots(gfx::Context& context) const;
    // A caption's or a mark's text where it was placed, in the paper's ink.
    void paintPlaced(gfx::Context& context, std::string_view text, const MarkPlace& where) const;
    void paintRuCategoryTable(gfx::Context& context) const;
    void paintUkCategoryRows(gfx::Context& context) const;

    // A slot's x, endX and baseline on this page.
    struct Placed {
        double x{0};
        double endX{0};
        double baseline{0};
        double size{0};
        templates::pages::Align align{templates::pages::Align::Left};
    };
    Placed place(const templates::pages::Slot& slot) const;
    bool isBoxed(std::string_view value) const;
    const templates::pages::Slot* slotOf(std::string_view value, int row) const;
    std::optional<Placed> placedOf(std::string_view value, int row) const;
    double unit() const; // one point of the iPhone page, scaled to this page's width

    const Form& m_form;
    const templates::pages::PageTable& m_table;
    Idiom m_idiom;
};

} // namespace packages
