/*
 * Records a width and one pixel for each text and font pair on a single thread, then has four
 * threads repeat the work against that record, which nobody writes once they start. Mismatches are
 * counted per thread and judged after the joins.
 */
#include "platform/gfx/Context.h"
#include "platform/gfx/TextMeasurer.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Pages are drawn off the main thread too: measuring and drawing text from several threads at
// once gives the same answers and the same pixels as on one thread.
TEST(TextConcurrency, MeasuringAndDrawingFromSeveralThreads) {
    const std::vector<std::string> texts = {"Паспорт гражданина", "Посвідчення водія", "№ 123456 «Ёж»",
                                            "Отделом внутренних дел"};
    const std::vector<gfx::Font> fonts = {gfx::Font("HelveticaNeue-Light", 13),
                                          gfx::Font("TimesNewRomanPSMT", 15),
                                          gfx::Font("OCR A Extended", 12)};
    // Image and context are new on each call, so the threads share no drawing surface.
    auto draw = [](const std::string& text, const gfx::Font& font) {
        auto image = gfx::Image::create(200, 40, 2);
        gfx::Context context(*image);
        context.drawString(text, gfx::Rect(0, 0, 100, 20), font, gfx::Color::black());
        return image;
    };

    std::vector<double> widths;
    std::vector<std::uint32_t> samples;
    for (const auto& text : texts)
        for (const auto& font : fonts) {
            widths.push_back(gfx::TextMeasurer::shared().singleLineWidth(text, font));
            // At scale 2, pixel (20, 20) is point (10, 10), halfway down the 20-point-high box.
            samples.push_back(draw(text, font)->pixel(20, 20));
        }

    // One slot per thread, sized up front, so counting needs no lock.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // Must follow the nesting that filled the record: second text, third font is 1 * 3
                // + 2 = 5.
                std::size_t i = 0;
                for (const auto& text : texts)
                    for (const auto& font : fonts) {
                        if (gfx::TextMeasurer::shared().singleLineWidth(text, font) != widths[i] ||
                            font.lineHeight() <= 0 || draw(text, font)->pixel(20, 20) != samples[i])
                            ++mismatches[t];
                        ++i;
                    }
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(mismatches[t], 0) << t;
}

} // namespace
