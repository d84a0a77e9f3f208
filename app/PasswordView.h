#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"

#include <memory>
#include <string>

class DorvellaInput;
class PasswordEdit;

namespace ui {
class Label;
}

// The password screen's view: the annotation, the edit view and, on the tablet, the digit pad.
// On the phone the edit view sits in a pale block under the annotation, its middle line at the
// middle of what the keyboard leaves free; on the tablet annotation and edit view are centred as
// one block above the pad (or the keyboard).
class PasswordView : public DorvellaBackgroundView {
public:
    void init() override;

    static constexpr double kSideMargin = 16;
    static constexpr double kAnnotationHeightIphone = 106;
    static constexpr double kEditInsetIphone = 15;
    static constexpr double kEditTopLimitIphone = 27.5;
    static constexpr double kEditWidthIpad = 320;
    static constexpr double kAnnotationToEditIpad = 52;

    void setAnnotation(const std::string& annotation);
    void setEditView(std::shared_ptr<PasswordEdit> editView);
    void setInputView(std::shared_ptr<DorvellaInput> inputView);
    // What covers the bottom of the view: the pad above its top inset, else the keyboard band.
    double keyboardHeight() const;
    // What a person reads, in the view's coordinates: the annotation and the edit view's field
    // with its line; an alert about the password keeps it in sight.
    gfx::Rect questionFrame() const;

    const std::shared_ptr<ui::Label>& annotationLabel() const { return m_annotationLabel; }
    const std::shared_ptr<ui::View>& inputBlockView() const { return m_inputBlockView; }
    const std::shared_ptr<PasswordEdit>& editView() const { return m_editView; }
    const std::shared_ptr<DorvellaInput>& customInputView() const { return m_inputView; }

    void buildLayoutIphone() override;
    void buildLayoutIpad() override;
    void layoutSubviewsIphone() override;
    void layoutSubviewsIpad() override;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    double keyboardCoverHeight() const;

    std::shared_ptr<ui::Label> m_annotationLabel;
    std::shared_ptr<ui::View> m_inputBlockView;
    std::shared_ptr<PasswordEdit> m_editView;
    std::shared_ptr<DorvellaInput> m_inputView;
};
