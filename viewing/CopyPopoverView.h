#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

// The "Copy" bubble: a button drawn with the bubble's picture and a label in its body. Turned
// over (arrow up) when it sits under its row; after a copy it says "Done" on the highlighted
// picture. Always exactly its picture's size.
class CopyPopoverView : public ui::View {
public:
    static constexpr double kTextOffset = 7.5;

    static std::shared_ptr<CopyPopoverView> create() { return ui::make<CopyPopoverView>(); }
    void init() override;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    double textOffset() const { return m_rotated ? kTextOffset : -kTextOffset; }

    bool rotated() const { return m_rotated; }
    void setRotated(bool rotated);
    bool completedAppearance() const { return m_completedAppearance; }
    void setCompletedAppearance(bool completed);
    void addTarget(std::function<void()> action);
    std::string text() const { return m_label->text(); }
    void setText(const std::string& text);
    const std::shared_ptr<ui::Button>& button() const { return m_button; }

protected:
    CopyPopoverView() = default;

private:
    void updateRotated(bool rotated);
    void updateCompletedAppearance(bool completed);

    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::Label> m_label;
    bool m_rotated{false};
    bool m_completedAppearance{false};
};
