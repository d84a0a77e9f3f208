/*
 * Builds and lays out the root view of a screen from a style number, with phone and tablet hooks
 * at each step. Set-up makes the background parts, buildLayout adds them from back to front, and
 * each layout pass updates the constraints, sizes the parts to the bounds, applies the pins and
 * ends with the idiom's hook. Guide lengths come from a weakly held delegate and count as 0 once
 * it is gone.
 */
#include "foundation/ui/DorvellaBackgroundView.h"

#include "foundation/core/Environment.h"
#include "foundation/core/SharedGraphics.h"
#include "platform/gfx/NamedImages.h"

void DorvellaBackgroundView::init() {
    View::init();
    initBackground();
}

bool DorvellaBackgroundView::isUserInterfaceIdiomIphone() const {
    return Environment::isPhoneIdiom();
}

double DorvellaBackgroundView::topLayoutGuideLength() const {
    const auto delegate = m_delegate.lock();
    return delegate ? delegate->mainViewTopLayoutGuide(*this) : 0;
}

double DorvellaBackgroundView::bottomLayoutGuideLength() const {
    const auto delegate = m_delegate.lock();
    return delegate ? delegate->mainViewBottomLayoutGuide(*this) : 0;
}

namespace {
constexpr const char* kBackgroundPicture = "background";
constexpr ui::ContentMode kBackgroundPlacement = ui::ContentMode::ScaleAspectFill;
} // namespace

void DorvellaBackgroundView::drawBackgroundAhead(gfx::Size windowSize) {
    // Uses the same picture and placement as initBackground, so that what is drawn ahead matches
    // what the screens ask for.
    ui::ImageView::drawSharedScaledDrawingAhead(gfx::imageNamed(kBackgroundPicture), kBackgroundPlacement,
                                                windowSize);
}

void DorvellaBackgroundView::initBackground() {
    // Leaving here keeps both pointers null, which buildLayout and layoutSubviews test before
    // using them.
    if (!hasImageBackground())
        return;
    m_backgroundImage = ui::ImageView::create(gfx::imageNamed(kBackgroundPicture));
    m_backgroundImage->setContentMode(kBackgroundPlacement);
    // Aspect fill covers both sides and lets one overflow: a 100 by 100 picture in a 200 by 300
    // view becomes 300 by 300, and 50 is cut off left and right.
    m_backgroundImage->setClipsToBounds(true);
    // Every screen shows the picture at the window's size: scaled there once for them all.
    m_backgroundImage->setSharesScaledDrawing(true);
    // The veil lightens the picture of style 0; the plain style keeps its own colour.
    const double alpha = whiteLayerAlpha();
    if (m_style == 0 && alpha > 0) {
        m_whiteLayer = ui::View::create();
        m_whiteLayer->setBackgroundColor(gfx::Color::white(1, alpha));
    }
}

void DorvellaBackgroundView::buildLayout() {
    // The picture goes in before the veil, and both before the idiom hook, whose subviews
    // therefore lie on top.
    if (m_backgroundImage)
        addSubview(m_backgroundImage);
    if (m_whiteLayer)
        addSubview(m_whiteLayer);
    if (m_style == 1)
        setBackgroundColor(ColorRGB(237, 234, 231));
    if (isUserInterfaceIdiomIphone())
        buildLayoutIphone();
    else
        buildLayoutIpad();
}

void DorvellaBackgroundView::finishBuildingLayout() {
    buildLayout();
    if (m_style == 1) {
        m_topLine = ui::View::create();
        m_topLine->setBackgroundColor(ColorRGB(209, 206, 202));
        addSubview(m_topLine);
        m_topLineConstraint = std::make_shared<PinConstraint>(m_topLine, PinConstraint::Attribute::Top);
    }
    setNeedsLayout();
}

void DorvellaBackgroundView::viewDidLoad() {
    if (isUserInterfaceIdiomIphone())
        viewDidLoadIphone();
    else
        viewDidLoadIpad();
}

void DorvellaBackgroundView::updateConstraints() {
    if (isUserInterfaceIdiomIphone())
        updateConstraintsIphone();
    else
        updateConstraintsIpad();
    if (m_topLineConstraint)
        m_topLineConstraint->setConstant(topLayoutGuideLength());
}

void DorvellaBackgroundView::layoutSubviews() {
    // Has to come first: it gives the top line's constraint the current guide length, which
    // apply() uses further down.
    updateConstraints();
    const gfx::Rect b = bounds();
    if (m_backgroundImage)
        m_backgroundImage->setFrame(b);
    if (m_whiteLayer)
        m_whiteLayer->setFrame(b);
    // The blur made over this view covers it whole, also after a turn (it redraws at its new size).
    if (const auto& blur = m_blur.blurView(); blur && blur->superview().get() == this)
        m_blur.setBlurFrame(b);
    if (m_topLine) {
        // Only x, width and height are settled here; the old y is carried over until the
        // constraint sets the top.
        m_topLine->setFrame(gfx::Rect(0, m_topLine->frame().y(), b.width(), 1));
        m_topLineConstraint->apply();
    }
    for (const auto& constraint : {m_topGuideConstraint, m_bottomGuideConstraint})
        if (constraint)
            constraint->apply();
    // Runs last, so a subclass places its own views against finished background frames.
    if (isUserInterfaceIdiomIphone())
        layoutSubviewsIphone();
    else
        layoutSubviewsIpad();
}
