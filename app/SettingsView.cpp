/*
 * Builds the settings root and lays out its rows and footer. buildLayout creates the rows, each
 * wired to one delegate method, and the three footer labels, all inside one scroll view.
 * layoutSubviews stacks the rows from the top, hangs the footer from the bottom of the visible
 * area, then pushes the footer down if the two come too close. The content size is taken last,
 * from where the footer ended up.
 */
#include "app/SettingsView.h"

#include "app/SettingsGroups.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ScrollViewExtensions.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/core/Format.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/WeakSelf.h"

#include <algorithm>

namespace {

// The VK row's icon sits 3 points nearer the edge and the title 3 points nearer the icon.
constexpr double kVkIconInset = 3;

} // namespace

// Null if the delegate has gone or does not implement SettingsViewDelegate; a tap then has no
// effect.
std::shared_ptr<SettingsViewDelegate> SettingsView::settingsDelegate() const {
    return std::dynamic_pointer_cast<SettingsViewDelegate>(delegate().lock());
}

// The pointer to a member function lets one closure serve all six rows: each row differs only in
// its icon, its title and the method called.
std::shared_ptr<SettingsButton> SettingsView::makeRow(const char* icon, const char* titleKey,
                                                      void (SettingsViewDelegate::*tap)(SettingsView&)) {
    auto row = settingsgroups::makeRow(LocalizedStringForKey(titleKey));
    row->setIcon(gfx::imageNamed(icon));
    // The row belongs to this view, so its closure holds the view weakly to avoid a circle. The
    // locked pointer keeps the view alive while the delegate handles the tap, and the delegate is
    // looked up at that moment, not when the row is made.
    const auto weak = ui::weakSelf(this);
    row->addTarget([weak, tap] {
        const auto self = weak.lock();
        const auto delegate = self ? self->settingsDelegate() : nullptr;
        if (delegate)
            ((*delegate).*tap)(*self);
    });
    return row;
}

// Picks the font size by device; the 0 lets the text take as many lines as it needs.
std::shared_ptr<ui::Label> SettingsView::makeFooterLabel(const std::string& text, double phoneSize,
                                                         double padSize) {
    return settingsgroups::makeFootnote(text, isUserInterfaceIdiomIphone() ? phoneSize : padSize, 0);
}

void SettingsView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_scrollView = settingsgroups::makeScrollView();

    m_securityButton = makeRow("settingsSecurityButtonIcon", "screens.settings.option.security",
                               &SettingsViewDelegate::settingsViewDidTapSecurityOption);
    m_syncButton = makeRow("settingsSyncButtonIcon", "screens.settings.option.sync",
                           &SettingsViewDelegate::settingsViewDidTapSyncOption);
    m_packagesButton = makeRow("settingsPackagesButtonIcon", "screens.settings.option.packages",
                               &SettingsViewDelegate::settingsViewDidTapPackagesOption);
    m_contactButton = makeRow("settingsContactButtonIcon", "screens.settings.option.message",
                              &SettingsViewDelegate::settingsViewDidTapContactOption);
    m_rateButton = makeRow("settingsRateButtonIcon", "screens.settings.option.rate",
                           &SettingsViewDelegate::settingsViewDidTapRateOption);
    m_vkButton = makeRow("settingsVkButtonIcon", "screens.settings.option.vk",
                         &SettingsViewDelegate::settingsViewDidTapVKOption);
    // Both paddings are reduced from the row's own values instead of being set outright, so this
    // row keeps its offset from the others if those values change.
    m_vkButton->setIconPadding(m_vkButton->iconPadding() - kVkIconInset);
    m_vkButton->setIconTitlePadding(m_vkButton->iconTitlePadding() - kVkIconInset);

    // Without an environment the name is empty and the version line is formatted with an empty
    // version; the labels are made all the same, as the layout uses them unchecked.
    const auto environment = Environment::sharedEnvironment();
    const std::string appName = environment ? environment->appName() : std::string();
    const std::string version = environment ? environment->version() : std::string();
    m_appNameLabel = makeFooterLabel(appName, 15, 17);
    m_versionLabel = makeFooterLabel(
        LocalizedFormatForKey("screens.settings.footer.version", {core::FormatArgument(version)}), 11, 13);
    m_securityLabel = makeFooterLabel(LocalizedStringForKey("screens.settings.footer.aes"), 11, 13);

    addSubview(m_scrollView);
    for (const auto& row :
         {m_securityButton, m_syncButton, m_packagesButton, m_contactButton, m_rateButton, m_vkButton})
        m_scrollView->addSubview(row);
    // The footer shares the scroll view with the rows, so both are placed in the same coordinates
    // and scroll together.
    for (const auto& label : {m_appNameLabel, m_versionLabel, m_securityLabel})
        m_scrollView->addSubview(label);
}

// The three paddings fall from label to label, which puts the name on top. On a phone with 500
// visible points the baselines lie at 446, 460 and 484.
double SettingsView::appNameLabelBottomPadding() const {
    return isUserInterfaceIdiomIphone() ? 54 : 72;
}

double SettingsView::versionLabelBottomPadding() const {
    return isUserInterfaceIdiomIphone() ? 40 : 56;
}

double SettingsView::securityLabelBottomPadding() const {
    return isUserInterfaceIdiomIphone() ? 16 : 27;
}

// The frame only settles width and height, with y at 0 for the moment; the baseline call then
// moves the label to its place.
void SettingsView::placeFooterLabel(ui::Label& label, double visibleHeight, double bottomPadding) const {
    const double width = bounds().width();
    const double height = label.sizeThatFits({width, 0}).height;
    label.setFrame({0, 0, width, height});
    labels::setTopBaseLineY(label, visibleHeight - bottomPadding);
}

void SettingsView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    // Before buildLayout has made the scroll view there is nothing to place.
    if (!m_scrollView)
        return;
    const auto page = settingsgroups::layOutScrollView(*m_scrollView, bounds(), topLayoutGuideLength());
    const double width = page.width;
    // The groups are 136, 46 and 91 high. With a padding of 20 before each, y ends at 333.
    double y = settingsgroups::placeGroup(
        {m_securityButton.get(), m_syncButton.get(), m_packagesButton.get()}, page.padding, width);
    y = settingsgroups::placeGroup({m_contactButton.get()}, y + page.padding, width);
    y = settingsgroups::placeGroup({m_rateButton.get(), m_vkButton.get()}, y + page.padding, width);

    placeFooterLabel(*m_appNameLabel, page.visibleHeight, appNameLabelBottomPadding());
    placeFooterLabel(*m_versionLabel, page.visibleHeight, versionLabelBottomPadding());
    placeFooterLabel(*m_securityLabel, page.visibleHeight, securityLabelBottomPadding());
    // Too little room: the footer follows the rows at the group padding and the content scrolls.
    const double shortfall = (y + page.padding) - m_appNameLabel->frame().y();
    if (shortfall > 0)
        for (const auto& label : {m_appNameLabel, m_versionLabel, m_securityLabel}) {
            auto frame = label->frame();
            frame.origin.y += shortfall;
            label->setFrame(frame);
        }
    // Must follow the shift. An unmoved footer gives exactly the visible height, as its padding is
    // taken off and added back; a shift of 23 makes the content 23 higher, which is what there is
    // to scroll.
    m_scrollView->setContentSize(
        {width, labels::topBaseLineY(*m_securityLabel) + securityLabelBottomPadding()});
}
