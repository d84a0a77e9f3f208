#pragma once

#include "platform/gfx/Font.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace gfx {

// Pays ahead of time, a font at a time, what the first text in a face or size costs: Pango loads
// the face, matches its fallbacks and makes its shaping plans at the first layout in it (a
// millisecond or more a size, several for a new face). A screen that knows which fonts its next
// screens will use asks for them while it is quiet; the host takes the steps when nothing waits
// for the main thread. Main thread only.
class TextWarmup final {
public:
    // Fonts asked for beyond this many are left out: warming stays a bounded, cheap piece of work.
    static constexpr std::size_t kMostFonts = 64;

    // What one warm() asked for: while it lives its fonts wait their turn; its end takes those
    // still waiting away (a newer request's stay). Must not outlive its TextWarmup.
    class Request final {
    public:
        Request() = default;
        ~Request();
        Request(Request&& other) noexcept;
        Request& operator=(Request&& other) noexcept;
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

    private:
        friend class TextWarmup;
        Request(TextWarmup* warmup, std::uint64_t generation) : m_warmup(warmup), m_generation(generation) {}
        TextWarmup* m_warmup{nullptr};
        std::uint64_t m_generation{0};
    };

    // The program's (the host steps it).
    static TextWarmup& shared();

    // Puts these fonts in place of those waiting, in their order, without repeats and at most
    // kMostFonts of them.
    [[nodiscard]] Request warm(const std::vector<Font>& fonts);
    bool hasWork() const { return !m_waiting.empty(); }
    // The fonts still waiting (diagnostics and tests).
    std::vector<Font> waiting() const;

    // Lays a short text out in the next font waiting; a font text was already laid out in is
    // passed over at no cost. Answers whether fonts remain.
    bool step();

private:
    void cancel(std::uint64_t generation);
    void passOverUsedFonts();

    std::deque<Font> m_waiting;
    std::uint64_t m_generation{0};
};

} // namespace gfx
