/*
 * Runs a scrolling grid of document cards together with an empty-state placeholder and a band of
 * variation cards laid over the grid's middle. The view is the collection view's own data source
 * and delegate: it answers item questions from a replaceable array source and passes taps and
 * moves to the screen's delegate, which it reaches weakly. New items show after a reload, which
 * also settles the placeholder. A tap either reports the item or opens the band, whose lifetime
 * runs from presenting through a fade to removal, with the variations delegate told along the way.
 * Insets, a pending scroll and the band's position are brought up to date at layout.
 */
#include "viewing/DocumentsCollectionView.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/UIUtility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/WeakSelf.h"
#include "templates/pages/DocumentThumbnailCell.h"
#include "viewing/MyDocumentsPlaceholderView.h"

#include <cmath>

namespace {
constexpr double kPhoneSpacing = 32;
// Used both for the gap between cards and for working out the side margins on iPad, so the two
// stay in step.
constexpr double kPadSpacing = 54;
} // namespace

void DocumentsCollectionView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_collectionView = ui::CollectionView::create();
    m_collectionView->setBackgroundColor(gfx::Color::clear());
    // Both kinds of array source are built with this same identifier, so the cell must be
    // registered under it before the grid asks for cards.
    m_collectionView->registerCell(kReuseIdentifier,
                                   [] { return templates::DocumentThumbnailCell::create(); });
    m_collectionView->setAlwaysBounceVertical(true);
    const auto self = std::dynamic_pointer_cast<DocumentsCollectionView>(shared_from_this());
    // The grid is wired to this view and not to m_dataSource, so the items can be replaced at any
    // time without wiring it again.
    m_collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    m_collectionView->setCollectionDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    addSubview(m_collectionView);
}

// Null when the screen is gone or when its main view delegate does not also implement the grid's
// interface, so callers test the result before using it.
std::shared_ptr<DocumentsCollectionViewDelegate> DocumentsCollectionView::collectionDelegate() const {
    return std::dynamic_pointer_cast<DocumentsCollectionViewDelegate>(delegate().lock());
}

// Replaces the whole source. The grid and the placeholder keep their old state until
// reloadDataAnimated runs.
void DocumentsCollectionView::setDocumentItems(ZTCollectionViewArrayDataSource::Items items,
                                               ConfigureCellBlock configure) {
    m_dataSource = ZTCollectionViewArrayDataSource::initWithItems(std::move(items), kReuseIdentifier,
                                                                  std::move(configure));
}

void DocumentsCollectionView::setDocumentItemsBlock(ZTCollectionViewArrayDataSource::ItemsBlock items,
                                                    ConfigureCellBlock configure) {
    m_dataSource = ZTCollectionViewArrayDataSource::initWithItemsBlock(std::move(items), kReuseIdentifier,
                                                                       std::move(configure));
}

// The placeholder is settled after the grid has taken the new items: at once for a plain reload,
// in the completion for an animated one.
void DocumentsCollectionView::reloadDataAnimated(bool animated) {
    if (!animated) {
        m_collectionView->reloadData();
        showOrHidePlaceholder();
        return;
    }
    // The completion may run after the view is gone, so it holds a weak pointer and does nothing
    // if the view no longer exists.
    const std::weak_ptr<ui::View> weak = shared_from_this();
    m_collectionView->performBatchUpdates(
        [this] { m_collectionView->reloadSections({0}); },
        [weak](bool) {
            if (const auto self = std::dynamic_pointer_cast<DocumentsCollectionView>(weak.lock()))
                self->showOrHidePlaceholder();
        });
}

// A view with no source yet counts as empty. Repeated calls are harmless: an existing placeholder
// is kept, and a missing one is not removed twice.
void DocumentsCollectionView::showOrHidePlaceholder() {
    const bool hasItems = m_dataSource && !m_dataSource->items().empty();
    if (hasItems) {
        if (m_placeholderView) {
            m_placeholderView->removeFromSuperview();
            m_placeholderView.reset();
        }
        m_collectionView->setAlwaysBounceVertical(true);
        return;
    }
    if (!m_placeholderView) {
        m_placeholderView = MyDocumentsPlaceholderView::create();
        // Only the size matters here. layoutSubviews reads it back from the bounds and works out
        // the position, which is why a layout is requested below.
        m_placeholderView->setBounds(
            {0, 0, MyDocumentsPlaceholderView::kWidth, MyDocumentsPlaceholderView::kHeight});
        addSubview(m_placeholderView);
        setNeedsLayout();
    }
    // An empty grid does not bounce under the placeholder; the branch for a filled grid turns
    // bouncing on again.
    m_collectionView->setAlwaysBounceVertical(false);
}

// Runs on entering a window as well as on leaving one; the kept picture is dropped just in the
// second case.
void DocumentsCollectionView::didMoveToWindow() {
    DorvellaBackgroundView::didMoveToWindow();
    if (!window())
        subtreePicture().clear();
}

void DocumentsCollectionView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    const auto size = bounds().size;
    m_collectionView->setFrame({0, 0, size.width, size.height});
    // The caller's insets are applied again at every layout because the top layout guide may have
    // changed since the last one.
    setContentInsets(m_contentInsets);
    if (m_placeholderView) {
        // The placeholder's width, not its height, in the rule: it sits a little above the middle.
        const double top =
            (size.height - MyDocumentsPlaceholderView::kWidth) * 0.7 / 1.7 + topLayoutGuideLength() * 0.5;
        const auto placeholder = m_placeholderView->bounds().size;
        m_placeholderView->setFrame(
            {std::round(size.width / 2 - placeholder.width / 2), top, placeholder.width, placeholder.height});
    }
    if (m_scrollToBottom) {
        // Lowered before scrolling, so that a layout started by the scroll does not run it a
        // second time.
        m_scrollToBottom = false;
        scrollToBottomNow();
    }
    // The band lives in the superview but is tied to this view's edges, so it has to follow
    // whenever the grid is laid out anew.
    m_galleryConstraints.apply();
}

// m_contentInsets keeps the caller's values without the bar's share, which is added to a copy.
// Passing the field itself back in, as layoutSubviews does, therefore never adds the bar twice.
void DocumentsCollectionView::setContentInsets(const gfx::EdgeInsets& insets) {
    m_contentInsets = insets;
    auto applied = insets;
    // A fixed inset above zero replaces the layout guide. With a caller's top of 10 and a guide of
    // 64 the result is 74; with a fixed inset of 100 it is 110.
    applied.top += m_fixedTopContentInset > 0 ? m_fixedTopContentInset : topLayoutGuideLength();
    const auto previous = m_collectionView->contentInset();
    if (previous != applied) {
        // A grid resting at its top stays at its top: the first row comes out from under the bar.
        const bool atTop = m_collectionView->contentOffset().y == -previous.top;
        // Whether the grid rested at its top has to be read before this call, against the old
        // inset. A grid at -20 under an inset of 20 moves to -74 when the inset becomes 74.
        m_collectionView->setContentInset(applied);
        if (atTop)
            m_collectionView->setContentOffset({m_collectionView->contentOffset().x, -applied.top});
    }
    m_collectionView->setScrollIndicatorInsets(applied);
}

void DocumentsCollectionView::setFixedTopContentInset(double inset) {
    if (m_fixedTopContentInset == inset)
        return;
    m_fixedTopContentInset = inset;
    // Starts again from the stored caller's insets, so the former fixed inset leaves no trace in
    // the new top.
    setContentInsets(m_contentInsets);
}

void DocumentsCollectionView::scrollToTop() {
    m_collectionView->setContentOffset({m_collectionView->contentOffset().x, 0});
}

// An all-zero frame means no layout has happened yet and there is nothing to measure, so the
// request waits for layoutSubviews.
void DocumentsCollectionView::scrollToBottom() {
    if (m_collectionView->frame() == gfx::Rect{}) {
        m_scrollToBottom = true;
        return;
    }
    scrollToBottomNow();
}

void DocumentsCollectionView::scrollToBottomNow() {
    // Brings the content size up to date with the current items before it is measured.
    m_collectionView->layoutIfNeeded();
    const double content = m_collectionView->contentSize().height;
    const double top = m_collectionView->contentInset().top;
    const double visible = m_collectionView->bounds().size.height;
    // A list that fits is left alone: 300 points of content under an inset of 64 in a view 600
    // high make 364, and nothing moves.
    if (visible > 0 && visible < content + top)
        m_collectionView->setContentOffset({m_collectionView->contentOffset().x, content + top - visible});
}

void DocumentsCollectionView::saveContentOffset() {
    m_savedContentOffset = m_collectionView->contentOffset().y;
}

// Does nothing until an offset has been saved. The saved value is not used up, so it can be
// restored more than once.
void DocumentsCollectionView::restoreContentOffset() {
    if (m_savedContentOffset)
        m_collectionView->setContentOffset({m_collectionView->contentOffset().x, *m_savedContentOffset});
}

// Without a source the grid reports no items, which lets it be built and laid out before any are
// set.
int DocumentsCollectionView::numberOfItems(ui::CollectionView& view, int section) {
    return m_dataSource ? m_dataSource->numberOfItems(view, section) : 0;
}

std::shared_ptr<ui::CollectionViewCell> DocumentsCollectionView::cellForItem(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    return m_dataSource ? m_dataSource->cellForItem(view, path) : nullptr;
}

// Reports the move and leaves m_dataSource untouched, so the owner has to change its items. Rows
// alone are passed on, as the grid is used with a single section.
void DocumentsCollectionView::moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) {
    if (const auto delegate = collectionDelegate())
        delegate->documentsCollectionViewDidMoveItem(*this, from.row(), to.row());
}

void DocumentsCollectionView::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (!m_dataSource)
        return;
    // Held by value, so the item stays valid even if a delegate replaces the source during the
    // calls below.
    const auto item = m_dataSource->itemAtIndexPath(path);
    // Keeps this view alive through a delegate that replaces the screen.
    const auto self = shared_from_this();
    const auto variations = m_variationsDelegate.lock();
    // The order of the tests matters: the variations delegate is not asked about an empty item.
    // Such an item falls through to the deselect and is not reported.
    if (variations && item.has_value() &&
        variations->documentsCollectionViewShouldPresentVariationsGallery(*this, item)) {
        // The grid's card stays selected while the band is shown.
        presentVariationsGallery(item);
        return;
    }
    // The card is back as it was before the touch when its document opens: the open keeps a picture
    // of the list as it will show under the fading blur, and a card still selected would change it
    // at once.
    view.deselectItem(path, true);
    if (const auto delegate = collectionDelegate(); delegate && item.has_value())
        delegate->documentsCollectionViewDidSelectDocumentItem(*this, item);
}

std::optional<gfx::Size> DocumentsCollectionView::sizeForItem(ui::CollectionView&, ui::IndexPath) {
    return templates::DocumentThumbnailCell::thumbnailSize();
}

std::optional<gfx::EdgeInsets> DocumentsCollectionView::insetForSection(ui::CollectionView& view, int) {
    if (!isUserInterfaceIdiomIpad())
        return gfx::EdgeInsets{10, 32, 10, 32};
    // The side margins depend on the view's current width and assume the same spacing that
    // minimumInteritemSpacing returns for iPad.
    const double side = UIUtility::horizontalInsets(
        view.bounds().size.width, templates::DocumentThumbnailCell::thumbnailSize().width, kPadSpacing);
    return gfx::EdgeInsets{34, side, 34, side};
}

std::optional<double> DocumentsCollectionView::minimumInteritemSpacing(ui::CollectionView&, int) {
    return isUserInterfaceIdiomIpad() ? kPadSpacing : kPhoneSpacing;
}

std::optional<double> DocumentsCollectionView::minimumLineSpacing(ui::CollectionView&, int) {
    // On iPad no value is given, which leaves the line spacing to the collection view; on the
    // phone rows add no gap of their own.
    if (isUserInterfaceIdiomIpad())
        return std::nullopt;
    return 0.0;
}

void DocumentsCollectionView::presentVariationsGallery(const std::any& item) {
    const auto variations = m_variationsDelegate.lock();
    // The band is added to the superview, so without one there is nowhere to show it and nothing
    // is presented.
    const auto parent = superview();
    if (!variations || !parent)
        return;
    // A band already shown gives way to the new one.
    dismissVariationsGalleryAnimated(false);
    std::string title;
    std::vector<std::string> titles;
    std::vector<DocumentThumbnailGalleryView::ImagePointer> images;
    // The delegate fills this list by reference, so it must start empty for its indexes to match
    // the new band's cards.
    m_documentItemsVariations.clear();
    variations->documentsCollectionViewVariations(*this, item, title, m_documentItemsVariations, titles,
                                                  images);
    m_variationsGallery = DocumentThumbnailGalleryView::create(title, std::move(images), std::move(titles));
    // The band keeps its delegate weakly, so this view owning the band does not form an ownership
    // cycle.
    m_variationsGallery->setDelegate(ui::sharedSelf(this));
    // Told once the band exists but before it is in the view tree, so variationsGallery() already
    // returns the new one.
    variations->documentsCollectionViewWillPresentVariationsGallery(*this, item);
    parent->addSubview(m_variationsGallery);
    // The screen has no field: the band takes the keyboard, so that Escape closes it as Close does.
    m_variationsGallery->becomeFirstResponder();
    const auto self = ui::sharedSelf(this);
    using ui::LayoutAttribute;
    using ui::LayoutConstraint;
    // The band is as wide as the grid and centred on it vertically: over a grid 600 points high,
    // its 236 points run from 182 to 418.
    m_galleryConstraints.add({LayoutConstraint::fixed(m_variationsGallery, LayoutAttribute::Height,
                                                      DocumentThumbnailGalleryView::kHeight),
                              LayoutConstraint::equal(m_variationsGallery, LayoutAttribute::Leading, self),
                              LayoutConstraint::equal(m_variationsGallery, LayoutAttribute::Trailing, self),
                              LayoutConstraint::equal(m_variationsGallery, LayoutAttribute::CenterY, self)});
    // Gives the band its place before the fade starts, so that its opacity changes and not its
    // position.
    m_galleryConstraints.apply();
    m_variationsGallery->setAlpha(0);
    const auto weak = ui::weakSelf(this);
    // Both blocks hold the band and this view weakly and copy the item, because the caller's item
    // may be gone when the completion runs.
    const std::weak_ptr<DocumentThumbnailGalleryView> weakGallery = m_variationsGallery;
    ui::View::animate(
        kVariationsFadeDuration, 0, ui::AnimationOption::CurveEaseIn,
        [weak, weakGallery, item] {
            const auto self = weak.lock();
            const auto gallery = weakGallery.lock();
            if (!self || !gallery)
                return;
            if (const auto delegate = self->m_variationsDelegate.lock())
                delegate->documentsCollectionViewWillAnimateVariationsGalleryAppear(*self, item);
            gallery->setAlpha(1);
        },
        [weak, weakGallery, item](bool) {
            const auto self = weak.lock();
            // A band dismissed before its fade-in ended is not reported as presented.
            if (!self || !weakGallery.lock() || self->m_variationsGallery != weakGallery.lock())
                return;
            if (const auto delegate = self->m_variationsDelegate.lock())
                delegate->documentsCollectionViewDidPresentVariationsGallery(*self, item);
        });
}

void DocumentsCollectionView::documentThumbnailGalleryViewDidTapItemAtIndex(DocumentThumbnailGalleryView&,
                                                                            int index) {
    // The delegate fills items and images as separate lists, and the cards follow the images. With
    // three images and two items, a tap on index 2 is ignored.
    if (index < 0 || index >= static_cast<int>(m_documentItemsVariations.size()))
        return;
    // A copy, not a reference: the delegate may dismiss the band while handling the choice, which
    // clears the list the item came from.
    const auto item = m_documentItemsVariations[static_cast<std::size_t>(index)];
    const auto self = shared_from_this();
    if (const auto delegate = collectionDelegate())
        delegate->documentsCollectionViewDidSelectDocumentItem(*this, item);
}

void DocumentsCollectionView::documentThumbnailGalleryViewDidCancel(DocumentThumbnailGalleryView& gallery) {
    // A cancel from a band that has since been replaced does not close the current one.
    if (m_variationsGallery.get() == &gallery)
        dismissVariationsGallery();
}

// Without a band this returns before telling the delegate anything. During an animated dismissal
// m_variationsGallery stays set until the fade ends, and removal happens in the completion.
void DocumentsCollectionView::dismissVariationsGalleryAnimated(bool animated) {
    if (!m_variationsGallery)
        return;
    if (const auto delegate = m_variationsDelegate.lock())
        delegate->documentsCollectionViewWillDismissVariationsGallery(*this);
    if (!animated) {
        removeVariationsGallery();
        return;
    }
    const auto weak = ui::weakSelf(this);
    const std::weak_ptr<DocumentThumbnailGalleryView> weakGallery = m_variationsGallery;
    ui::View::animate(
        kVariationsFadeDuration, 0, ui::AnimationOption::CurveEaseIn,
        [weak, weakGallery] {
            const auto self = weak.lock();
            const auto gallery = weakGallery.lock();
            if (!self || !gallery)
                return;
            if (const auto delegate = self->m_variationsDelegate.lock())
                delegate->documentsCollectionViewWillAnimateVariationsGalleryDisappear(*self);
            gallery->setAlpha(0);
        },
        [weak, weakGallery](bool) {
            const auto self = weak.lock();
            // Only the band this fade began with goes; a newer one stays.
            if (self && self->m_variationsGallery && self->m_variationsGallery == weakGallery.lock())
                self->removeVariationsGallery();
        });
}

void DocumentsCollectionView::removeVariationsGallery() {
    if (!m_variationsGallery)
        return;
    // The constraints refer to the band, so they are taken out while the pointer is still set;
    // later layouts then no longer place it.
    m_galleryConstraints.removeAllOf(*m_variationsGallery);
    // The keyboard is given up while the band is still in the view tree, and just when the band
    // actually holds it.
    if (m_variationsGallery->isFirstResponder())
        m_variationsGallery->resignFirstResponder();
    m_variationsGallery->removeFromSuperview();
    m_variationsGallery.reset();
    m_documentItemsVariations.clear();
    // The card that opened the band was kept selected while it showed.
    for (const auto& path : m_collectionView->indexPathsForSelectedItems())
        m_collectionView->deselectItem(path, false);
    // Told last, when the band, its items and the selection are already cleared, so the delegate
    // sees the grid in its ordinary state.
    if (const auto delegate = m_variationsDelegate.lock())
        delegate->documentsCollectionViewDidDismissVariationsGallery(*this);
}
