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
// program, which sends it. A message the mail program took is marked as taken (a file beside it
// named after it + kTakenSuffix) and need not be kept past the program's next start; one it did not
// take stays for the user to open. Sending is possible while the folder can be written and mail is
// not switched off.
class MailOutbox final {
public:
    // Told the path of each message written; answers whether the mail program took it. None by
    // default (the program sets the desktop's): every message is then only kept.
    using HandOff = std::function<bool(const core::files::Path& message)>;
    // Asked for the folder at every use: the program's answers the signed-in account's outbox.
    using FolderSource = std::function<std::optional<core::files::Path>()>;

    static constexpr const char* kTakenSuffix = ".taken";

    // A message written: where it is, and whether the mail program took it.
    struct Sent {
        core::files::Path message;
        bool taken{false};
    };

    // The program's outbox; none until the program sets it.
    static MailOutbox& shared();

    std::optional<core::files::Path> folder() const;
    // One folder for every message (none: nothing can be sent).
    void setFolder(std::optional<core::files::Path> folder);
    void setFolderSource(FolderSource source) { m_folderSource = std::move(source); }
    void setMailSwitchedOff(bool off) { m_switchedOff = off; }
    void setHandOff(HandOff handOff) { m_handOff = std::move(handOff); }
    // Opens a message with `program` (xdg-open) in the desktop's mail program: taken when the
    // opener ends well within `grace`, or still runs after it (the mail program it started holds
    // the message); not taken when there is no opener or it fails.
    static HandOff desktopHandOff(std::string program = "xdg-open",
                                  std::chrono::milliseconds grace = std::chrono::milliseconds(1500));
    // Removes from the folder every message marked as taken, and its mark, and what a write cut
    // short left under a hidden name (a plain copy of a mail nobody was told of).
    static core::Status removeTakenMessages(const core::files::Path& folder);

    // One mail's way out, taken on the thread that asks (the folder source reads the signed-in
    // account): its write touches nothing else, so it may run on any thread.
    struct Letter {
        core::files::Path folder;
        HandOff handOff;
        // Writes the mail as a new .eml file (from the user at this host, dated now; never seen cut
        // under its name) and hands it off; a failure to write is an error of kMailErrorDomain.
        core::Result<Sent> write(const MailMessage& message) const;
    };

    bool canSendMail() const;
    // The way out for a mail; none when no mail can be sent.
    std::optional<Letter> letter() const;
    // letter() and its write at once.
    core::Result<Sent> send(const MailMessage& message) const;
    // The MIME text of a mail, CRLF lines: the envelope's headers, UTF-8 headers as encoded
    // words, the body, base64 attachments, multipart when there are attachments.
    static std::string mimeText(const MailMessage& message, const std::string& boundary,
                                const MailEnvelope& envelope = {});
    // "Tue, 15 Dec 2026 09:40:00 +0300": the local time with its offset, English names.
    static std::string dateHeader(std::chrono::system_clock::time_point time);
    // The user's login at this host, reduced to what an address may hold.
    static std::string senderAddress();

private:
    FolderSource m_folderSource;
    bool m_switchedOff{false};
    HandOff m_handOff;
};

} // namespace services
