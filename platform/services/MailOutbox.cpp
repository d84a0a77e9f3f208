/*
 * Writes mails as MIME text into an outbox folder and offers each written file to a hand-off, such
 * as the desktop's mail program. send() obtains a Letter, which carries the folder and the
 * hand-off, and Letter::write() builds the text with mimeText(), stores it and then calls the
 * hand-off. A message that was taken gets an empty mark file beside it, by which
 * removeTakenMessages() later finds and deletes the pair. A message nobody took has no mark and
 * stays in the folder.
 */
#include "platform/services/MailOutbox.h"

#include "platform/core/Log.h"
#include "platform/core/Uuid.h"
#include "platform/services/UrlOpener.h"

#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace services {

namespace {

// A header value in UTF-8 as an encoded word, plain when it is printable ASCII.
std::string headerText(const std::string& value) {
    bool plain = true;
    for (const unsigned char c : value)
        plain = plain && c >= 0x20 && c < 0x7F;
    // One byte outside the printable range encodes the whole value: "é" becomes
    // "=?UTF-8?B?w6k=?=". This covers CR and LF too, so a line break in a subject cannot begin a
    // new header line.
    if (plain)
        return value;
    return "=?UTF-8?B?" + core::base64Encode(core::bytesOf(value)) + "?=";
}

constexpr std::size_t kBase64LineLength = 76;

// Base64 in lines of 76 characters.
std::string wrappedBase64(const core::Bytes& data) {
    std::string out;
    core::appendBase64Lines(out, data, kBase64LineLength);
    return out;
}

// The result starts with header lines and holds the blank line that ends them. It must therefore
// directly follow either the message's own headers or a boundary line, and nothing may be put
// between.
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
    // Quotes, backslashes and line breaks are dropped before encoding, so an all-ASCII name such
    // as a"b.txt goes out as ab.txt.
    return headerText(safe);
}

// Only the characters an address's local part or a host name may hold unquoted.
std::string addressPart(const std::string& text) {
    std::string safe;
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which
    // the bytes of UTF-8 text would be where char is signed.
    for (const unsigned char c : text)
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '+')
            safe += static_cast<char>(c);
    return safe;
}

// An identity keeps to printable ASCII and cannot close its brackets early.
std::string identityText(const std::string& id) {
    std::string safe;
    for (const unsigned char c : id)
        if (c > 0x20 && c < 0x7F && c != '<' && c != '>')
            safe += static_cast<char>(c);
    return safe;
}

std::string hostName() {
    char name[256] = {};
    // One byte less than the array is offered, so the zeroed last byte ends the name even when
    // gethostname() cuts it off without a terminator.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    const std::string safe = addressPart(name);
    return safe.empty() ? std::string("localhost") : safe;
}

// Mails are written on several threads at once: the reentrant look-up, not getpwuid's shared record.
std::string loginName() {
    std::vector<char> buffer(16384);
    passwd record{};
    passwd* entry = nullptr;
    // getpwuid_r() also returns 0 when the user has no record and then leaves entry null, so both
    // are tested before falling back to USER. The string is copied on return, before the buffer it
    // lies in goes.
    if (::getpwuid_r(::getuid(), &record, buffer.data(), buffer.size(), &entry) == 0 && entry && entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"))
        return user;
    return {};
}

bool isExecutableInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        // The rest is moved on before the folder is tested, and becomes empty after the last
        // entry, which ends the loop. "/a::/b" tries /a and /b; the empty entry between them is
        // skipped.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

std::string MailOutbox::senderAddress() {
    std::string login = addressPart(loginName());
    if (login.empty())
        login = "user";
    return login + "@" + hostName();
}

std::string MailOutbox::dateHeader(std::chrono::system_clock::time_point time) {
    // The names are fixed in English because mail headers want them so, whatever the user's
    // locale; strftime would follow the locale.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // The sign is taken apart from the digits, so that hours and minutes do not each carry one. An
    // offset of -12600 seconds is -210 minutes, giving 3 hours and 30 minutes, printed as -0330.
    const long offset = local.tm_gmtoff / 60;
    const long hours = std::labs(offset) / 60, minutes = std::labs(offset) % 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7],
                  local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', hours, minutes);
    return text;
}

MailOutbox::HandOff MailOutbox::desktopHandOff(std::string program, std::chrono::milliseconds grace) {
    // The program is looked up at each mail and not when the hand-off is made, so one installed
    // meanwhile is found. A false answer means only that the message was not taken; the file is
    // already written.
    return [program = std::move(program), grace](const core::files::Path& message) {
        // Without an opener the message stays in the outbox for the user to open.
        if (!isExecutableInPath(program))
            return false;
        if (startWatched(program, message.string(), grace))
            return true;
        core::logLine("the desktop's mail program did not take a written mail");
        return false;
    };
}

MailOutbox& MailOutbox::shared() {
    static MailOutbox outbox;
    return outbox;
}

std::optional<core::files::Path> MailOutbox::folder() const {
    // Without a source there is no folder, and canSendMail() then answers false.
    return m_folderSource ? m_folderSource() : std::nullopt;
}

void MailOutbox::setFolder(std::optional<core::files::Path> folder) {
    if (!folder) {
        m_folderSource = nullptr;
        return;
    }
    // A fixed folder is wrapped as a source, so folder() has one way to ask for it.
    m_folderSource = [folder = std::move(*folder)] { return std::optional<core::files::Path>(folder); };
}

core::Status MailOutbox::removeTakenMessages(const core::files::Path& folder) {
    auto names = core::files::listNames(folder);
    if (!names)
        return names.error();
    const std::string_view suffix = kTakenSuffix;
    core::Status status;
    for (const auto& name : *names) {
        // A name the atomic writer uses for its temporary files is what an interrupted write left,
        // and is removed whether or not it has a mark.
        if (core::files::temporaryFileTarget(name)) {
            if (auto removed = core::files::removeAll(folder / name); !removed)
                status = removed;
            continue;
        }
        // A name that is only the suffix is passed over as well: cutting it would leave an empty
        // message name, and the path below would then mean the outbox folder itself.
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // The message goes first: a mark without its message is harmless, the reverse would keep it.
        const auto message = folder / name.substr(0, name.size() - suffix.size());
        if (core::files::exists(message))
            if (auto removed = core::files::removeAll(message); !removed) {
                // The mark stays when its message could not be removed, so the next call tries the
                // pair again. The loop goes on with the other names, and the last failure is the
                // one reported.
                status = removed;
                continue;
            }
        if (auto removed = core::files::removeAll(folder / name); !removed)
            status = removed;
    }
    return status;
}

// Asking has an effect: the outbox folder is created when it is missing, since only an existing
// folder can be tested for writing.
bool MailOutbox::canSendMail() const {
    const auto outbox = folder();
    if (m_switchedOff || !outbox)
        return false;
    if (!core::files::createDirectories(*outbox).ok())
        return false;
    return ::access(outbox->c_str(), W_OK) == 0;
}

std::string MailOutbox::mimeText(const MailMessage& message, const std::string& boundary,
                                 const MailEnvelope& envelope) {
    std::string to;
    for (const auto& recipient : message.toRecipients)
        to += (to.empty() ? "" : ", ") + headerText(recipient);
    std::string text;
    // Each envelope field that is not set leaves its header out, so an empty envelope gives a text
    // with no sender, date or identity.
    if (!envelope.from.empty())
        text += "From: " + headerText(envelope.from) + "\r\n";
    if (envelope.date)
        text += "Date: " + dateHeader(*envelope.date) + "\r\n";
    if (!envelope.messageId.empty())
        text += "Message-ID: <" + identityText(envelope.messageId) + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    if (!to.empty())
        text += "To: " + to + "\r\n";
    text += "Subject: " + headerText(message.subject) + "\r\n";
    // Without attachments the body's own Content-Type continues the message headers, and the
    // boundary is not used.
    if (message.attachments.empty())
        return text + bodyPart(message);
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    text += "--" + boundary + "\r\n" + bodyPart(message);
    // The attachments' text is almost all of a message: room for all of it at once, each encoded
    // straight into place.
    std::size_t room = text.size() + boundary.size() + 8;
    // An estimate for reserve() alone: file names count twice since encoding lengthens them, and
    // 256 allows for the fixed header text. Too small a sum would cost a reallocation, not
    // correctness.
    for (const auto& attachment : message.attachments)
        room += core::base64LinesSize(attachment.data.size(), kBase64LineLength) + boundary.size() +
                attachment.mimeType.size() + attachment.fileName.size() * 2 + 256;
    text.reserve(room);
    for (const auto& attachment : message.attachments) {
        text.append("--").append(boundary).append("\r\nContent-Type: ");
        text.append(attachment.mimeType.empty() ? std::string_view("application/octet-stream")
                                                : std::string_view(attachment.mimeType));
        text.append("\r\nContent-Disposition: attachment; filename=\"")
            .append(quotedName(attachment.fileName))
            .append("\"\r\nContent-Transfer-Encoding: base64\r\n\r\n");
        core::appendBase64Lines(text, attachment.data, kBase64LineLength);
    }
    // The two dashes after the boundary mark the end of the last part; without them a reader would
    // expect another one.
    text.append("--").append(boundary).append("--\r\n");
    return text;
}

std::optional<MailOutbox::Letter> MailOutbox::letter() const {
    if (!canSendMail())
        return std::nullopt;
    // The folder is asked for again because canSendMail() returns no path, and a source may answer
    // differently the second time.
    const auto outbox = folder();
    if (!outbox)
        return std::nullopt;
    // The Letter takes the folder and the hand-off with it, so its write() needs nothing more from
    // this outbox.
    return Letter{*outbox, m_handOff};
}

core::Result<MailOutbox::Sent> MailOutbox::send(const MailMessage& message) const {
    const auto way = letter();
    if (!way)
        return core::Error(kMailErrorDomain, 1, "the outbox cannot be written");
    return way->write(message);
}

core::Result<MailOutbox::Sent> MailOutbox::Letter::write(const MailMessage& message) const {
    // One identity serves as file name, boundary and Message-ID, which keeps mails written at the
    // same time apart.
    const std::string id = core::makeUuidString();
    const core::files::Path path = folder / (id + ".eml");
    const MailEnvelope envelope{senderAddress(), std::chrono::system_clock::now(), id + "@" + hostName()};
    // Written owner-only (the atomic write makes its files 0600): the mail holds the user's documents.
    const auto written =
        core::files::writeFileAtomically(path, mimeText(message, "dorvella-" + id, envelope));
    if (!written.ok())
        return core::Error(kMailErrorDomain, 1, "the mail could not be written: " + written.error().message);
    // The hand-off runs only after the file is completely written, since it opens the message by
    // path. With no hand-off set the mail is still a success, just not taken.
    Sent sent{path, handOff && handOff(path)};
    if (sent.taken) {
        // Unmarked, the message is kept: the worst a failed mark does.
        const auto mark = path.parent_path() / (path.filename().string() + kTakenSuffix);
        // The mark has no content; its name alone, the message's file name plus the suffix, ties
        // it to the message.
        if (auto marked = core::files::writeFileAtomically(mark, std::string_view()); !marked)
            core::logLine("a mail the mail program took is kept: " + marked.error().describe());
    }
    return sent;
}

} // namespace services
