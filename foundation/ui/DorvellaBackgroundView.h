#pragma once

#include "foundation/ui/BlurLayer.h"
#include "foundation/ui/PinConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>

class DorvellaBackgroundView;

// The screen controller behind a background view answers the lengths of its layout guides.
class DorvellaMainViewDelegate {
public:
    virtual ~DorvellaMainViewDelegate() = default;
    virtual double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const = 0;
    virtual double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const = 0;
};

// The root view of a screen: one of the program's two backgrounds (style 0: the "background"
// picture under a white veil; style 1: a plain warm grey with a hairline under the top bars), its
// subviews built once, and each step split into a phone and a tablet hook. A view that answers no
// to hasImageBackground has neither picture nor veil; the veil belongs to style 0 only.
//
// Made in two phases: construction and init (which asks hasImageBackground and whiteLayerAlpha),
// then buildLayout, so a subclass's hooks run on a whole object. Subclasses override buildLayout
// and call the base first; the top line is added after the whole buildLayout, above everything.
class DorvellaBackgroundView : public ui::View {
public:
    // Builds the view and its layout, as screens make their root views.
    template <typename T = DorvellaBackgroundView, typename... Args>
    static std::shared_ptr<T> initAndBuildLayoutWithDelegate(std::weak_ptr<DorvellaMainViewDelegate> delegate,
                                                             int style, Args&&... args) {
        auto view = ui::make<T>(std::move(delegate), style, std::forward<Args>(args)...);
        view->finishBuildingLayout();
        return view;
    }
    // Plain set-up: the background views are made, no layout is built.
    template <typename T = DorvellaBackgroundView, typename... Args>
    static std::shared_ptr<T> initWithDelegate(std::weak_ptr<DorvellaMainViewDelegate> delegate, int style,
                                               Args&&... args) {
        return ui::make<T>(std::move(delegate), style, std::forward<Args>(args)...);
    }
    void init() override;
    // Starts drawing the picture of style 0 at the window's size off the calling thread, so that
    // the start's first screen with it finds it drawn (on the tablet, scaling it took 30 to 45 ms
    // of that screen's first frame). Before the window opens, as the start goes on.
    static void drawBackgroundAhead(gfx::Size windowSize);

    int style() const { return m_style; }
    std::weak_ptr<DorvellaMainViewDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<DorvellaMainViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // The delegate's guides; 0 without a delegate.
    double topLayoutGuideLength() const;
    double bottomLayoutGuideLength() const;
    bool isUserInterfaceIdiomIphone() const;
    bool isUserInterfaceIdiomIpad() const { return !isUserInterfaceIdiomIphone(); }

    // -- hooks
    virtual void initBackground();
    virtual bool hasImageBackground() const { return m_style == 0; }
    virtual double whiteLayerAlpha() const { return 0.32; }
    virtual void buildLayout();
    virtual void buildLayoutIphone() {}
    virtual void buildLayoutIpad() {}
    // Called by the controller when it has loaded this view.
    virtual void viewDidLoad();
    virtual void viewDidLoadIphone() {}
    virtual void viewDidLoadIpad() {}
    // Before each layout: the idiom hook, then the top line follows the top guide.
    virtual void updateConstraints();
    virtual void updateConstraintsIphone() {}
    virtual void updateConstraintsIpad() {}
    void layoutSubviews() override;
    // The background is its subviews' and its colour: a screen-sized view with nothing of its own
    // to keep (a subclass that draws in drawRect answers yes).
    bool drawsOwnContent() const override { return false; }
    virtual void layoutSubviewsIphone() {}
    virtual void layoutSubviewsIpad() {}

    // -- blur over the view's content
    bool isContainBlurView() const { return m_blur.isContainBlurView(); }
    void setContainBlurView(bool contain) { m_blur.setContainBlurView(contain); }
    void addBlurViewInView(const std::shared_ptr<ui::View>& view) { m_blur.addBlurViewInView(view); }
    double blurViewAlpha() const { return m_blur.blurViewAlpha(); }
    void setBlurViewAlpha(double alpha) { m_blur.setBlurViewAlpha(alpha); }
    gfx::Rect blurFrame() const { return m_blur.blurFrame(); }
    void setBlurFrame(const gfx::Rect& frame) { m_blur.setBlurFrame(frame); }
    double blurRadius() const { return m_blur.blurRadius(); }
    void setBlurRadius(double radius) { m_blur.setBlurRadius(radius); }
    bool blurHasTintColor() const { return m_blur.blurHasTintColor(); }
    void setBlurHasTintColor(bool has) { m_blur.setBlurHasTintColor(has); }
    bool blurHasOverlay() const { return m_blur.blurHasOverlay(); }
    void setBlurHasOverlay(bool has) { m_blur.setBlurHasOverlay(has); }
    static gfx::Color blurOverlayColor() { return BlurLayer::blurOverlayColor(); }
    BlurLayer& blurLayer() { return m_blur; }

    // Slots for rules that follow a layout guide, kept for subclasses; the view applies them at
    // each layout, after the idiom's constraint hook.
    const std::shared_ptr<PinConstraint>& topLayoutGuideConstraint() const { return m_topGuideConstraint; }
    void setTopLayoutGuideConstraint(std::shared_ptr<PinConstraint> constraint) {
        m_topGuideConstraint = std::move(constraint);
        setNeedsLayout();
    }
    const std::shared_ptr<PinConstraint>& bottomLayoutGuideConstraint() const {
        return m_bottomGuideConstraint;
    }
    void setBottomLayoutGuideConstraint(std::shared_ptr<PinConstraint> constraint) {
        m_bottomGuideConstraint = std::move(constraint);
        setNeedsLayout();
    }
    // The top line's rule: its top at the top guide (style 1 only).
    const std::shared_ptr<PinConstraint>& topLineConstraint() const { return m_topLineConstraint; }

    // The parts of the backgrounds (null where the style has none).
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return m_backgroundImage; }
    const std::shared_ptr<ui::View>& whiteLayerView() const { return m_whiteLayer; }
    const std::shared_ptr<ui::View>& topLineView() const { return m_topLine; }

protected:
    DorvellaBackgroundView(std::weak_ptr<DorvellaMainViewDelegate> delegate, int style)
        : m_delegate(std::move(delegate)), m_style(style) {}

private:
    void finishBuildingLayout();

    std::weak_ptr<DorvellaMainViewDelegate> m_delegate;
    int m_style{0};
    std::shared_ptr<ui::ImageView> m_backgroundImage;
    std::shared_ptr<ui::View> m_whiteLayer;
    std::shared_ptr<ui::View> m_topLine;
    std::shared_ptr<PinConstraint> m_topLineConstraint;
    std::shared_ptr<PinConstraint> m_topGuideConstraint;
    std::shared_ptr<PinConstraint> m_bottomGuideConstraint;
    BlurLayer m_blur{[this] { return std::static_pointer_cast<ui::View>(shared_from_this()); }};
};
