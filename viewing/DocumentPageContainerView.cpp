/*
 * Builds the view of an open document, lays it out and runs its motions. The pager, the send panel
 * and the turn hint are made in init, joined to the view in buildLayout and placed in
 * layoutSubviews. Taps, page changes and panel events pass through here to the container delegate,
 * which is looked up anew for each event. Opening zooms the pager in and then brings up the panel
 * and the neighbouring page, unless a close has set m_goingOut meanwhile. The text view exists
 * only from a show until its hide has finished, and its layout and fading differ between phone and
 * tablet.
 */
#include "viewing/DocumentPageContainerView.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ZTView.h"
#include "model/documents/DDocument.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"
#include "viewing/DocumentLandscapeView.h"

namespace {

// The panel's rise and the neighbouring page's emergence share this delay and duration, so both
// move as one step after the zoom.
constexpr double kPanelDelay = 0.1;
constexpr double kPanelDuration = 0.1;
constexpr double kZoomStartScale = 0.1;

// A document without a template gives an empty list, so the text view can still be made or
// reloaded.
std::vector<templates::GroupPointer> readableGroups(const model::DDocument& document) {
    const auto documentTemplate = templates::DocumentTemplateManager::templateFor(document);
    return documentTemplate ? documentTemplate->textDescriptionAttributeGroups(document, false)
                            : std::vector<templates::GroupPointer>{};
}

// The view must already be owned by a shared_ptr, so this works from init on but not in the
// constructor.
std::weak_ptr<DocumentPageContainerView> weakOf(DocumentPageContainerView& view) {
    return std::static_pointer_cast<DocumentPageContainerView>(view.shared_from_this());
}

} // namespace

// The scroll view comes first because the pager is built around it. The delegates are joined
// later, in buildLayout.
void DocumentPageContainerView::init() {
    DorvellaBackgroundView::init();
    setBackgroundColor(gfx::Color::clear());
    m_scrollView = ui::ScrollView::create();
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceHorizontal(true);
    const auto weak = weakOf(*this);
    auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::GestureRecognizer::State::Ended)
            return;
        // The view owns the scroll view and that owns the recognizer, so a strong capture here
        // would be a cycle that keeps the view alive.
        if (const auto self = weak.lock())
            self->scrollViewTap();
    });
    // Only a touch on the pager's own empty area closes the document, never one on a page.
    tap->shouldReceiveTouch = [weak](ui::GestureRecognizer&, const ui::Touch& touch) {
        const auto self = weak.lock();
        if (!self)
            return false;
        const auto& scroll = self->m_scrollView;
        return scroll->hitTest(touch.locationIn(scroll.get())) == scroll;
    };
    m_scrollView->addGestureRecognizer(std::move(tap));
    // With a scans page the pager starts at index 1 and gives page 0 the full width; without one
    // it starts at index 0.
    m_pageContainer = DocumentPageContainer::create(m_scrollView, initialPageIndex(), m_withScansPage);
    m_rotationIconImageView = ui::ImageView::create(gfx::imageNamed("documentViewRotateIndicator"));
    m_sendPanel = SendPanel::create();
}

void DocumentPageContainerView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    const auto self = std::static_pointer_cast<DocumentPageContainerView>(shared_from_this());
    // The pager keeps its delegate as a weak_ptr, so the view owning the pager makes no cycle.
    m_pageContainer->setDelegate(std::static_pointer_cast<DocumentPageContainerDelegate>(self));
    m_sendPanel->setDelegate(std::static_pointer_cast<SendPanelDelegate>(self));
    addSubview(m_scrollView);
    addSubview(m_sendPanel);
}

void DocumentPageContainerView::buildLayoutIphone() {
    // The icon gets a superview only here. Where this isn't run it stays outside the view tree:
    // layoutSubviews skips it and the alpha changes elsewhere have no visible effect.
    addSubview(m_rotationIconImageView);
}

// Null when the delegate is gone or doesn't implement the container's interface. Each caller tests
// for it, and the event is then dropped.
std::shared_ptr<DocumentPageContainerViewDelegate> DocumentPageContainerView::containerDelegate() const {
    return std::dynamic_pointer_cast<DocumentPageContainerViewDelegate>(delegate().lock());
}

void DocumentPageContainerView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    // Only the size of the scroll view's bounds is replaced below. Their origin is the scroll
    // position, which a zero origin would send back to the start.
    const auto size = bounds().size;
    // The pager keeps its turn while it grows in or shrinks away: it is placed by its centre.
    m_scrollView->setBounds({m_scrollView->bounds().origin, size});
    m_scrollView->setCenter({size.width / 2, size.height / 2});
    if (m_rotationIconImageView->superview()) {
        const auto image = m_rotationIconImageView->image();
        const auto icon = image ? image->size() : gfx::Size{};
        // Five points from the left and 15 from the bottom: in a view 480 high an icon 20 high
        // gets y = 480 - 15 - 20 = 445.
        m_rotationIconImageView->setFrame({5, size.height - 15 - icon.height, icon.width, icon.height});
    }
    if (m_textView && !m_textViewContainer) {
        // On the phone the text stands over the pages only while turned. Upright again it fades
        // away as it stood: rows wrapped anew for the narrow width would jump while they fade.
        if (size.width > size.height)
            m_textView->setFrame(bounds());
    } else if (m_textView) {
        // The container fills the view to catch taps beside the text, while the text is a centred
        // column. In 1024 x 768 its x is 512 - 261 = 251 and its height 768 - 84 = 684, so it runs
        // from 74 to 758 and leaves 10 points below.
        m_textViewContainer->setFrame(bounds());
        m_textView->setFrame({size.width / 2 - kPadTextWidth / 2, 74, kPadTextWidth, size.height - 64 - 20});
    }
    // The pages are laid out only after the scroll view has taken its new size above.
    m_pageContainer->layoutContainer();
    m_sendPanel->setFrame(m_sendPanel->frameInSuperviewOfSize(size));
}

void DocumentPageContainerView::setPages(std::vector<std::shared_ptr<ui::View>> pages, double emergingWidth) {
    m_pageContainer->setPages(std::move(pages), emergingWidth);
    setNeedsLayout();
}

// -- appearing and going

void DocumentPageContainerView::animateInWithAnimation(Block animation, Block completion) {
    // The layout is settled before the transform is set, so that the zoom starts from the final
    // places of the pages.
    layoutIfNeeded();
    m_sendPanel->setHidden(true);
    m_rotationIconImageView->setAlpha(0);
    setNotCurrentPagesHidden(true);
    // The page is drawn whole once, at the size the zoom ends at, before the zoom's clock starts:
    // every frame of it then scales that one picture.
    ui::Renderer::keepPicturesAtRest(*m_scrollView, gfx::Screen::main().scale());
    // The transform found here is what the zoom ends at, rather than a plain identity, so a turn
    // the scroll view already has is kept.
    const auto remembered = m_scrollView->transform();
    m_scrollView->setTransform(gfx::AffineTransform::scale(kZoomStartScale, kZoomStartScale));
    // The strong capture keeps the view alive until the animation's completion has run.
    const auto self = std::static_pointer_cast<DocumentPageContainerView>(shared_from_this());
    ui::View::animate(
        kAnimationDuration, 0, ui::AnimationOption::CurveEaseIn,
        [self, remembered, animation = std::move(animation)] {
            self->m_scrollView->setTransform(remembered);
            if (animation)
                animation();
        },
        [self, completion = std::move(completion)](bool) {
            // A close that began meanwhile has the pages: no panel, no page beside, no page shown.
            if (!self->m_goingOut)
                self->afterAnimateIn();
            if (completion)
                completion();
        });
}

// The order matters: animatePage2Emerging first sets the neighbour to its pushed-out place, and
// only then are the other pages unhidden, so it isn't seen in its final place before it slides in.
// The delegate gets the current index as both new and previous page, since no page was left.
void DocumentPageContainerView::afterAnimateIn() {
    if (shouldShowSendPanelAndRotationIcon())
        animateInSendPanelAndRotationIcon();
    animatePage2Emerging();
    setNotCurrentPagesHidden(false);
    const int current = currentPageIndex();
    if (const auto delegate = containerDelegate())
        delegate->documentPageContainerViewCurrentPageChanged(*this, current, current);
}

// The panel is lowered by its collapsed height while still hidden, then shown and raised by the
// same amount, so it ends exactly where layoutSubviews had put it.
void DocumentPageContainerView::animateInSendPanelAndRotationIcon() {
    const double travel = SendPanel::collapsedHeight();
    auto frame = m_sendPanel->frame();
    frame.origin.y += travel;
    m_sendPanel->setFrame(frame);
    m_sendPanel->setHidden(false);
    const auto self = std::static_pointer_cast<DocumentPageContainerView>(shared_from_this());
    ui::View::animate(kPanelDuration, kPanelDelay, ui::AnimationOption::CurveEaseIn, [self, travel] {
        auto frame = self->m_sendPanel->frame();
        frame.origin.y -= travel;
        self->m_sendPanel->setFrame(frame);
        self->m_rotationIconImageView->setAlpha(1);
    });
}

// The pushed-out state is set at once and the emerged one inside the animation, so the difference
// between the two is what moves. The pager is held weakly: if it goes before the delay ends,
// nothing happens.
void DocumentPageContainerView::animatePage2Emerging() {
    m_pageContainer->setPage2Emerging(false);
    const std::weak_ptr<DocumentPageContainer> pager = m_pageContainer;
    ui::View::animate(kPanelDuration, kPanelDelay, ui::AnimationOption::CurveEaseIn, [pager] {
        if (const auto container = pager.lock())
            container->setPage2Emerging(true);
    });
}

void DocumentPageContainerView::animateOutWithAnimation(Block animation, Block completion) {
    // Set before anything else and not cleared again, so an opening zoom that ends during the
    // close skips afterAnimateIn and can't bring back the panel or the hidden pages.
    m_goingOut = true;
    setNotCurrentPagesHidden(true);
    const auto self = std::static_pointer_cast<DocumentPageContainerView>(shared_from_this());
    ui::View::animate(
        kAnimationDuration, 0, ui::AnimationOption::CurveEaseIn,
        [self, animation = std::move(animation)] {
            self->setAlpha(0);
            self->m_rotationIconImageView->setAlpha(0);
            if (animation)
                animation();
            self->m_scrollView->setScale3D(kZoomStartScale, kZoomStartScale, kZoomStartScale);
        },
        [self, completion = std::move(completion)](bool) {
            // Hidden before the caller's completion runs, so the shrunken pages are out of sight
            // whatever that completion does with the view.
            self->m_scrollView->setHidden(true);
            if (completion)
                completion();
        });
}

// Reached from the pager's empty area and, on the tablet, from the container around the text, so
// both taps end in the same delegate call.
void DocumentPageContainerView::scrollViewTap() {
    if (const auto delegate = containerDelegate())
        delegate->documentPageContainerViewDidTapOutside(*this);
}

// -- pager and panel

void DocumentPageContainerView::documentPageContainerCurrentPageChanged(DocumentPageContainer&, int pageIndex,
                                                                        int previousPageIndex) {
    if (const auto delegate = containerDelegate())
        delegate->documentPageContainerViewCurrentPageChanged(*this, pageIndex, previousPageIndex);
}

double DocumentPageContainerView::documentPageContainerPageAlpha(DocumentPageContainer&, int pageIndex,
                                                                 double offset, double maxOffset) {
    const auto delegate = containerDelegate();
    // Without a delegate the pages stay fully opaque.
    return delegate ? delegate->documentPageContainerViewPageAlpha(*this, pageIndex, offset, maxOffset) : 1.0;
}

void DocumentPageContainerView::sendPanelIsAnimatingToExpandedState(SendPanel&) {
    m_rotationIconImageView->setAlpha(0);
}

void DocumentPageContainerView::sendPanelIsAnimatingToCollapsedState(SendPanel&) {
    m_rotationIconImageView->setAlpha(1);
}

void DocumentPageContainerView::sendPanelDidChangeExpandedRatio(SendPanel&, double ratio) {
    // The hint fades against the panel as it is moved: a ratio of 0.25 gives alpha 0.75, fully
    // expanded gives 0.
    m_rotationIconImageView->setAlpha(1 - ratio);
}

void DocumentPageContainerView::sendPanelDidTapSms(SendPanel&) {
    if (const auto delegate = containerDelegate())
        delegate->documentPageContainerViewSendBySmsAction(*this);
}

void DocumentPageContainerView::sendPanelDidTapEmail(SendPanel&) {
    if (const auto delegate = containerDelegate())
        delegate->documentPageContainerViewSendByEmailAction(*this);
}

// -- the text view

void DocumentPageContainerView::showTextDescriptionViewForDocument(const model::DDocument& document,
                                                                   bool animated, double duration) {
    // A text view still fading out is used again here rather than replaced, which is how the end
    // of the hide can tell that a show came in between. A new one starts transparent, so that it
    // can fade in.
    if (!m_textView) {
        m_textView = DocumentLandscapeView::initWithAttributeGroups(readableGroups(document));
        m_textView->setAlpha(0);
    }
    const auto self = std::static_pointer_cast<DocumentPageContainerView>(shared_from_this());
    if (isUserInterfaceIdiomIphone()) {
        if (!m_textView->superview())
            addSubview(m_textView);
        // The layout is forced now, outside the animation, so only the alpha is animated and not a
        // frame left over from before.
        setNeedsLayout();
        layoutIfNeeded();
        const auto text = m_textView;
        if (animated)
            ui::View::animate(duration, [text] { text->setAlpha(1); });
        else
            text->setAlpha(1);
        // On the phone the text covers the pager and the panel, so their alpha is left alone and
        // there is no container.
        return;
    }
    if (!m_textViewContainer) {
        m_textViewContainer = ZTView::create();
        m_textViewContainer->setBackgroundColor(gfx::Color::clear());
        const auto weak = weakOf(*this);
        // The container lies over the pager and would swallow the taps that close the document, so
        // it passes them to the same handler.
        m_textViewContainer->zt_setTap(
            [weak](ZTView&, gfx::Point) {
                if (const auto self = weak.lock())
                    self->scrollViewTap();
            },
            true);
        addSubview(m_textViewContainer);
        m_textViewContainer->addSubview(m_textView);
    }
    setNeedsLayout();
    layoutIfNeeded();
    // On the tablet the text floats in a clear container, so the pages and the panel must fade out
    // or they would show through around it.
    const auto change = [self] {
        self->m_scrollView->setAlpha(0);
        self->m_sendPanel->setAlpha(0);
        if (self->m_textView)
            self->m_textView->setAlpha(1);
    };
    if (animated)
        ui::View::animate(duration, change);
    else
        change();
}

void DocumentPageContainerView::hideTextDescriptionViewForDocument(const model::DDocument&, bool animated,
                                                                   double duration) {
    // A hide with no text shown does nothing, so it can be called whenever the pages should be
    // what is seen.
    if (!m_textView)
        return;
    const auto self = std::static_pointer_cast<DocumentPageContainerView>(shared_from_this());
    // Both views are captured as they are now. By the time the fade ends the members may hold
    // other ones, and the comparison in done needs the old ones.
    const auto text = m_textView;
    const auto container = m_textViewContainer;
    const bool phone = isUserInterfaceIdiomIphone();
    const auto change = [self, text, phone] {
        text->setAlpha(0);
        if (!phone) {
            self->m_scrollView->setAlpha(1);
            self->m_sendPanel->setAlpha(1);
        }
    };
    // Either test alone would miss a case: a different m_textView means the old one was replaced,
    // and an alpha above 0 means a new show took up this same view and set it back to 1.
    const auto done = [self, text, container](bool) {
        // A show since the hide began keeps its text view.
        if (self->m_textView != text || text->alpha() > 0)
            return;
        text->removeFromSuperview();
        if (container)
            container->removeFromSuperview();
        // Both members are cleared, so the next show builds the text again from the document as it
        // is then.
        self->m_textView.reset();
        self->m_textViewContainer.reset();
    };
    if (animated) {
        ui::View::animate(duration, change, done);
    } else {
        change();
        // Without an animation nobody calls the completion, so it is run by hand right after the
        // change.
        done(true);
    }
}

// With no text view there is nothing to refresh, as the next show reads the groups anew.
void DocumentPageContainerView::reloadTextDescriptionViewForDocument(const model::DDocument& document) {
    if (m_textView)
        m_textView->reloadWithAttributeGroups(readableGroups(document));
}
