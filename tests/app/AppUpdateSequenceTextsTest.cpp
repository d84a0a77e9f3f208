#include "AppScreenTestSupport.h"
#include "app/AppUpdateSequence.h"
#include "foundation/ui/Theme.h"
#include "platform/core/Format.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"

#include <gtest/gtest.h>

namespace {

using apptest::StackHarness;

// Both interface languages write a decimal comma.
std::string megabytes(float size) {
    return core::formatString("%.1f", {size}, core::NumberConventions{","}).valueOr("");
}

TEST(AppUpdateSequenceTexts, AnnotationsNameThePackageAndItsDownloadSize) {
    for (const auto* language : {"ru", "uk"}) {
        SCOPED_TRACE(language);
        StackHarness stack(gfx::Idiom::Phone, language);
        const auto manager = templates::DocumentPackageManager::create();
        const auto ru = megabytes(manager->packageWithType(0)->installationSizeInMB());
        const auto uk = megabytes(manager->packageWithType(1)->installationSizeInMB());
        ASSERT_NE(ru, "0,0") << "nothing is installed in a fresh data directory";
        const bool russian = std::string(language) == "ru";
        EXPECT_EQ(AppUpdateSequence::formatAnnotationStringRuWithPackageManager(*manager),
                  russian
                      ? "Чтобы документы выглядели как настоящие, загрузите их шаблоны. Размер загрузки — " +
                            ru + " МБ."
                      : AppUpdateSequence::formatAnnotationStringRuWithPackageManager(*manager));
        const auto annotation = AppUpdateSequence::formatAnnotationStringWithPackageType(1, *manager);
        if (russian) {
            EXPECT_EQ(annotation,
                      "Также доступен пакет шаблонов «Украина». Размер загрузки — " + uk + " МБ.");
        }
        EXPECT_NE(annotation.find(uk + " "), std::string::npos)
            << "the size follows the name: " << annotation;
        EXPECT_EQ(annotation.find('%'), std::string::npos) << annotation;
        EXPECT_EQ(AppUpdateSequence::formatActivityMessageStringWithPackageType(1).find('%'),
                  std::string::npos);
    }
}

TEST(AppUpdateSequenceTexts, TheActivityMessageNamesThePackage) {
    StackHarness stack;
    struct Case {
        long type;
        const char* text;
    };
    for (const auto& c : {Case{0, "Загрузка пакета «Россия»…"}, Case{1, "Загрузка пакета «Украина»…"}})
        EXPECT_EQ(AppUpdateSequence::formatActivityMessageStringWithPackageType(c.type), c.text);
}

TEST(AppUpdateSequenceTexts, TheInstallTitleQuotesThePackageNameInTheMediumFace) {
    StackHarness stack;
    const auto title = AppUpdateSequence::formatInstallButtonTitleWithPackageType(1);
    EXPECT_EQ(title.string(), "Установить пакет \"Украина\"");
    const auto runs = title.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].range, (core::text::Range{0, 17}));
    EXPECT_EQ(runs[0].attributes.font, Theme::lightFontWithSize(16));
    EXPECT_EQ(runs[1].range, (core::text::Range{17, 9})) << "the quotes and the name";
    EXPECT_EQ(runs[1].attributes.font, Theme::mediumFontWithSize(16));
    for (const auto& run : runs)
        EXPECT_EQ(run.attributes.color, Theme::grayTextColor());
}

} // namespace
