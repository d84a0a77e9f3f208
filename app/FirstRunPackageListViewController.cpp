/*
 * Runs the package offer: a tap on a row looks up the package, asks for confirmation in a popup
 * and hands the package to the shared manager. The result comes back through the manager's
 * delegate, set up when the view loads, and a successful install calls the completion block; Skip
 * calls its own block. The support link takes a separate path through the mail composer. Blocks
 * that may outlive the screen hold it weakly, and moving on to another screen is left to the
 * creator.
 */
#include "app/FirstRunPackageListViewController.h"

#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "foundation/ui/ZDPopupView.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/WeakSelf.h"
#include "templates/core/DocumentPackageManager.h"

FirstRunPackageListViewController::~FirstRunPackageListViewController() {
    core::logLine("FirstRunPackageListViewController");
}

gfx::AttributedString
FirstRunPackageListViewController::popupAttributedMessageWithInstallationSizeInMB(float megabytes) {
    // The size is widened to double for the format argument. The "$" has to survive the
    // formatting, since highlightPopupMessage looks for it in the finished text.
    gfx::AttributedString message(LocalizedFormatForKey(
        "screens.start.packagelist.popup.message", {core::FormatArgument(static_cast<double>(megabytes))}));
    return UIUtility::highlightPopupMessage(message, "$");
}

// The controller passes itself as the view's delegate, so it must already be owned by a shared
// pointer when the view loads.
void FirstRunPackageListViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<FirstRunPackageListView>(
        std::static_pointer_cast<FirstRunPackageListViewDelegate>(ui::sharedSelf(this)), 0));
}

void FirstRunPackageListViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    // Done here rather than in viewDidLoad because it needs the navigation controller, and the
    // title that viewDidLoad sets.
    showTitleThatFits();
}

void FirstRunPackageListViewController::showTitleThatFits() {
    const auto navigation = navigationController();
    // An existing title view is kept, so coming back to the screen does not build a second label.
    // The label copies the title once; a later setTitle would not change it.
    if (!navigation || navigationItem()->titleView())
        return;
    const auto& attributes = navigation->navigationBar()->titleTextAttributes();
    auto label = ui::Label::create();
    label->setText(title());
    // The bar's own font and colour are used where they are set, so that the label looks like an
    // ordinary title.
    label->setFont(attributes.font.value_or(Theme::mediumFontWithSize(17)));
    label->setTextColor(attributes.color.value_or(gfx::Color::black()));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setMinimumFontSize(kTitleMinimumFontSize);
    // The bar narrows the view to the room beside the items; the text then shrinks to it.
    label->setFrame({0, 0, label->sizeThatFits({}).width, navigation->navigationBar()->bounds().height()});
    navigationItem()->setTitleView(std::move(label));
}

// Does not load the view: null until it has been loaded.
std::shared_ptr<FirstRunPackageListView> FirstRunPackageListViewController::listView() const {
    return std::dynamic_pointer_cast<FirstRunPackageListView>(viewIfLoaded());
}

void FirstRunPackageListViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setTitle(LocalizedStringForKey("screens.start.packagelist.title"));
    navigationItem()->setHidesBackButton(true);
    // The blocks below are stored in objects this controller holds, so a strong pointer in them
    // would keep the controller alive.
    const auto weak = ui::weakSelf(this);
    setRightBarButtonItems(Theme::barButtonWithTitle(LocalizedStringForKey("option.to.skip"),
                                                     [weak] {
                                                         if (const auto self = weak.lock())
                                                             self->skipButtonTap();
                                                     }),
                           false);
    // Held in a member so that it lives as long as the screen, not just until the end of this
    // method.
    m_packageManagerDelegate = std::make_shared<UIDocumentPackageManagerDelegate>();
    m_packageManagerDelegate->setPopupViewMessage(
        [](const UIDocumentPackageManagerDelegate::Package&, float size, float installed) {
            return UIUtility::installPopupMessage(size, installed);
        });
    m_packageManagerDelegate->setInstallCompletion(
        [weak](const UIDocumentPackageManagerDelegate::Package& package,
               const std::optional<core::Error>& error) {
            const auto self = weak.lock();
            // A failed install, or a call without a package, leaves the user on this screen, free
            // to try again or to skip.
            if (!self || !package || error)
                return;
            if (self->m_completion)
                self->m_completion(*self);
        });
    // Without a manager the screen still shows and Skip still works; taps on the package rows then
    // do nothing.
    if (const auto manager = packageManager())
        manager->setDelegate(m_packageManagerDelegate);
}

void FirstRunPackageListViewController::skipButtonTap() {
    if (m_skip)
        m_skip(*this);
}

void FirstRunPackageListViewController::firstRunPackageListViewDidTapPackageOption(FirstRunPackageListView&,
                                                                                   long type) {
    const auto manager = packageManager();
    const auto package = manager ? manager->packageWithType(type) : nullptr;
    // No popup when the manager is missing or does not know the type.
    if (!package)
        return;
    auto popup = ZDPopupView::create();
    popup->setTitle(core::text::uppercase(LocalizedStringForKey("screens.start.packagelist.popup.title")));
    popup->setAttributedMessage(
        popupAttributedMessageWithInstallationSizeInMB(package->installationSizeInMB()));
    popup->setCancelButtonWithTitle(LocalizedStringForKey("option.to.cancel"),
                                    [](const std::shared_ptr<ZDPopupView>&) { HideModalPopup(true); });
    // The popup may stay up for long, so its button holds the manager weakly; the package is held
    // strongly and stays valid until the popup's blocks are gone.
    const std::weak_ptr<templates::DocumentPackageManager> weakManager = manager;
    popup->addButtonWithTitle(LocalizedStringForKey("option.to.install.2"), 1,
                              [weakManager, package](const std::shared_ptr<ZDPopupView>&) {
                                  // The install is started from the hide's completion block and
                                  // not beside it, so the confirmation is dismissed before the
                                  // install brings up its own progress popup.
                                  HideModalPopup(true, [weakManager, package] {
                                      // The return value is dropped on purpose: the outcome is
                                      // handled by the install completion set in viewDidLoad.
                                      if (const auto manager = weakManager.lock())
                                          (void)manager->installPackage(package, {});
                                  });
                              });
    ShowModalPopup(popup);
}

void FirstRunPackageListViewController::firstRunPackageListViewDidTapSendOption(FirstRunPackageListView&) {
    const auto weak = ui::weakSelf(this);
    // The composer arrives through a block, by which time the screen may be gone; nothing is then
    // presented.
    UIUtility::trySendMail([weak](const std::shared_ptr<services::MailComposeViewController>& composer) {
        const auto self = weak.lock();
        if (!self)
            return;
        // A new delegate for each composer, kept in the member so that it outlives this block and
        // is there to report success or failure when the mail is finished.
        self->m_mailDelegate = std::make_shared<UtilityMFMailComposeViewControllerDelegate>();
        self->m_mailDelegate->setSuccessMessage(
            LocalizedStringForKey("screens.settings.message.complete.success"));
        self->m_mailDelegate->setFailureMessage(
            LocalizedStringForKey("screens.settings.message.complete.fail"));
        composer->setMailComposeDelegate(self->m_mailDelegate);
        // Without an environment the mail still opens, with no recipient filled in.
        if (const auto environment = Environment::sharedEnvironment())
            composer->setToRecipients({environment->supportMailAddress()});
        composer->setSubject(LocalizedStringForKey("screens.start.packagelist.message.subject"));
        composer->setMessageBody(LocalizedStringForKey("screens.start.packagelist.message.body"), false);
        // Comes last, so that the composer appears with its delegate, recipient and texts already
        // in place.
        self->presentViewController(composer, true);
    });
}
