#include "ListTestSupport.h"
#include "foundation/ui/PageControlTitleView.h"
#include "platform/ui/ScrollView.h"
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
