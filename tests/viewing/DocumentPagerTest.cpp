#include "ListTestSupport.h"
#include "foundation/ui/PageControlTitleView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "viewing/DocumentPageContainer.h"
#include "viewing/DocumentPageContainerView.h"

#include <gtest/gtest.h>

using viewingtest::ListHarness;
using viewingtest::sample;

namespace {

struct SwipeCase {
    const char* name;
    double distance; // points to the right (towards the scans page)
    double seconds;
    int page;
};

// The document opens on its first page after the scans page (1). A release faster than 1000
// points per second moves one page; a slower one settles on the page that shows most.
const SwipeCase kSwipes[] = {
    {"fast towards the scans", 150, 0.05, 0},
    {"fast towards the end stays on the last page", -150, 0.05, 1},
    {"slow and far", 200, 1.0, 0},
    {"slow and short", 100, 1.0, 1},
};

class DocumentPagerTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(DocumentPagerTest, SettlesOnAPage) {
    const auto& swipe = GetParam();
    ListHarness harness;
    harness.folder->addDocuments({sample("0-full.json")});
    harness.skipBackupReminder();
    harness.showList();
    harness.host().tap(harness.itemCenter(0));
    harness.settle(1);
    const auto container =
        std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
    ASSERT_TRUE(container);
    const auto view = container->containerView();
    ASSERT_EQ(view->currentPageIndex(), 1);
    ASSERT_EQ(container->pages().size(), 2u) << "the scans page and the text page";
    const auto scroll = view->scrollView();
    const double offsetBefore = scroll->contentOffset().x;
    const gfx::Point from = swipe.distance > 0 ? gfx::Point{60, 300} : gfx::Point{260, 300};
    harness.host().drag(from, {from.x + swipe.distance, from.y}, swipe.seconds, 10);
    harness.settle(2);
    EXPECT_EQ(view->currentPageIndex(), swipe.page);
    // Past the last page the scroll view's own rubber band brings the pager back (to within its
    // resting tolerance); between pages the page animation lands exactly.
    EXPECT_NEAR(scroll->contentOffset().x, view->pageContainer()->contentOffsetForPageWithIndex(swipe.page),
                swipe.distance < 0 ? 1.5 : 1e-9)
        << "settled on the page (was " << offsetBefore << ")";
    EXPECT_EQ(container->titleView()->currentPage(), swipe.page);
}

INSTANTIATE_TEST_SUITE_P(Swipes, DocumentPagerTest, ::testing::ValuesIn(kSwipes), [](const auto& info) {
    std::string name = info.param.name;
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Back from the scans page to the drawn page, on both idioms: quick drags of a few moves (as a
// mouse flicked across a tablet's window gives) and a slow long one.
TEST(DocumentPagerBackTest, ADragFromTheScansPageTurnsToTheDrawnPage) {
    const struct {
        const char* name;
        gfx::Idiom idiom;
        double distance;
        double seconds;
        int steps;
    } cases[] = {
        {"phone, quick", gfx::Idiom::Phone, 150, 0.05, 5},
        {"phone, slow and far", gfx::Idiom::Phone, 220, 1.0, 10},
        {"tablet, quick", gfx::Idiom::Pad, 300, 0.05, 5},
        {"tablet, quick and short", gfx::Idiom::Pad, 120, 0.05, 5},
        {"tablet, slow and far", gfx::Idiom::Pad, 500, 1.0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListHarness harness(c.idiom);
        harness.folder->addDocuments({sample("0-full.json")});
        harness.skipBackupReminder();
        harness.showList();
        harness.host().tap(harness.itemCenter(0));
        harness.settle(1);
        const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
            harness.list->presentedContainer());
        ASSERT_TRUE(container);
        const auto view = container->containerView();
        const double width = view->scrollView()->bounds().width();
        const double y = view->scrollView()->bounds().height() * 0.5;
        harness.host().drag({width * 0.2, y}, {width * 0.2 + 150, y}, 0.05, 10);
        harness.settle(2);
        ASSERT_EQ(view->currentPageIndex(), 0) << "on the scans page";
        const gfx::Point from{width * 0.8, y};
        harness.host().drag(from, {from.x - c.distance, y}, c.seconds, c.steps);
        harness.settle(2);
        EXPECT_EQ(view->currentPageIndex(), 1);
        EXPECT_NEAR(view->scrollView()->contentOffset().x,
                    view->pageContainer()->contentOffsetForPageWithIndex(1), 1e-9);
        EXPECT_EQ(container->titleView()->currentPage(), 1);
    }
}

// A drag whose release flings toward no page (back past the first page while the pager is still
// between pages), and a drag that starts while a page animation runs: the pager comes to rest on
// a page, its title's dots on the same page.
TEST(DocumentPagerBackTest, ThePagerNeverRestsBetweenPages) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        ListHarness harness(idiom);
        harness.folder->addDocuments({sample("0-full.json")});
        harness.skipBackupReminder();
        harness.showList();
        harness.host().tap(harness.itemCenter(0));
        harness.settle(1);
        const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
            harness.list->presentedContainer());
        ASSERT_TRUE(container);
        const auto view = container->containerView();
        const auto scroll = view->scrollView();
        const auto pager = view->pageContainer();
        const double width = scroll->bounds().width();
        const double y = scroll->bounds().height() * 0.5;
        auto& host = harness.host();
        auto& loop = core::RunLoop::main();
        const auto expectAtRest = [&](const char* what) {
            const int page = view->currentPageIndex();
            EXPECT_NEAR(scroll->contentOffset().x, pager->contentOffsetForPageWithIndex(page), 1e-9) << what;
            EXPECT_EQ(container->titleView()->currentPage(), page) << what;
        };

        // To the scans page, then most of the way back, and a flick toward the scans page's left.
        harness.host().drag({width * 0.2, y}, {width * 0.2 + 150, y}, 0.05, 10);
        harness.settle(2);
        ASSERT_EQ(view->currentPageIndex(), 0);
        host.mouseDown({width * 0.9, y});
        for (int i = 1; i <= 20; ++i) {
            loop.runFor(0.1);
            host.mouseDragged({width * 0.9 - width * 0.035 * i, y});
        }
        for (int i = 1; i <= 3; ++i) {
            loop.runFor(0.01);
            host.mouseDragged({width * 0.2 + 60 * i, y});
        }
        host.mouseUp({width * 0.2 + 180, y});
        harness.settle(2);
        expectAtRest("a flick toward no page");

        // A quick drag toward the drawn page that starts while the pager still moves to the scans page.
        harness.host().drag({width * 0.2, y}, {width * 0.2 + 150, y}, 0.05, 10);
        loop.runFor(0.05);
        harness.host().drag({width * 0.8, y}, {width * 0.8 - 150, y}, 0.05, 5);
        harness.settle(2);
        expectAtRest("a drag during a page animation");
        EXPECT_EQ(view->currentPageIndex(), 1) << "the drag's own flick";
    }
}

// What the pager told of its current page, last.
class PageRecorder final : public DocumentPageContainerDelegate {
public:
    void documentPageContainerCurrentPageChanged(DocumentPageContainer&, int pageIndex, int) override {
        told = pageIndex;
    }
    double documentPageContainerPageAlpha(DocumentPageContainer&, int, double, double) override { return 1; }
    int told{-1};
};

// A pager of three pages (the scans page and two drawn pages, as a bank card or a Ukrainian licence
// has) filling a screen, on its first drawn page.
struct ThreePages {
    explicit ThreePages(gfx::Idiom idiom) : stack(idiom) {
        const auto screen = DorvellaViewController::create();
        stack.push(screen);
        const auto bounds = screen->view()->bounds();
        scroll = ui::ScrollView::create(bounds);
        scroll->setAlwaysBounceHorizontal(true);
        screen->view()->addSubview(scroll);
        pager = DocumentPageContainer::create(scroll, 1, true);
        pager->setDelegate(recorder);
        std::vector<std::shared_ptr<ui::View>> pages;
        for (int i = 0; i < 3; ++i)
            pages.push_back(ui::View::create({0, 0, bounds.width() - 40, bounds.height()}));
        pager->setPages(pages, 16);
        ListHarness::settle(1);
    }
    double width() const { return scroll->bounds().width(); }
    // The pager rests on a page and has told that page.
    void expectOnPage(int page, const std::string& what) const {
        EXPECT_EQ(pager->currentPageIndex(), page) << what;
        EXPECT_EQ(recorder->told, page) << what << ": the dots";
        EXPECT_NEAR(scroll->contentOffset().x, pager->contentOffsetForPageWithIndex(page), 0.5) << what;
    }

    ListHarness stack;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<DocumentPageContainer> pager;
    std::shared_ptr<PageRecorder> recorder = std::make_shared<PageRecorder>();
};

// A fling that carries the pager past its first or last page springs back onto that page: it is
// the current page then, its dots with it, and a short swipe back turns one page from there, not
// two (to the scans page).
TEST(DocumentPagerBounceTest, AFlingPastTheEndLandsOnTheEdgePageAndTheNextSwipeCountsFromIt) {
    const struct {
        const char* name;
        double seconds; // 0: every move at one instant, as a flick of the mouse gives
        int steps;
    } flicks[] = {{"instant", 0, 1}, {"instant, three moves", 0, 3}, {"quick", 0.05, 5}};
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const auto& flick : flicks) {
            const std::string what =
                std::string(idiom == gfx::Idiom::Pad ? "tablet, " : "phone, ") + flick.name;
            ThreePages f(idiom);
            auto& host = f.stack.host();
            const double w = f.width();
            const double y = f.scroll->bounds().height() * 0.5;
            // Past the last page, then a short swipe back.
            host.drag({w * 0.95, y}, {w * 0.95 - w * 1.3, y}, flick.seconds, flick.steps);
            ListHarness::settle(4);
            f.expectOnPage(2, what + ": past the last page");
            host.drag({w * 0.3, y}, {w * 0.3 + 100, y}, 0.05, 5);
            ListHarness::settle(2);
            f.expectOnPage(1, what + ": a short swipe back");
            // Past the scans page, then a short swipe on.
            host.drag({w * 0.05, y}, {w * 0.05 + w * 1.3, y}, flick.seconds, flick.steps);
            ListHarness::settle(4);
            f.expectOnPage(0, what + ": past the scans page");
            host.drag({w * 0.7, y}, {w * 0.7 - 100, y}, 0.05, 5);
            ListHarness::settle(2);
            f.expectOnPage(1, what + ": a short swipe on");
        }
    }
}

TEST(DocumentPagerDimmingTest, PagesFadeByHowMuchOfThemShows) {
    ListHarness harness;
    harness.folder->addDocuments({sample("0-full.json")});
    harness.skipBackupReminder();
    harness.showList();
    harness.host().tap(harness.itemCenter(0));
    harness.settle(1);
    const auto container =
        std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
    ASSERT_TRUE(container);
    const auto pager = container->containerView()->pageContainer();
    const auto& pages = pager->pages();
    pager->updatePagesAlphaWithContentOffsetX(pager->contentOffsetForPageWithIndex(1));
    EXPECT_DOUBLE_EQ(pages[1]->alpha(), 1);
    EXPECT_DOUBLE_EQ(pages[0]->alpha(), 0.6) << "out of view: the page's least alpha";
    // 40 points of the scans page in view: halfway to the 80 points of full opacity.
    pager->updatePagesAlphaWithContentOffsetX(320 - 40);
    EXPECT_DOUBLE_EQ(pages[0]->alpha(), 0.6 + 0.5 * 0.4);
}

} // namespace
