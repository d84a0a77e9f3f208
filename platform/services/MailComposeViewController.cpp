/*
 * Shows a mail for the user to send or cancel, and reports one result to the delegate. The setters
 * fill m_message, which is both what showMessage() displays and what send() passes to the outbox;
 * the views are only a display of it. The setters may be called before or after the view is
 * loaded. Cancel and Send both end in finish(), which lets the first result through and ignores
 * later ones.
 */
#include "platform/services/MailComposeViewController.h"

#include "platform/core/Locale.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

namespace services {

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    m_message.toRecipients = std::move(recipients);
    showMessage();
}

void MailComposeViewController::setSubject(std::string subject) {
    m_message.subject = std::move(subject);
    showMessage();
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    m_message.body = std::move(body);
    m_message.bodyIsHTML = isHTML;
    showMessage();
}

void MailComposeViewController::addAttachmentData(core::Bytes data, std::string mimeType,
                                                  std::string fileName) {
    m_message.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
    showMessage();
}

void MailComposeViewController::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    m_header = ui::Label::create(gfx::Rect(10, 70, root->bounds().width() - 20, 80));
    m_header->setNumberOfLines(0);
    m_header->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(m_header);
    m_body =
        ui::TextView::create(gfx::Rect(5, 150, root->bounds().width() - 10, root->bounds().height() - 160));
    // Nothing typed here would reach m_message, which is what gets sent, so the text is for
    // reading only.
    m_body->setEditable(false);
    m_body->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(m_body);
    // The controller holds the view, the view the bar, and the bar the handlers. A strong
    // reference in them would close that circle and the composer would never be freed.
    std::weak_ptr<MailComposeViewController> weak =
        std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    // A bar of its own with Cancel and Send, whether or not it is presented in a stack.
    auto bar = ui::Toolbar::create(gfx::Rect(0, 20, root->bounds().width(), ui::Toolbar::kHeight));
    bar->setAutoresizingMask(ui::FlexibleWidth);
    // The system's own word for the button, in the program's language.
    const std::string sendTitle = core::locale::applicationLanguage() == "uk" ? "Надіслати" : "Отправить";
    bar->setItems(
        {ui::BarButtonItem::withSystemItem(ui::SystemItem::Cancel,
                                           [weak](ui::BarButtonItem&) {
                                               if (const auto self = weak.lock())
                                                   self->cancel();
                                           }),
         ui::BarButtonItem::flexibleSpace(),
         ui::BarButtonItem::withTitle(sendTitle, ui::BarButtonItemStyle::Done, [weak](ui::BarButtonItem&) {
             if (const auto self = weak.lock())
                 self->send();
         })});
    root->addSubview(bar);
    // Shows what the setters stored before the view existed, when their own calls to showMessage()
    // had no effect.
    showMessage();
}

void MailComposeViewController::showMessage() {
    // The header stands for both views: loadView() makes the two before it calls here, so m_body
    // is there whenever m_header is.
    if (!m_header)
        return;
    std::string header;
    // Recipients "a" and "b" with the subject "Hi" and one file give "a, b", then "Hi", then the
    // bulleted file name, each on its own line.
    for (const auto& recipient : m_message.toRecipients)
        header += (header.empty() ? "" : ", ") + recipient;
    header += "\n" + m_message.subject;
    for (const auto& attachment : m_message.attachments)
        header += "\n• " + attachment.fileName;
    m_header->setText(header);
    m_body->setText(m_message.body);
}

// finish() tests m_finished too, but by then a second tap would already have sent a second mail. A
// failed attempt also finishes the composer, so it cannot be retried here.
void MailComposeViewController::send() {
    if (m_finished)
        return; // one result per composer, and no mail after it
    const auto sent = m_outbox.send(m_message);
    if (sent)
        finish(MailComposeResult::Sent, std::nullopt);
    else
        finish(MailComposeResult::Failed, sent.error());
}

void MailComposeViewController::cancel() {
    finish(MailComposeResult::Cancelled, std::nullopt);
}

void MailComposeViewController::finish(MailComposeResult result, const std::optional<core::Error>& error) {
    if (m_finished)
        return;
    // Set before the delegate is told, so a delegate that calls back into cancel() or send() finds
    // the composer finished and gets no second report.
    m_finished = true;
    // The delegate may drop the last other reference to this controller while handling the result;
    // this one keeps it alive until the call returns.
    auto keep = shared_from_this();
    if (const auto delegate = m_delegate.lock())
        delegate->mailComposeControllerDidFinish(*this, result, error);
}

} // namespace services
