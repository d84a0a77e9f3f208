#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

// The band at the foot of the documents list that offers to download the templates its documents
// lack: a patterned button with an arrow and a line of white text (left on the phone, centred on
// the tablet).
class MyDocumentsFooterView : public ui::View {
public:
    static std::shared_ptr<MyDocumentsFooterView> create() { return ui::make<MyDocumentsFooterView>(); }
    static double preferredHeight() { return 48; }
    void init() override;

    std::string text() const;
    void setText(const std::string& text);
    // Runs on a touch-up inside the band.
    void addTarget(std::function<void()> action);

    const std::shared_ptr<ui::Button>& button() const { return m_button; }
    const std::shared_ptr<ui::Label>& textLabel() const { return m_textLabel; }

    void layoutSubviews() override;

protected:
    MyDocumentsFooterView() = default;

private:
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::View> m_contentView;
    std::shared_ptr<ui::ImageView> m_iconImageView;
    std::shared_ptr<ui::Label> m_textLabel;
};
