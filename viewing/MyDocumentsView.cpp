/*
 * Stacks the grid and the footer band and slides the band in and out. The band's place comes from
 * one number, m_footerDrop, which placeFooter turns into a frame, so layout passes and animations
 * agree on it. Showing and hiding each raise m_footerGeneration, and their delayed steps do
 * nothing once a later call has raised it again.
 */
#include "viewing/MyDocumentsView.h"

#include "foundation/core/Dispatch.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/MyDocumentsFooterView.h"

namespace {
std::weak_ptr<MyDocumentsView> weakOf(MyDocumentsView& view) {
    return std::static_pointer_cast<MyDocumentsView>(view.shared_from_this());
}
} // namespace

void MyDocumentsView::setCollectionView(std::shared_ptr<DocumentsCollectionView> collectionView) {
    if (m_collectionView)
        m_collectionView->removeFromSuperview();
    m_collectionView = std::move(collectionView);
    if (!m_collectionView)
        return;
    // The grid fills the whole bounds, so it has to go beneath an existing footer or it would
    // cover it.
    if (m_footerView)
        insertSubviewBelow(m_collectionView, *m_footerView);
    else
        addSubview(m_collectionView);
    setNeedsLayout();
}

void MyDocumentsView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    if (m_collectionView)
        m_collectionView->setFrame(bounds());
    placeFooter();
}

void MyDocumentsView::placeFooter() {
    if (!m_footerView)
        return;
    const auto size = bounds().size;
    const double height = MyDocumentsFooterView::preferredHeight();
    // With a height of 48 in a view 600 high, a drop of 48 puts the band's top at 600, just out of
    // sight, and a drop of 0 puts it at 552.
    m_footerView->setFrame({0, size.height - height + m_footerDrop, size.width, height});
}

void MyDocumentsView::showBottomOptionWithText(const std::string& text, bool animated) {
    const double height = MyDocumentsFooterView::preferredHeight();
    const auto generation = ++m_footerGeneration;
    // This also serves a second show that comes before the first one's delayed step: that step is
    // outdated by now, so the band is raised here.
    if (m_footerView && m_footerDrop > 0) {
        // A hide still under way is overtaken: the band comes back up.
        const auto self = std::static_pointer_cast<MyDocumentsView>(shared_from_this());
        m_footerDrop = 0;
        if (animated)
            ui::View::animate(kFooterDuration, [self] { self->placeFooter(); });
        else
            placeFooter();
    }
    if (!m_footerView) {
        m_footerView = MyDocumentsFooterView::create();
        const auto weak = weakOf(*this);
        m_footerView->addTarget([weak] {
            if (const auto self = weak.lock())
                self->footerViewTap();
        });
        addSubview(m_footerView);
        // The new band is first placed below the edge, which gives the delayed slide a position to
        // start from.
        m_footerDrop = height;
        placeFooter();
        dispatch::afterDelay(kFooterDelay, [weak, animated, generation] {
            const auto self = weak.lock();
            if (!self || !self->m_footerView || self->m_footerGeneration != generation)
                return;
            self->m_footerDrop = 0;
            if (animated)
                ui::View::animate(kFooterDuration, [self] { self->placeFooter(); });
            else
                self->placeFooter();
        });
    }
    m_footerView->setText(text);
    // The inset lets the last row scroll clear of the band lying over the grid.
    if (m_collectionView)
        m_collectionView->setContentInsets({0, 0, height, 0});
}

void MyDocumentsView::hideBottomOptionAnimated(bool animated) {
    const auto weak = weakOf(*this);
    const auto generation = ++m_footerGeneration;
    dispatch::afterDelay(kFooterDelay, [weak, animated, generation] {
        const auto self = weak.lock();
        // With no footer there is nothing to hide, and after a newer show the band has to stay.
        if (!self || !self->m_footerView || self->m_footerGeneration != generation)
            return;
        self->m_footerDrop = MyDocumentsFooterView::preferredHeight();
        if (!animated) {
            self->placeFooter();
            return;
        }
        const auto footer = self->m_footerView;
        ui::View::animate(
            kFooterDuration,
            [self] {
                self->placeFooter();
                if (self->m_collectionView)
                    self->m_collectionView->setContentInsets({});
            },
            [weak, footer, generation](bool) {
                const auto self = weak.lock();
                // A show during the slide has raised the generation, and then the band must be
                // neither removed nor forgotten.
                if (!self || self->m_footerGeneration != generation || self->m_footerView != footer)
                    return;
                footer->removeFromSuperview();
                self->m_footerView.reset();
            });
    });
}

void MyDocumentsView::footerViewTap() {
    // A delegate that is gone, or that does not implement this second interface, is passed over.
    if (const auto delegate = std::dynamic_pointer_cast<MyDocumentsViewDelegate>(this->delegate().lock()))
        delegate->myDocumentsViewDidTapBottomOption(*this);
}
