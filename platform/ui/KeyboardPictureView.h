#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// The plain picture of the phone's keyboard the band shows while a field is typed into from the
// physical keyboard: the letter rows of the language, the digit pad or the numbers and
// punctuation, and the return key named as the field asks. It takes no touches.
class KeyboardPictureView : public View {
public:
    static std::shared_ptr<KeyboardPictureView> create(const gfx::Rect& frame = {}) {
        return make<KeyboardPictureView>(frame);
    }

    const TextInputTraits& traits() const { return m_traits; }
    void setTraits(const TextInputTraits& traits);
    // "ru" or "uk": the letters and the key names.
    const std::string& language() const { return m_language; }
    void setLanguage(const std::string& language);

    bool isUserInteractionEnabled() const override { return false; }
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    // The return key's name for a type in a language.
    static std::string returnKeyTitle(ReturnKeyType type, const std::string& language);

protected:
    explicit KeyboardPictureView(const gfx::Rect& frame = {});

private:
    void drawLetters(gfx::Context& context);
    void drawPad(gfx::Context& context, bool phone);
    void drawNumbersAndPunctuation(gfx::Context& context);
    void drawKey(gfx::Context& context, const gfx::Rect& rect, const std::string& title, bool dark,
                 double fontSize) const;
    void drawBottomRow(gfx::Context& context, double y, double height, const std::string& switchTitle);

    TextInputTraits m_traits;
    std::string m_language{"ru"};
};

} // namespace ui
