#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Responder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {

class KeyboardPictureView;
class View;
class Window;

// The desktop's stand-in for the phone's on-screen keyboard, one per window. While the first
// responder wants a band it stands at the bottom of the window: the responder's input view (a
// picker wheel) or a picture of the keyboard, with its accessory view on top. Showing posts
// will-show (with the end frame in window coordinates, the duration and the curve), slides in
// (taking no touches until it stands),
// then posts did-show; moving focus keeps the band and posts will-show and did-show again only
// when its frame changes; hiding posts will-hide, slides out, then did-hide. A resize of the
// window or a turn of the interface re-posts with the new frame. The band stands at the bottom of
// the interface (turned with it in landscape, with the landscape keyboard's height); the frames
// it posts are in window coordinates, as the phone's are in screen coordinates.
class KeyboardBand final {
public:
    explicit KeyboardBand(Window& window);
    ~KeyboardBand();
    KeyboardBand(const KeyboardBand&) = delete;
    KeyboardBand& operator=(const KeyboardBand&) = delete;

    static constexpr double kDuration = 0.3;
    static constexpr int kCurve = 0; // ease in and out
    // Keyboard heights of the phone and the tablet, portrait and landscape.
    static double keyboardHeight(gfx::Idiom idiom, bool landscape);

    // Test hook: the band comes and goes at once, still posting all four notifications in order.
    static void setInstant(bool instant);
    static bool isInstant();

    // Follows the window's first responder (the window calls it after every focus change and
    // reload of input views).
    void update();
    // The window's size or the interface's orientation changed.
    void windowDidResize();

    // Showing or shown.
    bool isVisible() const { return m_visible; }
    // Where the band stands (or will stand) while visible, in window coordinates.
    gfx::Rect frame() const { return m_frame; }
    // The band's view while it is in the window.
    const std::shared_ptr<View>& view() const { return m_view; }
    const std::shared_ptr<KeyboardPictureView>& keyboardPicture() const { return m_picture; }

private:
    // Where the band stands in the interface (turned with it in landscape): at the bottom, or
    // just below it.
    gfx::Rect interfaceFrame(double height, bool shown) const;
    // An interface rectangle in window coordinates, as the notifications carry frames.
    gfx::Rect windowRect(const gfx::Rect& interfaceRect) const;
    // Moves the band's view to an interface rectangle, sliding unless the band is instant.
    void slideTo(const gfx::Rect& interfaceRect);
    // Puts the first responder's views into the band; answers the band's height.
    double fillBand(Responder& responder);
    void post(const char* name, const gfx::Rect& begin, const gfx::Rect& end, double duration);
    // The did- notification of a slide still under way is posted now, so every will- has its
    // did- before the next one.
    void finishSlide();
    void scheduleFinish(const char* didName, const gfx::Rect& begin, const gfx::Rect& end);

    Window& m_window;
    std::shared_ptr<View> m_view;
    std::shared_ptr<KeyboardPictureView> m_picture;
    std::shared_ptr<View> m_inputView, m_accessoryView;
    bool m_visible{false};
    gfx::Rect m_frame;
    double m_height{0};

    struct Pending {
        const char* didName{nullptr};
        gfx::Rect begin, end;
    };
    Pending m_pending;
    std::uint64_t m_slide{0};
};

} // namespace ui
