#pragma once

#include "tools/packages/Idiom.h"

#include <array>

namespace packages {

// The templates the host serves, with the download sizes the program announces for them (the
// progress popup compares the bytes received with these), iPhone and iPad.
struct TemplateEntry {
    int id{0};
    double phoneBytes{0};
    double padBytes{0};

    constexpr double bytes(Idiom idiom) const { return idiom == Idiom::Phone ? phoneBytes : padBytes; }
};

inline constexpr std::array<TemplateEntry, 21> kTemplates = {{
    {0, 397132, 587619},    {1, 62262, 62262},       {100, 388098, 745968},  {101, 158584, 271237},
    {102, 700867, 1223631}, {103, 469024, 849549},   {104, 456890, 1172387}, {105, 410784, 814117},
    {106, 337566, 1272389}, {107, 601939, 1131760},  {108, 215414, 255887},  {109, 853609, 1795388},
    {110, 716702, 2381053}, {111, 1146147, 2013046}, {112, 534886, 819379},  {113, 647973, 991519},
    {114, 527335, 773502},  {200, 700431, 1108837},  {202, 337015, 457727},  {203, 267495, 435656},
    {204, 704068, 1025958},
}};

// Archives may differ from the announced size by this factor either way.
inline constexpr double kSizeTolerance = 1.5;

// Where the host serves a template's archive, below the host's root folder.
inline std::string archivePath(Idiom idiom, int id) {
    return "dorvella/ios/" + std::string(idiomWord(idiom)) + "/2/template/" + std::to_string(id) + "/1.zip";
}

// Fixed picture sizes in points, iPhone / iPad.
struct PictureSizes {
    double thumbnailWidth{108};
    double thumbnailHeight{137};
    double iconWidth{26};
    double iconHeight{41};
    double plate{0};
    double plateRadius{0};
    double cardWidth{0};
    double cardHeight{0};
    double chipWidth{0};
    double chipHeight{0};
    double markWidth{0};
    double markHeight{0};
    double badgeWidth{0};
    double badgeHeight{0};
    double stripe{0};
    double passportPhotoWidth{0};
    double passportPhotoHeight{0};
    double licencePhotoWidth{0};
    double licencePhotoHeight{0};
};
inline constexpr PictureSizes kPhoneSizes{108, 137, 26, 41, 32, 10, 284, 180, 36, 28,
                                          20,  12,  72, 44, 36, 82, 111, 72,  89};
inline constexpr PictureSizes kPadSizes{108, 137, 26,  41, 40, 15,  408, 258, 52, 40,
                                        28,  16,  104, 64, 54, 111, 148, 96,  118};
constexpr const PictureSizes& sizesFor(Idiom idiom) {
    return idiom == Idiom::Phone ? kPhoneSizes : kPadSizes;
}

} // namespace packages
