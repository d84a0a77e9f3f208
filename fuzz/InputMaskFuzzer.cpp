// Input masks and date parsing with any text, mask and pattern. Laying a text out by a mask twice
// changes nothing; a parsed date formats back to a text that parses to the same moment.

#include "FuzzInput.h"
#include "foundation/core/InputMask.h"
#include "platform/core/Dates.h"

#include <cstdlib>

namespace {

bool isUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || at + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        at += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string mask(input.shortPiece());
    const std::string text(input.shortPiece());
    const long maxLength = static_cast<long>(input.byte()) - 8;
    const std::size_t location = input.byte();

    const std::string laidOut = strings::stringWithInputMask(text, mask, maxLength);
    // Text from the keyboard and the store is UTF-8; other bytes only must not crash (a first
    // pass turns them into replacement characters, so a second one may differ).
    if (isUtf8(text) && isUtf8(mask) && strings::stringWithInputMask(laidOut, mask, maxLength) != laidOut)
        std::abort();
    (void)strings::stringWithInputMask(text, mask);
    (void)strings::stringWithoutMaskCharacters(text);
    (void)strings::stringCutToLength(text, location);
    (void)strings::rangeOfInputMaskCharacters(mask, location);
    (void)strings::stringByReplacingInputMaskSubscring(text, mask, core::text::Range{location, mask.size()});

    static const char* const kPatterns[] = {"dd.MM.yyyy", "MM/yy", "dd MMMM yyyy", "yyyy-MM-dd'T'HH:mm:ss"};
    static const char* const kZones[] = {"GMT", "Europe/Moscow", "America/Los_Angeles"};
    static const char* const kLocales[] = {"ru", "uk", "en_US_POSIX"};
    const std::uint8_t choice = input.byte();
    const std::string zone = kZones[choice % 3];
    const std::string locale = kLocales[(choice / 3) % 3];
    const bool ownPattern = input.flag();
    const std::string pattern = ownPattern ? std::string(input.shortPiece()) : kPatterns[(choice / 9) % 4];
    const std::string dateText(input.rest());
    const auto date = core::parseDate(dateText, pattern, zone, locale);
    if (date) {
        const std::string formatted = core::formatDate(*date, pattern, zone, locale);
        const auto again = core::parseDate(formatted, pattern, zone, locale);
        // The program's own patterns name every field they keep, so nothing drifts (GMT has no gaps).
        if (!ownPattern && zone == "GMT" && again != date)
            std::abort();
    }
    return 0;
}
