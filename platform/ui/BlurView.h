#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace ui {

template <class T>
class MadeBeside;

// Shows a blurred picture of what lies below it in its superview: the superview's background and
// the subviews under this one (not this view, not the views above it). The picture is taken after
// the window's layout pass that follows the view's coming into a window, a change of its size or a
// request (what lies under it was reloaded), so that it shows the views laid out; never
// continuously.
class BlurView : public View {
public:
    static std::shared_ptr<BlurView> create(const gfx::Rect& frame = {}) { return make<BlurView>(frame); }
    void init() override;

    double blurRadius() const { return m_radius; }
    void setBlurRadius(double radius);
    // Laid over the blurred picture as a veil at kTintStrength of its alpha (a black tint darkens
    // it); none leaves it as it is.
    std::optional<gfx::Color> tintColor() const { return m_tint; }
    void setTintColor(std::optional<gfx::Color> color);

    // When what lies under it, drawn at once, is blurred into the picture: at once, or after the
    // window's next frame, for a blur that fades in from nothing: that frame does not show it and
    // need not wait for it. After the frame the picture is made on a thread of its own, beside the
    // next frames; the first that needs it takes it, made or, when that thread has not begun it,
    // making it itself.
    enum class Blurring { Now, AfterNextFrame };

    // Takes the picture again now.
    void updateSnapshot();
    // Lays out what lies under it, then takes the picture now, in place of one asked for after the
    // next layout pass.
    void updateSnapshotLaidOut(Blurring blurring = Blurring::Now);
    // Takes it again after the window's next layout pass, once however often it is asked before
    // then; out of a window, when it comes into one.
    void setNeedsSnapshot();
    // The blurred picture last taken, without the tint, or null. A wide blur's is taken at a
    // fraction of the device's pixels (its size in points is the view's all the same); what the
    // view shows is that picture tinted and stretched over the device's pixels.
    const std::shared_ptr<const gfx::Image>& snapshot() const;
    // How many pictures were blurred so far (waiting for one being made beside the frames), and
    // how many of them were made on the main thread.
    int blurCount() const;
    int blurCountOnTheMainThread() const { return m_blursOnTheMainThread; }
    // How many times what lies under it was drawn for a picture.
    int snapshotCount() const { return m_snapshots; }
    // Whether a picture handed to the blur's thread is not taken yet.
    bool isBeingMadeElsewhere() const { return m_making != nullptr; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    // The picture as shown, the tint laid on: shown as it is where it has the device's pixels,
    // with no copy kept of a window's worth of them.
    std::optional<SoleImage> soleImage(const gfx::Rect& bounds) const override;
    // Also when its picture is opaque (what lay under it was), as it fills the bounds.
    bool isOpaqueOverBounds() const override;

    static constexpr double kDefaultRadius = 25;
    static constexpr double kTintStrength = 0.3;

    ~BlurView() override;

protected:
    using View::View;
    void didMoveToWindow() override;
    void boundsSizeDidChange() override;

private:
    // A fading-in blur's picture made beside the frames, and the tint it was made with.
    struct Made {
        std::shared_ptr<const gfx::Image> snapshot;
        std::shared_ptr<const gfx::Image> shown;
        std::optional<gfx::Color> tint;
    };

    void takeSnapshot(Blurring blurring);
    // Hands what lies under it, drawn and not blurred yet, to the blur's own thread.
    void startMakingElsewhere();
    // Blurs what lies under it as drawn last into the snapshot and makes the picture shown, when
    // that waits; the accessors of the pictures call it first.
    void finishBlur() const;
    // Makes the picture shown from the snapshot and the tint, and asks for display.
    void updateShown();
    void makeShown() const;

    double m_radius{kDefaultRadius};
    bool m_snapshotPending{false};
    std::optional<gfx::Color> m_tint;
    // What lies under it drawn at the snapshot's size, not blurred yet, and the box of its blur.
    mutable std::shared_ptr<gfx::Image> m_unblurred;
    mutable int m_unblurredBox{1};
    mutable int m_blurs{0};
    mutable int m_blursOnTheMainThread{0};
    int m_snapshots{0};
    // The picture being made beside the frames, once the frame that did not show it is over.
    mutable std::shared_ptr<MadeBeside<Made>> m_making;
    mutable std::shared_ptr<const gfx::Image> m_snapshot;
    // The snapshot with the tint laid on, at the device's pixels (the snapshot itself without a
    // tint, where it has them).
    mutable std::shared_ptr<const gfx::Image> m_shown;
    // How many times fewer pixels each way the snapshot has than the shown picture, and the
    // shown picture's size in pixels.
    int m_reduction{1};
    int m_shownWidth{0};
    int m_shownHeight{0};
};

// Blurs, in place, what is already drawn under a rectangle on a context's target: the backdrop of
// a translucent bar, drawn at every frame. The pixels are blurred again only when what lies under
// the rectangle changed since the last frame; otherwise the last blur is put back.
class BackdropBlur {
public:
    // `rect` is in the context's current coordinates; `radius` in points.
    void apply(gfx::Context& context, const gfx::Rect& rect, double radius);
    // How many times the pixels were blurred (not reused) so far.
    int blurCount() const { return m_blurs; }

private:
    std::shared_ptr<gfx::Image> m_under;   // the pixels last blurred, as they were
    std::shared_ptr<gfx::Image> m_blurred; // and blurred
    // Pixels reused at every frame: the copy of what lies under, and the blur's shrunk picture.
    std::shared_ptr<gfx::Image> m_copied;
    std::shared_ptr<gfx::Image> m_shrunk;
    double m_radiusInPixels{0};
    int m_blurs{0};
};

} // namespace ui
