#include "platform/gfx/FontSystem.h"

#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace gfx {
namespace {

constexpr const char* kFontErrorDomain = "GfxFontErrorDomain";

#ifdef DV_DEFAULT_FONTS_CONF
constexpr const char* kDefaultConfigFile = DV_DEFAULT_FONTS_CONF;
#else
constexpr const char* kDefaultConfigFile = "resources/fonts/fonts.conf";
#endif

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Libraries' own leaks, never ours (one list for every program: the drawing is in all of them).
// Fontconfig keeps the elements of its patterns by offsets from the pattern, not by pointers, so
// LeakSanitizer takes every pattern Pango caches for a leak. libdbus, which SDL asks for the
// session bus, drops the buffer it read when the bus cannot be found or started (no
// DBUS_SESSION_BUS_ADDRESS, no dbus-launch): lost on its own error path, not held by SDL.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

// The suppressed blocks are those libraries' own and expected at every exit: no summary of them,
// so that an exit's output shows only what is worth reading.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

FontSystem& FontSystem::shared() {
    static FontSystem* system = new FontSystem(); // lives to the end: fonts may be used at exit
    return *system;
}

FontSystem::~FontSystem() {
    if (m_context)
        g_object_unref(m_context);
    if (m_fontMap)
        g_object_unref(m_fontMap);
}

core::Status FontSystem::useConfigFile(const std::filesystem::path& file) {
    auto guard = lock();
    FcConfig* config = FcConfigCreate();
    if (!config || !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) {
        if (config)
            FcConfigDestroy(config);
        return core::Error(kFontErrorDomain, 1, "cannot read the font configuration " + file.string());
    }
    if (!FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return core::Error(kFontErrorDomain, 2, "cannot load the fonts of " + file.string());
    }

    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config); // takes its own reference
    FcConfigDestroy(config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72.0);

    PangoContext* context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("ru"));

    if (m_context)
        g_object_unref(m_context);
    if (m_fontMap)
        g_object_unref(m_fontMap);
    m_fontMap = fontMap;
    m_context = context;
    m_metrics.clear();
    m_used.clear();
    m_configFile = file;
    return core::success();
}

std::filesystem::path FontSystem::configFile() const {
    auto guard = lock();
    return m_configFile;
}

void FontSystem::ensureLoaded() {
    if (m_context)
        return;
    if (auto status = useConfigFile(kDefaultConfigFile); !status) {
        // Text must still draw: fall back to the machine's fonts and say so once.
        std::fprintf(stderr, "fonts: %s; using the system fonts\n", status.error().message.c_str());
        m_fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        m_context = pango_font_map_create_context(m_fontMap);
        pango_context_set_round_glyph_positions(m_context, FALSE);
    }
}

PangoContext* FontSystem::context() {
    auto guard = lock();
    ensureLoaded();
    return m_context;
}

PangoFontDescription* FontSystem::describe(const Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.name().c_str());
    pango_font_description_set_absolute_size(description, font.pointSize() * PANGO_SCALE);
    return description;
}

FontMetrics FontSystem::metrics(const Font& font) {
    auto guard = lock();
    const auto key = std::make_pair(font.name(), font.pointSize());
    if (auto it = m_metrics.find(key); it != m_metrics.end())
        return it->second;

    PangoFontDescription* description = describe(font);
    PangoFont* loaded = pango_context_load_font(context(), description);
    pango_font_description_free(description);
    FontMetrics result;
    if (loaded) {
        PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
        result.ascender = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
        result.descender = -static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
        pango_font_metrics_unref(metrics);
        g_object_unref(loaded);
    }
    result.leading = 0;
    result.lineHeight = result.ascender - result.descender + result.leading;
    m_metrics.emplace(key, result);
    return result;
}

void FontSystem::noteUsed(const Font& font) {
    auto guard = lock();
    m_used.emplace(font.name(), font.pointSize());
}

bool FontSystem::wasUsed(const Font& font) const {
    auto guard = lock();
    return m_used.contains(std::make_pair(font.name(), font.pointSize()));
}

std::vector<Font> FontSystem::usedFonts() const {
    auto guard = lock();
    std::vector<Font> fonts;
    fonts.reserve(m_used.size());
    for (const auto& [name, size] : m_used)
        fonts.emplace_back(name, size);
    return fonts;
}

std::filesystem::path FontSystem::faceFile(const Font& font) {
    auto guard = lock();
    PangoFontDescription* description = describe(font);
    PangoFont* loaded = pango_context_load_font(context(), description);
    pango_font_description_free(description);
    std::filesystem::path file;
    if (loaded && PANGO_IS_FC_FONT(loaded)) {
        FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(loaded));
        FcChar8* name = nullptr;
        if (FcPatternGetString(pattern, FC_FILE, 0, &name) == FcResultMatch)
            file = reinterpret_cast<const char*>(name);
    }
    if (loaded)
        g_object_unref(loaded);
    return file;
}

} // namespace gfx
