/*
 * Shows a page that asks the user to confirm or decline linking an app folder, and reports the
 * answer by opening one of two URLs. Presentation first waits for any modal hold on the key
 * window, then looks up the top screen and puts the page over it in a navigation controller.
 * Buttons, Return and Escape all lead through confirm or cancel to answer, which accepts a single
 * answer, dismisses the page and opens the URL after that.
 */
#include "app/DropboxLinkViewController.h"

#include "app/AppDelegate.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/WeakSelf.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kSideInset = 24;
constexpr double kButtonWidth = 268;
constexpr double kButtonHeight = 44;

// With no limit on lines the text wraps, and viewDidLayoutSubviews asks for the height it needs.
std::shared_ptr<ui::Label> makeLabel(const gfx::Font& font, const gfx::Color& colour) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

} // namespace

void DropboxLinkViewController::presentOverTopScreen(const std::filesystem::path& appFolder,
                                                     const std::string& confirmURL,
                                                     const std::string& cancelURL) {
    // Asked for while the password cover stands (the switch turned just before the program went
    // away), the page waits for the password: the top screen then is the cover or the password
    // screen itself.
    auto present = [appFolder, confirmURL, cancelURL] {
        // This may run long after the caller has returned, so the path and both URLs are captured
        // as copies. The top screen is looked up inside the call, not before the wait, when it
        // could still be another one.
        presentOverUncoveredScreen(appFolder, confirmURL, cancelURL);
    };
    // Without a key window there is no hold to wait for, so the page is presented at once.
    if (const auto window = ui::Window::keyWindow())
        window->modalHold().afterHold(std::move(present));
    else
        present();
}

void DropboxLinkViewController::presentOverUncoveredScreen(const std::filesystem::path& appFolder,
                                                           const std::string& confirmURL,
                                                           const std::string& cancelURL) {
    const auto app = AppDelegate::shared();
    auto top = app ? app->topViewController() : nullptr;
    // With no app or no top screen nothing is presented, and neither URL is opened.
    if (!top)
        return;
    // The page sits inside a navigation controller, and it is that controller which gets
    // presented; answer later finds the presenter through it.
    auto navigation = DorvellaNavigationController::create(create(appFolder, confirmURL, cancelURL));
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    Theme::setNavigationControllerStyleDefault(*navigation);
    top->presentViewController(std::move(navigation), true);
}

void DropboxLinkViewController::loadView() {
    // The shared pointer is first brought down to DorvellaViewController and from there converted
    // to the delegate type, as the base that shared_from_this names is not itself the delegate.
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate(
        std::static_pointer_cast<DorvellaMainViewDelegate>(
            std::static_pointer_cast<DorvellaViewController>(shared_from_this())),
        1));
}

void DropboxLinkViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setTitle("Dropbox");
    m_messageLabel = makeLabel(Theme::lightFontWithSize(16), Theme::grayTextColor());
    m_messageLabel->setText(LocalizedStringForKey("screens.dropbox.link.message"));
    m_folderLabel = makeLabel(Theme::fontWithSize(13), Theme::blueTintColor());
    m_folderLabel->setText(m_appFolder.string());
    // Used by the Escape action below, which is handed to this controller itself: a shared pointer
    // there could keep the page alive after it closes.
    const auto weak = ui::weakSelf(this);
    m_confirmButton = ui::Button::create();
    Theme::setUpButton(*m_confirmButton, LocalizedStringForKey("screens.dropbox.link.confirm"), 1);
    // Both buttons go to the same methods as the keyboard, so every way of answering meets the
    // single check in answer.
    m_confirmButton->addTarget(ui::sharedSelf(this), &DropboxLinkViewController::confirm,
                               ui::ControlEvent::TouchUpInside);
    m_cancelButton = ui::Button::create();
    Theme::setUpButton(*m_cancelButton, LocalizedStringForKey("option.to.cancel"), 2);
    m_cancelButton->addTarget(ui::sharedSelf(this), &DropboxLinkViewController::cancel,
                              ui::ControlEvent::TouchUpInside);
    const std::vector<std::shared_ptr<ui::View>> subviews{m_messageLabel, m_folderLabel, m_confirmButton,
                                                          m_cancelButton};
    for (const auto& subview : subviews)
        view()->addSubview(subview);
    // The page has no field: from the keyboard, Escape declines as Cancel does.
    setEscapeAction([weak] {
        if (const auto self = weak.lock())
            self->cancel();
    });
}

bool DropboxLinkViewController::keyDown(const ui::KeyPress& press) {
    // Return gives the blue button's answer, as an alert's default button takes Return.
    if (press.key == ui::Key::Return && !press.control && !press.alt && !m_answered) {
        confirm();
        return true;
    }
    return DorvellaViewController::keyDown(press);
}

void DropboxLinkViewController::viewDidLayoutSubviews() {
    DorvellaViewController::viewDidLayoutSubviews();
    // A layout pass may come before viewDidLoad has made the labels, and then there is nothing to
    // place.
    if (!m_messageLabel)
        return;
    const auto bounds = view()->bounds();
    const double width = bounds.width() - 2 * kSideInset;
    // From here y runs down the page. With a guide of 64, a message 40 high and a folder text 20
    // high, the message is at 104, the folder at 104 + 40 + 16 = 160, confirm at 160 + 20 + 40 =
    // 220 and cancel at 220 + 44 + 12 = 276.
    double y = topLayoutGuideLength() + 40;
    const double messageHeight = m_messageLabel->sizeThatFits({width, 0}).height;
    m_messageLabel->setFrame({kSideInset, y, width, messageHeight});
    y += messageHeight + 16;
    const double folderHeight = m_folderLabel->sizeThatFits({width, 0}).height;
    m_folderLabel->setFrame({kSideInset, y, width, folderHeight});
    y += folderHeight + 40;
    // The buttons keep their fixed width and are centred: in a page 540 wide, x = (540 - 268) / 2
    // = 136.
    const double x = (bounds.width() - kButtonWidth) / 2;
    m_confirmButton->setFrame({x, y, kButtonWidth, kButtonHeight});
    m_cancelButton->setFrame({x, y + kButtonHeight + 12, kButtonWidth, kButtonHeight});
}

void DropboxLinkViewController::confirm() {
    answer(m_confirmURL);
}

void DropboxLinkViewController::cancel() {
    answer(m_cancelURL);
}

void DropboxLinkViewController::answer(const std::string& url) {
    // The first answer wins. The page leaves with an animation, and a second tap or key press
    // meanwhile must not open another URL.
    if (m_answered)
        return;
    m_answered = true;
    const auto stack = navigationController();
    // The presenter is the screen under the page; it is null when the page has no navigation
    // controller or was not presented.
    const auto presenter = stack ? stack->presentingViewController() : nullptr;
    // The answer goes in once the page has gone, so that what it starts shows over the screen below.
    auto handOver = [url] { ui::Application::shared().openURL(url); };
    // The block carries its own copy of the URL and does not touch the page, which may no longer
    // exist when the dismissal ends. Without a presenter there is nothing to wait for, and the URL
    // is opened straight away.
    if (presenter)
        presenter->dismissViewController(true, std::move(handOver));
    else
        handOver();
}
