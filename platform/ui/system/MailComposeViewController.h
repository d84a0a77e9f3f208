#pragma once

#include "platform/core/Error.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Label;
class TextView;
} // namespace ui

namespace services {

class MailComposeViewController;

// The composer's results, with the phone's values. Saved: the mail was written into the outbox but
// the mail program did not take it; it waits there (savedMessage()).
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    // The composer is still shown: the delegate dismisses it.
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                                MailComposeResult result,
                                                const std::optional<core::Error>& error) = 0;
};

// The desktop's mail composer: shows the recipients, subject, body and attachments with Send and
// Cancel; Send writes the mail into the outbox and hands it to the mail program, off the main
// thread (a scan makes a mail of megabytes, and the mail program may take a second to start):
// Sent when it took it, Saved when it is only in the outbox. Meanwhile Send and Cancel do nothing
// and the message stays as it was sent. The delegate hears the result on the main thread, even if
// the composer was taken off the screen meanwhile (the program went to the background); it never
// dismisses itself: its delegate dismisses it.
class MailComposeViewController : public ui::ViewController {
public:
    static std::shared_ptr<MailComposeViewController>
    create(const MailOutbox& outbox = MailOutbox::shared()) {
        return ui::make<MailComposeViewController>(outbox);
    }
    static bool canSendMail() { return MailOutbox::shared().canSendMail(); }

    // Held weakly, as on the phone: the presenting screen keeps it.
    void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    void setToRecipients(std::vector<std::string> recipients);
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    void addAttachmentData(core::Bytes data, std::string mimeType, std::string fileName);
    const MailMessage& message() const { return *m_message; }
    // Send was pressed and the mail is being written.
    bool isSending() const { return m_sending; }
    // Where a mail the mail program did not take was saved; none before that.
    const std::optional<core::files::Path>& savedMessage() const { return m_savedMessage; }
    // The text the composer shows for an HTML body: line breaks and paragraph ends as new lines,
    // tags dropped, the common entities read back.
    static std::string readableHtml(std::string_view html);

    // What the Send and Cancel buttons do (tests press them).
    void send();
    void cancel();

    void loadView() override;

protected:
    explicit MailComposeViewController(const MailOutbox& outbox) : m_outbox(outbox) {}

private:
    void finish(MailComposeResult result, const std::optional<core::Error>& error);
    void sendEnded(const core::Result<MailOutbox::Sent>& sent);
    void showMessage();
    // The message to change: a copy of its own while the one sent is being written.
    MailMessage& editableMessage();

    const MailOutbox& m_outbox;
    // Shared with the write under way, which only reads it: an edit meanwhile makes a copy first.
    std::shared_ptr<MailMessage> m_message{std::make_shared<MailMessage>()};
    bool m_messageHandedToWrite{false};
    bool m_sending{false};
    std::optional<core::files::Path> m_savedMessage;
    std::weak_ptr<MailComposeDelegate> m_delegate;
    bool m_finished{false};
    std::shared_ptr<ui::Label> m_header;
    std::shared_ptr<ui::TextView> m_body;
};

} // namespace services
