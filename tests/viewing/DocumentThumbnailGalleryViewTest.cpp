#include "viewing/DocumentThumbnailGalleryView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "support/ui/HostHarness.h"
#include "support/ui/ViewFinder.h"
#include "templates/pages/DocumentThumbnailView.h"

#include <gtest/gtest.h>

namespace {

constexpr double kCard = 108;
constexpr double kTop = 100;

class TapRecorder : public DocumentThumbnailGalleryViewDelegate {
public:
    void documentThumbnailGalleryViewDidTapItemAtIndex(DocumentThumbnailGalleryView&, int index) override {
        taps.push_back(index);
    }
    void documentThumbnailGalleryViewDidCancel(DocumentThumbnailGalleryView&) override { ++cancels; }
    std::vector<int> taps;
    int cancels{0};
};

// A band of `count` cards across a screen of the harness's width.
struct GalleryScreen {
    explicit GalleryScreen(int count, dvtest::DeviceOptions device = {}) : harness(device) {
        std::vector<DocumentThumbnailGalleryView::ImagePointer> images;
        std::vector<std::string> titles;
        for (int i = 0; i < count; ++i) {
            images.push_back(gfx::Image::create(108, 137));
            titles.push_back("Образец " + std::to_string(i + 1));
        }
        gallery =
            DocumentThumbnailGalleryView::create("Выберите образец", std::move(images), std::move(titles));
        gallery->setDelegate(recorder);
        auto screen = ui::ViewController::create();
        harness.showRoot(screen);
        const double width = screen->view()->bounds().width();
        gallery->setFrame({0, kTop, width, DocumentThumbnailGalleryView::kHeight});
        screen->view()->addSubview(gallery);
        gallery->layoutIfNeeded();
        controller = screen;
    }
    double offset() const { return gallery->scrollView()->contentOffset().x; }
    // A horizontal drag across the band's middle, `by` points to the right.
    void drag(double by, double seconds) {
        const double y = kTop + 120;
        const double x = gallery->bounds().width() / 2 - by / 2;
        harness.host().drag({x, y}, {x + by, y}, seconds, 10);
        harness.settle(2);
    }

    dvtest::HostHarness harness;
    std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
    std::shared_ptr<DocumentThumbnailGalleryView> gallery;
    std::shared_ptr<ui::ViewController> controller;
};

TEST(DocumentThumbnailGalleryViewTest, LaysOutTheCardsByTheirCount) {
    // The side space is half a card and one gap (106); a band wider than the screen scrolls and
    // starts centred on the middle card, a narrower one is centred and does not clip.
    const struct {
        const char* what;
        gfx::Idiom idiom;
        int count;
        std::vector<double> cardsX;
        gfx::Rect scrollFrameXW; // x and width only
        double offset;
        int centre;
    } cases[] = {
        {"two on the phone stand side by side", gfx::Idiom::Phone, 2, {26, 186}, {0, 0, 320, 0}, 0, 1},
        {"three on the phone scroll, centred on the middle",
         gfx::Idiom::Phone,
         3,
         {106, 266, 426},
         {0, 0, 320, 0},
         160,
         1},
        {"one on the phone fits exactly", gfx::Idiom::Phone, 1, {106}, {0, 0, 320, 0}, 0, 0},
        {"three on the tablet fit and are centred",
         gfx::Idiom::Pad,
         3,
         {106, 266, 426},
         {64, 0, 640, 0},
         0,
         1},
    };
    for (const auto& c : cases) {
        GalleryScreen screen(c.count, {c.idiom});
        const auto& items = screen.gallery->items();
        ASSERT_EQ(items.size(), c.cardsX.size()) << c.what;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_DOUBLE_EQ(items[i]->frame().x(), c.cardsX[i]) << c.what << " card " << i;
            EXPECT_EQ(items[i]->frame().size, (gfx::Size{kCard, 185})) << c.what;
        }
        const auto scroll = screen.gallery->scrollView()->frame();
        EXPECT_DOUBLE_EQ(scroll.x(), c.scrollFrameXW.x()) << c.what;
        EXPECT_DOUBLE_EQ(scroll.width(), c.scrollFrameXW.width()) << c.what;
        EXPECT_DOUBLE_EQ(scroll.y(), screen.gallery->label()->frame().maxY() + 10) << c.what;
        EXPECT_DOUBLE_EQ(screen.offset(), c.offset) << c.what;
        EXPECT_EQ(screen.gallery->centerItemIndex(), c.centre) << c.what;
    }
}

TEST(DocumentThumbnailGalleryViewTest, CardsDimAwayFromTheCentre) {
    GalleryScreen screen(3);
    const auto& items = screen.gallery->items();
    // Centred on the middle card: it is whole, its neighbours 160 points off (half the band) at 0.8.
    EXPECT_DOUBLE_EQ(items[1]->alpha(), 1);
    EXPECT_DOUBLE_EQ(items[0]->alpha(), 0.8);
    EXPECT_DOUBLE_EQ(items[2]->alpha(), 0.8);
    screen.gallery->scrollView()->setContentOffset({80, 0});
    EXPECT_DOUBLE_EQ(items[0]->alpha(), 0.9);
    EXPECT_DOUBLE_EQ(items[1]->alpha(), 0.9);
    EXPECT_DOUBLE_EQ(items[2]->alpha(), 0.7) << "beyond the edge the alpha goes on falling";
}

TEST(DocumentThumbnailGalleryViewTest, AFlingMovesExactlyOneCard) {
    // Positive: the finger moves right (the cards from the left come in). A flick of 40 points in
    // 0.05 s is 800 points per second: a fling, though it leaves the middle card nearest.
    const struct {
        const char* what;
        int count;
        std::vector<double> drags; // each: points to the right, done in `seconds`
        double seconds;
        int centre;
    } cases[] = {
        {"a quick flick to the left brings the next card", 3, {-40}, 0.05, 2},
        {"a quick flick to the right brings the previous card", 3, {40}, 0.05, 0},
        {"two flicks never pass the last card", 3, {-40, -40}, 0.05, 2},
        {"two flicks never pass the first card", 3, {40, 40}, 0.05, 0},
        {"a long fast swipe still moves one card", 4, {-250}, 0.1, 2},
    };
    for (const auto& c : cases) {
        GalleryScreen screen(c.count);
        for (const double by : c.drags)
            screen.drag(by, c.seconds);
        EXPECT_EQ(screen.gallery->centerItemIndex(), c.centre) << c.what;
        EXPECT_NEAR(screen.offset(),
                    DocumentThumbnailGalleryView::contentOffsetXForCenterItemWithIndex(c.centre), 0.5)
            << c.what;
    }
}

TEST(DocumentThumbnailGalleryViewTest, ASlowDragSettlesOnTheNearestCard) {
    const struct {
        const char* what;
        double by;
        double offset;
    } cases[] = {
        // 1 s for the drag: far below the fling speed, and the finger rests before it lifts.
        {"a short drag comes back", -50, 160},
        {"a drag past half a card goes on to the next", -110, 320},
        {"the same to the left", 110, 0},
    };
    for (const auto& c : cases) {
        GalleryScreen screen(3);
        const double y = kTop + 120;
        screen.harness.host().drag({160, y}, {160 + c.by, y}, 1.0, 20, 0.3);
        screen.harness.settle(3);
        EXPECT_NEAR(screen.offset(), c.offset, 0.5) << c.what;
    }
}

TEST(DocumentThumbnailGalleryViewTest, ATapOnACardReportsItsIndexAndElsewhereNothing) {
    // On the tablet all three cards are in sight.
    GalleryScreen screen(3, {gfx::Idiom::Pad});
    const auto& items = screen.gallery->items();
    screen.harness.user().tap(items[1]);
    screen.harness.host().tap({items[2]->convertRectToView(items[2]->bounds(), nullptr).center()});
    screen.harness.settle();
    // The gap between the cards and the title are not cards.
    const auto gap = items[1]->convertRectToView(items[1]->bounds(), nullptr);
    screen.harness.host().tap({gap.maxX() + 26, gap.midY()});
    screen.harness.host().tap(
        screen.gallery->label()->convertRectToView(screen.gallery->label()->bounds(), nullptr).center());
    screen.harness.settle();
    EXPECT_EQ(screen.recorder->taps, (std::vector<int>{1, 2}));
}

// Escape asks the delegate to close the band once the band holds the keyboard; other keys go by,
// and without the keyboard Escape never reaches it.
TEST(DocumentThumbnailGalleryViewTest, EscapeAsksToCloseTheBandThatHoldsTheKeyboard) {
    GalleryScreen screen(2);
    auto& host = screen.harness.host();
    host.pressKey(ui::Key::Escape);
    EXPECT_EQ(screen.recorder->cancels, 0) << "not yet given the keyboard";
    ASSERT_TRUE(screen.gallery->becomeFirstResponder());
    for (const ui::Key key : {ui::Key::Return, ui::Key::Right, ui::Key::Tab})
        host.pressKey(key);
    EXPECT_EQ(screen.recorder->cancels, 0);
    EXPECT_TRUE(screen.recorder->taps.empty());
    host.pressKey(ui::Key::Escape);
    EXPECT_EQ(screen.recorder->cancels, 1);
    EXPECT_TRUE(screen.recorder->taps.empty()) << "closing chooses nothing";
    screen.gallery->removeFromSuperview();
    EXPECT_FALSE(screen.gallery->canBecomeFirstResponder()) << "out of the window it takes no keys";
}

} // namespace
