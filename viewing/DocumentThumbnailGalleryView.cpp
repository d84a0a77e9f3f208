/*
 * Shows a row of document cards under a title, fades them by their distance from the middle, and
 * reports taps and Escape to a delegate. init creates the views and layoutSubviews places them,
 * either as a centred pair or as a band that scrolls when it is too wide. When a drag ends,
 * scrollViewWillEndDragging picks the offset to rest at, or for a fast fling stops the band and
 * starts an animation to the card beside m_centerItemIndex. Scrolling and layout both renew the
 * fading.
 */
#include "viewing/DocumentThumbnailGalleryView.h"

#include "foundation/core/Dispatch.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WeakSelf.h"
#include "templates/pages/DocumentThumbnailView.h"

#include <algorithm>
#include <cmath>

namespace {

gfx::Size itemSize() {
    return templates::DocumentThumbnailView::thumbnailSize();
}

} // namespace

DocumentThumbnailGalleryView::DocumentThumbnailGalleryView(std::string title,
                                                           std::vector<ImagePointer> itemsImages,
                                                           std::vector<std::string> itemsTitles)
    : m_title(std::move(title)), m_itemsImages(std::move(itemsImages)),
      m_itemsTitles(std::move(itemsTitles)) {}

void DocumentThumbnailGalleryView::init() {
    View::init();
    setBackgroundColor(gfx::Color::white().withAlpha(0.3));
    m_label = ui::Label::create();
    m_label->setBackgroundColor(gfx::Color::clear());
    m_label->setFont(Theme::fontWithSize(15));
    m_label->setTextColor(Theme::darkRedColor());
    m_label->setTextAlignment(gfx::TextAlignment::Center);
    m_label->setNumberOfLines(2);
    m_label->setText(m_title);
    addSubview(m_label);

    m_scrollView = ui::ScrollView::create();
    m_scrollView->setBackgroundColor(gfx::Color::clear());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(ui::sharedSelf(this));
    addSubview(m_scrollView);

    // The images decide how many cards there are; a card beyond the last title stays untitled, and
    // spare titles are ignored.
    for (std::size_t i = 0; i < m_itemsImages.size(); ++i) {
        auto item = templates::DocumentThumbnailView::create();
        item->setBackImage(m_itemsImages[i]);
        if (i < m_itemsTitles.size())
            item->setTitle(m_itemsTitles[i]);
        m_scrollView->addSubview(item);
        m_items.push_back(std::move(item));
    }
    // The middle card of three; the only card of one.
    m_centerItemIndex = std::min(1, std::max(0, lastIndex()));

    // The scroll view keeps the recogniser and this view keeps the scroll view, so a strong
    // pointer in the handler would form a cycle that is never freed.
    const auto weak = ui::weakSelf(this);
    m_scrollView->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
        const auto self = weak.lock();
        if (self && tap.state() == ui::GestureRecognizer::State::Ended)
            self->didTap(tap.locationInView(self->m_scrollView.get()));
    }));
}

double DocumentThumbnailGalleryView::sideSpace() {
    return itemSize().width * 0.5 + kItemSpacing;
}

// One step is a card's width plus the spacing. For cards 100 wide and a spacing of 10 it is 60 +
// 50 = 110, so cards 0, 1 and 2 rest at 0, 110 and 220.
double DocumentThumbnailGalleryView::contentOffsetXForCenterItemWithIndex(int index) {
    return index * (sideSpace() + itemSize().width * 0.5);
}

// Rounds to the nearest step of 110 in the same example: 150 gives 1 and 170 gives 2. The result
// can lie outside the list, as -60 gives -1, so the caller has to clamp it.
int DocumentThumbnailGalleryView::closestIndexToContentOffsetX(double x) {
    return static_cast<int>(std::lround(x / (sideSpace() + itemSize().width * 0.5)));
}

void DocumentThumbnailGalleryView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    const auto item = itemSize();
    const double labelHeight = m_label->sizeThatFits({size.width, 0}).height;
    m_label->setFrame({0, 5, size.width, labelHeight});
    if (m_items.empty())
        return;
    const double top = m_label->frame().maxY() + 10;
    const double height = size.height - top;
    // Two cards are centred as a pair: in a width of 320, cards of 100 with a spacing of 10 start
    // at 55 and 165, leaving 55 on either side.
    if (m_items.size() == 2) {
        const double left = (size.width - 2 * item.width - kItemSpacing) * 0.5;
        m_items[0]->setFrame({left, 0, item.width, item.height});
        m_items[1]->setFrame({left + item.width + kItemSpacing, 0, item.width, item.height});
        m_scrollView->setFrame({0, top, size.width, height});
        // The content is as wide as the view, so there is nothing to scroll to, yet the pair still
        // gives under the finger.
        m_scrollView->setContentSize({size.width, height});
        m_scrollView->setAlwaysBounceHorizontal(true);
    } else {
        const double side = sideSpace();
        const double count = static_cast<double>(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_items[i]->setFrame(
                {side + static_cast<double>(i) * (item.width + kItemSpacing), 0, item.width, item.height});
        // Three cards of 100 with a spacing of 10 need 2 * 60 + 300 + 20 = 440.
        const double content = 2 * side + count * item.width + (count - 1) * kItemSpacing;
        if (size.width < content) {
            m_scrollView->setFrame({0, top, size.width, height});
            m_scrollView->setContentSize({content, height});
            m_scrollView->setContentOffset({contentOffsetXForCenterItemWithIndex(m_centerItemIndex), 0});
        } else {
            // A band that fits gets a scroll view of its own width, centred: 440 in 600 starts at
            // 80. Clipping is off so that cards pulled past this narrower frame stay visible.
            m_scrollView->setFrame({(size.width - content) * 0.5, top, content, height});
            m_scrollView->setContentSize({content, height});
            m_scrollView->setAlwaysBounceHorizontal(true);
            m_scrollView->setClipsToBounds(false);
        }
    }
    // Layout may move the cards without any scrolling, so their fading is worked out here as well.
    const double x = m_scrollView->contentOffset().x;
    for (const auto& view : m_items)
        setUpAlphaForItem(*view, x);
}

void DocumentThumbnailGalleryView::setUpAlphaForItem(templates::DocumentThumbnailView& item,
                                                     double contentOffsetX) const {
    // Before the first layout the width is 0, and dividing by it below would give no usable alpha.
    const double half = m_scrollView->bounds().width() * 0.5;
    if (half <= 0)
        return;
    // With half a width of 160, a card in the middle gets 1.0, one 80 away 0.5 * 0.2 + 0.8 = 0.9
    // and one at the edge 0.8; cards further out go on fading below that.
    const double distance = std::trunc(std::abs(contentOffsetX + half - item.center().x));
    item.setAlpha((half - distance) / half * 0.2 + 0.8);
}

void DocumentThumbnailGalleryView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double x = scrollView.contentOffset().x;
    for (const auto& item : m_items)
        setUpAlphaForItem(*item, x);
}

void DocumentThumbnailGalleryView::scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity,
                                                             gfx::Point& targetContentOffset) {
    const double x = scrollView.contentOffset().x;
    // The largest offset without bouncing: content of 440 in a view of 320 gives 120.
    const double maximum = scrollView.contentSize().width - scrollView.bounds().width();
    // A band bouncing back into its edge is left to its own spring.
    if (x < 0 && targetContentOffset.x == 0)
        return;
    if (x > maximum && targetContentOffset.x == maximum)
        return;
    // The scroll view gives the offset's speed in points per millisecond; the finger moves the
    // other way.
    const double finger = -velocity.x * 1000;
    // An offset speed of 2 becomes a finger speed of -2000: the finger moves left and the next
    // card comes in from the right.
    if (finger > kFlingVelocity || finger < -kFlingVelocity) {
        // The card animation runs on the next turn, once the scroll view has let go; until then
        // the band rests where the finger left it.
        targetContentOffset = {x, targetContentOffset.y};
        const auto weak = ui::weakSelf(this);
        dispatch::doOnUi([weak, finger] {
            const auto self = weak.lock();
            if (!self)
                return;
            if (finger > 0)
                self->animateItemFromLeftWithVelocity(finger);
            else
                self->animateItemFromRightWithVelocity(finger);
        });
        return;
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const int closest = std::clamp(closestIndexToContentOffsetX(x), 0, std::max(0, lastIndex()));
    const double closestX = contentOffsetXForCenterItemWithIndex(closest);
    // Lifted without any speed, the band settles on the nearest card.
    if (velocity.x == 0) {
        targetContentOffset = {closestX, 0};
        return;
    }
    const double scrollWay = targetContentOffset.x - x;
    const double snapWay = closestX - x;
    // With steps of 110, an offset of 130 is nearest to card 1 at 110, a way of -20. A glide of
    // +40 points the other way, so the target is card 2 at 220. At either end there is no further
    // card and the glide's own target stands.
    if ((scrollWay > 0) != (snapWay > 0)) {
        // The glide goes past the nearest card: the next card that way.
        if (scrollWay > 0 && closest < lastIndex())
            targetContentOffset = {contentOffsetXForCenterItemWithIndex(closest + 1), 0};
        else if (scrollWay <= 0 && closest > 0)
            targetContentOffset = {contentOffsetXForCenterItemWithIndex(closest - 1), 0};
        return;
    }
    targetContentOffset = {closestX, 0};
}

// Counts from m_centerItemIndex and not from the current offset. At the first card there is no
// neighbour, so nothing moves.
void DocumentThumbnailGalleryView::animateItemFromLeftWithVelocity(double velocity) {
    if (m_centerItemIndex != 0)
        animateItemWithIndex(m_centerItemIndex - 1, velocity);
}

void DocumentThumbnailGalleryView::animateItemFromRightWithVelocity(double velocity) {
    if (m_centerItemIndex < lastIndex())
        animateItemWithIndex(m_centerItemIndex + 1, velocity);
}

void DocumentThumbnailGalleryView::animateItemWithIndex(int index, double velocity) {
    // The speed is a divisor below, so zero must not get through.
    if (velocity == 0)
        return;
    const double target = contentOffsetXForCenterItemWithIndex(index);
    // Points divided by points per second give seconds, so the card keeps about the finger's pace:
    // 110 points at 1000 take 0.11 seconds. The sign of the velocity plays no part here.
    const double duration = std::abs(m_scrollView->contentOffset().x - target) / std::abs(velocity);
    const auto weak = ui::weakSelf(this);
    ui::View::animate(
        duration, 0, ui::AnimationOption::CurveEaseIn,
        [weak, target] {
            if (const auto self = weak.lock())
                self->m_scrollView->setContentOffset({target, self->m_scrollView->contentOffset().y});
        },
        [weak, index](bool) {
            // The index moves on when the animation ends, whatever flag it reports, so another
            // fling before then still counts from the old card.
            if (const auto self = weak.lock())
                self->m_centerItemIndex = index;
        });
}

void DocumentThumbnailGalleryView::didTap(gfx::Point locationInScrollView) {
    const auto hit = m_scrollView->hitTest(locationInScrollView);
    // The hit may be a view inside a card, so the search climbs through the parents until it meets
    // one. Reaching the scroll view means the tap fell between the cards, and nothing is reported.
    for (auto view = hit; view && view != m_scrollView; view = view->superview()) {
        const auto found = std::find(m_items.begin(), m_items.end(), view);
        if (found == m_items.end())
            continue;
        if (const auto delegate = m_delegate.lock())
            delegate->documentThumbnailGalleryViewDidTapItemAtIndex(
                *this, static_cast<int>(found - m_items.begin()));
        return;
    }
}

bool DocumentThumbnailGalleryView::keyDown(const ui::KeyPress& press) {
    if (press.key != ui::Key::Escape)
        return View::keyDown(press);
    // Escape counts as handled even when the delegate is gone; other keys go on to the base view.
    if (const auto delegate = m_delegate.lock())
        delegate->documentThumbnailGalleryViewDidCancel(*this);
    return true;
}
