#pragma once

#include "app/PackageSettingsView.h"
#include "app/UIDocumentPackageManagerDelegate.h"
#include "foundation/ui/DorvellaViewController.h"

#include <memory>

namespace model {
class DFuture;
}

// The package page of the settings: a tap on an available package installs it (after a network
// check) with the progress popup, a tap on an installed one asks before removing it. Popped while
// an install it started still runs, it cancels that install.
class PackageSettingsViewController : public DorvellaViewController, public PackageSettingsViewDelegate {
public:
    static std::shared_ptr<PackageSettingsViewController> create() {
        return ui::make<PackageSettingsViewController>();
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForAskPassword() override;
    void didClose() override;

    std::shared_ptr<PackageSettingsView> packageView() const;
    const std::shared_ptr<UIDocumentPackageManagerDelegate>& packageManagerDelegate() const {
        return m_packageManagerDelegate;
    }
    // The progress text: "<package> — <MB> (<percent>%)", from the dash on in the popup's blue title look.
    static gfx::AttributedString progressMessage(const templates::DocumentPackage& package,
                                                 float installationSizeInMB, float installedSizeInMB);

    // -- PackageSettingsViewDelegate
    std::shared_ptr<templates::DocumentPackage>
    packageSettingsViewDocumentPackageWithType(PackageSettingsView& view, long type) override;
    void packageSettingsViewDidTapPackageOption(PackageSettingsView& view, long type) override;
    double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewTopLayoutGuide(view);
    }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewBottomLayoutGuide(view);
    }

protected:
    PackageSettingsViewController() = default;

private:
    std::shared_ptr<UIDocumentPackageManagerDelegate> m_packageManagerDelegate;
    std::shared_ptr<model::DFuture> m_installPackageFuture;
};
