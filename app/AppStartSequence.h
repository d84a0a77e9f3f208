#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace model {
class Domain;
}
namespace templates {
class DocumentTemplate;
class DocumentTemplateInstaller;
} // namespace templates
namespace ui {
class ViewController;
}
class FirstRunScreen;
class SyncInSequence;

// The first run of the program when no account exists: the welcome screen offers to create an
// account (the sign-up sequence) or to restore one from a backup (iCloud, or Dropbox after a link),
// after which the templates the restored documents lack are offered before the documents list.
class AppStartSequence final : public std::enable_shared_from_this<AppStartSequence> {
public:
    static std::shared_ptr<AppStartSequence> create() { return std::make_shared<AppStartSequence>(); }

    // Pushes the welcome screen on the initiator's navigation stack.
    void performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                              std::shared_ptr<model::Domain> domain, bool animated);

    // The restore choice, pushed over the welcome screen.
    void syncInWithInitiator(const std::shared_ptr<ui::ViewController>& welcome,
                             std::shared_ptr<model::Domain> domain);
    // Restores from the service, from the restore choice; Dropbox is linked first when it is not.
    void syncInICloudWithInitiator(const std::shared_ptr<FirstRunScreen>& choice,
                                   std::shared_ptr<model::Domain> domain);
    void syncInDropboxWithInitiator(const std::shared_ptr<FirstRunScreen>& choice,
                                    std::shared_ptr<model::Domain> domain);
    // Offers to download the templates (each once) and runs the completion when they are in
    // place or the user skips them.
    void performSyncInInstallTemplatesStepWithInitiator(
        const std::shared_ptr<ui::ViewController>& initiator,
        std::vector<std::shared_ptr<templates::DocumentTemplate>> templates,
        std::function<void()> completion);

    // The application delegate's restore sequence, unless one was given.
    std::shared_ptr<SyncInSequence> syncInSequence() const;
    void setSyncInSequence(std::shared_ptr<SyncInSequence> sequence) {
        m_syncInSequence = std::move(sequence);
    }

private:
    void afterRestore(const std::shared_ptr<ui::ViewController>& choice,
                      const std::shared_ptr<model::Domain>& domain);
    void restoreFrom(bool iCloud, const std::shared_ptr<FirstRunScreen>& choice,
                     std::shared_ptr<model::Domain> domain);

    std::shared_ptr<SyncInSequence> m_syncInSequence;
    std::shared_ptr<templates::DocumentTemplateInstaller> m_templateInstaller;
};
