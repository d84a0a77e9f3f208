// Input masks and date parsing with any text, mask and pattern. Laying a text out by a mask twice
// changes nothing; a parsed date formats back to a text that parses to the same moment.

#include "FuzzInput.h"
#include "foundation/InputMask.h"
#include "platform/core/Dates.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string mask(input.shortPiece());
    const std::string text(input.shortPiece());
    const long maxLength = static_cast<long>(input.byte()) - 8;
    const std::size_t location = input.byte();

    const std::string laidOut = strings::stringWithInputMask(text, mask, maxLength);
    if (strings::stringWithInputMask(laidOut, mask, maxLength) != laidOut)
        std::abort();
    (void)strings::stringWithInputMask(text, mask);
    (void)strings::stringWithoutMaskCharacters(text);
    (void)strings::stringWithoutInputMask(text, mask);
    (void)strings::displayStringWithInputMask(text, mask);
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
