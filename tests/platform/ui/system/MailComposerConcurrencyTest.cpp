#include "platform/core/Bytes.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "support/FileTestSupport.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace mail_composer_concurrency {

using services::MailComposeResult;
using services::MailMessage;
using services::MailOutbox;

std::vector<std::string> mailTexts(const std::filesystem::path& folder) {
    std::vector<std::string> texts;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".eml") {
                std::ifstream in(entry.path(), std::ios::binary);
                texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
    return texts;
}

// Whether the mail's text holds the body (written in base64, one line for a short one).
bool holdsBody(const std::string& mail, const std::string& body) {
    return mail.find(core::base64Encode(core::bytesOf(body))) != std::string::npos;
}

class Recorder : public services::MailComposeDelegate {
public:
    std::vector<MailComposeResult> results;
    void mailComposeControllerDidFinish(services::MailComposeViewController&, MailComposeResult result,
                                        const std::optional<core::Error>&) override {
        results.push_back(result);
    }
};

// A small scan's worth of attachment, so that the write lasts while the main thread works on.
core::Bytes scan(char fill) {
    return core::Bytes(std::size_t{256} << 10, static_cast<std::uint8_t>(fill));
}

// While the mail is written on the pool, the main thread edits the composer's message (before the
// write has read it all, and after it is done with it but before its end is told), and the
// password lock takes the composer off the screen and lets it go. The mail holds the message as
// sent, the composer the edits, and the delegate hears once that it was saved.
TEST(MailComposerConcurrency, TheMessageEditedAndTheComposerLetGoWhileTheMailIsWritten) {
    core::RunLoop::main().resetForTesting();
    core::RunLoop::main().bindToCurrentThread();
    testing_support::TemporaryDirectory dir;
    MailOutbox outbox;
    const struct {
        const char* what;
        bool editsWhileRead;
        bool editsOnceHandedOff;
        bool letGo;
    } cases[] = {
        {"edited while the write reads it", true, false, false},
        {"edited once it is handed off", false, true, false},
        {"let go by the lock", false, false, true},
        {"edited, then let go", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            std::filesystem::remove_all(dir / "outbox");
            outbox.setFolder(dir / "outbox");
            // Told from the worker, read with no ordering: the main thread's edits stay unordered with the write.
            std::atomic<bool> handedOff{false};
            outbox.setHandOff([&handedOff](const core::files::Path&) {
                handedOff.store(true, std::memory_order_relaxed);
                return false;
            });
            auto recorder = std::make_shared<Recorder>();
            auto composer = services::MailComposeViewController::create(outbox);
            composer->setMailComposeDelegate(recorder);
            composer->setToRecipients({"a@example.org"});
            composer->setSubject("Sent subject");
            composer->setMessageBody("Sent body", false);
            composer->addAttachmentData(scan('s'), "image/jpeg", "scan.jpg");
            composer->send();
            ASSERT_TRUE(composer->isSending());
            if (c.editsWhileRead) {
                composer->setSubject("Edited subject");
                composer->setMessageBody("Edited body", false);
                composer->addAttachmentData(scan('e'), "image/jpeg", "edited.jpg");
            }
            if (c.editsOnceHandedOff) {
                while (!handedOff.load(std::memory_order_relaxed))
                    std::this_thread::yield();
                // The worker lets the message go after it hands the mail off: the main thread works
                // on a while (counted turns, not yields: on busy cores a yield can last a time slice).
                std::atomic<int> turns{0};
                while (turns.fetch_add(1, std::memory_order_relaxed) < 100000 * (round + 1)) {
                }
                composer->setSubject("Edited subject");
                composer->setMessageBody("Edited body", false);
            }
            if (c.letGo)
                composer.reset();
            core::BackgroundPool::shared().waitUntilIdle();
            core::RunLoop::main().runUntilIdle();

            EXPECT_EQ(recorder->results, std::vector<MailComposeResult>{MailComposeResult::Saved});
            const auto texts = mailTexts(dir / "outbox");
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NE(texts[0].find("Sent subject"), std::string::npos);
            EXPECT_TRUE(holdsBody(texts[0], "Sent body"));
            EXPECT_EQ(texts[0].find("Edited"), std::string::npos);
            EXPECT_FALSE(holdsBody(texts[0], "Edited body"));
            EXPECT_EQ(texts[0].find("edited.jpg"), std::string::npos);
            if (composer && (c.editsWhileRead || c.editsOnceHandedOff)) {
                EXPECT_EQ(composer->message().subject, "Edited subject");
                EXPECT_EQ(composer->message().body, "Edited body");
            }
        }
    }
    core::RunLoop::main().resetForTesting();
}

// Mails written from several threads at once (two composers sending, a worker's own mail) are
// each whole, from the user at this host, in a file of their own.
TEST(MailOutboxConcurrency, MailsWrittenFromSeveralThreadsAtOnceAreEachWhole) {
    testing_support::TemporaryDirectory dir;
    MailOutbox outbox;
    outbox.setFolder(dir / "outbox");
    constexpr int kThreads = 4;
    constexpr int kMailsEach = 5;
    std::vector<std::thread> senders;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < kMailsEach; ++i) {
                MailMessage message;
                message.toRecipients = {"a@example.org"};
                message.subject = "Mail " + std::to_string(t * kMailsEach + i) + " end";
                message.body = "Body " + std::to_string(t * kMailsEach + i);
                if (!outbox.send(message).ok())
                    ++failures;
            }
        });
    for (auto& sender : senders)
        sender.join();
    EXPECT_EQ(failures.load(), 0);
    const auto texts = mailTexts(dir / "outbox");
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(kThreads * kMailsEach));
    const std::string from = "From: " + MailOutbox::senderAddress();
    std::vector<bool> seen(kThreads * kMailsEach, false);
    for (const auto& text : texts) {
        EXPECT_NE(text.find(from), std::string::npos) << text.substr(0, 300);
        const auto at = text.find("Subject: Mail ");
        ASSERT_NE(at, std::string::npos);
        const int number = std::stoi(text.substr(at + 14));
        ASSERT_GE(number, 0);
        ASSERT_LT(number, kThreads * kMailsEach);
        EXPECT_FALSE(seen[static_cast<std::size_t>(number)]) << number;
        seen[static_cast<std::size_t>(number)] = true;
        EXPECT_TRUE(holdsBody(text, "Body " + std::to_string(number)));
    }
}

} // namespace mail_composer_concurrency
} // namespace
