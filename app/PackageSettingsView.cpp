/*
 * Builds two package rows and their labels once, then sorts them into groups on each layout pass.
 * layoutSubviews asks the delegate for each package's state, stacks the groups downwards with a
 * running y, and hides the labels of an empty group through their alpha. That alpha is also state:
 * place() reads it to decide whether a label may slide. Taps go back to the delegate with the
 * package type.
 */
#include "app/PackageSettingsView.h"

#include "app/SettingsGroups.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ScrollViewExtensions.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DisplayNames.h"
#include "platform/core/Format.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/WeakSelf.h"

#include <vector>

namespace {

constexpr double kTitleBaselineAboveRow = 8;
constexpr double kFooterGap = 5;
constexpr double kBottomGap = 20;

// A label that was hidden takes its place at once and only fades in: grown from where it stood
// hidden (nowhere, the first time), its centred lines would slide in from the left.
void place(ui::Label& label, const gfx::Rect& frame) {
    if (label.alpha() == 0)
        ui::View::performWithoutAnimation([&] { label.setFrame(frame); });
    else
        label.setFrame(frame);
}

// Gives the label the full width from x 0 and the height its text needs at that width.
void fitHeight(ui::Label& label, double y, double width) {
    place(label, {0, y, width, label.sizeThatFits({width, 0}).height});
}

} // namespace

// Null when the delegate is gone or is of another kind, so callers check the result before use.
std::shared_ptr<PackageSettingsViewDelegate> PackageSettingsView::packageDelegate() const {
    return std::dynamic_pointer_cast<PackageSettingsViewDelegate>(delegate().lock());
}

// The view owns the row and the row owns its tap handler, so the handler holds the view weakly; a
// strong pointer would keep both alive in a cycle. A type without a display name gets an empty
// title.
std::shared_ptr<SettingsButton> PackageSettingsView::makeRow(long type) {
    auto row = settingsgroups::makeRow(PackageTypeDisplayName(type).value_or(std::string()));
    row->setDetailFont(Theme::settingsControlsDetailFont());
    row->setDisclosureIndicatorVisible(false);
    row->setTitlePositionAlwaysLeft(true);
    const auto weak = ui::weakSelf(this);
    row->addTarget([weak, type] {
        const auto self = weak.lock();
        if (const auto delegate = self ? self->packageDelegate() : nullptr)
            delegate->packageSettingsViewDidTapPackageOption(*self, type);
    });
    return row;
}

std::shared_ptr<ui::Label> PackageSettingsView::makeLabel(const char* key, bool footer) {
    if (footer)
        return settingsgroups::makeFootnote(LocalizedStringForKey(key),
                                            isUserInterfaceIdiomIphone() ? 11 : 13, 2);
    auto label = ui::Label::create();
    label->setText(LocalizedStringForKey(key));
    label->setTextColor(Theme::grayTextColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(Theme::settingsControlsTitleFont());
    return label;
}

void PackageSettingsView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_scrollView = settingsgroups::makeScrollView();
    m_ruPackageButton = makeRow(templates::DocumentPackage::kRussian);
    m_ukPackageButton = makeRow(templates::DocumentPackage::kUkrainian);
    m_installedGroupTitleLabel = makeLabel("screens.settings.package.group.installed.title", false);
    m_availableGroupTitleLabel = makeLabel("screens.settings.package.group.available.title", false);
    m_availableGroupFooterLabel = makeLabel("screens.settings.package.group.available.footer", true);
    m_footerLabel = makeLabel(isUserInterfaceIdiomIphone() ? "screens.settings.package.footer.1"
                                                           : "screens.settings.package.footer.2",
                              true);
    addSubview(m_scrollView);
    const std::vector<std::shared_ptr<ui::View>> subviews{
        m_ruPackageButton,          m_ukPackageButton,           m_installedGroupTitleLabel,
        m_availableGroupTitleLabel, m_availableGroupFooterLabel, m_footerLabel};
    for (const auto& view : subviews)
        m_scrollView->addSubview(view);
}

// The layout is marked as needed first, since layoutIfNeeded would otherwise have nothing to do
// inside the transition. Without animation the mark alone is enough, and the rows move at the next
// layout pass.
void PackageSettingsView::reloadViewAnimated(bool animated) {
    setNeedsLayout();
    if (animated)
        ui::runTransition(true, kAnimationDuration, [this] { layoutIfNeeded(); }, {});
}

void PackageSettingsView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    // The rows and labels are made after the scroll view in buildLayout, so without it there is
    // nothing to place.
    if (!m_scrollView)
        return;
    const auto page = settingsgroups::layOutScrollView(*m_scrollView, bounds(), topLayoutGuideLength());
    const double padding = page.padding;
    const double width = page.width;

    const auto delegate = packageDelegate();
    std::vector<SettingsButton*> installed;
    std::vector<SettingsButton*> available;
    // The fixed order of the pairs is also the order of the rows inside a group when both land in
    // the same one.
    for (const auto& [button, type] :
         {std::pair{m_ruPackageButton, templates::DocumentPackage::kRussian},
          std::pair{m_ukPackageButton, templates::DocumentPackage::kUkrainian}}) {
        const auto package =
            delegate ? delegate->packageSettingsViewDocumentPackageWithType(*this, type) : nullptr;
        // Cleared on every pass, so a row that moves to the installed group doesn't keep its
        // download size.
        button->setDetail("");
        if (package && package->installed()) {
            installed.push_back(button.get());
        } else {
            // A missing delegate or package leads here too: the row stays visible among the
            // available ones, with no size.
            if (package)
                button->setDetail(LocalizedFormatForKey(
                    "screens.settings.package.size",
                    {core::FormatArgument(static_cast<double>(package->installationSizeInMB()))}));
            available.push_back(button.get());
        }
    }

    // The top of the next row. The title is measured upwards from it: with y at 40 and an ascender
    // of 12 the label's top is 20, its baseline 32, and the row begins 8 below that.
    double y = padding;
    // A group's title stands just above its first row.
    const auto layoutGroup = [&](const std::vector<SettingsButton*>& rows, ui::Label& title) {
        // Its baseline at the distance above the row.
        const double top = y - kTitleBaselineAboveRow - title.font()->ascender();
        place(title, {Theme::dorvellaControlPadding(), top, width, title.sizeThatFits({width, 0}).height});
        // Must follow place(), which recognises a label coming out of hiding by its zero alpha.
        // Set earlier, the label would slide in from its old frame.
        title.setAlpha(1);
        y = settingsgroups::placeGroup(rows, y, width);
    };
    if (!installed.empty()) {
        layoutGroup(installed, *m_installedGroupTitleLabel);
        y += padding;
    } else {
        m_installedGroupTitleLabel->setAlpha(0);
    }
    if (!available.empty()) {
        layoutGroup(available, *m_availableGroupTitleLabel);
        y += kFooterGap;
        fitHeight(*m_availableGroupFooterLabel, y, width);
        m_availableGroupFooterLabel->setAlpha(1);
    } else {
        m_availableGroupTitleLabel->setAlpha(0);
        m_availableGroupFooterLabel->setAlpha(0);
    }
    // This footer hangs from the bottom of the visible page, not from y: with 600 visible and a
    // text 30 high it starts at 550.
    if (!installed.empty()) {
        const double height = m_footerLabel->sizeThatFits({width, 0}).height;
        place(*m_footerLabel, {0, page.visibleHeight - kBottomGap - height, width, height});
        m_footerLabel->setAlpha(1);
    } else {
        m_footerLabel->setAlpha(0);
    }
}
