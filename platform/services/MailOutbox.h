#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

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

// Where sent mail goes on the desktop: a folder of MIME messages (.eml files, one per mail,
// written whole or not at all). Sending is possible while the folder can be written and mail is
// not switched off.
class MailOutbox final {
public:
    // The program's outbox (a folder under the data directory); none until the program sets it.
    static MailOutbox& shared();

    const std::optional<core::files::Path>& folder() const { return m_folder; }
    void setFolder(std::optional<core::files::Path> folder) { m_folder = std::move(folder); }
    void setMailSwitchedOff(bool off) { m_switchedOff = off; }

    bool canSendMail() const;
    // Writes the mail as a new .eml file and answers its path; a failure to write is an error of
    // kMailErrorDomain.
    core::Result<core::files::Path> send(const MailMessage& message) const;
    // The MIME text of a mail: UTF-8 headers, the body, base64 attachments, multipart when there
    // are attachments.
    static std::string mimeText(const MailMessage& message, const std::string& boundary);

private:
    std::optional<core::files::Path> m_folder;
    bool m_switchedOff{false};
};

} // namespace services
