#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
class View;
} // namespace ui

// One titled group of a form's controls: a grey title over full-width controls that read as one
// bordered group. The editor makes the blocks; the layout places them one under the other.
class EditorBlock final {
public:
    using Controls = std::vector<std::shared_ptr<ui::View>>;
    // The height of a control placed at y.
    using HeightBlock = std::function<double(const std::shared_ptr<ui::View>& control, double y)>;
    // Whether previous / next may stop on a control.
    using ResponderPredicate = std::function<bool(const std::shared_ptr<ui::View>& control)>;

    static std::shared_ptr<EditorBlock> initWithTitle(std::string title, Controls editControls);

    const std::string& title() const { return m_title; }
    // Also retitles and resizes the label once the block is in a view.
    void setTitle(std::string title);
    const Controls& editControls() const { return m_editControls; }
    // Null until the block is added to a view.
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    bool holds(const ui::View* control) const;

    // Makes the title label and adds it, then every control (flexible width), to the view.
    void addToSuperView(ui::View& view);
    // Places the title and the controls from y (the first block: y 0) and answers the title y of
    // the next block, so that its first control starts kBlockGap below this block's last one.
    double updateAtY(double y, const HeightBlock& heightForEditControl);

    // The first control after `responder` (from the first control when the block does not hold it)
    // that the predicate accepts; null when none.
    std::shared_ptr<ui::View>
    findNextResponderAfterResponder(const ui::View* responder,
                                    const ResponderPredicate& shouldBecomeFirstResponder) const;
    // The same walk backwards, from the last control when the block does not hold `responder`.
    std::shared_ptr<ui::View>
    findPrevioiusResponderBeforeResponder(const ui::View* responder,
                                          const ResponderPredicate& shouldBecomeFirstResponder) const;

    static constexpr double kBlockGap = 35;
    static constexpr double kTitleGap = 2;
    static constexpr double kTitleX = 18;
    static constexpr double kTitleFontSize = 15;
    static constexpr double kDefaultControlHeight = 44;

    EditorBlock(std::string title, Controls editControls);

private:
    std::string m_title;
    Controls m_editControls;
    std::shared_ptr<ui::Label> m_titleLabel;
};

// Shows or hides a house row's separators; other views are left alone.
void SetEditControlSeparatorsHidden(ui::View& control, bool topHidden, bool bottomHidden);
