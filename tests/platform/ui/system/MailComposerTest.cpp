/*
 * Checks that mail is composed into .eml files in an outbox folder, handed to a mail program and
 * later cleaned up. The outbox tests work on real files in a temporary directory and read the
 * written text back, cutting it apart with two small text helpers. The composer test drives a view
 * controller on top of the same outbox, with a gate in the hand-off that holds the worker while
 * the main thread is checked. Changes to PATH, TZ and the main run loop are process-wide, so the
 * tests that touch them put them back at their end.
 */
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "support/FileTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {
namespace mail_composer {

using services::MailComposeResult;
using services::MailMessage;
using services::MailOutbox;

// A missing folder gives an empty list, where directory_iterator would throw; the composer cases
// that write nothing rely on this. The order is whatever the file system gives, so callers compare
// a single path or just the count.
std::vector<std::filesystem::path> mails(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".eml")
                found.push_back(entry.path());
    return found;
}

// The text between two markers of a MIME text, the first occurrence after `from`.
std::string between(const std::string& text, const std::string& a, const std::string& b,
                    std::size_t from = 0) {
    // A missing first marker gives an empty string. If only the second is missing, end is npos,
    // the computed length is huge and substr clamps it, so the rest of the text comes back.
    const auto start = text.find(a, from);
    if (start == std::string::npos)
        return {};
    const auto end = text.find(b, start + a.size());
    return text.substr(start + a.size(), end - start - a.size());
}

TEST(MailOutbox, SendsOnlyWhereTheFolderCanBeWrittenAndMailIsOn) {
    testing_support::TemporaryDirectory dir;
    MailOutbox outbox;
    EXPECT_FALSE(outbox.canSendMail()) << "no folder";
    outbox.setFolder(dir / "outbox");
    EXPECT_TRUE(outbox.canSendMail());
    // The folder still works here, so the refusals that follow come from the switch alone.
    outbox.setMailSwitchedOff(true);
    EXPECT_FALSE(outbox.canSendMail());
    EXPECT_FALSE(outbox.send({}).ok());
    // Mail is on again before the folder is broken, so that the next refusal can only come from
    // the folder.
    outbox.setMailSwitchedOff(false);
    // A folder that cannot be made (a file is in the way).
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "file", std::string_view("x")).ok());
    // "file" is a regular file, so no directory can be made beneath it, whatever rights the test
    // runs with.
    outbox.setFolder(dir / "file" / "outbox");
    EXPECT_FALSE(outbox.canSendMail());
    const auto failed = outbox.send({});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().domain, services::kMailErrorDomain);
}

TEST(MailOutbox, WritesAMimeMessageWithItsAttachments) {
    testing_support::TemporaryDirectory dir;
    MailOutbox outbox;
    outbox.setFolder(dir / "outbox");
    MailMessage message;
    message.toRecipients = {"support@example.org"};
    // The Cyrillic subject cannot stand raw in an ASCII header, so it has to come out as a base64
    // encoded word.
    message.subject = "Паспорт";
    message.body = "<b>Документ</b>";
    message.bodyIsHTML = true;
    message.attachments.push_back({core::bytesOf("first page"), "image/jpeg", "page.jpg"});
    // Same name and type as the one before but other bytes, so a message that merged or overwrote
    // attachments by name would show.
    message.attachments.push_back({core::bytesOf("second page"), "image/jpeg", "page.jpg"});
    // An empty type tests the fallback type, and the name carries a quote and a CRLF that would
    // end the header line if copied as they are.
    message.attachments.push_back({core::bytesOf("x"), "", "a\"b\r\nX-Evil: 1.pdf"});
    const auto sent = outbox.send(message);
    ASSERT_TRUE(sent.ok()) << sent.error().describe();
    // Comparing the whole list also shows that exactly one .eml file was written, and that it is
    // the one reported.
    ASSERT_EQ(mails(dir / "outbox"), std::vector<std::filesystem::path>{sent->message});
    const auto read = testing_support::readBytes(sent->message);
    ASSERT_TRUE(read.ok());
    const std::string text = core::textOf(*read);

    EXPECT_NE(text.find("To: support@example.org\r\n"), std::string::npos);
    // The seven Cyrillic letters are 14 bytes, or 20 base64 characters, so the subject fits one
    // encoded word and the first "?=" ends it.
    EXPECT_EQ(core::textOf(core::base64Decode(between(text, "Subject: =?UTF-8?B?", "?="))), "Паспорт");
    const std::string boundary = between(text, "boundary=\"", "\"");
    ASSERT_FALSE(boundary.empty());
    // The boundary with two dashes on both sides closes the multipart; without it a reader could
    // not tell a whole message from a cut one.
    EXPECT_NE(text.find("--" + boundary + "--\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
    // The search starts at the HTML part's own header, so the next blank line ends that part's
    // headers and not the message's. The body is 23 bytes, 32 base64 characters, which fits one
    // line; between stops at the first CRLF and would cut a body wrapped over several.
    const auto bodyAt = text.find("Content-Type: text/html");
    EXPECT_EQ(core::textOf(core::base64Decode(between(text, "\r\n\r\n", "\r\n", bodyAt))), "<b>Документ</b>");
    // Both attachments of the same name are there, in order.
    const auto first = text.find("filename=\"page.jpg\"");
    // Starting one past the first hit finds the second attachment. If there was no first hit, npos
    // + 1 wraps to 0 and the search fails again, so the one assertion below covers both.
    const auto second = text.find("filename=\"page.jpg\"", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(core::textOf(core::base64Decode(between(text, "\r\n\r\n", "\r\n", first))), "first page");
    EXPECT_EQ(core::textOf(core::base64Decode(between(text, "\r\n\r\n", "\r\n", second))), "second page");
    // A name cannot break out of its header.
    EXPECT_EQ(text.find("\r\nX-Evil"), std::string::npos);
    // Only the third attachment came without a type, so this line can only be its fallback.
    EXPECT_NE(text.find("Content-Type: application/octet-stream"), std::string::npos);

    // Without attachments: one plain part.
    MailMessage plain;
    plain.subject = "Hello";
    plain.body = "text";
    // The text is built without an outbox or a folder, and the boundary is passed in; with nothing
    // attached it must not turn the mail into a multipart.
    const std::string single = MailOutbox::mimeText(plain, "b");
    EXPECT_EQ(single.find("multipart"), std::string::npos);
    EXPECT_NE(single.find("Subject: Hello\r\n"), std::string::npos);
    EXPECT_NE(single.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
}

TEST(MailOutbox, ASentMailIsACompleteMessageOnlyItsOwnerReadsAndIsHandedOff) {
    testing_support::TemporaryDirectory dir;
    MailOutbox outbox;
    outbox.setFolder(dir / "outbox");
    // Collects each path handed off, so the same list shows both that a mail is handed off once
    // and that a failed one is not handed off at all.
    std::vector<std::filesystem::path> handed;
    outbox.setHandOff([&](const core::files::Path& path) {
        handed.push_back(path);
        return true;
    });
    MailMessage message;
    message.subject = "Паспорт";
    // The bare line feed in the body is deliberate: it must not reach the file as it is, which the
    // CRLF loop below checks.
    message.body = "line one\nline two";
    message.attachments.push_back({core::bytesOf("scan"), "image/jpeg", "DocumentCopy.jpg"});
    const auto sent = outbox.send(message);
    ASSERT_TRUE(sent.ok()) << sent.error().describe();
    EXPECT_EQ(handed, std::vector<std::filesystem::path>{sent->message}) << "handed to the mail program once";
    EXPECT_TRUE(sent->taken);
    // The mask drops set-id and sticky bits, leaving the nine access bits, which must be exactly
    // 0600.
    EXPECT_EQ(std::filesystem::status(sent->message).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto read = testing_support::readBytes(sent->message);
    ASSERT_TRUE(read.ok());
    const std::string text = core::textOf(*read);
    // Cut at the first blank line, so that the fields looked for below are found among the
    // message's own headers and not in one of its parts.
    const std::string headers = text.substr(0, text.find("\r\n\r\n"));
    // From the user at this host; dated; a unique identity at this host.
    const std::string from = between(headers, "From: ", "\r\n");
    EXPECT_EQ(from, MailOutbox::senderAddress());
    const auto at = from.find('@');
    ASSERT_NE(at, std::string::npos) << from;
    const std::string host = from.substr(at + 1);
    EXPECT_FALSE(host.empty());
    EXPECT_FALSE(between(headers, "Date: ", "\r\n").empty());
    const std::string id = between(headers, "Message-ID: <", ">\r\n");
    // The identity has the form name@host: the right half must be the sender's host, and the left
    // half with ".eml" is the file's name, so "abc@host" would lie in "abc.eml".
    EXPECT_EQ(id.substr(id.find('@') + 1), host) << id;
    EXPECT_EQ(id.substr(0, id.find('@')) + ".eml", sent->message.filename().string());
    // Every line ends in CRLF.
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare line feed at " << i;

    // A second mail has its own identity; a failed write hands nothing off.
    const auto again = outbox.send(message);
    ASSERT_TRUE(again.ok());
    // The same message object is sent twice, so the identity must come from the sending and not
    // from the content.
    EXPECT_NE(between(core::textOf(*testing_support::readBytes(again->message)), "Message-ID: <", ">"), id);
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "blocker", std::string_view("x")).ok());
    outbox.setFolder(dir / "blocker" / "outbox");
    EXPECT_FALSE(outbox.send(message).ok());
    // Two successful sends make two entries; the third send, into the blocked folder, must add
    // none.
    EXPECT_EQ(handed.size(), 2u);
}

// A mail the mail program took is marked and goes at the next start; one it did not take stays
// for the user, and so does anything else in the folder.
TEST(MailOutbox, OnlyTheMailTheMailProgramTookIsRemovedLater) {
    testing_support::TemporaryDirectory dir;
    MailOutbox outbox;
    outbox.setFolder(dir / "outbox");
    MailMessage message;
    message.subject = "Карта";
    bool take = true;
    // The flag is captured by reference, so flipping it between the sends changes the answer
    // without setting a new hand-off.
    outbox.setHandOff([&take](const core::files::Path&) { return take; });
    const auto taken = outbox.send(message);
    take = false;
    const auto kept = outbox.send(message);
    ASSERT_TRUE(taken.ok() && kept.ok());
    EXPECT_TRUE(taken->taken);
    EXPECT_FALSE(kept->taken);
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "outbox" / "note.txt", std::string_view("x")).ok());
    // A mark whose message is gone already is cleared too.
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "outbox" / "gone.eml.taken", std::string_view()).ok());
    // And the hidden start of a mail whose write was cut short (the program killed): a plain copy
    // of documents nobody was told of. A hidden file of another shape stays.
    const std::string cut = "." + kept->message.filename().string() + ".0f8fad5b-d9cb-469f-a165-70867728950e.tmp";
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "outbox" / cut, std::string_view("MIME-Vers")).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "outbox" / ".hidden.tmp", std::string_view("x")).ok());

    ASSERT_TRUE(MailOutbox::removeTakenMessages(dir / "outbox").ok());
    EXPECT_FALSE(core::files::exists(taken->message));
    EXPECT_TRUE(core::files::isFile(kept->message));
    // Lists every name, not just the .eml files, because leftover marks and hidden files are what
    // this check is about.
    const auto names = core::files::listNames(dir / "outbox");
    ASSERT_TRUE(names.ok());
    std::vector<std::string> left(names->begin(), names->end());
    // The listing promises no order. A dot sorts before letters and digits, and the kept mail
    // sorts before "note.txt" as long as its name starts below "n", as a hex digit does.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".hidden.tmp", kept->message.filename().string(), "note.txt"}));
}

// The desktop's opener took the mail when it ended well or still runs; not when it is missing or
// fails.
TEST(MailOutbox, TheDesktopHandOffSaysWhetherTheOpenerTookTheMail) {
    testing_support::TemporaryDirectory dir;
    // Writes a small executable into the temporary directory and returns its bare name, so that
    // the opener has to be found through PATH as a real one would be.
    const auto script = [&dir](const char* name, const char* body) {
        const auto path = dir / name;
        EXPECT_TRUE(core::files::writeFileAtomically(path, std::string("#!/bin/sh\n") + body + "\n").ok());
        // Without the execute right the script could not be started and would look like a missing
        // opener.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.filename().string();
    };
    const char* previous = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may no longer hold after the setenv below.
    // The old path stays behind the new directory, since the "holds" script needs sleep from it.
    const std::string path = previous ? previous : "";
    ::setenv("PATH", (dir.path().string() + ":" + path).c_str(), 1);
    const struct {
        std::string program;
        bool taken;
    } cases[] = {
        {script("opens", "exit 0"), true},
        {script("refuses", "exit 3"), false},
        {script("holds", "exec sleep 5"), true}, // the mail program runs on past the grace
        {"no-such-opener-here", false},
    };
    for (const auto& c : cases) {
        // The grace is two seconds: "opens" and "refuses" end well within it and are judged by
        // their exit codes, 0 and 3, while "holds" sleeps five and is still running when it is
        // over.
        const auto handOff = MailOutbox::desktopHandOff(c.program, std::chrono::seconds(2));
        EXPECT_EQ(handOff(dir / "mail.eml"), c.taken) << c.program;
    }
    ::setenv("PATH", path.c_str(), 1);
}

TEST(MailOutbox, DatesTheMailInTheLocalTimeWithItsOffset) {
    const char* saved = std::getenv("TZ");
    // Copied before the loop overwrites TZ; the pointer itself is kept only to tell an unset
    // variable from an empty one.
    const std::string previous = saved ? saved : "";
    // 15 December 2026, 06:40:05 UTC.
    const auto time = std::chrono::system_clock::from_time_t(1797316805);
    // One instant in five zones. Kolkata checks an offset with minutes: 06:40:05 plus 5:30 is
    // 12:10:05. Honolulu checks that weekday and day follow the local date: ten hours back is
    // 20:40:05 on Monday the 14th.
    const struct {
        const char* zone;
        const char* date;
    } cases[] = {
        {"UTC", "Tue, 15 Dec 2026 06:40:05 +0000"},
        {"Europe/Moscow", "Tue, 15 Dec 2026 09:40:05 +0300"},
        {"America/New_York", "Tue, 15 Dec 2026 01:40:05 -0500"},
        {"Asia/Kolkata", "Tue, 15 Dec 2026 12:10:05 +0530"},
        {"Pacific/Honolulu", "Mon, 14 Dec 2026 20:40:05 -1000"},
    };
    // tzset follows each change, since the C library may otherwise go on using the zone it read
    // before.
    for (const auto& c : cases) {
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        EXPECT_EQ(MailOutbox::dateHeader(time), c.date) << c.zone;
    }
    // A variable that was not set is removed again and not left empty, because an empty TZ does
    // not select the system's zone.
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

class Recorder : public services::MailComposeDelegate {
public:
    std::vector<MailComposeResult> results;
    std::vector<bool> errors;
    // Taken from the composer inside the callback, because in one case the test has already let
    // its composer go and cannot ask it later.
    std::optional<core::files::Path> saved;
    void mailComposeControllerDidFinish(services::MailComposeViewController& composer, MailComposeResult result,
                                        const std::optional<core::Error>& error) override {
        results.push_back(result);
        errors.push_back(error.has_value());
        saved = composer.savedMessage();
    }
};

// Send writes and hands off the mail off the main thread; until that ends Send and Cancel do
// nothing and the delegate hears nothing, then it hears once, even if nobody kept the composer
// (the program went to the background and took it off the screen).
TEST(MailComposer, SendWritesTheMailOffTheMainThreadAndReportsOnceCancelWritesNothing) {
    // The test's thread becomes the main thread, so tasks posted there run only when the test
    // calls runUntilIdle, which makes "nothing told yet" checkable.
    core::RunLoop::main().resetForTesting();
    core::RunLoop::main().bindToCurrentThread();
    testing_support::TemporaryDirectory dir;
    MailOutbox outbox;
    outbox.setFolder(dir / "outbox");
    const struct {
        bool send;
        bool folderWorks;
        bool taken; // by the mail program
        bool composerLetGo;
        MailComposeResult result;
        std::size_t written;
    } cases[] = {{true, true, true, false, MailComposeResult::Sent, 1},
                 {true, true, false, false, MailComposeResult::Saved, 1},
                 {true, true, false, true, MailComposeResult::Saved, 1},
                 {false, true, true, false, MailComposeResult::Cancelled, 0},
                 {true, false, true, false, MailComposeResult::Failed, 0}};
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "blocker", std::string_view("x")).ok());
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // Each case starts without a folder, so the count of mails at the end is that of this case
        // alone.
        std::filesystem::remove_all(dir / "outbox");
        // A file in the way of the folder makes the write fail.
        outbox.setFolder(c.folderWorks ? dir / "outbox" : dir / "blocker" / "outbox");
        // Holds the worker inside the hand-off until the test opens it, which keeps the sending
        // state up as long as the checks need. The promise and the thread id live for one case;
        // the wait for the pool below keeps the worker from using them afterwards.
        std::promise<void> gate;
        std::optional<std::thread::id> handedOffOn;
        // A shared future can be copied along with the lambda, which a plain future cannot. The
        // wait is limited to ten seconds, so a test that never opens the gate still ends.
        outbox.setHandOff([taken = c.taken, &handedOffOn, opened = gate.get_future().share()](
                              const core::files::Path&) {
            handedOffOn = std::this_thread::get_id();
            opened.wait_for(std::chrono::seconds(10));
            return taken;
        });
        auto recorder = std::make_shared<Recorder>();
        auto composer = services::MailComposeViewController::create(outbox);
        composer->setMailComposeDelegate(recorder);
        composer->setToRecipients({"a@example.org"});
        composer->setSubject("Документы");
        composer->setMessageBody("text", false);
        composer->addAttachmentData(core::bytesOf("pdf"), "application/pdf", "doc.pdf");
        composer->view(); // shown
        if (c.send)
            composer->send();
        else
            composer->cancel();
        // Only these cases reach the hand-off; a cancelled or failed one has nothing to hold at
        // the gate and goes straight to its end.
        const bool writes = c.send && c.folderWorks;
        if (writes) {
            EXPECT_TRUE(composer->isSending());
            // Both calls come while the first send is held. A cancel that worked would report
            // Cancelled, and a second send that worked would leave two mails.
            composer->cancel();
            composer->send();
            core::RunLoop::main().runUntilIdle();
            EXPECT_TRUE(recorder->results.empty()) << "nothing told before the mail is written";
            if (c.composerLetGo)
                composer.reset();
        }
        gate.set_value();
        // The pool has to finish first, because the worker's end is what brings the report to the
        // main loop; run the other way round, the loop could go idle before there was anything to
        // deliver.
        core::BackgroundPool::shared().waitUntilIdle();
        core::RunLoop::main().runUntilIdle();
        if (composer)
            composer->send(); // a finished composer reports nothing more
        // Drained a second time, so that a wrongly repeated send would have written its mail and
        // made its report before the checks.
        core::BackgroundPool::shared().waitUntilIdle();
        core::RunLoop::main().runUntilIdle();
        // Comparing whole lists checks the count along with the value: one report, and an error
        // with it only for Failed.
        EXPECT_EQ(recorder->results, std::vector<MailComposeResult>{c.result});
        EXPECT_EQ(recorder->errors, std::vector<bool>{c.result == MailComposeResult::Failed});
        // In the failed case the outbox was removed and never made again, so this counts a missing
        // folder as zero.
        EXPECT_EQ(mails(dir / "outbox").size(), c.written);
        if (writes) {
            ASSERT_TRUE(handedOffOn);
            EXPECT_NE(*handedOffOn, mainThread) << "written and handed off off the main thread";
        }
        // Only a mail that was not sent is reported as saved, with its place.
        if (c.result == MailComposeResult::Saved) {
            ASSERT_TRUE(recorder->saved.has_value());
            EXPECT_TRUE(core::files::isFile(*recorder->saved));
        } else {
            EXPECT_FALSE(recorder->saved.has_value());
        }
    }
    // Takes the loop off this thread again, so that later tests do not inherit its state.
    core::RunLoop::main().resetForTesting();
}

TEST(MailComposer, ShowsAnHtmlBodyAsTheTextAMailProgramWouldShow) {
    // A line break is known in any letter case and with or without a slash, while "<brand>" is
    // dropped as an ordinary tag. Entities are decoded once: "&amp;amp;" becomes "&amp;" and not
    // "&". A lone "&" stays, and a tag that never closes takes the rest of the text with it.
    const struct {
        const char* html;
        const char* shown;
    } cases[] = {
        {"Паспорт<br>Серия 4510<BR/>Номер<br />1", "Паспорт\nСерия 4510\nНомер\n1"},
        {"<br><br>Отправлено из приложения: <a href=https://example.org/app>https://example.org/app</a>",
         "\n\nОтправлено из приложения: https://example.org/app"},
        {"<p>a</p><div>b</div>", "a\nb\n"},
        {"&lt;b&gt; &amp;amp; &quot;x&quot; &#39;y&#39;&nbsp;z", "<b> &amp; \"x\" 'y' z"},
        {"AT&T & co", "AT&T & co"},
        {"<brand>x", "x"},
        {"left <unfinished", "left "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services::MailComposeViewController::readableHtml(c.html), c.shown) << c.html;
}

} // namespace mail_composer
} // namespace
