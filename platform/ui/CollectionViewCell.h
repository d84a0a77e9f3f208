#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// A cell of a collection view: a content view for the cell's subviews over an optional
// background view, and a selected-background view shown while selected or highlighted. The
// highlight reaches the image views inside (they show their highlighted image). Cells are reused:
// prepareForReuse runs before a cell is handed out again.
class CollectionViewCell : public View {
public:
    void init() override;

    const std::shared_ptr<View>& contentView() const { return m_contentView; }
    const std::shared_ptr<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    virtual void prepareForReuse() {}
    void layoutSubviews() override;

protected:
    using View::View;
    // Called after highlighted or selected changed.
    virtual void stateDidChange() {}

private:
    template <class> friend class ReusableCells;
    void showState();

    std::shared_ptr<View> m_contentView;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_selectedBackgroundView;
    std::string m_reuseIdentifier;
    bool m_highlighted{false};
    bool m_selected{false};
};

} // namespace ui
