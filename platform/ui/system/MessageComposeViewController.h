#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

class MessageComposeViewController;

// The message composer's results, with the phone's values.
enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeDelegate {
public:
    virtual ~MessageComposeDelegate() = default;
    // The composer is still shown: the delegate dismisses it.
    virtual void messageComposeViewControllerDidFinish(MessageComposeViewController& controller,
                                                       MessageComposeResult result) = 0;
};

// The text-message composer. A desktop sends no text messages, so canSendText answers no and
// callers show their "not available" message; tests may switch it on to drive the composer and
// read what it was given.
class MessageComposeViewController : public ui::ViewController {
public:
    static std::shared_ptr<MessageComposeViewController> create() {
        return ui::make<MessageComposeViewController>();
    }
    static bool canSendText() { return availability(); }
    // Test hook: what canSendText answers (no unless a test says otherwise).
    static void setAvailableForTesting(bool available) { availability() = available; }

    void setMessageComposeDelegate(std::weak_ptr<MessageComposeDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    void setRecipients(std::vector<std::string> recipients) { m_recipients = std::move(recipients); }
    const std::vector<std::string>& recipients() const { return m_recipients; }
    void setBody(std::string body) { m_body = std::move(body); }
    const std::string& body() const { return m_body; }

    // What the composer's buttons do (tests press them).
    void finish(MessageComposeResult result);

protected:
    MessageComposeViewController() = default;

private:
    static bool& availability();

    std::vector<std::string> m_recipients;
    std::string m_body;
    std::weak_ptr<MessageComposeDelegate> m_delegate;
    bool m_finished{false};
};

} // namespace services
