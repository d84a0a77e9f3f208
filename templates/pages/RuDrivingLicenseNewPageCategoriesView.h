#pragma once

#include "model/documents/DRuDLNCategory.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "templates/pages/RuDrivingLicenseNewPages.h"

#include <memory>
#include <string>
#include <vector>

namespace templates {

// The box of category marks on the front of the new-format Russian driving licence: one framed
// label per category, in the licence's order, laid out in rows from the top-left corner and
// wrapped when a mark would pass the box's right edge. Marks are not clipped to the box.
class RuDrivingLicenseNewPageCategoriesView : public ui::View {
public:
    using Marks = pages::ru_driving_license_new::CategoryMarks;

    // Measures of the device idiom.
    static std::shared_ptr<RuDrivingLicenseNewPageCategoriesView> create(const gfx::Rect& frame);
    static std::shared_ptr<RuDrivingLicenseNewPageCategoriesView> create(const gfx::Rect& frame,
                                                                         const Marks& marks);

    // The measures of the device idiom.
    static const Marks& marksForIdiom();
    static double categoryFontSize() { return marksForIdiom().fontSize; }
    static double categoriesViewLabelHeight() { return marksForIdiom().labelHeight; }

    // Replaces every mark by one per category, in order.
    void setCategories(const std::vector<model::DRuDLNCategory>& categories);

    // The italic face for the tram, the trolleybus and every later code, the bold face otherwise.
    gfx::Font fontForCategory(const model::DRuDLNCategory& category) const;
    // The type's name; names of three characters or more in lower case. Empty without a type.
    static std::string textForCategory(const model::DRuDLNCategory& category);
    // Squares for A to D, fixed widths for the pairs, the tram and the trolleybus; zero for any
    // other type or none, whose mark is hidden.
    gfx::Size sizeForCategory(const model::DRuDLNCategory& category) const;
    std::shared_ptr<ui::Label> labelForCategory(const model::DRuDLNCategory& category) const;

    void layoutSubviews() override;

protected:
    RuDrivingLicenseNewPageCategoriesView(const gfx::Rect& frame, const Marks& marks);

private:
    Marks m_marks;
};

} // namespace templates
