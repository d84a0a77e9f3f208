/*
 * Exercises printf-style formatting with typed arguments, where a call returns either a value or
 * an error with a domain and a code. Most tests walk a table of cases and stream the format string
 * into the failure message, so a broken row can be found. ASSERT guards the success state and ends
 * the test at the first wrong row, while EXPECT compares contents and lets later rows run. The
 * last two tests look at the specifiers themselves, without supplying arguments, through
 * formatSpecifiers, parseFormat and formatArgumentKinds.
 */
#include "platform/core/Format.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using core::FormatArgument;
using core::FormatArgumentKind;

struct GoodCase {
    const char* format;
    std::vector<FormatArgument> arguments;
    const char* expected;
};

TEST(Format, FillsEverySupportedSpecifier) {
    // The length modifier decides the width an integer is cut to: 70000 under %hd keeps 16 bits,
    // 70000 - 65536 = 4464, and -1 gives 2^32 - 1 under %u but 2^64 - 1 under %lu, so long counts
    // as 64 bits. 12.25 is an exact tie in binary and rounds to the even digit, 12.2. %% takes no
    // argument, one numbered argument may be used twice, and surplus arguments are ignored.
    const GoodCase cases[] = {
        {"%@ и %@", {"Иван", "Пётр"}, "Иван и Пётр"},
        {"%d", {5}, "5"},
        {"%i дней", {42}, "42 дней"},
        {"%ld", {-7}, "-7"},
        {"%qi", {LLONG_MIN}, "-9223372036854775808"},
        {"%lld", {LLONG_MAX}, "9223372036854775807"},
        {"%u", {-1}, "4294967295"},
        {"%lu", {-1}, "18446744073709551615"},
        {"%hd", {70000}, "4464"},
        {"%x/%X/%o", {255, 255, 8}, "ff/FF/10"},
        {"%05d", {42}, "00042"},
        {"%-4d|", {7}, "7   |"},
        {"%+d", {3}, "+3"},
        {"%f", {1.5}, "1.500000"},
        {"%.2f", {3.14159}, "3.14"},
        {"%.1f МБ", {12.25f}, "12.2 МБ"},
        {"%.0f", {0.4}, "0"},
        {"%5.1f", {3.14159}, "  3.1"},
        {"%e", {1500.0}, "1.500000e+03"},
        {"100%%", {}, "100%"},
        {"%d%%", {50}, "50%"},
        {"%1$@ %2$ld", {"x", 3}, "x 3"},
        {"%2$@ %1$@", {"a", "b"}, "b a"},
        {"%1$@, %1$@", {"эхо"}, "эхо, эхо"},
        {"%%d %@ (plural rule: %@)", {"дня", "few"}, "%d дня (plural rule: few)"},
        {"без аргументов", {"лишний"}, "без аргументов"},
        {"%s", {"c"}, "c"},
        {"", {}, ""},
    };
    for (const GoodCase& c : cases) {
        const auto result = core::formatString(c.format, c.arguments);
        // The streamed message is evaluated only when the assertion fails, so error() is read only
        // from a failed result.
        ASSERT_TRUE(result.ok()) << c.format << ": " << result.error().describe();
        EXPECT_EQ(result.value(), c.expected) << c.format;
    }
}

// Sizes in megabytes are shown as the interface's language writes them; integers and text are not
// touched, nor a hexadecimal float.
TEST(Format, WritesFloatingValuesWithTheLanguagesDecimalSeparator) {
    // Only the separator changes with the language: 1000 gets no digit grouping, and the dot
    // inside the text argument "1.4.2" stays. A region suffix, as in uk_UA, still selects the
    // comma, and an empty language gives the point. 3.25 is again a tie, hence 3,2.
    const struct {
        const char* language;
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    } cases[] = {
        {"ru", "%.1f МБ", {16.4}, "16,4 МБ"},
        {"uk", "Завантаження… $%.1f МБ (%d%%)", {3.25, 19}, "Завантаження… $3,2 МБ (19%)"},
        {"uk_UA", "%1$@ — %2$.1f МБ", {"Україна", 0.0}, "Україна — 0,0 МБ"},
        {"ru", "%g и %e", {2.5, 1.5}, "2,5 и 1,500000e+00"},
        {"ru", "%d из %d, версия %@", {1000, 2, "1.4.2"}, "1000 из 2, версия 1.4.2"},
        {"ru", "%a", {1.5}, "0x1.8p+0"},
        {"en", "%.1f MB", {16.4}, "16.4 MB"},
        {"", "%.1f", {16.4}, "16.4"},
    };
    for (const auto& c : cases) {
        const auto result =
            core::formatString(c.format, c.arguments, core::NumberConventions::forLanguage(c.language));
        ASSERT_TRUE(result.ok()) << c.format << ": " << result.error().describe();
        EXPECT_EQ(result.value(), c.expected) << c.language << " " << c.format;
    }
    // Leaving out the conventions argument must give the point, since callers producing
    // machine-readable text rely on that default.
    EXPECT_EQ(core::formatString("%.1f", {16.4}).value(), "16.4") << "a machine's text keeps the point";
}

TEST(Format, RefusesMismatchedMissingAndUnknownSpecifiers) {
    struct BadCase {
        const char* format;
        std::vector<FormatArgument> arguments;
        long code;
    };
    // Kinds are never converted: %f refuses the integer 5 just as %ld refuses 1.5. In "%2$@ %1$d"
    // the number picks the argument, so %1$d meets the text "a" and mismatches. Numbered and
    // unnumbered specifiers cannot be mixed, positions start at 1, and a width is refused on %@.
    // %n, %p, %c and a width taken from an argument with * are rejected as invalid even though an
    // argument is supplied.
    const BadCase cases[] = {
        {"%d", {"текст"}, core::kFormatErrorArgumentMismatch},
        {"%@", {5}, core::kFormatErrorArgumentMismatch},
        {"%f", {5}, core::kFormatErrorArgumentMismatch},
        {"%ld", {1.5}, core::kFormatErrorArgumentMismatch},
        {"%2$@ %1$d", {"a", "b"}, core::kFormatErrorArgumentMismatch},
        {"%d %d", {1}, core::kFormatErrorMissingArgument},
        {"%@", {}, core::kFormatErrorMissingArgument},
        {"%2$@", {"a"}, core::kFormatErrorMissingArgument},
        {"%1$@ %@", {"a", "b"}, core::kFormatErrorInvalidSpecifier},
        {"%k", {1}, core::kFormatErrorInvalidSpecifier},
        {"%n", {1}, core::kFormatErrorInvalidSpecifier},
        {"%p", {1}, core::kFormatErrorInvalidSpecifier},
        {"%c", {65}, core::kFormatErrorInvalidSpecifier},
        {"abc %", {}, core::kFormatErrorInvalidSpecifier},
        {"%l", {1}, core::kFormatErrorInvalidSpecifier},
        {"%*d", {1, 2}, core::kFormatErrorInvalidSpecifier},
        {"%0$d", {1}, core::kFormatErrorInvalidSpecifier},
        {"%99999d", {1}, core::kFormatErrorInvalidSpecifier},
        {"%.99999f", {1.0}, core::kFormatErrorInvalidSpecifier},
        {"%hf", {1.0}, core::kFormatErrorInvalidSpecifier},
        {"%10@", {"a"}, core::kFormatErrorInvalidSpecifier},
    };
    for (const auto& c : cases) {
        const auto result = core::formatString(c.format, c.arguments);
        ASSERT_FALSE(result.ok()) << c.format << " gave " << result.value();
        EXPECT_EQ(result.error().domain, core::kFormatErrorDomain) << c.format;
        EXPECT_EQ(result.error().code, c.code) << c.format << ": " << result.error().message;
    }
}

TEST(Format, ListsSpecifiersByArgumentForComparingTranslations) {
    struct Case {
        const char* format;
        std::vector<std::string> specifiers;
    };
    // The list follows argument positions, not the order in the text, so "%2$d из %1$@" yields %@
    // first. A repeated argument is listed once per use. A malformed format yields an empty list,
    // the same as text with no specifiers; parseFormat returns a result that can carry the error.
    const Case cases[] = {
        {"%2$d из %1$@", {"%@", "%d"}},
        {"Документ %@: %d", {"%@", "%d"}},
        {"100%% и %.2f МБ", {"%.2f"}},
        {"%1$@ %1$@", {"%@", "%@"}},
        {"без чисел", {}},
        {"сломано %", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::formatSpecifiers(c.format), c.specifiers) << c.format;
    EXPECT_EQ(core::formatSpecifiers("Загружено %.1f МБ (%d%%)"),
              core::formatSpecifiers("Завантажено %.1f МБ (%d%%)"));
    // Order counts: unnumbered specifiers that swap places would take each other's arguments.
    EXPECT_NE(core::formatSpecifiers("%@ %d"), core::formatSpecifiers("%d %@"));

    // parseFormat, by contrast, keeps text order: %2$ld comes first with the zero-based
    // argumentIndex 1, and its normalized form drops the position.
    const auto parsed = core::parseFormat("%2$ld и %1$@");
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].text, "%2$ld");
    EXPECT_EQ((*parsed)[0].normalized, "%ld");
    EXPECT_EQ((*parsed)[0].argumentIndex, 1u);
    EXPECT_EQ((*parsed)[1].kind, FormatArgumentKind::text);
}

TEST(Format, GivesTheArgumentKindsByPosition) {
    const auto kinds = core::formatArgumentKinds("%@ %ld %.1f");
    ASSERT_TRUE(kinds.ok());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    EXPECT_EQ(*kinds, (std::vector<FormatArgumentKind>{FormatArgumentKind::text, FormatArgumentKind::integer,
                                                       FormatArgumentKind::floating}));
    const auto reordered = core::formatArgumentKinds("%2$@ %1$d");
    ASSERT_TRUE(reordered.ok());
    EXPECT_EQ(*reordered,
              (std::vector<FormatArgumentKind>{FormatArgumentKind::integer, FormatArgumentKind::text}));

    // One argument cannot be both text and integer, so using position 1 in both ways is a
    // mismatch.
    const auto twoKinds = core::formatArgumentKinds("%1$@ %1$d");
    ASSERT_FALSE(twoKinds.ok());
    EXPECT_EQ(twoKinds.error().code, core::kFormatErrorArgumentMismatch);
    // Position 1 is never used, so its kind is unknown and the gap is reported as a missing
    // argument.
    const auto gap = core::formatArgumentKinds("%2$@");
    ASSERT_FALSE(gap.ok());
    EXPECT_EQ(gap.error().code, core::kFormatErrorMissingArgument);
}

} // namespace
