#include "platform/services/MailOutbox.h"

#include "platform/core/Uuid.h"

#include <unistd.h>

namespace services {

namespace {

// A header value in UTF-8 as an encoded word, plain when it is printable ASCII.
std::string headerText(const std::string& value) {
    bool plain = true;
    for (const unsigned char c : value)
        plain = plain && c >= 0x20 && c < 0x7F;
    if (plain)
        return value;
    return "=?UTF-8?B?" + core::base64Encode(core::bytesOf(value)) + "?=";
}

// Base64 in lines of 76 characters.
std::string wrappedBase64(const core::Bytes& data) {
    const std::string all = core::base64Encode(data);
    std::string out;
    for (std::size_t i = 0; i < all.size(); i += 76)
        out += all.substr(i, 76) + "\r\n";
    return out;
}

std::string bodyPart(const MailMessage& message) {
    const std::string& body = message.body;
    return std::string("Content-Type: text/") + (message.bodyIsHTML ? "html" : "plain") +
           "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           wrappedBase64(core::bytesOf(body));
}

// A file name may not break out of its quotes or its header line.
std::string quotedName(const std::string& name) {
    std::string safe;
    for (const char c : name)
        if (c != '"' && c != '\\' && c != '\r' && c != '\n')
            safe += c;
    return headerText(safe);
}

} // namespace

MailOutbox& MailOutbox::shared() {
    static MailOutbox outbox;
    return outbox;
}

bool MailOutbox::canSendMail() const {
    if (m_switchedOff || !m_folder)
        return false;
    if (!core::files::createDirectories(*m_folder).ok())
        return false;
    return ::access(m_folder->c_str(), W_OK) == 0;
}

std::string MailOutbox::mimeText(const MailMessage& message, const std::string& boundary) {
    std::string to;
    for (const auto& recipient : message.toRecipients)
        to += (to.empty() ? "" : ", ") + headerText(recipient);
    std::string text = "MIME-Version: 1.0\r\n";
    if (!to.empty())
        text += "To: " + to + "\r\n";
    text += "Subject: " + headerText(message.subject) + "\r\n";
    if (message.attachments.empty())
        return text + bodyPart(message);
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    text += "--" + boundary + "\r\n" + bodyPart(message);
    for (const auto& attachment : message.attachments) {
        text += "--" + boundary + "\r\n";
        text +=
            "Content-Type: " +
            (attachment.mimeType.empty() ? std::string("application/octet-stream") : attachment.mimeType) +
            "\r\n";
        text += "Content-Disposition: attachment; filename=\"" + quotedName(attachment.fileName) + "\"\r\n";
        text += "Content-Transfer-Encoding: base64\r\n\r\n" + wrappedBase64(attachment.data);
    }
    return text + "--" + boundary + "--\r\n";
}

core::Result<core::files::Path> MailOutbox::send(const MailMessage& message) const {
    if (!canSendMail())
        return core::Error(kMailErrorDomain, 1, "the outbox cannot be written");
    const std::string id = core::makeUuidString();
    const core::files::Path path = *m_folder / (id + ".eml");
    const auto written = core::files::writeFileAtomically(path, mimeText(message, "dorvella-" + id));
    if (!written.ok())
        return core::Error(kMailErrorDomain, 1, "the mail could not be written: " + written.error().message);
    return path;
}

} // namespace services
