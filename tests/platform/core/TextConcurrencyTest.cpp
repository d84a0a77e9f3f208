#include "platform/core/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Casing keeps per-thread state (the last locale and the title iterator): threads that switch
// locales from call to call, all at once, each get the answer of the locale they asked for.
TEST(TextConcurrency, ThreadsCaseInTheirOwnLocalesAtOnce) {
    const struct {
        const char* locale;
        const char* title;
        const char* upper;
    } cases[] = {{"tr", "İstanbul İli", "İSTANBUL İLİ"},
                 {"en", "Istanbul Ili", "ISTANBUL ILI"},
                 {"ru", "Istanbul Ili", "ISTANBUL ILI"},
                 {"tr", "İstanbul İli", "İSTANBUL İLİ"}};
    std::vector<std::thread> threads;
    std::vector<int> wrong(std::size(cases), 0);
    for (std::size_t t = 0; t < std::size(cases); ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < 300; ++i) {
                const auto& c = cases[(t + i) % std::size(cases)];
                if (core::text::titlecase("istanbul ili", c.locale) != c.title)
                    ++wrong[t];
                if (core::text::uppercase("istanbul ili", c.locale) != c.upper)
                    ++wrong[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < std::size(cases); ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

} // namespace
