#include "platform/gfx/TextWarmup.h"

#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <utility>

namespace gfx {
namespace {

// The letters, figures and signs the documents' values and titles are written in: each is shaped
// and drawn once in every font warmed.
constexpr const char* kWarmupSample = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя "
                                      "ІЇЄҐ іїєґ ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz "
                                      "0123456789 .,:;-–—/№()«»\"'";
// Lines wrap at this width, so the drawing stays a small surface at any size.
constexpr double kWarmupWidth = 240;

TextLayout sampleLayout(const Font& font) {
    TextLayoutOptions options;
    options.width = kWarmupWidth;
    options.defaultFont = font;
    return TextLayout(AttributedString(kWarmupSample), options);
}

void drawSample(const TextLayout& layout, double scale) {
    const Size size = layout.size();
    const int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    layout.draw(cr, {0, 0});
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

TextWarmup::Request::~Request() {
    if (m_warmup)
        m_warmup->cancel(m_generation);
}

TextWarmup::Request::Request(Request&& other) noexcept
    : m_warmup(std::exchange(other.m_warmup, nullptr)), m_generation(other.m_generation) {}

TextWarmup::Request& TextWarmup::Request::operator=(Request&& other) noexcept {
    if (this != &other) {
        Request old(std::move(*this));
        m_warmup = std::exchange(other.m_warmup, nullptr);
        m_generation = other.m_generation;
    }
    return *this;
}

TextWarmup& TextWarmup::shared() {
    static TextWarmup* warmup = new TextWarmup(); // lives to the end, as the font system
    return *warmup;
}

TextWarmup::Request TextWarmup::warm(const std::vector<Font>& fonts) {
    m_waiting.clear();
    m_frontLaidOut = false;
    for (const auto& font : fonts) {
        if (m_waiting.size() == kMostFonts)
            break;
        if (std::find(m_waiting.begin(), m_waiting.end(), font) == m_waiting.end())
            m_waiting.push_back(font);
    }
    return Request(this, ++m_generation);
}

std::vector<Font> TextWarmup::waiting() const {
    return {m_waiting.begin(), m_waiting.end()};
}

void TextWarmup::cancel(std::uint64_t generation) {
    if (generation != m_generation)
        return;
    m_waiting.clear();
    m_frontLaidOut = false;
}

void TextWarmup::passOverUsedFonts() {
    const auto& fonts = FontSystem::shared();
    while (!m_frontLaidOut && !m_waiting.empty() && fonts.wasUsed(m_waiting.front()))
        m_waiting.pop_front();
}

bool TextWarmup::step(double scale) {
    passOverUsedFonts();
    if (m_waiting.empty())
        return false;
    const TextLayout layout = sampleLayout(m_waiting.front());
    if (m_frontLaidOut) {
        drawSample(layout, scale);
        m_waiting.pop_front();
        m_frontLaidOut = false;
        passOverUsedFonts();
    } else {
        m_frontLaidOut = true;
    }
    return !m_waiting.empty();
}

} // namespace gfx
