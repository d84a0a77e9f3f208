#pragma once

#include "app/FirstRunScreen.h"

#include <memory>
#include <optional>
#include <string>

// What a first-run screen shows, by the published keys of FirstRunScreen: logo, annotation,
// whether the progress row runs and its text, and the two buttons' icons, titles and fonts. Every
// key is optional. The controller and its button panel share one object.
class FirstRunProperties final {
public:
    using Values = FirstRunScreen::Properties;
    using Value = FirstRunScreen::Value;
    using Image = std::shared_ptr<const gfx::Image>;

    // The dictionary a caller's block changes.
    Values& values() { return m_values; }
    const Values& values() const { return m_values; }
    // None for a missing key or an empty value.
    std::optional<Value> valueForKey(const std::string& key) const;

    // Typed reads; a missing key, or one holding another kind, gives none.
    Image image(const std::string& key) const;
    // A plain string, or the text of an attributed one.
    std::optional<std::string> string(const std::string& key) const;
    std::optional<bool> boolean(const std::string& key) const;
    std::optional<gfx::Font> font(const std::string& key) const;

private:
    Values m_values;
};
