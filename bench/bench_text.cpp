/*
 * Times single calls of the text, mask, date, format and plural helpers on fixed inputs. Each
 * result goes to DoNotOptimize, so the compiler cannot drop the call.
 */
#include "foundation/core/DateExtensions.h"
#include "foundation/core/InputMask.h"
#include "platform/core/Format.h"
#include "platform/core/Plural.h"
#include "platform/core/Text.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kName =
    "Константинопольский Ёжик 👨‍👩‍👧 Петрович";

void BM_Utf16Length(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(core::text::length(kName));
}
BENCHMARK(BM_Utf16Length);

// Counted in UTF-16 units, 26 falls inside the family emoji: 19 + 1 + 4 + 1 = 25 units stand
// before it and it takes 8.
void BM_GraphemeCut(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(core::text::cutToLength(kName, 26));
}
BENCHMARK(BM_GraphemeCut);

void BM_CardMask(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(strings::stringWithInputMask("1234567890123456", "nnnn nnnn nnnn nnnn"));
}
BENCHMARK(BM_CardMask);

void BM_CapitalizeFirstLetter(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(core::text::capitalizeFirstLetter("КОНСТАНТИНОПОЛЬСКИЙ"));
}
BENCHMARK(BM_CapitalizeFirstLetter);

// A store load reads every date of every document this way: one fresh formatter per date.
void BM_ProtocolDateParse(benchmark::State& state) {
    // Built before the loop, so that only the parse is timed.
    const std::optional<std::string> text = std::string("05.03.2010");
    for (auto _ : state)
        benchmark::DoNotOptimize(dates::gmtDateFromStringWithProtocolFormat(text));
}
BENCHMARK(BM_ProtocolDateParse);

void BM_ProtocolDateFormat(benchmark::State& state) {
    // As Unix seconds this is midnight GMT of 5 March 2010, the day the parse benchmark reads.
    const core::Date day(1267747200);
    for (auto _ : state)
        benchmark::DoNotOptimize(dates::gmtStringWithProtocolFormat(day));
}
BENCHMARK(BM_ProtocolDateFormat);

void BM_FormatString(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(core::formatString("Загружено %.1f МБ из %@ (%d%%)", {12.5, "Россия", 40}));
}
BENCHMARK(BM_FormatString);

// In Russian 21 takes the form of 1, as it ends in 1 but not in 11; comparing the count with 1
// would not be enough.
void BM_PluralKey(benchmark::State& state) {
    const std::optional<std::string> ru = std::string("ru");
    for (auto _ : state)
        benchmark::DoNotOptimize(core::pluralKey(21, "скан", ru));
}
BENCHMARK(BM_PluralKey);

} // namespace
