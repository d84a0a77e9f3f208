#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The picture of the phone's keyboard the band shows while a field is typed into: the letter
// rows of the language, the digit pad or the numbers and punctuation, and the return key named as
// the field asks. Its keys also answer a click as the phone's answer a tap, typing into the
// window's first responder through the same path as the physical keyboard: a letter or digit
// types itself, the shift key shifts the next letter, the delete key deletes backwards, the space
// bar and the return key do what they say, and the mode key switches between the letters and the
// numbers, and the globe key turns to the letters of the other language, which stay for the fields
// that follow, as the phone keeps the keyboard last chosen. A letter held down a moment shows and
// types its other form where the language has one off the rows (ё, ъ; ґ), as the phone's does. A key
// types when the finger comes up on it; sliding off it types nothing, nor does a finger that lands
// while screens slide.
class KeyboardPictureView : public View {
public:
    static std::shared_ptr<KeyboardPictureView> create(const gfx::Rect& frame = {}) {
        return make<KeyboardPictureView>(frame);
    }

    enum class KeyKind { Character, Shift, Delete, ModeSwitch, NextLanguage, Space, Return, Inert };
    // One key as drawn: where it stands in the view, what it does and what it shows.
    struct KeyCap {
        KeyKind kind{KeyKind::Inert};
        gfx::Rect rect;
        // What the key shows (a character key with shift applied).
        std::string title;
        // What a character key or the space bar types.
        std::string text;
        bool dark{false};
        // The digit pads' keys are flat cells; the others rounded keys with a shadow.
        bool flat{false};
        double fontSize{15};
        // What a letter held down a moment shows and types instead, if it has another form.
        std::string alternate;
    };

    const TextInputTraits& traits() const { return m_traits; }
    // New traits start over: the field's own page and its capitalisation.
    void setTraits(const TextInputTraits& traits);
    // Starts over as for a newly focused field: its own page, shifted when it capitalises.
    void reset();
    // "ru" or "uk": the letters and the key names.
    const std::string& language() const { return m_language; }
    void setLanguage(const std::string& language);

    // The keys of the page shown now, in this view's coordinates.
    std::vector<KeyCap> keys() const;
    // The key under a point of this view, if any.
    std::optional<KeyCap> keyAt(gfx::Point point) const;
    // Whether the next letter comes out capital.
    bool isShifted() const { return m_shifted; }
    // Whether the numbers and punctuation are shown.
    bool showsNumbers() const;

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

    // How long a letter is held before it shows its other form.
    static constexpr double kHoldForAlternate = 0.5;

    // The return key's name for a type in a language.
    static std::string returnKeyTitle(ReturnKeyType type, const std::string& language);

protected:
    explicit KeyboardPictureView(const gfx::Rect& frame = {});

private:
    enum class Page { Letters, Numbers, DigitPad, PhonePad };
    Page page() const;
    void addLetters(std::vector<KeyCap>& keys) const;
    void addPad(std::vector<KeyCap>& keys, bool phone) const;
    void addNumbersAndPunctuation(std::vector<KeyCap>& keys) const;
    void addBottomRow(std::vector<KeyCap>& keys, double y, double height,
                      const std::string& switchTitle) const;
    void drawKey(gfx::Context& context, const KeyCap& key, bool pressed) const;
    // The key under the finger, by its place in keys(), while it is held there.
    void track(gfx::Point point);
    // Stops waiting for a held letter and puts its own form back.
    void endHold();
    void press(const KeyCap& key);

    TextInputTraits m_traits;
    std::string m_language{"ru"};
    bool m_shifted{false};
    // The mode key switched away from the field's own page.
    bool m_otherPage{false};
    std::optional<std::size_t> m_pressed;
    // The key the finger went down on; it types only if the finger comes up on it.
    std::optional<std::size_t> m_downOn;
    // While a letter with another form is held: the wait, then whether that form is shown.
    std::shared_ptr<core::Timer> m_holdTimer;
    bool m_holdShowsAlternate{false};
};

} // namespace ui
