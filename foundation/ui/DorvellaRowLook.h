#pragma once

#include "foundation/ui/Theme.h"

// The look flags a house row keeps as plain values (separators, shadows, the secondary fill,
// transparency, the highlight colour), for the rows that only store them: setting one does not
// redraw. What a row has from elsewhere (highlighted, enabled, the arrow) it answers itself.
class DorvellaRowLook : public DorvellaControl {
public:
    bool topSeparatorHidden() const override { return m_topSeparatorHidden; }
    void setTopSeparatorHidden(bool hidden) { m_topSeparatorHidden = hidden; }
    bool bottomSeparatorHidden() const override { return m_bottomSeparatorHidden; }
    void setBottomSeparatorHidden(bool hidden) { m_bottomSeparatorHidden = hidden; }
    bool topShadowVisible() const override { return m_topShadowVisible; }
    void setTopShadowVisible(bool visible) { m_topShadowVisible = visible; }
    bool bottomShadowVisible() const override { return m_bottomShadowVisible; }
    void setBottomShadowVisible(bool visible) { m_bottomShadowVisible = visible; }
    bool secondaryStyled() const override { return m_secondaryStyled; }
    void setSecondaryStyled(bool styled) { m_secondaryStyled = styled; }
    bool isTransparent() const override { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    bool isHighlightColorDisabled() const override { return m_highlightColorDisabled; }
    void setHighlightColorDisabled(bool disabled) { m_highlightColorDisabled = disabled; }

private:
    bool m_topSeparatorHidden{false};
    bool m_bottomSeparatorHidden{false};
    bool m_topShadowVisible{false};
    bool m_bottomShadowVisible{false};
    bool m_secondaryStyled{false};
    bool m_transparent{false};
    bool m_highlightColorDisabled{false};
};
