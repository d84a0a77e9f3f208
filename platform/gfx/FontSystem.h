#pragma once

#include "platform/core/Result.h"
#include "platform/gfx/Font.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoFontDescription PangoFontDescription;

namespace gfx {

// The one Pango font map of the program, fed by the project's fontconfig file and nothing else,
// and the measuring context every text layout is made in: absolute sizes, no metric hinting, no
// glyph position rounding, so a text measures the same at every scale and on every machine.
//
// Pango objects are not thread-safe: every use of them holds lock().
class FontSystem final {
public:
    static FontSystem& shared();

    // Makes the fontconfig file the only font source. Done once at start-up (the program, the
    // test helpers); without it the first use loads the file of the source tree.
    core::Status useConfigFile(const std::filesystem::path& file);
    std::filesystem::path configFile() const;

    std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(m_mutex); }

    // The measuring context; hold lock() while using it.
    PangoContext* context();
    // A new description of the font (absolute size); free with pango_font_description_free.
    static PangoFontDescription* describe(const Font& font);

    // Ascender, descender and line height of the face that draws the font (cached).
    FontMetrics metrics(const Font& font);

    // The file of the face that draws the font, for diagnostics and tests.
    std::filesystem::path faceFile(const Font& font);

    // The fonts text was laid out in so far: the first layout in a face or size pays for loading
    // it and filling its caches, later ones do not. A new configuration starts the count again.
    void noteUsed(const Font& font);
    bool wasUsed(const Font& font) const;
    std::vector<Font> usedFonts() const;

    ~FontSystem();

private:
    FontSystem() = default;
    void ensureLoaded();

    mutable std::recursive_mutex m_mutex;
    std::filesystem::path m_configFile;
    PangoFontMap* m_fontMap{nullptr};
    PangoContext* m_context{nullptr};
    std::map<std::pair<std::string, double>, FontMetrics> m_metrics;
    std::set<std::pair<std::string, double>> m_used;
};

} // namespace gfx
