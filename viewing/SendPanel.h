#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>

class SendPanel;

class SendPanelDelegate {
public:
    virtual ~SendPanelDelegate() = default;
    virtual void sendPanelIsAnimatingToExpandedState(SendPanel&) {}
    virtual void sendPanelIsAnimatingToCollapsedState(SendPanel&) {}
    // 0 collapsed, 1 expanded.
    virtual void sendPanelDidChangeExpandedRatio(SendPanel&, double /*ratio*/) {}
    virtual void sendPanelDidTapSms(SendPanel&) {}
    virtual void sendPanelDidTapEmail(SendPanel&) {}
};

// The band at the foot of an open document: collapsed, only its top strip with an arrow shows;
// a tap or an upward drag slides it up to reveal the SMS and e-mail buttons. A drag stays between
// the two states and settles on the nearer one when released (the middle closes).
class SendPanel : public ui::View {
public:
    static constexpr double kCollapsedHeight = 38;
    static constexpr double kExpandedHeight = 88;
    static constexpr double kToggleDuration = 0.2;

    static std::shared_ptr<SendPanel> create() { return ui::make<SendPanel>(); }
    void init() override;

    static double collapsedHeight() { return kCollapsedHeight; }
    static double expandedHeight() { return kExpandedHeight; }
    static double halfHeight() { return kExpandedHeight - kCollapsedHeight; }
    // Where the panel sits in its superview in its present state.
    gfx::Rect frameInSuperviewOfSize(gfx::Size size) const;
    double yForOpenedState() const;
    double yForClosedState() const;

    bool opened() const { return m_opened; }
    void setOpened(bool opened) { m_opened = opened; }
    void setDelegate(std::weak_ptr<SendPanelDelegate> delegate) { m_delegate = std::move(delegate); }

    void toggle();
    void animateToOpenedWithDuration(double duration);
    void animateToClosedWithDuration(double duration);
    void tapGesture(ui::GestureRecognizer& recognizer);
    void panGesture(ui::GestureRecognizer& recognizer);
    void onSendBySmsTap();
    void onSendByEmailTap();

    const std::shared_ptr<ui::Button>& smsButton() const { return m_smsButton; }
    const std::shared_ptr<ui::Button>& emailButton() const { return m_emailButton; }
    const std::shared_ptr<ui::ImageView>& arrowImageView() const { return m_arrowImageView; }

    void layoutSubviews() override;
    // Only holds its subviews: nothing of its own to draw, so nothing of its size is kept.
    bool drawsOwnContent() const override { return false; }

protected:
    SendPanel() = default;

private:
    std::shared_ptr<SendPanelDelegate> delegate() const { return m_delegate.lock(); }
    double superviewHeight() const;

    std::shared_ptr<ui::ImageView> m_arrowImageView;
    std::shared_ptr<ui::Button> m_smsButton;
    std::shared_ptr<ui::Button> m_emailButton;
    std::shared_ptr<ui::View> m_separatorView;
    bool m_opened{false};
    std::weak_ptr<SendPanelDelegate> m_delegate;
    double m_startPanY{0};
    double m_startY{0};
};
