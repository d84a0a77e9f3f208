#include "platform/ui/BlurView.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/ui/HostHarness.h"

#include <atomic>
#include <cairo.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {
namespace blur_view_concurrency {

using gfx::Rect;

// A blur over a whole phone screen of coloured cards, as the lock's cover fades in over a list.
struct CoveredScreen {
    dvtest::HostHarness platform;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::BlurView> blur;

    CoveredScreen() {
        platform.showRoot(screen);
        const auto root = screen->view();
        root->setBackgroundColor(gfx::Color::white());
        const Rect bounds = root->bounds();
        for (int i = 0; i < 6; ++i) {
            auto card = ui::View::create(Rect(20, 20 + i * 90, bounds.width() - 40, 70));
            card->setBackgroundColor(gfx::Color::rgb(0.15 * i, 0.8 - 0.1 * i, 0.3));
            root->addSubview(card);
        }
        blur = ui::BlurView::create(bounds);
        root->addSubview(blur);
        dvtest::HostHarness::settle();
    }
    // The picture the blur shows, its tint laid on, pixel by pixel.
    std::vector<std::uint32_t> shown() const {
        const auto sole = blur->soleImage(blur->bounds());
        std::vector<std::uint32_t> pixels;
        if (!sole)
            return pixels;
        const gfx::Image& image = *sole->image;
        for (int y = 0; y < image.pixelHeight(); y += 4)
            for (int x = 0; x < image.pixelWidth(); x += 4)
                pixels.push_back(image.pixel(x, y));
        return pixels;
    }
    // The frame is drawn: the blur's picture is handed to its own thread.
    void frameDrawn() {
        (void)platform.host().render();
        core::RunLoop::main().runUntilIdle();
    }
};

enum class MainDoes { TakesIt, ChangesTheTint, TakesItAgain, LetsItGo };

// A fading-in blur's picture is made on the blur's thread once the frame that does not show it is
// drawn, while the main thread, sooner or later, takes it (waiting for it, or making it itself when
// that thread has not begun), changes the tint, takes the picture anew, or lets the view go. The
// picture taken is the one a blur made at once shows, tint and all; a view let go is not kept.
TEST(BlurViewConcurrency, APictureMadeBesideTheFramesMeetsTheMainThreadsUse) {
    const struct {
        const char* what;
        MainDoes does;
    } cases[] = {
        {"taken", MainDoes::TakesIt},
        {"tint changed", MainDoes::ChangesTheTint},
        {"taken again", MainDoes::TakesItAgain},
        {"let go", MainDoes::LetsItGo},
    };
    constexpr int kRounds = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CoveredScreen scene;
        scene.blur->updateSnapshotLaidOut();
        const auto atOnce = scene.shown();
        ASSERT_FALSE(atOnce.empty());
        scene.blur->setTintColor(gfx::Color::black());
        const auto tintedAtOnce = scene.shown();
        scene.blur->setTintColor(std::nullopt);
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            scene.blur->setAlpha(0);
            scene.blur->updateSnapshotLaidOut(ui::BlurView::Blurring::AfterNextFrame);
            scene.frameDrawn();
            // Later rounds come later in the making, the last after it. Counted turns of the main
            // thread, not yields: on busy cores a yield can last a time slice.
            if (round == kRounds - 1)
                dvtest::HostHarness::waitFor([&] { return !scene.blur->isBeingMadeElsewhere(); });
            std::atomic<int> turns{0};
            while (turns.fetch_add(1, std::memory_order_relaxed) < round * round * 20000) {
            }
            switch (c.does) {
            case MainDoes::TakesIt:
                EXPECT_EQ(scene.shown(), atOnce);
                break;
            case MainDoes::ChangesTheTint:
                scene.blur->setTintColor(gfx::Color::black());
                EXPECT_EQ(scene.shown(), tintedAtOnce);
                scene.blur->setTintColor(std::nullopt);
                break;
            case MainDoes::TakesItAgain:
                scene.blur->updateSnapshotLaidOut();
                EXPECT_FALSE(scene.blur->isBeingMadeElsewhere());
                EXPECT_EQ(scene.shown(), atOnce);
                break;
            case MainDoes::LetsItGo: {
                const std::weak_ptr<ui::BlurView> weak = scene.blur;
                scene.blur->removeFromSuperview();
                scene.blur.reset();
                EXPECT_TRUE(weak.expired()) << "the blur's thread keeps the view";
                // Its thread ends what it began beside the next round; its block then finds no view.
                scene.blur = ui::BlurView::create(scene.screen->view()->bounds());
                scene.screen->view()->addSubview(scene.blur);
                scene.blur->updateSnapshotLaidOut();
                EXPECT_EQ(scene.shown(), atOnce);
                break;
            }
            }
            scene.blur->setAlpha(1);
            dvtest::HostHarness::waitFor([&] { return !scene.blur->isBeingMadeElsewhere(); });
            EXPECT_EQ(scene.shown(), atOnce);
        }
    }
}

} // namespace blur_view_concurrency
} // namespace
