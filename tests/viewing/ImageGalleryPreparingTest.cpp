// The gallery's pictures over a data source that answers only when the test says so: which
// pictures are asked for, in which order, what is kept and what is let go.
#include "../app/AppScreenTestSupport.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "viewing/ZFImageGalleryViewController.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using apptest::StackHarness;

// Pictures of 100 x 100 pixels (40,000 bytes decoded), answered on request.
class HeldSource final : public ZFImageGalleryDataSource {
public:
    static constexpr std::size_t kPictureBytes = 100 * 100 * 4;

    explicit HeldSource(int count) : m_count(count) {}
    int countOfImagesInGallery(BaseZFImageGalleryViewController&) override { return m_count; }
    ImagePointer galleryImageAtIndex(BaseZFImageGalleryViewController&, int) override { return nullptr; }
    void galleryAsyncImageAtIndex(BaseZFImageGalleryViewController&, int index,
                                  std::function<void(ImagePointer)> completion) override {
        asked.push_back(index);
        m_pending[index] = std::move(completion);
    }
    bool isPending(int index) const { return m_pending.count(index) != 0; }
    void answer(int index) {
        auto found = m_pending.find(index);
        ASSERT_NE(found, m_pending.end()) << "no request for " << index;
        auto completion = std::move(found->second);
        m_pending.erase(found);
        completion(gfx::Image::create(100, 100));
        core::RunLoop::main().runUntilIdle();
    }

    std::vector<int> asked;

private:
    int m_count;
    std::map<int, std::function<void(ImagePointer)>> m_pending;
};

struct Gallery {
    Gallery(int count, int initialIndex, std::size_t byteLimit = 64u << 20)
        : source(std::make_shared<HeldSource>(count)) {
        gallery = ui::make<ZFImageGalleryViewController>();
        gallery->setDataSource(source);
        gallery->setInitialImageIndex(initialIndex);
        gallery->setImageCacheByteLimit(byteLimit);
        stack.push(gallery);
        StackHarness::settle(0.4);
    }
    double pageWidth() const { return gallery->scrollView()->bounds().width(); }
    // Moves the pager as a finger would, without letting go.
    void scrollTo(double x) { gallery->scrollView()->setContentOffset({x, 0}, false); }
    void stop() {
        gallery->scrollViewDidEndDecelerating(*gallery->scrollView());
        core::RunLoop::main().runUntilIdle();
    }

    StackHarness stack;
    std::shared_ptr<HeldSource> source;
    std::shared_ptr<ZFImageGalleryViewController> gallery;
};

TEST(ImageGalleryPreparing, NeighboursComeAfterThePageInViewOneAtATimeWithinTheBound) {
    const struct {
        const char* name;
        std::size_t limit;
        std::vector<int> asked;
    } cases[] = {
        {"room for many: the next, then the previous", 64u << 20, {2, 3, 1}},
        {"room for two: only the next", 2 * HeldSource::kPictureBytes, {2, 3}},
        {"room for one: none", HeldSource::kPictureBytes, {2}},
    };
    for (const auto& c : cases) {
        Gallery shown(5, 2, c.limit);
        EXPECT_EQ(shown.source->asked, std::vector<int>{2}) << c.name << ": the page in view comes first";
        shown.source->answer(2);
        EXPECT_TRUE(shown.gallery->currentPage()->hasImage()) << c.name;
        // Each neighbour is asked for only once the one before it has come.
        for (std::size_t i = 1; i < c.asked.size(); ++i) {
            ASSERT_EQ(shown.source->asked.size(), i + 1) << c.name;
            EXPECT_EQ(shown.source->asked[i], c.asked[i]) << c.name;
            shown.source->answer(c.asked[i]);
        }
        StackHarness::settle(0.2);
        EXPECT_EQ(shown.source->asked, c.asked) << c.name;
        const auto& cache = shown.gallery->imageCache();
        EXPECT_LE(cache.bytes(), c.limit) << c.name;
        EXPECT_EQ(cache.size(), c.asked.size()) << c.name;
        // The pages themselves stay as they were: only the page in view exists.
        EXPECT_FALSE(shown.gallery->nextPage()) << c.name;
        EXPECT_FALSE(shown.gallery->previousPage()) << c.name;
    }
}

TEST(ImageGalleryPreparing, APreparedNeighbourShowsAtOnceAndTheNextOneIsPrepared) {
    Gallery shown(4, 0);
    shown.source->answer(0);
    ASSERT_EQ(shown.source->asked, (std::vector<int>{0, 1}));
    shown.source->answer(1);
    // Past the gap the next page takes the prepared picture, without a spinner.
    const double width = shown.pageWidth();
    shown.scrollTo(width / 2);
    ASSERT_TRUE(shown.gallery->nextPage());
    EXPECT_TRUE(shown.gallery->nextPage()->hasImage());
    EXPECT_FALSE(shown.gallery->nextPage()->activityIndicator()->isAnimating());
    shown.scrollTo(width);
    EXPECT_EQ(shown.gallery->imageIndex(), 1);
    // Arriving on page 1 prepares page 2 (the direction of the move first).
    EXPECT_EQ(shown.source->asked, (std::vector<int>{0, 1, 2}));
    shown.stop();
    EXPECT_EQ(shown.source->asked, (std::vector<int>{0, 1, 2})) << "nothing asked twice";
}

TEST(ImageGalleryPreparing, ThePageInViewDoesNotWaitForANeighbour) {
    Gallery shown(5, 2);
    shown.source->answer(2);
    ASSERT_EQ(shown.source->asked, (std::vector<int>{2, 3}));
    ASSERT_TRUE(shown.source->isPending(3));

    // Back to page 1 while page 3 is still being prepared: page 1 is asked for at once.
    const double width = shown.pageWidth();
    shown.scrollTo(2 * width - width / 2);
    EXPECT_EQ(shown.source->asked, (std::vector<int>{2, 3, 1}));
    shown.scrollTo(width);
    EXPECT_EQ(shown.gallery->imageIndex(), 1);
    shown.stop();
    shown.source->answer(1);
    EXPECT_TRUE(shown.gallery->currentPage()->hasImage());
    shown.source->answer(3);
    EXPECT_TRUE(shown.gallery->cachedImage(3).has_value());

    // Landing on a page that is still being prepared waits for that answer, not a second load.
    Gallery landing(5, 0);
    landing.source->answer(0);
    ASSERT_TRUE(landing.source->isPending(1));
    landing.scrollTo(landing.pageWidth());
    landing.stop();
    EXPECT_EQ(landing.source->asked, (std::vector<int>{0, 1}));
    EXPECT_FALSE(landing.gallery->currentPage()->hasImage());
    landing.source->answer(1);
    StackHarness::settle(0.2);
    EXPECT_TRUE(landing.gallery->currentPage()->hasImage());
}

TEST(ImageGalleryPreparing, ClosingLetsEveryPictureGoEvenOnesStillComing) {
    Gallery shown(5, 2);
    shown.source->answer(2);
    shown.source->answer(3);
    ASSERT_TRUE(shown.source->isPending(1));
    ASSERT_EQ(shown.gallery->imageCache().size(), 2u);
    const std::weak_ptr<const gfx::Image> picture = shown.gallery->currentPage()->imageView()->image();
    ASSERT_FALSE(picture.expired());

    const std::weak_ptr<ZFImageGalleryViewController> closed = shown.gallery;
    shown.stack.navigation()->popViewController(false);
    StackHarness::settle(0.4);
    EXPECT_EQ(shown.gallery->imageCache().size(), 0u);
    EXPECT_FALSE(shown.gallery->currentPage()->hasImage());
    EXPECT_TRUE(picture.expired()) << "nothing else holds the decoded picture";

    // An answer after the close is not kept, and asks for nothing more.
    shown.source->answer(1);
    EXPECT_EQ(shown.gallery->imageCache().size(), 0u);
    EXPECT_EQ(shown.source->asked, (std::vector<int>{2, 3, 1}));
    shown.gallery.reset();
    EXPECT_TRUE(closed.expired()) << "the closed gallery itself is gone";
}

} // namespace
