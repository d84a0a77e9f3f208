#pragma once

#include "foundation/core/PickerValue.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class EditAutoFillOptionsView;
class EditTextField;
namespace ui {
class Button;
class ScrollView;
} // namespace ui

class EditAutoFillOptionsViewDelegate {
public:
    virtual ~EditAutoFillOptionsViewDelegate() = default;
    virtual void editAutoFillOptionsViewDidAutoFillOption(EditAutoFillOptionsView& view,
                                                          const PickerValue& option) = 0;
};

// The strip of suggestion buttons right above the edited field: two rows of 44 points that scroll
// sideways, the most frequent value nearest the field. A tap writes the value into the field.
class EditAutoFillOptionsView : public ui::View {
public:
    // Which option stands in a row (0 upper, 1 lower) and column; an index at or past the count is
    // left empty.
    using LayoutFunction = std::function<std::size_t(int row, std::size_t column)>;

    static std::shared_ptr<EditAutoFillOptionsView> create(const gfx::Rect& frame = {}) {
        return ui::make<EditAutoFillOptionsView>(frame);
    }
    void init() override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::vector<std::shared_ptr<ui::Button>>& views() const { return m_views; }
    const std::vector<PickerValue>& options() const { return m_options; }
    std::shared_ptr<EditTextField> editControl() const { return m_editControl.lock(); }
    // Shows the strip over the new control when there are options.
    void setEditControl(const std::shared_ptr<EditTextField>& control);
    // Rebuilds the buttons; shows the strip for a non-empty list, hides it otherwise.
    void setOptions(std::vector<PickerValue> options);
    void setDelegate(std::weak_ptr<EditAutoFillOptionsViewDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // The document language dates are written in.
    const std::optional<std::string>& language() const { return m_language; }
    void setLanguage(std::optional<std::string> language) { m_language = std::move(language); }

    // Added to the control's superview when in none, its bottom at the control's top; fades in.
    void show();
    // Fades out and stays where it is.
    void hide();
    // Makes the buttons of the options; a title shown before keeps its button, so its text is
    // measured once, not at every answer.
    void reload();
    // A date as "dd MMMM yyyy" in GMT in the strip's language; a text as it is.
    std::string titleForOption(const PickerValue& option) const;
    // The tapped button's option into the control; the strip hides and the delegate hears of it.
    void optionTap(const ui::Button& button);
    static LayoutFunction layoutFunctionWithRowCount(int rowCount);

    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, kHeight}; }
    void layoutSubviews() override;

    static constexpr double kHeight = 88;
    static constexpr double kRowHeight = 44;
    static constexpr double kScrollInset = 5;
    static constexpr double kButtonInset = 15;
    static constexpr double kMaxButtonWidthRatio = 0.8;
    static constexpr double kFadeDuration = 0.2;
    // Buttons of titles no longer shown kept for a later answer, at most.
    static constexpr std::size_t kKeptButtons = 32;

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::Button> makeButton(const std::string& title);

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::vector<std::shared_ptr<ui::Button>> m_views;
    // Every title's button, laid out once: typing narrows and widens the same few suggestions.
    std::unordered_map<std::string, std::shared_ptr<ui::Button>> m_buttonsByTitle;
    std::vector<PickerValue> m_options;
    std::weak_ptr<EditTextField> m_editControl;
    std::weak_ptr<EditAutoFillOptionsViewDelegate> m_delegate;
    std::optional<std::string> m_language;
};
