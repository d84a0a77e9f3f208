#include "ScansFlowSupport.h"
#include "foundation/core/LocalizedStrings.h"
#include "platform/core/Queues.h"
#include "platform/gfx/Screen.h"
#include "platform/services/MailOutbox.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/system/PrintInteractionController.h"
#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"
#include "support/ui/PictureTest.h"
#include "support/ui/ViewFinder.h"
#include "viewing/DisplayScanGalleryViewController.h"
#include "viewing/ZFImageGalleryPage.h"

#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using apptest::StackHarness;
using viewingtest::ScansFlow;

class RecordingPrintSink final : public services::PrintSink {
public:
    void printJob(const services::PrintJob& job) override { jobs.push_back(job); }
    std::vector<services::PrintJob> jobs;
};

TEST(DisplayScanGallery, ResizeShrinksOnlyScansLargerThanTheScreenBothWays) {
    const gfx::Size screen{320, 480};
    const struct {
        int width, height;
        gfx::Size expected;
        int pixelWidth; // at the screen scale of 2
    } cases[] = {
        {2448, 3264, {384, 512}, 768},
        {3264, 2448, {768, 576}, 1536},
        {300, 3000, {300, 3000}, 300},
        {500, 500, {500, 500}, 500},
        // Shown at 768 x 576 points, 1536 pixels wide: more than it has, so its own pixels.
        {1200, 900, {768, 576}, 1200},
    };
    StackHarness stack;
    ASSERT_EQ(gfx::Screen::main().scale(), 2.0);
    for (const auto& c : cases) {
        const auto picture = gfx::Image::create(c.width, c.height);
        const auto shown = DisplayScanGalleryViewController::resizeImage(picture, screen);
        ASSERT_TRUE(shown);
        EXPECT_NEAR(shown->width(), c.expected.width, 0.5) << c.width << "x" << c.height;
        EXPECT_NEAR(shown->height(), c.expected.height, 0.5) << c.width << "x" << c.height;
        EXPECT_EQ(shown->pixelWidth(), c.pixelWidth) << c.width << "x" << c.height;
        if (c.expected.width == c.width) {
            EXPECT_EQ(shown, picture) << "unchanged, not redrawn";
        }
        if (c.pixelWidth == c.width) {
            EXPECT_EQ(shown->surface(), picture->surface()) << "its own pixels, not a copy";
        }
    }
}

TEST(DisplayScanGallery, AScanDecodedOnlyAsLargeAsItIsShownLooksTheSame) {
    const gfx::Size screen{320, 480};
    const struct {
        int width, height;
        int decodedWidth; // pixels of the smaller decode, at the screen scale of 2
    } cases[] = {
        {1632, 1224, 1632}, // shown 768 x 576 points, 1536 pixels wide: nothing smaller covers
        {3264, 2448, 1632}, // shown 768 x 576 points: half
        {2448, 3264, 918},  // shown 384 x 512 points, 768 x 1024 pixels: three eighths
        {600, 400, 600},    // not shrunk at all: decoded whole
    };
    StackHarness stack;
    const double scale = gfx::Screen::main().scale();
    ASSERT_EQ(scale, 2.0);
    for (const auto& c : cases) {
        const auto jpeg = viewingtest::pageJpeg(c.width, c.height, 90);
        const auto whole = gfx::Image::decode(jpeg);
        const auto smaller =
            gfx::decodeCovering(jpeg, 1.0, DisplayScanGalleryViewController::decodeCover(screen, scale));
        ASSERT_TRUE(whole.ok() && smaller.ok());
        EXPECT_EQ((*smaller)->pixelWidth(), c.decodedWidth) << c.width << "x" << c.height;
        const auto expected = DisplayScanGalleryViewController::resizeImage(*whole, screen);
        const auto shown = DisplayScanGalleryViewController::resizeImage(*smaller, screen);
        EXPECT_NEAR(shown->width(), expected->width(), 0.5) << c.width << "x" << c.height;
        EXPECT_NEAR(shown->height(), expected->height(), 0.5) << c.width << "x" << c.height;
        ASSERT_EQ(shown->pixelWidth(), expected->pixelWidth()) << c.width << "x" << c.height;
        ASSERT_EQ(shown->pixelHeight(), expected->pixelHeight()) << c.width << "x" << c.height;
        EXPECT_LT(viewingtest::meanDifference(*shown, *expected), 3.0) << c.width << "x" << c.height;
    }
}

// The viewer opened from the scans page by a tap on a thumbnail.
struct Viewer {
    explicit Viewer(std::size_t scans, int row, gfx::Idiom idiom = gfx::Idiom::Phone,
                    const char* language = "ru")
        : flow(scans, idiom, language) {
        services::PhotoAlbum::shared().setFolder(dir.path() / "album");
        services::MailOutbox::shared().setFolder(dir.path() / "outbox");
        services::PrintInteractionController::setOutboxFolder(dir.path() / "print");
        services::PrintInteractionController::setSinkForTesting(sink);
        services::Pasteboard::general().resetForTesting();
        flow.tap(viewingtest::itemCentreInWindow(*flow.page->collectionView(), row));
        viewer = std::dynamic_pointer_cast<DisplayScanGalleryViewController>(
            flow.stack.navigation()->topViewController());
    }
    ~Viewer() {
        services::PhotoAlbum::shared().setFolder(std::nullopt);
        services::PhotoAlbum::shared().setFailureForTesting(std::nullopt);
        services::MailOutbox::shared().setFolder(std::nullopt);
        services::PrintInteractionController::setOutboxFolder(std::nullopt);
        services::PrintInteractionController::setSinkForTesting(nullptr);
        services::PrintInteractionController::setPrintingAvailable(true);
    }
    void chooseFromSaveSheet(const std::string& title) {
        viewer->saveScanButtonTap();
        flow.settle();
        ASSERT_TRUE(viewer->saveSheet());
        viewer->saveSheet()->pressButton(viewer->saveSheet()->indexOfButtonWithTitle(title));
        flow.settle();
    }
    std::vector<std::filesystem::path> files(const std::string& folder) const {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(dir.path() / folder))
            for (const auto& entry : std::filesystem::directory_iterator(dir.path() / folder))
                found.push_back(entry.path());
        return found;
    }

    testing_support::TemporaryDirectory dir;
    std::shared_ptr<RecordingPrintSink> sink = std::make_shared<RecordingPrintSink>();
    ScansFlow flow;
    std::shared_ptr<DisplayScanGalleryViewController> viewer;
};

TEST(DisplayScanGallery, AThumbnailOpensTheViewerAtItsScanWithItsCountInTheTitle) {
    Viewer opened(5, 2);
    ASSERT_TRUE(opened.viewer);
    EXPECT_EQ(opened.viewer->imageIndex(), 2);
    EXPECT_EQ(opened.viewer->title(), "3 из 5");
    ASSERT_TRUE(opened.viewer->currentPage());
    EXPECT_TRUE(opened.viewer->currentPage()->hasImage());
    EXPECT_FALSE(opened.viewer->previousPage());
    EXPECT_FALSE(opened.viewer->nextPage());

    // A swipe to the left brings the next scan; the page left behind is the only other one alive.
    const auto& pager = *opened.viewer->scrollView();
    const gfx::Point middle = dvtest::Driver::centreInWindow(pager);
    opened.flow.stack.host().drag(middle, {middle.x - 250, middle.y}, 0.15);
    opened.flow.settle();
    EXPECT_EQ(opened.viewer->imageIndex(), 3);
    EXPECT_EQ(opened.viewer->title(), "4 из 5");
    EXPECT_TRUE(opened.viewer->currentPage()->hasImage());
    EXPECT_FALSE(opened.viewer->nextPage());
    EXPECT_EQ(dvtest::ViewFinder(opened.viewer->scrollView()).allOfClass<ZFImageGalleryPage>().size(), 2u);
}

TEST(DisplayScanGallery, TheNextScanIsReadyBeforeTheSwipeAndAllGoWhenTheViewerCloses) {
    Viewer opened(6, 2);
    ASSERT_TRUE(opened.viewer);
    // Both neighbours were read while the scan in view was looked at.
    EXPECT_TRUE(opened.viewer->cachedImage(3).has_value());
    EXPECT_TRUE(opened.viewer->cachedImage(1).has_value());

    // The swipe itself shows the next scan: nothing has been read during it.
    const auto& pager = *opened.viewer->scrollView();
    const gfx::Point middle = dvtest::Driver::centreInWindow(pager);
    opened.flow.stack.host().drag(middle, {middle.x - 250, middle.y}, 0.15);
    const auto& next =
        opened.viewer->imageIndex() == 3 ? opened.viewer->currentPage() : opened.viewer->nextPage();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->hasImage());
    EXPECT_FALSE(next->activityIndicator()->isAnimating());
    opened.flow.settle();
    EXPECT_EQ(opened.viewer->imageIndex(), 3);
    EXPECT_TRUE(opened.viewer->cachedImage(4).has_value()) << "the one after is read in its turn";

    // Closed by Escape, as by the back button's pop: nothing decoded stays, and the viewer itself
    // is gone.
    std::weak_ptr<DisplayScanGalleryViewController> closed = opened.viewer;
    std::weak_ptr<const gfx::Image> shown = opened.viewer->currentPage()->imageView()->image();
    ASSERT_FALSE(shown.expired());
    opened.flow.stack.host().pressKey(ui::Key::Escape);
    opened.flow.settle();
    EXPECT_NE(opened.flow.stack.navigation()->topViewController(), opened.viewer);
    EXPECT_EQ(opened.viewer->imageCache().size(), 0u);
    opened.viewer.reset();
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(shown.expired());
}

TEST(DisplayScanGallery, TheLastScanHasNoNextPageAndATapHidesAndShowsTheBars) {
    Viewer opened(3, 2);
    ASSERT_TRUE(opened.viewer);
    const auto& pager = *opened.viewer->scrollView();
    const gfx::Point middle = dvtest::Driver::centreInWindow(pager);
    opened.flow.stack.host().drag(middle, {middle.x - 250, middle.y}, 0.15);
    opened.flow.settle();
    EXPECT_EQ(opened.viewer->imageIndex(), 2);
    EXPECT_FALSE(opened.viewer->nextPage());

    EXPECT_FALSE(opened.viewer->areBarsHidden());
    opened.flow.tap(middle);
    EXPECT_TRUE(opened.viewer->areBarsHidden());
    opened.flow.tap(middle);
    EXPECT_FALSE(opened.viewer->areBarsHidden());
}

// A double tap zooms to three times the fitted size about the tapped spot of the scan: the spot
// stays under the finger as far as the scan reaches, a tap beside the scan takes its nearest edge,
// and the page never shows past the scan's edges. A second double tap fits the scan again, centred.
TEST(DisplayScanGallery, ADoubleTapZoomsToThreeTimesTheFittedSizeAndBack) {
    Viewer opened(1, 0);
    ASSERT_TRUE(opened.viewer);
    auto& page = *opened.viewer->currentPage();
    ASSERT_TRUE(page.hasImage());
    const double fitted = page.zoomScale();
    EXPECT_EQ(fitted, page.minimumZoomScale());
    const gfx::Rect fittedFrame = page.imageView()->frame();
    const gfx::Rect pageBox = page.bounds();
    ASSERT_LT(fittedFrame.height(), pageBox.height() - 100) << "a scan shorter than the page";
    ASSERT_GT(3 * fittedFrame.height(), pageBox.height()) << "and taller than it at three times";
    // A point of the page at a spot of the scan (fractions of its width and height), in the window.
    const auto inWindow = [&](double u, double v) {
        const gfx::Rect frame = page.imageView()->frame();
        return page.convertPointToView({frame.x() + u * frame.width(), frame.y() + v * frame.height()},
                                       nullptr);
    };
    // Just under the scan, above the toolbar.
    const gfx::Point below = page.convertPointToView({fittedFrame.midX(), fittedFrame.maxY() + 10}, nullptr);
    struct Tap {
        const char* where;
        gfx::Point tap;
        gfx::Point spot; // of the scan, expected under `tap` after the zoom
        // Across, the spot stays under the finger: the fitted scan fills the page's width. Down,
        // it stays too, or else the scan's top (bottom) edge meets the page's.
        enum Down { Stays, TopEdge, BottomEdge } down;
    };
    using enum Tap::Down;
    const Tap taps[] = {
        {"the middle", inWindow(0.5, 0.5), {0.5, 0.5}, Stays},
        {"left of the middle, above it", inWindow(0.3, 0.4), {0.3, 0.4}, Stays},
        {"right, below the middle", inWindow(0.8, 0.6), {0.8, 0.6}, Stays},
        {"near the top left corner", inWindow(0.05, 0.05), {0.05, 0.05}, TopEdge},
        {"beside the scan, under it", below, {0.5, 1}, BottomEdge},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.where);
        opened.flow.stack.host().doubleTap(t.tap);
        opened.flow.settle();
        EXPECT_NEAR(page.zoomScale(), 3 * fitted, 1e-9);
        const gfx::Rect frame = page.imageView()->frame();
        const gfx::Rect shown = page.bounds();
        EXPECT_LE(frame.x(), shown.x() + 0.5) << "nothing past the scan's left edge";
        EXPECT_GE(frame.maxX(), shown.maxX() - 0.5) << "nor past its right edge";
        EXPECT_LE(frame.y(), shown.y() + 0.5) << "nor above it";
        EXPECT_GE(frame.maxY(), shown.maxY() - 0.5) << "nor below it";
        const gfx::Point spot = inWindow(t.spot.x, t.spot.y);
        EXPECT_NEAR(spot.x, t.tap.x, 1);
        if (t.down == Stays) {
            EXPECT_NEAR(spot.y, t.tap.y, 1);
        } else if (t.down == TopEdge) {
            EXPECT_NEAR(frame.y(), shown.y(), 0.5) << "the scan's top at the page's";
        } else {
            EXPECT_NEAR(frame.maxY(), shown.maxY(), 0.5) << "the scan's bottom at the page's";
        }
        opened.flow.stack.host().doubleTap(t.tap);
        opened.flow.settle();
        EXPECT_NEAR(page.zoomScale(), fitted, 1e-9);
        EXPECT_EQ(page.imageView()->frame(), fittedFrame) << "fitted and centred again";
        EXPECT_EQ(page.contentOffset(), (gfx::Point{0, 0}));
    }
}

// Ctrl and the wheel zoom about the pointer; at every step a picture smaller than the page stays
// in its middle, not at the corner the zoom scales it from.
TEST(DisplayScanGallery, AWheelZoomKeepsAPictureSmallerThanThePageCentred) {
    StackHarness stack;
    const auto page = ZFImageGalleryPage::create(gfx::Rect(0, 0, 320, 480));
    page->setImage(gfx::Image::solid(gfx::Color::rgb(0.2, 0.4, 0.6), {400, 200}), false);
    page->layoutIfNeeded();
    const gfx::Rect box = page->bounds();
    const auto expectCentred = [&](const char* step) {
        const gfx::Rect shown = page->imageView()->frame();
        if (shown.width() < box.width()) {
            EXPECT_NEAR(shown.midX(), box.width() / 2, 1) << step;
        }
        if (shown.height() < box.height()) {
            EXPECT_NEAR(shown.midY(), box.height() / 2, 1) << step;
        }
    };
    expectCentred("fitted");
    const double fitted = page->zoomScale();
    const struct {
        double dy;
        const char* step;
    } turns[] = {{40, "out at the fitted size"}, {-120, "in"},
                 {-120, "further in"},           {120, "out"},
                 {600, "out to the smallest"},   {40, "out past the smallest"}};
    for (const auto& turn : turns) {
        page->scrollWheel(ui::ScrollEvent{{40, 60}, 0, turn.dy, true});
        expectCentred(turn.step);
    }
    EXPECT_NEAR(page->zoomScale(), fitted, 1e-9);
}

// The zoom keys zoom the scan in view by the wheel's notches: "+" (Shift and "=", or the
// keypad's) and "=" in, "-" out, with Ctrl or without; Alt and other keys leave it. At the fitted
// size "-" goes no further and the scan stays in the middle of the screen.
TEST(DisplayScanGallery, TheZoomKeysZoomByTheWheelsNotches) {
    Viewer opened(2, 0);
    ASSERT_TRUE(opened.viewer);
    auto& page = *opened.viewer->currentPage();
    ASSERT_TRUE(page.hasImage());
    const double fitted = page.zoomScale();
    const gfx::Rect fittedFrame = page.imageView()->frame();
    ASSERT_LT(fittedFrame.height(), page.bounds().height() - 100) << "a scan shorter than the page";
    using ui::Key;
    const ui::KeyPress minus{Key::Character, '-'};
    const struct {
        const char* what;
        ui::KeyPress press;
        int notches; // from the fitted size, after the press
    } presses[] = {
        {"+", {Key::Character, '=', false, true}, 1},
        {"keypad +", {Key::Character, '+'}, 2},
        {"Ctrl+=", {Key::Character, '=', true}, 3},
        {"=", {Key::Character, '='}, 4},
        {"Ctrl+-", {Key::Character, '-', true}, 3},
        {"-", minus, 2},
        {"Alt+=", {Key::Character, '=', false, false, true}, 2},
        {"a letter", {Key::Character, 'q'}, 2},
        {"-", minus, 1},
        {"-", minus, 0},
        {"- at the fitted size", minus, 0},
    };
    for (const auto& p : presses) {
        opened.flow.stack.host().key(p.press);
        opened.flow.settle();
        EXPECT_NEAR(page.zoomScale(), fitted * std::pow(ui::ScrollView::kZoomStep, p.notches), 1e-9)
            << p.what;
    }
    EXPECT_EQ(page.imageView()->frame(), fittedFrame);
}

TEST(DisplayScanGallery, SaveCopyPrintAndMailTheScanInView) {
    Viewer opened(2, 1);
    opened.chooseFromSaveSheet("Сохранить в фотоальбом");
    ASSERT_EQ(opened.files("album").size(), 1u);
    const auto saved = gfx::Image::load(opened.files("album")[0]);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ((*saved)->pixelWidth(), 650) << "the whole scan, not the shrunk one";

    opened.chooseFromSaveSheet("Скопировать в буфер обмена");
    const auto copied =
        services::Pasteboard::general().data(DisplayScanGalleryViewController::kJpegPasteboardType);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(
        services::PrintInteractionController::canPrintData(core::ByteView(copied->data(), copied->size())));

    opened.chooseFromSaveSheet("Напечатать");
    auto printer = services::PrintInteractionController::sharedPrintController();
    ASSERT_TRUE(printer->panel());
    printer->print();
    core::BackgroundPool::shared().waitUntilIdle(); // printed off the main thread
    opened.flow.settle();
    ASSERT_EQ(opened.sink->jobs.size(), 1u);
    EXPECT_EQ(opened.sink->jobs[0].jobName, "Dorvella. Document copy print job");
    EXPECT_FALSE(opened.sink->jobs[0].printer);
    const auto pdf = testing_support::readBytes(opened.sink->jobs[0].pdf);
    ASSERT_TRUE(pdf.ok());
    EXPECT_EQ(std::string(pdf->begin(), pdf->begin() + 5), "%PDF-");
    printer->cancel(); // the panel's Done after it said where the PDF is
    opened.flow.settle();
    EXPECT_FALSE(opened.viewer->areBarsHidden());

    opened.viewer->sendScanButtonTap();
    opened.flow.settle();
    opened.viewer->sendSheet()->pressButton(0);
    opened.flow.settle();
    auto composer = std::dynamic_pointer_cast<services::MailComposeViewController>(
        opened.flow.stack.navigation()->presentedViewController());
    ASSERT_TRUE(composer);
    ASSERT_EQ(composer->message().attachments.size(), 1u);
    EXPECT_EQ(composer->message().attachments[0].fileName, "DocumentCopy.jpg");
    EXPECT_EQ(composer->message().attachments[0].mimeType, "image/jpeg");
    composer->send();
    core::BackgroundPool::shared().waitUntilIdle(); // the mail is written off the main thread
    opened.flow.settle();
    EXPECT_EQ(opened.files("outbox").size(), 1u);
    EXPECT_FALSE(opened.flow.stack.navigation()->presentedViewController());
}

// A failure stays on screen, as an alert, until the person closes it; no overlay is left up.
void expectFailureAlertStays(Viewer& opened, const std::string& message, const char* what) {
    opened.flow.stack.settle(5);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert) << what << ": still on screen after five seconds";
    EXPECT_EQ(alert->message(), message) << what;
    EXPECT_TRUE(dvtest::ViewFinder(*opened.viewer).allOfClass<ui::ProgressOverlay>().empty())
        << what << ": no overlay beside it";
    alert->pressButton(0);
    opened.flow.settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << what << ": closed by its button";
}

TEST(DisplayScanGallery, FailuresAreSaidAndNothingIsWritten) {
    Viewer opened(1, 0);
    services::PhotoAlbum::shared().setFailureForTesting(core::Error{"album", 1, "no album"});
    opened.chooseFromSaveSheet("Сохранить в фотоальбом");
    expectFailureAlertStays(opened, "Не удалось сохранить в фотоальбом", "album");
    services::PhotoAlbum::shared().setFailureForTesting(core::Error::posix(ENOSPC, "write x"));
    opened.chooseFromSaveSheet("Сохранить в фотоальбом");
    expectFailureAlertStays(opened,
                            "Не удалось сохранить в фотоальбом. " + LocalizedStringForKey("errors.disk.full"),
                            "album on a full disk");

    services::PrintInteractionController::setPrintingAvailable(false);
    opened.chooseFromSaveSheet("Напечатать");
    expectFailureAlertStays(opened, "Печать недоступна на этом устройстве.", "print");

    // The account locked while the scan was read: the copy is not made, and that is said.
    {
        const auto locked = services::Pasteboard::general().sealOwnCopies();
        opened.chooseFromSaveSheet("Скопировать в буфер обмена");
        EXPECT_FALSE(
            services::Pasteboard::general().data(DisplayScanGalleryViewController::kJpegPasteboardType));
        expectFailureAlertStays(opened, "Не удалось скопировать скан", "copy while locked");
    }

    // The scan's picture file is gone: copying says so, with the cause its grey tile shows, and
    // puts nothing on the pasteboard.
    std::filesystem::remove_all(opened.flow.account.imagesURL());
    opened.chooseFromSaveSheet("Скопировать в буфер обмена");
    EXPECT_FALSE(services::Pasteboard::general().data(DisplayScanGalleryViewController::kJpegPasteboardType));
    expectFailureAlertStays(
        opened, "Не удалось скопировать скан. Скан не удаётся показать: его файл повреждён.", "copy");
    EXPECT_TRUE(opened.files("album").empty());
}

// With the album and the print folder on a full disk, each says so where it is seen (the album in
// an alert that stays, the print in its panel) and leaves no file.
TEST(DisplayScanGallery, OnAFullDiskTheAlbumAndThePrintSayTheDiskIsFull) {
    testing_support::ScopedTmpfs disk(256u << 10);
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk drill skipped: " << disk.whyNot();
    Viewer opened(1, 0);
    services::PhotoAlbum::shared().setFolder(disk.path() / "album");
    services::PrintInteractionController::setOutboxFolder(disk.path() / "print");
    ASSERT_TRUE(core::files::createDirectories(disk.path() / "album").ok());
    ASSERT_TRUE(core::files::createDirectories(disk.path() / "print").ok());
    disk.fillUp();

    opened.chooseFromSaveSheet("Сохранить в фотоальбом");
    expectFailureAlertStays(
        opened, "Не удалось сохранить в фотоальбом. " + LocalizedStringForKey("errors.disk.full"), "album");

    opened.chooseFromSaveSheet("Напечатать");
    auto printer = services::PrintInteractionController::sharedPrintController();
    ASSERT_TRUE(printer->panel());
    printer->print();
    core::BackgroundPool::shared().waitUntilIdle(); // printed off the main thread
    opened.flow.settle();
    EXPECT_TRUE(opened.sink->jobs.empty());
    EXPECT_TRUE(dvtest::ViewFinder(*printer->panel())
                    .showsText("Не удалось напечатать: на диске не осталось места. Освободите место и "
                               "попробуйте ещё раз."))
        << testing::PrintToString(dvtest::ViewFinder(*printer->panel()).texts());
    printer->cancel();
    opened.flow.settle();

    for (const char* folder : {"album", "print"})
        EXPECT_TRUE(core::files::listNames(disk.path() / folder)->empty()) << folder;
}

// A folder that takes no file (here a file stands where it should be made) is named, in the
// album's alert and in the print panel.
TEST(DisplayScanGallery, AnAlbumOrPrintFolderThatRefusesIsNamed) {
    Viewer opened(1, 0);
    ASSERT_TRUE(core::files::writeFileAtomically(opened.dir / "blocked", std::string_view("x")).ok());
    const auto album = opened.dir / "blocked" / "album";
    const auto print = opened.dir / "blocked" / "print";
    services::PhotoAlbum::shared().setFolder(album);
    services::PrintInteractionController::setOutboxFolder(print);

    opened.chooseFromSaveSheet("Сохранить в фотоальбом");
    expectFailureAlertStays(
        opened, "Не удалось сохранить в фотоальбом: папка " + album.string() + " недоступна.", "album");

    opened.chooseFromSaveSheet("Напечатать");
    auto printer = services::PrintInteractionController::sharedPrintController();
    ASSERT_TRUE(printer->panel());
    printer->print();
    core::BackgroundPool::shared().waitUntilIdle(); // printed off the main thread
    opened.flow.settle();
    EXPECT_TRUE(dvtest::ViewFinder(*printer->panel())
                    .showsText("Не удалось напечатать: папка для PDF-файлов недоступна:\n" + print.string()))
        << testing::PrintToString(dvtest::ViewFinder(*printer->panel()).texts());
    printer->cancel();
    opened.flow.settle();
}

// Each copy, the first and every later one, shows the activity and then "Готово" over the viewer.
TEST(DisplayScanGallery, EveryCopyInARowShowsItsFeedback) {
    Viewer opened(1, 0);
    const auto overlayShown = [&] {
        for (const auto& overlay : dvtest::ViewFinder(*opened.viewer).allOfClass<ui::ProgressOverlay>())
            if (overlay->isShown())
                return overlay;
        return std::shared_ptr<ui::ProgressOverlay>();
    };
    for (int copy = 1; copy <= 3; ++copy) {
        opened.viewer->saveScanButtonTap();
        opened.flow.stack.settle();
        opened.viewer->saveSheet()->pressButton(
            opened.viewer->saveSheet()->indexOfButtonWithTitle("Скопировать в буфер обмена"));
        opened.flow.stack.settle(0.4);
        EXPECT_TRUE(overlayShown()) << "copy " << copy << ": the activity is on screen";
        bool done = false;
        for (int step = 0; step < 30 && !done; ++step) {
            opened.flow.account.queue->drain();
            core::BackgroundPool::shared().waitUntilIdle();
            opened.flow.stack.settle(0.1);
            const auto overlay = overlayShown();
            done = overlay && overlay->labelText() == "Готово";
        }
        EXPECT_TRUE(done) << "copy " << copy << ": then its outcome";
        opened.flow.stack.settle(3);
        EXPECT_FALSE(overlayShown()) << "copy " << copy << ": gone again";
    }
    EXPECT_TRUE(services::Pasteboard::general().data(DisplayScanGalleryViewController::kJpegPasteboardType));
}

// A copy that ends after the window went away is said once the person is back past the PIN; the
// lock meanwhile (the interval passing in the background) may have taken it back from the
// clipboard, and then "done" would be false: what is said is what holds when it is said.
TEST(DisplayScanGallery, ACopySaidAfterTheCoverSaysWhetherTheLockTookItBack) {
    const struct {
        const char* name;
        bool locked;
    } cases[] = {{"away, not locked", false}, {"locked while away", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer opened(1, 0);
        auto& board = services::Pasteboard::general();
        opened.viewer->saveScanButtonTap();
        opened.flow.stack.settle();
        opened.viewer->saveSheet()->pressButton(
            opened.viewer->saveSheet()->indexOfButtonWithTitle("Скопировать в буфер обмена"));
        opened.flow.stack.settle(0.4);
        ASSERT_FALSE(board.data(DisplayScanGalleryViewController::kJpegPasteboardType)) << "the scan is read";
        // Away as the copy is made: the cover's hold on what the screens show.
        auto away = opened.flow.stack.window()->modalHold().hold();
        ASSERT_TRUE(dvtest::ScreenHarness::waitFor([&] {
            opened.flow.account.queue->drain();
            return board.data(DisplayScanGalleryViewController::kJpegPasteboardType).has_value();
        })) << "the copy made behind the cover";
        opened.flow.stack.settle(2);
        services::Pasteboard::Seal lock;
        if (c.locked)
            lock = board.sealOwnCopies();
        opened.flow.stack.settle(1);
        EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "nothing said behind the cover";
        // Past the PIN: the seal goes, then what the screens held back shows.
        lock.release();
        away.release();
        // Watched over the next two seconds, as long as "done" would be up.
        bool saidDone = false;
        for (int step = 0; step < 20; ++step) {
            opened.flow.stack.settle(0.1);
            for (const auto& overlay : dvtest::ViewFinder(*opened.viewer).allOfClass<ui::ProgressOverlay>())
                saidDone = saidDone || (overlay->isShown() && overlay->labelText() == "Готово");
        }
        if (c.locked) {
            EXPECT_FALSE(saidDone) << "the copy is not there";
            EXPECT_FALSE(board.data(DisplayScanGalleryViewController::kJpegPasteboardType));
            expectFailureAlertStays(opened, "Скан был скопирован, но при блокировке убран из буфера обмена",
                                    "taken back");
            continue;
        }
        EXPECT_TRUE(saidDone) << "the copy is there";
        EXPECT_FALSE(ui::AlertBase::visibleAlert());
        EXPECT_TRUE(board.data(DisplayScanGalleryViewController::kJpegPasteboardType));
    }
}

// A scan whose file is damaged shows a grey tile saying so, not a spinner that turns for ever; the
// scans beside it show as before, and coming back to it shows the tile again at once.
// The scan's file keeps its size and loses part of its content, as a bad disk leaves it.
void damageScanFile(const viewingtest::ScansFlow& flow, std::size_t scan) {
    const auto& ref = flow.document->scans()[scan]->image()->ref();
    ASSERT_TRUE(ref);
    const auto file = flow.account.imagesURL() / ref->uid();
    auto bytes = testing_support::readBytes(file);
    ASSERT_TRUE(bytes.ok()) << file;
    for (std::size_t i = bytes->size() / 3; i < bytes->size() / 3 + 64 && i < bytes->size(); ++i)
        (*bytes)[i] ^= 0x5A;
    ASSERT_TRUE(core::files::writeFileAtomically(file, core::ByteView(bytes->data(), bytes->size())).ok());
}

TEST(DisplayScanGallery, ADamagedScanSaysItCannotBeShown) {
    viewingtest::ScansFlow flow(2);
    damageScanFile(flow, 0);
    flow.tap(viewingtest::itemCentreInWindow(*flow.page->collectionView(), 0));
    const auto viewer = std::dynamic_pointer_cast<DisplayScanGalleryViewController>(
        flow.stack.navigation()->topViewController());
    ASSERT_TRUE(viewer);
    flow.stack.settle(2);
    const std::string message = "Скан не удаётся показать: его файл повреждён.";
    const auto expectTile = [&](const char* when) {
        const auto& page = viewer->currentPage();
        ASSERT_TRUE(page) << when;
        EXPECT_FALSE(page->hasImage()) << when;
        EXPECT_FALSE(page->activityIndicator()->isAnimating()) << when << ": no spinner";
        EXPECT_TRUE(dvtest::ViewFinder(page).showsText(message)) << when;
    };
    expectTile("opened");

    const auto& pager = *viewer->scrollView();
    const gfx::Point middle = dvtest::Driver::centreInWindow(pager);
    flow.stack.host().drag(middle, {middle.x - 250, middle.y}, 0.15);
    flow.settle();
    ASSERT_EQ(viewer->imageIndex(), 1);
    EXPECT_TRUE(viewer->currentPage()->hasImage()) << "the good scan beside it";
    EXPECT_FALSE(dvtest::ViewFinder(viewer->currentPage()).showsText(message));
    flow.stack.host().drag(middle, {middle.x + 250, middle.y}, 0.15);
    flow.settle();
    ASSERT_EQ(viewer->imageIndex(), 0);
    expectTile("back to it");
}

// Printing, saving or copying a damaged scan said "printing is not available on this device", a
// bare "could not save" or "could not copy": each now says the scan's file is damaged, and nothing
// is written.
TEST(DisplayScanGallery, PrintAlbumSaveAndCopyOfADamagedScanSayItsCause) {
    Viewer opened(1, 0);
    damageScanFile(opened.flow, 0);
    const std::string damaged = "Скан не удаётся показать: его файл повреждён.";
    opened.chooseFromSaveSheet("Напечатать");
    expectFailureAlertStays(opened, damaged, "print");
    EXPECT_FALSE(services::PrintInteractionController::sharedPrintController()->panel());
    opened.chooseFromSaveSheet("Сохранить в фотоальбом");
    expectFailureAlertStays(opened, "Не удалось сохранить в фотоальбом. " + damaged, "album");
    opened.chooseFromSaveSheet("Скопировать в буфер обмена");
    expectFailureAlertStays(opened, "Не удалось скопировать скан. " + damaged, "copy");
    EXPECT_TRUE(opened.files("album").empty());
    EXPECT_TRUE(opened.sink->jobs.empty());
    EXPECT_FALSE(services::Pasteboard::general().data(DisplayScanGalleryViewController::kJpegPasteboardType))
        << "nothing copied";
}

TEST(DisplayScanGalleryPictures, AScanThatCannotBeShown) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const char* language : {"ru", "uk"}) {
            viewingtest::ScansFlow flow(1, idiom, language);
            damageScanFile(flow, 0);
            flow.tap(viewingtest::itemCentreInWindow(*flow.page->collectionView(), 0));
            flow.stack.settle(2);
            const std::string name = std::string("scan-viewer-unreadable") +
                                     (idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*flow.stack.host().window(), 2), name))
                << name;
        }
    }
}

TEST(DisplayScanGalleryPictures, WithAndWithoutBars) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const char* language : {"ru", "uk"}) {
            Viewer opened(3, 1, idiom, language);
            const std::string suffix =
                std::string(idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
            const auto window = opened.flow.stack.host().window();
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), "scan-viewer-bars" + suffix));
            opened.flow.tap(dvtest::Driver::centreInWindow(*opened.viewer->scrollView()));
            EXPECT_TRUE(
                dvtest::matchesPicture(*dvtest::renderView(*window, 2), "scan-viewer-nobars" + suffix));
        }
    }
}

} // namespace
