#include "platform/ui/system/PrintInteractionController.h"

#include "platform/core/Queues.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/CutOffWrite.h"
#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"
#include "support/ui/HostHarness.h"
#include "support/ui/ViewFinder.h"

#include <algorithm>
#include <cairo.h>
#include <cerrno>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace {

using services::PrintInteractionController;

TEST(PrintInteractionController, PrintsJpegAndPngDataOnly) {
    const auto picture = gfx::Image::solid(gfx::Color::white(), {4, 4});
    const auto jpeg = *picture->encodeJpeg(90);
    const auto png = *picture->encodePng();
    const core::Bytes text{'%', 'P', 'D', 'F'};
    EXPECT_TRUE(PrintInteractionController::canPrintData(core::ByteView(jpeg.data(), jpeg.size())));
    EXPECT_TRUE(PrintInteractionController::canPrintData(core::ByteView(png.data(), png.size())));
    EXPECT_FALSE(PrintInteractionController::canPrintData(core::ByteView(text.data(), text.size())));
    EXPECT_FALSE(PrintInteractionController::canPrintData(core::ByteView()));
}

TEST(PrintInteractionController, WritesOnePdfPageOnlyTheUserCanRead) {
    testing_support::TemporaryDirectory dir;
    const auto picture = gfx::Image::solid(gfx::Color::rgb(0, 0, 1), {300, 200});
    const auto first = PrintInteractionController::writePdf(*picture, dir / "print");
    const auto second = PrintInteractionController::writePdf(*picture, dir / "print");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(*first, *second) << "a new file each time";
    const auto bytes = testing_support::readBytes(*first);
    ASSERT_TRUE(bytes.ok());
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_EQ(text.substr(0, 5), "%PDF-");
    EXPECT_NE(text.find("/Count 1"), std::string::npos) << "one page";
    struct stat info {};
    ASSERT_EQ(::stat(first->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(PrintInteractionController::writePdf(*gfx::Image::create(0, 0), dir / "print").ok());
}

// A PDF cut off half way (the process killed) or refused by a full disk is never left under its
// name looking whole; the full disk is the error's cause.
TEST(PrintInteractionController, ACutOffOrRefusedPdfLeavesNoCutFile) {
    auto picture = gfx::Image::create(200, 150);
    std::mt19937 random(11);
    cairo_surface_flush(picture->surface());
    unsigned char* data = cairo_image_surface_get_data(picture->surface());
    const int stride = cairo_image_surface_get_stride(picture->surface());
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200 * 4; ++x)
            data[y * stride + x] = static_cast<unsigned char>(x % 4 == 3 ? 255 : random());
    cairo_surface_mark_dirty(picture->surface());
    const auto shown = [](const core::files::Path& folder) {
        const auto listed = core::files::listNames(folder);
        std::vector<std::string> names;
        for (const auto& name : *listed)
            if (name.front() != '.')
                names.push_back(name);
        return names;
    };

    testing_support::TemporaryDirectory dir;
    ASSERT_TRUE(core::files::createDirectories(dir / "print").ok());
    ASSERT_TRUE(testing_support::runUntilAWriteIsCutOff(
        [&] { (void)PrintInteractionController::writePdf(*picture, dir / "print"); }, 4000));
    EXPECT_EQ(shown(dir / "print"), std::vector<std::string>{}) << "killed half way";

    testing_support::ScopedTmpfs disk(256u << 10);
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk part skipped: " << disk.whyNot();
    ASSERT_TRUE(core::files::createDirectories(disk.path() / "print").ok());
    disk.fillUp();
    const auto written = PrintInteractionController::writePdf(*picture, disk.path() / "print");
    ASSERT_FALSE(written.ok());
    bool diskFull = false;
    for (const core::Error* at = &written.error(); at != nullptr; at = at->underlying.get())
        diskFull = diskFull || at->is(core::kPosixErrorDomain, ENOSPC);
    EXPECT_TRUE(diskFull) << written.error().describe();
    const auto left = core::files::listNames(disk.path() / "print");
    ASSERT_TRUE(left.ok());
    EXPECT_TRUE(left->empty()) << "not even a hidden file is left";
}

TEST(PrintInteractionController, AFailingOrMissingLpIsAnError) {
    testing_support::TemporaryDirectory dir;
    // No such printer: lp (where installed) refuses it; where it is not, starting it fails.
    const auto status =
        PrintInteractionController::runLp("dorvella-no-such-printer", "job", dir / "none.pdf");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error().domain, services::kPrintErrorDomain);
}

// A plain screen at the root of the harness's window, on screen.
std::shared_ptr<ui::ViewController> showPlainRoot(dvtest::HostHarness& platform) {
    auto screen = ui::ViewController::create();
    platform.showRoot(screen);
    dvtest::HostHarness::settle(1);
    return screen;
}

// A sink that holds each job until the test lets it go, so that the job is under way when the
// panel is taken away.
class GatedSink final : public services::PrintSink {
public:
    explicit GatedSink(std::shared_future<void> opened) : m_opened(std::move(opened)) {}
    void printJob(const services::PrintJob& job) override {
        pdf = job.pdf;
        m_opened.wait_for(std::chrono::seconds(10));
    }
    core::files::Path pdf; // read once the pool is idle

private:
    std::shared_future<void> m_opened;
};

// The program goes to the background with the print panel up, which takes the panel off the
// screen while the window holds its screens back (the password cover). Untouched, the panel
// is a Cancel at once; with a job under way, the job ends unseen and what the panel has to say
// (the PDF kept, a failure) comes back in it only once the hold ends. Nothing is presented over
// the hold meanwhile.
TEST(PrintInteractionController, APanelTakenAwayWhileItsJobRunsSaysItsEndOnceTheHoldEnds) {
    const struct {
        const char* name;
        bool printPressed;
        bool folderWorks;
        const char* said; // the start of what the panel says when it comes back; none: it does not
    } cases[] = {
        {"untouched", false, true, nullptr},
        {"kept as a PDF", true, true, "Принтер не найден. PDF-файл сохранён:"},
        {"failed", true, false, "Не удалось напечатать: папка для PDF-файлов недоступна:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dvtest::HostHarness platform;
        const auto screen = showPlainRoot(platform);
        testing_support::TemporaryDirectory dir;
        ASSERT_TRUE(core::files::writeFileAtomically(dir / "blocked", std::string_view("x")).ok());
        PrintInteractionController::setOutboxFolder(c.folderWorks ? dir / "print" : dir / "blocked" / "print");
        std::promise<void> gate;
        const auto sink = std::make_shared<GatedSink>(gate.get_future().share());
        PrintInteractionController::setSinkForTesting(sink);

        const auto printer = PrintInteractionController::sharedPrintController();
        ASSERT_TRUE(printer);
        printer->setPrintingItem(*gfx::Image::solid(gfx::Color::black(), {40, 30})->encodeJpeg(90));
        std::vector<bool> completions;
        printer->presentAnimated(false, [&](bool completed, std::optional<core::Error>) {
            completions.push_back(completed);
        });
        core::BackgroundPool::shared().waitUntilIdle(); // the printer looked for
        dvtest::HostHarness::settle(1);
        const auto panel = printer->panel();
        ASSERT_TRUE(panel);
        const auto navigation = panel->navigationController();
        ASSERT_TRUE(navigation && navigation->presentingViewController());
        if (c.printPressed)
            printer->print();

        // Away: the hold first, then the panel taken off the screen as an outside screen is.
        auto hold = platform.window()->modalHold().hold();
        navigation->dismissViewController(false);
        dvtest::HostHarness::settle(1);
        if (!c.said) {
            EXPECT_EQ(completions, std::vector<bool>{false}) << "a Cancel";
            EXPECT_FALSE(printer->panel());
        } else {
            EXPECT_TRUE(completions.empty()) << "the job runs on";
        }
        gate.set_value();
        core::BackgroundPool::shared().waitUntilIdle();
        dvtest::HostHarness::settle(1);
        EXPECT_FALSE(screen->presentedViewController()) << "nothing over the hold";
        if (c.printPressed && c.folderWorks) {
            EXPECT_TRUE(core::files::isFile(sink->pdf)) << "the PDF kept";
        }

        hold.release();
        dvtest::HostHarness::settle(1);
        if (!c.said) {
            EXPECT_FALSE(screen->presentedViewController());
            continue;
        }
        ASSERT_EQ(screen->presentedViewController(), navigation) << "the panel back";
        const auto texts = dvtest::ViewFinder(*panel).texts();
        const bool says = std::any_of(texts.begin(), texts.end(),
                                      [&](const std::string& t) { return t.starts_with(c.said); });
        EXPECT_TRUE(says) << testing::PrintToString(texts);
        if (c.folderWorks) {
            EXPECT_TRUE(dvtest::ViewFinder(*panel).showsText(std::string(c.said) + "\n" + sink->pdf.string()))
                << testing::PrintToString(texts);
        }
        printer->cancel(); // its Done
        dvtest::HostHarness::settle(1);
        EXPECT_FALSE(screen->presentedViewController());
        EXPECT_EQ(completions.size(), 1u);
        PrintInteractionController::setSinkForTesting(nullptr);
        PrintInteractionController::setOutboxFolder(std::nullopt);
    }
    PrintInteractionController::setSinkForTesting(nullptr);
    PrintInteractionController::setOutboxFolder(std::nullopt);
}

// A sink holding each job, by its name, until the test lets that one go.
class NamedGateSink final : public services::PrintSink {
public:
    NamedGateSink() {
        m_gates["first"];
        m_gates["second"];
    }
    void printJob(const services::PrintJob& job) override {
        std::shared_future<void> gate;
        {
            const std::scoped_lock lock(m_mutex);
            gate = m_gates.at(job.jobName).get_future().share();
        }
        gate.wait_for(std::chrono::seconds(10));
        const std::scoped_lock lock(m_mutex);
        m_pdfs[job.jobName] = job.pdf;
    }
    void open(const std::string& name) {
        const std::scoped_lock lock(m_mutex);
        m_gates.at(name).set_value();
    }
    // The PDF of a job the sink let go; none before.
    std::optional<core::files::Path> pdf(const std::string& name) {
        const std::scoped_lock lock(m_mutex);
        const auto found = m_pdfs.find(name);
        return found == m_pdfs.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::promise<void>> m_gates;
    std::map<std::string, core::files::Path> m_pdfs;
};

// The first panel goes with the background while its job runs; back past the PIN, a second print is
// asked for before the first job ends. Neither end is lost or said twice: each completes its own
// panel once, and the first's panel comes back with what it has to say once no other panel is up,
// whichever ends first.
TEST(PrintInteractionController, ASecondPanelWhileTheFirstJobRunsLosesNeitherEnd) {
    const struct {
        const char* name;
        bool secondPrints;
        bool firstEndsFirst; // the first job ends before the second panel has gone
    } cases[] = {
        {"first ends under the untouched second", false, true},
        {"first ends after the second's Cancel", false, false},
        {"both print, the first ends first", true, true},
        {"both print, the second ends first", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dvtest::HostHarness platform;
        const auto screen = showPlainRoot(platform);
        testing_support::TemporaryDirectory dir;
        PrintInteractionController::setOutboxFolder(dir / "print");
        const auto sink = std::make_shared<NamedGateSink>();
        PrintInteractionController::setSinkForTesting(sink);
        const auto printer = PrintInteractionController::sharedPrintController();
        ASSERT_TRUE(printer);
        std::vector<std::string> ends;
        const auto present = [&](const std::string& name) {
            printer->setPrintInfo({services::PrintInfo::OutputType::General, name, services::PrintInfo::Duplex::None});
            printer->setPrintingItem(*gfx::Image::solid(gfx::Color::black(), {40, 30})->encodeJpeg(90));
            printer->presentAnimated(false, [&ends, name](bool completed, std::optional<core::Error> error) {
                ends.push_back(name + (error ? " failed" : completed ? " done" : " cancelled"));
            });
            dvtest::HostHarness::settle(1);
            return printer->panel();
        };
        // The panel on screen is this one, saying where its job's PDF was kept.
        const auto shownSaysItsPdf = [&](const std::shared_ptr<ui::ViewController>& panel, const std::string& name) {
            const auto pdf = sink->pdf(name);
            return pdf && printer->panel() == panel &&
                   screen->presentedViewController() == panel->navigationController() &&
                   dvtest::ViewFinder(*panel).showsText("Принтер не найден. PDF-файл сохранён:\n" + pdf->string());
        };

        const auto first = present("first");
        ASSERT_TRUE(first);
        printer->print();
        {
            auto away = platform.window()->modalHold().hold();
            first->navigationController()->dismissViewController(false);
            dvtest::HostHarness::settle(1);
        }
        dvtest::HostHarness::settle(1);
        EXPECT_FALSE(screen->presentedViewController()) << "the first job still runs";

        const auto second = present("second");
        ASSERT_TRUE(second);
        ASSERT_EQ(screen->presentedViewController(), second->navigationController());
        if (c.secondPrints)
            printer->print();
        if (c.firstEndsFirst) {
            sink->open("first");
            ASSERT_TRUE(dvtest::HostHarness::waitFor([&] { return sink->pdf("first").has_value(); }, 10));
            dvtest::HostHarness::settle(1);
            EXPECT_EQ(screen->presentedViewController(), second->navigationController()) << "the second stays";
            EXPECT_TRUE(ends.empty()) << testing::PrintToString(ends);
        }
        if (c.secondPrints) {
            sink->open("second");
            ASSERT_TRUE(dvtest::HostHarness::waitFor([&] { return shownSaysItsPdf(second, "second"); }, 10));
        }
        printer->cancel(); // the second's Cancel, or its Done
        dvtest::HostHarness::settle(1);
        EXPECT_EQ(ends, std::vector<std::string>{c.secondPrints ? "second done" : "second cancelled"});
        if (!c.firstEndsFirst) {
            EXPECT_FALSE(screen->presentedViewController()) << "nothing to say yet";
            sink->open("first");
        }
        ASSERT_TRUE(dvtest::HostHarness::waitFor([&] { return shownSaysItsPdf(first, "first"); }, 10))
            << "the first's panel back with its end";
        printer->cancel(); // its Done
        dvtest::HostHarness::settle(1);
        core::BackgroundPool::shared().waitUntilIdle();
        dvtest::HostHarness::settle(1);
        EXPECT_FALSE(screen->presentedViewController());
        ASSERT_EQ(ends.size(), 2u) << testing::PrintToString(ends);
        EXPECT_EQ(ends[1], "first done") << "once, after the second";
        EXPECT_TRUE(core::files::isFile(*sink->pdf("first"))) << "the PDF it names is there";
        PrintInteractionController::setSinkForTesting(nullptr);
        PrintInteractionController::setOutboxFolder(std::nullopt);
    }
}

// A panel asked for behind the password cover (the scan read ended as the window went away) shows
// only once the hold ends, over the screen that asked.
TEST(PrintInteractionController, APanelAskedForWhileTheWindowIsHeldShowsAfterTheHold) {
    dvtest::HostHarness platform;
    const auto screen = showPlainRoot(platform);
    const auto cover = ui::ViewController::create();
    auto away = platform.window()->modalHold().hold();
    screen->presentViewController(cover, false);
    dvtest::HostHarness::settle(1);
    ASSERT_EQ(screen->presentedViewController(), cover);
    const auto printer = PrintInteractionController::sharedPrintController();
    ASSERT_TRUE(printer);
    printer->setPrintingItem(*gfx::Image::solid(gfx::Color::black(), {40, 30})->encodeJpeg(90));
    int completions = 0;
    printer->presentAnimated(false, [&](bool, std::optional<core::Error>) { ++completions; });
    dvtest::HostHarness::settle(1);
    EXPECT_FALSE(cover->presentedViewController()) << "nothing over the cover";
    // Past the PIN: the cover goes, then the hold ends.
    cover->dismissViewController(false);
    dvtest::HostHarness::settle(1);
    away.release();
    dvtest::HostHarness::settle(1);
    ASSERT_TRUE(printer->panel());
    EXPECT_EQ(screen->presentedViewController(), printer->panel()->navigationController());
    printer->cancel();
    dvtest::HostHarness::settle(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(screen->presentedViewController());
}

} // namespace
