#pragma once

#include "app/SettingsLastArchiveDateView.h"
#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>

class SyncSettingsView;

// The sync screen's controller as its view sees it. A switch change carries a completion that
// takes whether the change is accepted (then the service's rows follow the switch).
class SyncSettingsViewDelegate : public DorvellaMainViewDelegate {
public:
    using Answer = std::function<void(bool accepted)>;
    virtual void syncSettingsViewDidChangeICloudOption(SyncSettingsView& view, bool on,
                                                       Answer completion) = 0;
    virtual void syncSettingsViewDidTapICloudBackupInOption(SyncSettingsView& view) = 0;
    virtual void syncSettingsViewDidTapICloudBackupOutOption(SyncSettingsView& view) = 0;
    virtual void syncSettingsViewDidChangeDropboxOption(SyncSettingsView& view, bool on,
                                                        Answer completion) = 0;
    virtual void syncSettingsViewDidTapDropboxBackupInOption(SyncSettingsView& view) = 0;
    virtual void syncSettingsViewDidTapDropboxBackupOutOption(SyncSettingsView& view) = 0;
};

// One section per backup service, iCloud first: a switch row which, while on, shows the create and
// restore rows and the last backup's date; the Dropbox section moves down to make room.
class SyncSettingsView : public DorvellaBackgroundView {
public:
    void buildLayout() override;
    void layoutSubviews() override;

    bool isICloudOptionOn() const { return m_iCloudSwitchButton->isSwitchOn(); }
    void setICloudOptionOn(bool on);
    bool isDropboxOptionOn() const { return m_dropboxSwitchButton->isSwitchOn(); }
    void setDropboxOptionOn(bool on);
    bool iCloudBackupInOptionEnabled() const { return m_iCloudArchiveButton->isEnabled(); }
    void setICloudBackupInOptionEnabled(bool enabled) { m_iCloudArchiveButton->setEnabled(enabled); }
    bool dropboxBackupInOptionEnabled() const { return m_dropboxArchiveButton->isEnabled(); }
    void setDropboxBackupInOptionEnabled(bool enabled) { m_dropboxArchiveButton->setEnabled(enabled); }
    std::optional<core::Date> iCloudBackupDate() const { return m_iCloudArchiveDateView->date(); }
    void setICloudBackupDate(std::optional<core::Date> date) { m_iCloudArchiveDateView->setDate(date); }
    std::optional<core::Date> dropboxBackupDate() const { return m_dropboxArchiveDateView->date(); }
    void setDropboxBackupDate(std::optional<core::Date> date) { m_dropboxArchiveDateView->setDate(date); }
    // The service's rows follow the switch: laid out again (in 0.15 s when animated), then the
    // create row's top shadow follows the switch.
    void updateOnICloudSwitchOn(bool on, bool animated);
    void updateOnDropboxSwitchOn(bool on, bool animated);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<SettingsButton>& iCloudSwitchButton() const { return m_iCloudSwitchButton; }
    const std::shared_ptr<SettingsButton>& iCloudArchiveButton() const { return m_iCloudArchiveButton; }
    const std::shared_ptr<SettingsButton>& iCloudUnarchiveButton() const { return m_iCloudUnarchiveButton; }
    const std::shared_ptr<SettingsLastArchiveDateView>& iCloudArchiveDateView() const {
        return m_iCloudArchiveDateView;
    }
    const std::shared_ptr<SettingsButton>& dropboxSwitchButton() const { return m_dropboxSwitchButton; }
    const std::shared_ptr<SettingsButton>& dropboxArchiveButton() const { return m_dropboxArchiveButton; }
    const std::shared_ptr<SettingsButton>& dropboxUnarchiveButton() const { return m_dropboxUnarchiveButton; }
    const std::shared_ptr<SettingsLastArchiveDateView>& dropboxArchiveDateView() const {
        return m_dropboxArchiveDateView;
    }

    static constexpr double kOpenSectionGap = 125;
    static constexpr double kAnimationDuration = 0.15;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<SyncSettingsViewDelegate> syncDelegate() const;
    std::shared_ptr<SettingsButton> makeSwitchRow(const char* titleKey, bool iCloud);
    std::shared_ptr<SettingsButton> makeActionRow(const char* titleKey,
                                                  void (SyncSettingsViewDelegate::*tap)(SyncSettingsView&));
    void update(SettingsButton& createRow, bool on, bool animated);
    // Lays out one section from y; answers the bottom of its date line.
    double layoutSection(double y, double width, SettingsButton& switchRow, SettingsButton& create,
                         SettingsButton& restore, SettingsLastArchiveDateView& date);

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<SettingsButton> m_iCloudSwitchButton;
    std::shared_ptr<SettingsButton> m_iCloudArchiveButton;
    std::shared_ptr<SettingsButton> m_iCloudUnarchiveButton;
    std::shared_ptr<SettingsLastArchiveDateView> m_iCloudArchiveDateView;
    std::shared_ptr<SettingsButton> m_dropboxSwitchButton;
    std::shared_ptr<SettingsButton> m_dropboxArchiveButton;
    std::shared_ptr<SettingsButton> m_dropboxUnarchiveButton;
    std::shared_ptr<SettingsLastArchiveDateView> m_dropboxArchiveDateView;
};
