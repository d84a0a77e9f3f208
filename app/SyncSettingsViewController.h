/*
 * Joins two streams of calls on one page: the view's switch and button events come in through
 * SyncSettingsViewDelegate, and the account's backup reports through DAccountBackupDelegate. Both
 * interfaces have separate callbacks for iCloud and Dropbox, while most private helpers take a
 * Service value instead, so a step can be written once for the two. The controller shares
 * ownership of the restore sequence and the restore alert, but refers to its own delegate only
 * weakly.
 */
#pragma once

#include "app/SyncSettingsView.h"
#include "foundation/ui/DorvellaViewController.h"
#include "model/account/DAccountBackup.h"

#include <memory>
#include <string>

// Declaring the class is enough for the shared_ptr members and signatures below; a source file
// that calls into the sequence or the alert has to include its header.
class SyncInSequence;
namespace ui {
class AlertView;
}

// The sync page of the settings: turns the iCloud and Dropbox backups on and off, makes a backup
// now (the signed-in account runs it and reports here while this is its backup delegate, a running
// one replayed), and restores from either service after asking, through the restore sequence.
class SyncSettingsViewController : public DorvellaViewController,
                                   public SyncSettingsViewDelegate,
                                   public model::DAccountBackupDelegate {
public:
    // The constructor is protected, so other code gets the controller from here, already owned by
    // a shared_ptr.
    static std::shared_ptr<SyncSettingsViewController> create() {
        return ui::make<SyncSettingsViewController>();
    }
    ~SyncSettingsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didClose() override;
    void didReturnFromBackground() override;
    void prepareForAskPassword() override;

    std::shared_ptr<SyncSettingsView> syncView() const;
    const std::weak_ptr<SettingsViewControllerDelegate>& delegate() const { return m_delegate; }
    // Whoever sets the delegate must keep it alive elsewhere, as this stores only a weak
    // reference.
    void setDelegate(std::weak_ptr<SettingsViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // The application delegate's restore sequence, unless one was given.
    std::shared_ptr<SyncInSequence> syncInSequence() const;
    void setSyncInSequence(std::shared_ptr<SyncInSequence> sequence) {
        m_syncInSequence = std::move(sequence);
    }
    const std::string& dropboxObserver() const { return m_dropboxObserver; }

    // A restore replaces the signed-in account's documents and password: each asks first.
    void restoreFromICloudBackup();
    void restoreFromDropboxBackup();

    // -- SyncSettingsViewDelegate
    void syncSettingsViewDidChangeICloudOption(SyncSettingsView& view, bool on, Answer completion) override;
    void syncSettingsViewDidTapICloudBackupInOption(SyncSettingsView& view) override;
    void syncSettingsViewDidTapICloudBackupOutOption(SyncSettingsView& view) override;
    // The completion comes by value, so it can be moved into work that ends after this call
    // returns; the view is a plain reference and gives no ownership.
    void syncSettingsViewDidChangeDropboxOption(SyncSettingsView& view, bool on, Answer completion) override;
    void syncSettingsViewDidTapDropboxBackupInOption(SyncSettingsView& view) override;
    void syncSettingsViewDidTapDropboxBackupOutOption(SyncSettingsView& view) override;
    // The qualified call goes straight to the base controller's version. Without the qualifier it
    // would dispatch back to this override and recurse without end.
    double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewTopLayoutGuide(view);
    }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewBottomLayoutGuide(view);
    }

    // -- DAccountBackupDelegate
    void accountDoingICloudBackup(model::DAccount& account, bool doing) override;
    void accountDoingDropboxBackup(model::DAccount& account, bool doing) override;
    void accountDidCompleteICloudBackup(model::DAccount& account, std::optional<double> result,
                                        std::optional<core::Error> error) override;
    void accountDidCompleteDropboxBackup(model::DAccount& account, std::optional<double> result,
                                         std::optional<core::Error> error) override;
    void accountDidReceiveICloudBackupProgress(model::DAccount& account, float progress) override;
    void accountDidReceiveDropboxBackupProgress(model::DAccount& account, float progress) override;

    static constexpr double kLinkDelay = 0.15;

protected:
    SyncSettingsViewController() = default;

private:
    enum class Service { ICloud, Dropbox };
    // A block that captures the returned pointer keeps the page alive for as long as the block
    // exists.
    std::shared_ptr<SyncSettingsViewController> self();
    std::shared_ptr<model::DAccount> account() const;
    void becomeBackupDelegate();
    void fetchICloudDate(bool clearFlagWhenUnavailable);
    void fetchDropboxDate();
    void backUp(Service service);
    void confirmRestore(Service service);
    void restore(Service service);
    // The progress is optional, so having no figure is distinct from a progress of 0.
    void showBackupProgress(Service service, std::optional<float> progress);
    void backupCompleted(Service service, std::optional<double> result,
                         const std::optional<core::Error>& error);

    // Lock it and test the result before each use, since the delegate may be gone by then.
    std::weak_ptr<SettingsViewControllerDelegate> m_delegate;
    std::shared_ptr<SyncInSequence> m_syncInSequence;
    std::string m_dropboxObserver;
    bool m_ignoreUIEvent{false};
    std::shared_ptr<ui::AlertView> m_restoreAlert;
};
