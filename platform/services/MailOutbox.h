#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

inline constexpr const char* kMailErrorDomain = "MFMailComposeErrorDomain";

// One outgoing mail as the composer holds it.
struct MailMessage {
    struct Attachment {
        core::Bytes data;
        std::string mimeType;
        std::string fileName;
    };
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML{false};
    // Names may repeat, as on the phone.
    std::vector<Attachment> attachments;
};

// The headers that make a written mail a complete message: who sends it, when, and its identity.
// An empty field is left out.
struct MailEnvelope {
    // "login@host".
    std::string from;
    std::optional<std::chrono::system_clock::time_point> date;
    // Without the angle brackets: "uuid@host".
    std::string messageId;
};

// Where sent mail goes on the desktop: a folder of MIME messages (.eml files, one per mail,
// written whole or not at all, readable by the user only), each then handed to the desktop's mail
// program, which sends it. Sending is possible while the folder can be written and mail is not
// switched off.
class MailOutbox final {
public:
    // Told the path of each message written; none by default (the program sets the desktop's).
    using HandOff = std::function<void(const core::files::Path& message)>;

    // The program's outbox (a folder under the data directory); none until the program sets it.
    static MailOutbox& shared();

    const std::optional<core::files::Path>& folder() const { return m_folder; }
    void setFolder(std::optional<core::files::Path> folder) { m_folder = std::move(folder); }
    void setMailSwitchedOff(bool off) { m_switchedOff = off; }
    void setHandOff(HandOff handOff) { m_handOff = std::move(handOff); }
    // Opens a message with xdg-open, where it is installed, in the desktop's mail program.
    static HandOff desktopHandOff();

    bool canSendMail() const;
    // Writes the mail as a new .eml file (from the user at this host, dated now) and answers its
    // path, after handing it off; a failure to write is an error of kMailErrorDomain.
    core::Result<core::files::Path> send(const MailMessage& message) const;
    // The MIME text of a mail, CRLF lines: the envelope's headers, UTF-8 headers as encoded
    // words, the body, base64 attachments, multipart when there are attachments.
    static std::string mimeText(const MailMessage& message, const std::string& boundary,
                                const MailEnvelope& envelope = {});
    // "Tue, 15 Dec 2026 09:40:00 +0300": the local time with its offset, English names.
    static std::string dateHeader(std::chrono::system_clock::time_point time);
    // The user's login at this host, reduced to what an address may hold.
    static std::string senderAddress();

private:
    std::optional<core::files::Path> m_folder;
    bool m_switchedOff{false};
    HandOff m_handOff;
};

} // namespace services
