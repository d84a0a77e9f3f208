/*
 * Checks a drop-down whose header unfolds a list of rows over the screen. One class acts as data
 * source and delegate: it supplies the rows and header and logs each callback, so tests can
 * compare the exact order of events. The drop-down places its list and separator beside itself in
 * its superview, so it must be added to a view before their frames are read. Tests drive it by
 * taps through the host or by direct calls, and a final test compares the unfolded look with a
 * stored picture.
 */
#include "foundation/ui/ZFDropDownView.h"

#include "foundation/ui/DropDownRowView.h"
#include "foundation/ui/ZFDropDownButton.h"
#include "foundation/ui/ZFDropDownRowView.h"
#include "platform/core/Bundle.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/NamedImages.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ScrollView.h"
#include "support/ui/HostHarness.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

// The create-document screen's use: packages as rows, the chosen one in the header.
class Packages : public ZFDropDownViewDataSource, public ZFDropDownViewDelegate {
public:
    std::vector<std::string> names{"Россия", "Україна", "Беларусь"};
    std::vector<std::string> log;
    // Zero leaves the height to the row's own view, 40 here; a positive value replaces it.
    double rowHeight{0};

    int dropDownViewNumberOfRows(ZFDropDownView&) override { return static_cast<int>(names.size()); }
    // The index is used unchecked, so it must lie between 0 and the number of rows less one.
    std::shared_ptr<ui::View> dropDownViewViewForRow(ZFDropDownView&, int index) override {
        auto row = DropDownRowView::create({0, 0, 320, 40});
        row->setTitle(names[static_cast<std::size_t>(index)]);
        return row;
    }
    std::shared_ptr<ui::View> dropDownViewViewForHeader(ZFDropDownView& dropDown,
                                                        std::shared_ptr<ui::View> current,
                                                        bool isEmpty) override {
        // The current header is reused when it is of the right type, so whatever else was set on
        // it survives a refresh. On the first call, or with a view of another type, a new one is
        // made.
        auto header = std::dynamic_pointer_cast<DropDownRowView>(current);
        if (!header)
            header = DropDownRowView::create();
        // The selection may point past the rows, as after the list has shrunk or a wrong index was
        // given. Such an index shows a dash instead of reading outside the names.
        const auto at = dropDown.selectedRow();
        header->setTitle(isEmpty ? "пусто"
                                 : (at >= 0 && at < static_cast<int>(names.size())
                                        ? names[static_cast<std::size_t>(at)]
                                        : "—"));
        return header;
    }
    double dropDownViewHeightForRow(ZFDropDownView&, int) override { return rowHeight; }
    void dropDownViewWillExpand(ZFDropDownView&) override { log.push_back("will expand"); }
    void dropDownViewWillCollapse(ZFDropDownView&) override { log.push_back("will collapse"); }
    void dropDownViewDidExpand(ZFDropDownView&) override { log.push_back("did expand"); }
    void dropDownViewDidCollapse(ZFDropDownView&) override { log.push_back("did collapse"); }
    void dropDownViewDidSelectView(ZFDropDownView&, ui::View&, int index) override {
        log.push_back("select " + std::to_string(index));
    }
    void dropDownViewDidDeselectView(ZFDropDownView&, ui::View&, int index) override {
        log.push_back("deselect " + std::to_string(index));
    }
    void dropDownViewDidSelectRow(ZFDropDownView&, int index) override {
        log.push_back("row " + std::to_string(index));
    }
    void dropDownViewDidTapEmptySpace(ZFDropDownView&) override { log.push_back("empty"); }
};

class ZFDropDownViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drop-down's own animations are under test: they run in time here.
        ui::Animator::main().setInstant(false);
        host.window()->addSubview(screen);
        // Added before the drop-down, so the list unfolds on top of it and takes its taps while
        // open.
        screen->addSubview(below);
        dropDown->setDataSource(packages);
        dropDown->setDelegate(packages);
    }
    std::string header() const {
        // The cast holds because the data source above returns this type for each header.
        return std::static_pointer_cast<DropDownRowView>(dropDown->headerView())->title();
    }
    void tapAt(gfx::Point inScreen) {
        // Points are given in the screen view, which starts at y 64, and the host expects window
        // points: (160, 25) becomes (160, 89).
        host.tap(screen->convertPointToView(inScreen, nullptr));
        // One second is longer than folding or unfolding takes, so the "did" callbacks have
        // arrived when this returns.
        loop.runFor(1);
    }

    core::RunLoop& loop = core::RunLoop::main();
    dvtest::HostHarness platform{{gfx::Idiom::Phone, "ru", false, 1}};
    // Refers to the harness above it, so the order of these two members matters.
    host::Host& host = platform.host();
    std::shared_ptr<ui::View> screen = ui::View::create({0, 64, 320, 416});
    std::shared_ptr<ui::View> below = ui::View::create({0, 100, 320, 300});
    std::shared_ptr<Packages> packages = std::make_shared<Packages>();
    std::shared_ptr<ZFDropDownView> dropDown = ZFDropDownView::create({0, 0, 320, 50});
};

TEST_F(ZFDropDownViewTest, UnfoldsOverTheScreenAndChoosesARowWithATap) {
    // Entering a superview is what builds the header and puts the list and the separator beside
    // the drop-down.
    screen->addSubview(dropDown);
    screen->layoutIfNeeded();
    EXPECT_EQ(dropDown->scrollView()->superview(), screen); // beside the drop-down, not inside it
    EXPECT_EQ(dropDown->headerSeparatorView()->superview(), screen);
    EXPECT_EQ(header(), "Россия");
    EXPECT_EQ(dropDown->scrollView()->frame(), gfx::Rect(0, 50, 320, 0)); // folded
    EXPECT_EQ(dropDown->headerSeparatorView()->alpha(), 0);

    packages->log.clear();
    tapAt({160, 25}); // the header
    EXPECT_TRUE(dropDown->isExpanded());
    EXPECT_EQ(packages->log, (std::vector<std::string>{"will expand", "did expand"}));
    // The list reaches the bottom of the screen; rows are their content's height plus the line.
    EXPECT_EQ(dropDown->scrollView()->frame(), gfx::Rect(0, 50.5, 320, 416 - 50.5));
    ASSERT_EQ(dropDown->rowViews().size(), 3u);
    // A row is its 40 points of content plus a line of 0.5, so the second one starts at 40.5.
    EXPECT_EQ(dropDown->rowViews()[1]->frame(), gfx::Rect(0, 40.5, 320, 40.5));
    EXPECT_EQ(dropDown->headerSeparatorView()->frame(), gfx::Rect(0, 50, 320, 0.5));

    dropDown->setCollapseOnSelect(true);
    packages->log.clear();
    // This is y 111 on the screen, 20 points into the second row. The row's content view lies
    // there and must not keep the tap from the row.
    tapAt({160, 50.5 + 40.5 + 20}); // the second row, through its content view
    EXPECT_EQ(dropDown->selectedRow(), 1);
    EXPECT_EQ(header(), "Україна");
    EXPECT_FALSE(dropDown->isExpanded());
    // The old row is let go before the new one is chosen, and folding starts only after the choice
    // has been reported.
    EXPECT_EQ(packages->log,
              (std::vector<std::string>{"deselect 0", "select 1", "row 1", "will collapse", "did collapse"}));

    dropDown->expandAnimated(false);
    dropDown->setCollapseOnEmptySpaceTap(true);
    packages->log.clear();
    // Three rows end at 50.5 + 3 * 40.5 = 172, while the list itself reaches 416. So y 350 hits
    // the list but no row, and the selection stays.
    tapAt({160, 350}); // below the rows
    EXPECT_EQ(packages->log, (std::vector<std::string>{"empty", "will collapse", "did collapse"}));
    EXPECT_EQ(dropDown->selectedRow(), 1);
}

TEST_F(ZFDropDownViewTest, LeavingTheSuperviewTakesTheListAlongSoNothingSwallowsTapsBelow) {
    screen->addSubview(dropDown);
    dropDown->expandAnimated(false);
    screen->layoutIfNeeded();
    // The list must be open before the drop-down leaves; a folded one covers nothing and would
    // prove nothing below.
    ASSERT_TRUE(dropDown->scrollView()->frame().height() > 0);

    dropDown->removeFromSuperview();
    EXPECT_FALSE(dropDown->scrollView()->superview());
    EXPECT_FALSE(dropDown->headerSeparatorView()->superview());
    // A tap where the list stood reaches the view below.
    EXPECT_EQ(screen->hitTest({160, 200}), below);

    // Into another superview the parts follow, and are not made twice.
    auto other = ui::View::create({0, 0, 320, 480});
    host.window()->addSubview(other);
    // Kept to show that the same list moves along and is not replaced by a new one.
    const auto list = dropDown->scrollView();
    other->addSubview(dropDown);
    EXPECT_EQ(dropDown->scrollView(), list);
    EXPECT_EQ(list->superview(), other);
    EXPECT_EQ(dropDown->headerSeparatorView()->superview(), other);
    // Entering a second superview runs the setup again, and a second header button would then lie
    // over the first.
    std::size_t headers = 0;
    for (const auto& v : dropDown->subviews())
        headers += std::dynamic_pointer_cast<ZFDropDownButton>(v) != nullptr;
    EXPECT_EQ(headers, 1u);
}

TEST_F(ZFDropDownViewTest, EdgeCasesOfRowsAndSelection) {
    packages->names.clear();
    screen->addSubview(dropDown);
    EXPECT_EQ(header(), "пусто");
    EXPECT_TRUE(dropDown->rowViews().empty());

    packages->names = {"Россия", "Україна"};
    // Row 5 of two does not exist, so after the reload no row counts as chosen.
    dropDown->selectRowAtIndex(5);
    dropDown->reloadData();
    EXPECT_EQ(header(), "—"); // out of range: no row chosen, the header still refreshed
    packages->log.clear();
    dropDown->selectRowAtIndex(0);
    dropDown->selectRowAtIndex(0); // the same row again: deselect, then select
    // The first call has no earlier row to let go, so no "deselect" comes before it. The repeated
    // call goes through both steps and is not skipped as unchanged.
    EXPECT_EQ(packages->log, (std::vector<std::string>{"select 0", "deselect 0", "select 0"}));

    packages->rowHeight = 60;
    // With the line hidden its 0.5 is not added, so rows are exactly 60 high and the second starts
    // at 60.
    dropDown->setSeparatorLineHidden(true);
    // Two rows need 120 points but the list may take 100, so the content stays 120 and scrolls.
    dropDown->setMaxExpandedHeight(100);
    dropDown->expandAnimated(false);
    screen->layoutIfNeeded();
    EXPECT_EQ(dropDown->rowViews()[1]->frame(), gfx::Rect(0, 60, 320, 60));
    EXPECT_EQ(dropDown->scrollView()->frame().height(), 100);
    EXPECT_EQ(dropDown->scrollView()->contentSize(), (gfx::Size{320, 120}));

    dropDown->setHeaderSeparatorAlwaysVisible(true);
    dropDown->collapseAnimated(false);
    screen->layoutIfNeeded();
    // When folded, the separator would normally have alpha 0; the setting keeps it visible in its
    // usual place.
    EXPECT_EQ(dropDown->headerSeparatorView()->frame(), gfx::Rect(0, 50, 320, 0.5));
    EXPECT_EQ(dropDown->headerSeparatorView()->alpha(), 1);
}

TEST_F(ZFDropDownViewTest, FoldingAndUnfoldingTakeTheirTimes) {
    screen->addSubview(dropDown);
    auto& animator = ui::Animator::main();
    // Animations now end at once but their timings are still recorded, so the figures can be
    // checked without waiting. This overrides the setting made in SetUp.
    animator.setInstant(true);
    animator.clearRecordedTimings();
    dropDown->expandAnimated(true);
    dropDown->collapseAnimated(true);
    loop.runUntilIdle();
    // The first record is the unfolding, 0.2 s without delay; the second is the folding, 0.15 s
    // after a wait of 0.1 s.
    ASSERT_EQ(animator.recordedTimings().size(), 2u);
    EXPECT_EQ(animator.recordedTimings()[0].duration, 0.2);
    EXPECT_EQ(animator.recordedTimings()[0].delay, 0);
    EXPECT_EQ(animator.recordedTimings()[1].duration, 0.15);
    EXPECT_EQ(animator.recordedTimings()[1].delay, 0.1);
}

// The create-document screen's look: the chosen package in the header, the list unfolded over
// the screen below it.
TEST(ZFDropDownViewPicture, UnfoldedOverTheScreen) {
    // This test has no fixture, so it sets up the shared loop itself and has to reset it at the
    // end.
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    loop.useManualClock();
    core::Bundle::setMainResourcesDirectory(DV_SOURCE_DIR "/resources");
    // Drops images cached by earlier tests, so the arrow is looked up in the directory just set.
    gfx::forgetNamedImages();
    {
        // The host lives in its own block and is gone, with its window, before the images and the
        // loop are reset.
        host::Host host{host::HostOptions{gfx::Idiom::Phone, 2}};
        auto screen = ui::View::create({0, 0, 320, 260});
        screen->setBackgroundColor(gfx::Color::hex(0xE9E4DA));
        host.window()->addSubview(screen);
        auto packages = std::make_shared<Packages>();
        auto dropDown = ZFDropDownView::create({0, 0, 320, 50});
        dropDown->setSeparatorLineColor(gfx::Color::white(0.75));
        dropDown->setDataSource(packages);
        dropDown->setDelegate(packages);
        screen->addSubview(dropDown);
        // The header exists only after the drop-down has been added to the screen. The image stays
        // when the selection below refreshes the header, because the data source hands back the
        // same view with a new title.
        std::static_pointer_cast<DropDownRowView>(dropDown->headerView())
            ->setAccessoryImage1(gfx::imageNamed("documentPackageDropDownArrowExpanded"));
        dropDown->selectRowAtIndex(1);
        // Three rows of 40.5 make 121.5 points, so the list ends with its last row and the screen
        // shows below it.
        dropDown->setMaxExpandedHeight(3 * 40.5);
        dropDown->expandAnimated(false);
        loop.runUntilIdle();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*screen, 2), "dropdown-unfolded"));
    }
    gfx::forgetNamedImages();
    loop.resetForTesting();
}

} // namespace
