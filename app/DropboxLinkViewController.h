#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <filesystem>
#include <memory>
#include <string>

// The Dropbox stand-in's link page: names the folder the backups will go to, with Confirm and
// Cancel. Either answer closes the page and hands the matching callback URL to the program's
// incoming-URL path, as the Dropbox application would.
class DropboxLinkViewController : public DorvellaViewController {
public:
    static std::shared_ptr<DropboxLinkViewController> create(std::filesystem::path appFolder,
                                                             std::string confirmURL, std::string cancelURL) {
        return ui::make<DropboxLinkViewController>(std::move(appFolder), std::move(confirmURL),
                                                   std::move(cancelURL));
    }
    // Shows the page over the application's top screen, as a form sheet in its own stack; asked
    // for while the password cover stands, once the cover went.
    static void presentOverTopScreen(const std::filesystem::path& appFolder, const std::string& confirmURL,
                                     const std::string& cancelURL);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The link page stays over the cover: the answer may come after the return.
    bool shouldAskPasswordOnResume() const override { return false; }

    void confirm();
    void cancel() override;
    // Return confirms; Escape (the screen's escape action) cancels.
    bool keyDown(const ui::KeyPress& press) override;

    const std::shared_ptr<ui::Label>& folderLabel() const { return m_folderLabel; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return m_confirmButton; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return m_cancelButton; }

protected:
    DropboxLinkViewController(std::filesystem::path appFolder, std::string confirmURL, std::string cancelURL)
        : m_appFolder(std::move(appFolder)), m_confirmURL(std::move(confirmURL)),
          m_cancelURL(std::move(cancelURL)) {}

private:
    static void presentOverUncoveredScreen(const std::filesystem::path& appFolder,
                                           const std::string& confirmURL, const std::string& cancelURL);
    void answer(const std::string& url);

    std::filesystem::path m_appFolder;
    std::string m_confirmURL;
    std::string m_cancelURL;
    bool m_answered{false};
    std::shared_ptr<ui::Label> m_messageLabel;
    std::shared_ptr<ui::Label> m_folderLabel;
    std::shared_ptr<ui::Button> m_confirmButton;
    std::shared_ptr<ui::Button> m_cancelButton;
};
