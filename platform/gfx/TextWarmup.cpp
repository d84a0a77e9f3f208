#include "platform/gfx/TextWarmup.h"

#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <utility>

namespace gfx {
namespace {

// A few letters of each script the documents are written in and figures: the first layout in a
// font loads its face and fallbacks and makes its shaping plans, whatever the letters; each
// further glyph costs little, and holding many in the glyph caches would crowd out those the
// screens draw.
constexpr const char* kWarmupSample = "Яя Ії Aa 09";

void layOutSample(const Font& font) {
    TextLayoutOptions options;
    options.defaultFont = font;
    const TextLayout layout(AttributedString(kWarmupSample), options);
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
}

void TextWarmup::passOverUsedFonts() {
    const auto& fonts = FontSystem::shared();
    while (!m_waiting.empty() && fonts.wasUsed(m_waiting.front()))
        m_waiting.pop_front();
}

bool TextWarmup::step() {
    passOverUsedFonts();
    if (m_waiting.empty())
        return false;
    layOutSample(m_waiting.front());
    m_waiting.pop_front();
    passOverUsedFonts();
    return !m_waiting.empty();
}

} // namespace gfx
