#pragma once

#include "model/account/DAccount.h"
#include "model/account/DAccountBackup.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "model/store/PPassword.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "support/FileTestSupport.h"

#include <cairo.h>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace accounttest {

using TemporaryDirectory = testing_support::TemporaryDirectory;

// The main loop bound to the test's thread, empty before and after each test.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // Lets the queue finish what it was given, then runs the answers it posted.
    static void settle(core::SerialQueue& queue) {
        queue.drain();
        core::RunLoop::main().runUntilIdle();
    }
};

// What one completion received, and how often it was called.
template <class R> struct Answer {
    int calls{0};
    R result{};
    std::optional<core::Error> error;

    auto recorder() {
        return [this](R value, std::optional<core::Error> e) {
            ++calls;
            result = std::move(value);
            error = std::move(e);
        };
    }
};

// A picture of random pixels, which compresses badly: its file is about as large as its pixels.
inline model::DImage::Picture noisyPicture(unsigned seed, int width, int height) {
    auto image = gfx::Image::create(width, height);
    std::mt19937 random(seed);
    cairo_surface_flush(image->surface());
    unsigned char* data = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x)
            data[y * stride + x] = static_cast<unsigned char>(x % 4 == 3 ? 255 : random());
    cairo_surface_mark_dirty(image->surface());
    return image;
}

// What an account's backups report, either service: how many ended, the last one's outcome, and how
// many progress reports came.
class BackupReports final : public model::DAccountBackupDelegate {
public:
    void accountDoingICloudBackup(model::DAccount&, bool) override {}
    void accountDoingDropboxBackup(model::DAccount&, bool) override {}
    void accountDidCompleteICloudBackup(model::DAccount&, std::optional<double> result,
                                        std::optional<core::Error> e) override {
        done(result, std::move(e));
    }
    void accountDidCompleteDropboxBackup(model::DAccount&, std::optional<double> result,
                                         std::optional<core::Error> e) override {
        done(result, std::move(e));
    }
    void accountDidReceiveICloudBackupProgress(model::DAccount&, float) override { ++progressReports; }
    void accountDidReceiveDropboxBackupProgress(model::DAccount&, float) override { ++progressReports; }

    int completions{0};
    int progressReports{0};
    bool succeeded{false};
    std::optional<core::Error> error;

private:
    void done(std::optional<double> result, std::optional<core::Error> e) {
        ++completions;
        succeeded = result.has_value();
        error = std::move(e);
    }
};

// A registry over a fresh documents directory, with the helpers every account test needs. The
// queues are drained before the registry goes, so no work outlives the test.
class DomainTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        domain = model::Domain::create(documents.path());
    }
    void TearDown() override {
        domain->queue()->drain();
        domain->secondaryQueue()->drain();
        core::RunLoop::main().runUntilIdle();
        domain.reset();
        MainLoopTest::TearDown();
    }

    void settle() { MainLoopTest::settle(*domain->queue()); }

    // Signs up through the registry and answers the new signed-in account.
    std::shared_ptr<model::DAccount> signUp(const model::PPassword& password) {
        Answer<std::optional<bool>> answer;
        domain->signUpWithPassword(password, answer.recorder());
        settle();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.result, std::optional<bool>(true));
        EXPECT_FALSE(answer.error) << answer.error->describe();
        return domain->signedInAccount();
    }

    Answer<bool> signIn(const std::shared_ptr<model::DAccount>& account, const std::string& password) {
        Answer<bool> answer;
        account->signInWithPassword(password, answer.recorder());
        settle();
        EXPECT_EQ(answer.calls, 1);
        return answer;
    }

    // Adds the documents to the default folder and saves it as a screen does.
    void addDocuments(const std::shared_ptr<model::DAccount>& account,
                      const std::vector<std::shared_ptr<model::DDocument>>& documents) {
        const auto folder = account->user()->folders().front();
        folder->addDocuments(documents);
        Answer<bool> saved;
        folder->saveWithCompletion(saved.recorder());
        settle();
        ASSERT_EQ(saved.calls, 1);
        ASSERT_TRUE(saved.result) << (saved.error ? saved.error->describe() : "");
    }

    static model::DImage::Picture picture(double red) {
        return gfx::Image::solid(gfx::Color{red, 0.5, 0.25, 1.0}, gfx::Size{8, 6});
    }

    std::size_t imageFileCount(const std::shared_ptr<model::DAccount>& account) const {
        auto names =
            core::files::listNames(model::DAccount::imageStoreURLWithAccountURL(account->accountURL()));
        return names.ok() ? names->size() : 0;
    }

    TemporaryDirectory documents;
    std::shared_ptr<model::Domain> domain;
};

} // namespace accounttest
