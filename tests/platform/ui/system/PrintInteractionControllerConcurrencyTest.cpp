/*
 * Checks that a print job started from the panel works on its own copy of the picture and folder
 * while the main thread changes both. Each case presents the panel, presses Print, makes its
 * changes at once, then waits for the pool and lets the main thread settle before looking at what
 * the sink received. The sink and the outbox folder are set on the controller's class and not on
 * one object, so each case sets them at its start and clears them at its end.
 */
#include "platform/ui/system/PrintInteractionController.h"

#include "platform/core/Queues.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/FileTestSupport.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <vector>

namespace {
namespace print_concurrency {

using services::PrintInteractionController;

// Takes the jobs on the pool's worker, as they come.
class RecordingSink final : public services::PrintSink {
public:
    void printJob(const services::PrintJob& job) override {
        const std::lock_guard lock(m_mutex);
        // The job is copied, so the test can look at it after the controller has finished with its
        // own.
        m_jobs.push_back(job);
    }
    std::vector<services::PrintJob> jobs() const {
        // Returns a copy made under the lock, so the caller's list cannot change while it is being
        // read.
        const std::lock_guard lock(m_mutex);
        return m_jobs;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<services::PrintJob> m_jobs;
};

// While a job is on the pool, the main thread sets another picture and another outbox folder, and
// the password lock takes the panel off the screen: the job prints the picture it was given at
// Print into the folder asked then, and the panel, back once the lock's hold ends, says where.
TEST(PrintInteractionControllerConcurrency, AJobUnderWayKeepsWhatItWasGivenWhileTheMainThreadGoesOn) {
    const struct {
        const char* what;
        bool changesThePicture;
        bool changesTheFolder;
        bool takenAway;
    } cases[] = {
        {"another picture set", true, false, false},
        {"another folder set", false, true, false},
        {"taken away by the lock", false, false, true},
        {"all at once", true, true, true},
    };
    // The pictures differ in size and colour, so their JPEG bytes differ and comparing the data
    // tells which one was printed.
    const auto first = *gfx::Image::solid(gfx::Color::black(), {300, 200})->encodeJpeg(90);
    const auto second = *gfx::Image::solid(gfx::Color::white(), {30, 20})->encodeJpeg(90);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dvtest::HostHarness platform;
        const auto screen = ui::ViewController::create();
        platform.showRoot(screen);
        testing_support::TemporaryDirectory dir;
        const auto sink = std::make_shared<RecordingSink>();
        PrintInteractionController::setSinkForTesting(sink);
        PrintInteractionController::setOutboxFolder(dir / "print");
        const auto printer = PrintInteractionController::sharedPrintController();
        ASSERT_TRUE(printer);
        printer->setPrintingItem(first);
        std::vector<bool> completions;
        printer->presentAnimated(false, [&](bool completed, std::optional<core::Error>) {
            completions.push_back(completed);
        });
        dvtest::HostHarness::settle(1);
        const auto panel = printer->panel();
        ASSERT_TRUE(panel);
        const auto navigation = panel->navigationController();

        printer->print();
        // Nothing holds the job here: it may be waiting, running or done when these changes come,
        // and the result must be the same each time.
        if (c.changesThePicture)
            printer->setPrintingItem(second);
        if (c.changesTheFolder)
            PrintInteractionController::setOutboxFolder(dir / "elsewhere");
        // Declared outside the block, so that the hold outlasts the dismissal and ends only at the
        // reset below.
        std::optional<ui::ModalHold::Token> hold;
        if (c.takenAway) {
            // The hold comes before the dismissal; the other way round, the panel could come back
            // before the window was held.
            hold.emplace(platform.window()->modalHold().hold());
            navigation->dismissViewController(false);
        }
        // The job ends on the pool and its outcome is then taken in on the main thread, still
        // under the hold. Only after the reset does the second settle let a panel taken away
        // return.
        core::BackgroundPool::shared().waitUntilIdle();
        dvtest::HostHarness::settle(1);
        hold.reset();
        dvtest::HostHarness::settle(1);

        const auto jobs = sink->jobs();
        ASSERT_EQ(jobs.size(), 1u);
        // Must be the first picture even where the second was set right after Print; the folder
        // below follows the same rule.
        EXPECT_EQ(jobs[0].data, first);
        EXPECT_EQ(jobs[0].pdf.parent_path(), dir / "print");
        EXPECT_TRUE(core::files::isFile(jobs[0].pdf));
        EXPECT_TRUE(completions.empty()) << "the panel says where the PDF is kept until Done";
        EXPECT_EQ(screen->presentedViewController(), navigation) << "the panel shown";
        printer->cancel(); // its Done
        dvtest::HostHarness::settle(1);
        // One entry, and true: having the panel taken away must not have counted as a Cancel.
        EXPECT_EQ(completions, std::vector<bool>{true});
        PrintInteractionController::setSinkForTesting(nullptr);
        PrintInteractionController::setOutboxFolder(std::nullopt);
    }
}

} // namespace print_concurrency
} // namespace
