#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"

#include <memory>

class CreateDocumentEmptyView;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class CreateDocumentEmptyViewDelegate {
public:
    virtual ~CreateDocumentEmptyViewDelegate() = default;
    virtual void createDocumentEmptyViewDidTapInstallOption(CreateDocumentEmptyView& view) = 0;
};

// What the create-document screen shows while no template package is installed: the logo, a
// line saying so and the button that opens the package settings. On the phone it fills the
// screen; on the tablet it is a 320 by 378 card.
class CreateDocumentEmptyView : public DorvellaBackgroundView {
public:
    void buildLayout() override;
    void setEmptyDelegate(std::weak_ptr<CreateDocumentEmptyViewDelegate> delegate) {
        m_emptyDelegate = std::move(delegate);
    }

    const std::shared_ptr<ui::ImageView>& logoImageView() const { return m_logo; }
    const std::shared_ptr<ui::View>& buttonsBlockView() const { return m_buttonsBlock; }
    const std::shared_ptr<ui::Label>& annotationLabel() const { return m_annotation; }
    const std::shared_ptr<ui::Button>& installButton() const { return m_installButton; }

    // The screen's height, which the phone layout divides (0 until set).
    double height() const { return m_height; }
    void updateConstraintsWithHeight(double height);
    void layoutSubviews() override;

    static constexpr gfx::Size kIpadSize{320, 378};
    static constexpr gfx::Size kInstallButtonSize{182, 38};

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    void installButtonTap();

    std::shared_ptr<ui::ImageView> m_logo;
    std::shared_ptr<ui::View> m_buttonsBlock;
    std::shared_ptr<ui::Label> m_annotation;
    std::shared_ptr<ui::Button> m_installButton;
    std::weak_ptr<CreateDocumentEmptyViewDelegate> m_emptyDelegate;
    double m_height{0};
};
