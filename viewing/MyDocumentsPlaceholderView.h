/*
 * Declares a two-part view whose children are made in init and placed in layoutSubviews, with
 * accessors that hand out both.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

// What the documents grid shows while it has no items: a picture over "no documents".
class MyDocumentsPlaceholderView : public ui::View {
public:
    // The class does not apply this size to itself: layoutSubviews works from the bounds it is
    // given, so whoever places the view sets them.
    static constexpr double kWidth = 130;
    static constexpr double kHeight = 135;

    static std::shared_ptr<MyDocumentsPlaceholderView> create() {
        return ui::make<MyDocumentsPlaceholderView>();
    }
    void init() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }

protected:
    MyDocumentsPlaceholderView() = default;

private:
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::Label> m_label;
};
