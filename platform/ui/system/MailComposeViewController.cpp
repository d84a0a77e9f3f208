#include "platform/ui/system/MailComposeViewController.h"

#include "platform/core/Locale.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace services {

MailMessage& MailComposeViewController::editableMessage() {
    // Told by a flag of the main thread's, not by the message's count of holders: the count drops
    // as the write lets the message go, with nothing that orders the write's reads before an edit.
    if (m_messageHandedToWrite) {
        m_message = std::make_shared<MailMessage>(*m_message);
        m_messageHandedToWrite = false;
    }
    return *m_message;
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    editableMessage().toRecipients = std::move(recipients);
    showMessage();
}

void MailComposeViewController::setSubject(std::string subject) {
    editableMessage().subject = std::move(subject);
    showMessage();
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    auto& message = editableMessage();
    message.body = std::move(body);
    message.bodyIsHTML = isHTML;
    showMessage();
}

void MailComposeViewController::addAttachmentData(core::Bytes data, std::string mimeType,
                                                  std::string fileName) {
    editableMessage().attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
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
    m_body->setEditable(false);
    m_body->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(m_body);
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
    showMessage();
}

void MailComposeViewController::showMessage() {
    if (!m_header)
        return;
    const MailMessage& message = *m_message;
    std::string header;
    for (const auto& recipient : message.toRecipients)
        header += (header.empty() ? "" : ", ") + recipient;
    if (!header.empty())
        header += "\n";
    header += message.subject;
    for (const auto& attachment : message.attachments)
        header += "\n• " + attachment.fileName;
    m_header->setText(header);
    m_body->setText(message.bodyIsHTML ? readableHtml(message.body) : message.body);
    // The body starts below however many lines the header needs.
    const double width = view()->bounds().width();
    const double headerHeight = m_header->sizeThatFits({width - 20, 10000}).height;
    m_header->setFrame(gfx::Rect(10, 70, width - 20, headerHeight));
    const double top = 70 + headerHeight + 10;
    m_body->setFrame(gfx::Rect(5, top, width - 10, std::max(0.0, view()->bounds().height() - top - 10)));
}

std::string MailComposeViewController::readableHtml(std::string_view html) {
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (auto& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const auto end = html.find('>', i);
            if (end == std::string_view::npos)
                break; // an unfinished tag shows nothing
            const std::string tag = lower(html.substr(i + 1, end - i - 1));
            // "br", "br/" and "br /" break the line, as do the ends of paragraphs and blocks.
            const std::string name = tag.substr(0, tag.find_first_of(" /\t\r\n"));
            if (name == "br" || tag == "/p" || tag == "/div")
                text += '\n';
            i = end + 1;
            continue;
        }
        if (html[i] == '&') {
            bool matched = false;
            for (const auto& [entity, character] : kEntities)
                if (html.substr(i, entity.size()) == entity) {
                    text += character;
                    i += entity.size();
                    matched = true;
                    break;
                }
            if (matched)
                continue;
        }
        text += html[i++];
    }
    return text;
}

void MailComposeViewController::send() {
    if (m_finished || m_sending)
        return; // one result per composer, and no mail after it
    const auto letter = m_outbox.letter();
    if (!letter) {
        finish(MailComposeResult::Failed, core::Error(kMailErrorDomain, 1, "the outbox cannot be written"));
        return;
    }
    m_sending = true;
    m_messageHandedToWrite = true;
    // Kept alive until it has told its delegate, whoever lets it go meanwhile.
    const auto self = std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    core::BackgroundPool::shared().async(
        [self, letter = *letter, message = std::shared_ptr<const MailMessage>(m_message)]() mutable {
            auto sent = letter.write(*message);
            // The screen is let go on the main thread only.
            core::RunLoop::main().post(
                [self = std::move(self), sent = std::move(sent)] { self->sendEnded(sent); });
        });
}

void MailComposeViewController::sendEnded(const core::Result<MailOutbox::Sent>& sent) {
    m_sending = false;
    // The write's reads came before it posted its end here.
    m_messageHandedToWrite = false;
    if (!sent) {
        finish(MailComposeResult::Failed, sent.error());
        return;
    }
    if (sent->taken) {
        finish(MailComposeResult::Sent, std::nullopt);
        return;
    }
    m_savedMessage = sent->message;
    finish(MailComposeResult::Saved, std::nullopt);
}

void MailComposeViewController::cancel() {
    if (m_sending)
        return; // the mail is on its way: its result is the answer
    finish(MailComposeResult::Cancelled, std::nullopt);
}

void MailComposeViewController::finish(MailComposeResult result, const std::optional<core::Error>& error) {
    if (m_finished)
        return;
    m_finished = true;
    auto keep = shared_from_this();
    if (const auto delegate = m_delegate.lock())
        delegate->mailComposeControllerDidFinish(*this, result, error);
}

} // namespace services
