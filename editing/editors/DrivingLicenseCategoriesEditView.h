#pragma once

#include "foundation/ui/DorvellaRowLook.h"
#include "model/documents/DRuDLCategory.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>

class PressInButton;

// The categories row of an old-format driving licence: five toggle buttons "A" to "E", 36 points
// square and 15 apart, centred in a row drawn like the edit fields. A tap flips a button. The row
// is never highlighted and always enabled.
class DrivingLicenseCategoriesEditView : public ui::View, public DorvellaRowLook {
public:
    static std::shared_ptr<DrivingLicenseCategoriesEditView> create(const gfx::Rect& frame = {}) {
        return ui::make<DrivingLicenseCategoriesEditView>(frame);
    }
    void init() override;

    bool categoryASelected() const { return isSelected(0); }
    void setCategoryASelected(bool selected) { setSelected(0, selected); }
    bool categoryBSelected() const { return isSelected(1); }
    void setCategoryBSelected(bool selected) { setSelected(1, selected); }
    bool categoryCSelected() const { return isSelected(2); }
    void setCategoryCSelected(bool selected) { setSelected(2, selected); }
    bool categoryDSelected() const { return isSelected(3); }
    void setCategoryDSelected(bool selected) { setSelected(3, selected); }
    bool categoryESelected() const { return isSelected(4); }
    void setCategoryESelected(bool selected) { setSelected(4, selected); }

    // The five states as a category value; filling from one sets them (none: all off).
    model::DRuDLCategory category() const;
    void setCategory(const model::DRuDLCategory& category);

    // The buttons A to E.
    const std::array<std::shared_ptr<PressInButton>, 5>& buttons() const { return m_buttons; }

    bool disclosureIndicatorVisible() const override { return m_disclosureIndicatorVisible; }
    void setDisclosureIndicatorVisible(bool visible) { m_disclosureIndicatorVisible = visible; }
    bool isHighlighted() const override { return false; }
    void setHighlighted(bool) {}
    bool isEnabled() const override { return true; }
    void setEnabled(bool) {}

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    bool drawsOwnContent() const override { return true; }

    static constexpr double kButtonSize = 36;
    static constexpr double kButtonGap = 15;
    static constexpr double kTitleFontSize = 18;

protected:
    using ui::View::View;

private:
    bool isSelected(std::size_t index) const;
    void setSelected(std::size_t index, bool selected);
    static void setUpButton(PressInButton& button);

    std::array<std::shared_ptr<PressInButton>, 5> m_buttons;
    bool m_disclosureIndicatorVisible{false};
};
