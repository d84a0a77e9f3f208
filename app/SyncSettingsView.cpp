/*
 * Draws the backup settings screen, one section for iCloud and one for Dropbox, and passes switch
 * turns and row taps to the delegate. A turned switch goes out with an answer block, and the
 * section's rows move only once that block is called with true. Layout takes no state of its own:
 * layoutSubviews reads both switches each time, so a switch must have its new value before update
 * asks for a layout. buildLayout has to run before any setter, since the setters use the rows it
 * makes.
 */
#include "app/SyncSettingsView.h"

#include "app/SettingsGroups.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ScrollViewExtensions.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/WeakSelf.h"

namespace {

// The date line starts 5 below the last row and is 15 high, so a section ends 20 below its rows.
constexpr double kDateGap = 5;
constexpr double kDateHeight = 15;
constexpr double kSettingsBottomGap = 20;

} // namespace

// The base class holds the delegate weakly and under its general type; null comes back when it is
// gone or is not a sync delegate, and callers then drop the event.
std::shared_ptr<SyncSettingsViewDelegate> SyncSettingsView::syncDelegate() const {
    return std::dynamic_pointer_cast<SyncSettingsViewDelegate>(delegate().lock());
}

std::shared_ptr<SettingsButton> SyncSettingsView::makeSwitchRow(const char* titleKey, bool iCloud) {
    auto row = settingsgroups::makeRow(LocalizedStringForKey(titleKey));
    row->setHighlightColorDisabled(true);
    // The row keeps this block and the view keeps the row, so a strong reference here would form a
    // cycle.
    const auto weak = ui::weakSelf(this);
    row->addSwitch([weak, iCloud](ui::Switch&) {
        const auto self = weak.lock();
        const auto delegate = self ? self->syncDelegate() : nullptr;
        if (!delegate)
            return;
        // The rows follow the switch as it is when the answer comes.
        auto answer = [weak, iCloud](bool accepted) {
            const auto self = weak.lock();
            if (!self || !accepted)
                return;
            if (iCloud)
                self->updateOnICloudSwitchOn(self->isICloudOptionOn(), true);
            else
                self->updateOnDropboxSwitchOn(self->isDropboxOptionOn(), true);
        };
        if (iCloud)
            delegate->syncSettingsViewDidChangeICloudOption(*self, self->isICloudOptionOn(),
                                                            std::move(answer));
        else
            delegate->syncSettingsViewDidChangeDropboxOption(*self, self->isDropboxOptionOn(),
                                                             std::move(answer));
    });
    return row;
}

std::shared_ptr<SettingsButton>
SyncSettingsView::makeActionRow(const char* titleKey,
                                void (SyncSettingsViewDelegate::*tap)(SyncSettingsView&)) {
    auto row = settingsgroups::makeRow(LocalizedStringForKey(titleKey));
    row->setTitleFont(Theme::lightFontWithSize(isUserInterfaceIdiomIphone() ? 13 : 15));
    row->setDisclosureIndicatorVisible(false);
    row->setSecondaryStyled(true);
    // Starts invisible; from then on layoutSection sets the alpha from the section's switch.
    row->setAlpha(0);
    const auto weak = ui::weakSelf(this);
    row->addTarget([weak, tap] {
        const auto self = weak.lock();
        if (const auto delegate = self ? self->syncDelegate() : nullptr)
            ((*delegate).*tap)(*self);
    });
    return row;
}

void SyncSettingsView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_scrollView = settingsgroups::makeScrollView();
    m_iCloudSwitchButton = makeSwitchRow("screens.settings.sync.option.icloud", true);
    m_iCloudArchiveButton =
        makeActionRow("screens.settings.sync.option.create",
                      &SyncSettingsViewDelegate::syncSettingsViewDidTapICloudBackupInOption);
    m_iCloudUnarchiveButton =
        makeActionRow("screens.settings.sync.option.restore",
                      &SyncSettingsViewDelegate::syncSettingsViewDidTapICloudBackupOutOption);
    m_iCloudArchiveDateView = SettingsLastArchiveDateView::create();
    m_dropboxSwitchButton = makeSwitchRow("screens.settings.sync.option.dropbox", false);
    m_dropboxArchiveButton =
        makeActionRow("screens.settings.sync.option.create",
                      &SyncSettingsViewDelegate::syncSettingsViewDidTapDropboxBackupInOption);
    m_dropboxUnarchiveButton =
        makeActionRow("screens.settings.sync.option.restore",
                      &SyncSettingsViewDelegate::syncSettingsViewDidTapDropboxBackupOutOption);
    m_dropboxArchiveDateView = SettingsLastArchiveDateView::create();
    addSubview(m_scrollView);
    const std::vector<std::shared_ptr<ui::View>> subviews{
        m_iCloudSwitchButton,  m_iCloudArchiveButton,  m_iCloudUnarchiveButton,  m_iCloudArchiveDateView,
        m_dropboxSwitchButton, m_dropboxArchiveButton, m_dropboxUnarchiveButton, m_dropboxArchiveDateView};
    for (const auto& view : subviews)
        m_scrollView->addSubview(view);
    // The action rows and date lines sit under the switch rows while hidden.
    m_scrollView->bringSubviewToFront(*m_iCloudSwitchButton);
    m_scrollView->bringSubviewToFront(*m_dropboxSwitchButton);
}

void SyncSettingsView::setICloudOptionOn(bool on) {
    // The switch goes first because the layout asked for by the update reads the switch, not the
    // value passed along.
    m_iCloudSwitchButton->setSwitchOn(on);
    updateOnICloudSwitchOn(on, false);
}

void SyncSettingsView::setDropboxOptionOn(bool on) {
    m_dropboxSwitchButton->setSwitchOn(on);
    updateOnDropboxSwitchOn(on, false);
}

void SyncSettingsView::updateOnICloudSwitchOn(bool on, bool animated) {
    update(*m_iCloudArchiveButton, on, animated);
}

void SyncSettingsView::updateOnDropboxSwitchOn(bool on, bool animated) {
    update(*m_dropboxArchiveButton, on, animated);
}

// The flag on drives only the shadow here; positions and alphas come from the switches in
// layoutSubviews. Without animation the shadow changes at once and the layout waits for the next
// pass. With animation the layout runs inside the transition and the shadow changes at its end, so
// a closing section keeps its shadow while the rows move.
void SyncSettingsView::update(SettingsButton& createRow, bool on, bool animated) {
    setNeedsLayout();
    if (!animated) {
        createRow.setTopShadowVisible(on);
        return;
    }
    // Held weakly because the end block runs later, when the row may be gone.
    const std::weak_ptr<SettingsButton> weakRow =
        std::static_pointer_cast<SettingsButton>(createRow.shared_from_this());
    ui::runTransition(
        true, kAnimationDuration, [this] { layoutIfNeeded(); },
        [weakRow, on] {
            if (const auto row = weakRow.lock())
                row->setTopShadowVisible(on);
        });
}

double SyncSettingsView::layoutSection(double y, double width, SettingsButton& switchRow,
                                       SettingsButton& create, SettingsButton& restore,
                                       SettingsLastArchiveDateView& date) {
    const double bottom = settingsgroups::placeGroup({&switchRow, &create, &restore}, y, width);
    // The date line gets its frame whether the switch is on or off; only its alpha hides it. With
    // rows ending at 150 it lies from 155 to 170, and 170 is the answer.
    date.setFrame({0, bottom + kDateGap, width, kDateHeight});
    const double alpha = switchRow.isSwitchOn() ? 1 : 0;
    create.setAlpha(alpha);
    restore.setAlpha(alpha);
    date.setAlpha(alpha);
    return date.frame().maxY();
}

void SyncSettingsView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    // A layout pass before buildLayout finds no rows to place.
    if (!m_scrollView)
        return;
    const auto page = settingsgroups::layOutScrollView(*m_scrollView, bounds(), topLayoutGuideLength());
    const double width = page.width;
    layoutSection(page.padding, width, *m_iCloudSwitchButton, *m_iCloudArchiveButton,
                  *m_iCloudUnarchiveButton, *m_iCloudArchiveDateView);
    // Needs the iCloud switch row's frame, so the iCloud section must be laid out first. With that
    // row ending at 80 and a padding of 20, Dropbox starts at 205 when iCloud is on and at 100
    // when it is off.
    const double dropboxY = m_iCloudSwitchButton->frame().maxY() +
                            (m_iCloudSwitchButton->isSwitchOn() ? kOpenSectionGap : page.padding);
    const double bottom = layoutSection(dropboxY, width, *m_dropboxSwitchButton, *m_dropboxArchiveButton,
                                        *m_dropboxUnarchiveButton, *m_dropboxArchiveDateView);
    // At least as tall as the visible part. A last date line ending at 400 gives 420, which
    // becomes 600 on a page showing 600.
    m_scrollView->setContentSize({width, std::max(page.visibleHeight, bottom + kSettingsBottomGap)});
}
