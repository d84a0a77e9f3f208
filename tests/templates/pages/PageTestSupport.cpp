/*
 * Carries a page test from a document type and a sample name to pictures. expectPagePictures
 * drives the rest: it builds a PageHarness, installs the template, reads the sample, fills the
 * pages and renders them one by one. The harness has to exist before the template is installed,
 * and the template before its pages are filled. One environment variable switches both ends at
 * once, choosing real art for the install and writing files instead of comparing.
 */
#include "PageTestSupport.h"

#include "model/documents/DDocument.h"
#include "platform/core/Files.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Image.h"
#include "support/ui/PictureTest.h"
#include "templates/TemplateInstallSupport.h"
#include "templates/core/DocumentSample.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DocumentPageScreens.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace page_tests {

namespace {

// The review target sets this to the folder the real-art pictures go to.
std::optional<std::filesystem::path> reviewDirectory() {
    // Unset and empty mean the same: compare with the references.
    const char* value = std::getenv("DV_PAGE_REVIEW_DIR");
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

void usePinnedFonts() {
    const std::filesystem::path file = DV_SOURCE_DIR "/resources/fonts/fonts.conf";
    // The configuration is loaded only when another file is in use, so later harnesses in the same
    // process skip the work.
    if (gfx::FontSystem::shared().configFile() != file) {
        ASSERT_TRUE(gfx::FontSystem::shared().useConfigFile(file).ok());
    }
}

} // namespace

PageHarness::PageHarness(UserInterfaceIdiom idiom, bool realArt)
    : m_idiom(idiom), m_realArt(realArt),
      m_harness({idiom == UserInterfaceIdiom::Pad ? gfx::Idiom::Pad : gfx::Idiom::Phone, "ru"}) {
    usePinnedFonts();
    // The pictures are of the pages a template draws; a text page is the viewer's, none here.
    templates::DocumentPageScreens::shared().makeTextPage =
        [](templates::DocumentPageScreens::AttributeGroupsBlock) {
            return std::shared_ptr<templates::DocumentPageViewController>();
        };
}

void PageHarness::install(int typeCode) const {
    template_tests::installTemplate(
        typeCode, m_idiom == UserInterfaceIdiom::Pad ? packages::Idiom::Pad : packages::Idiom::Phone,
        m_realArt);
}

std::vector<PagePointer> PageHarness::filledPages(const std::shared_ptr<model::DDocument>& document) const {
    const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*document);
    std::vector<PagePointer> pages;
    if (!documentTemplate)
        return pages;
    // The list asks for all three pages before the loop starts, even when the first turns out to
    // be missing.
    for (auto page : {documentTemplate->page1ViewController(), documentTemplate->page2ViewController(),
                      documentTemplate->page3ViewController()}) {
        // Stopping at the first gap keeps index i equal to page i + 1, which the picture names
        // rely on.
        if (!page)
            break;
        page->setDocument(document);
        // The view is requested for its effect: it must be loaded before the fill, which works on
        // its labels.
        page->view();
        page->fillWithDocument(document);
        pages.push_back(std::move(page));
    }
    return pages;
}

std::shared_ptr<model::DDocument> sample(const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(DV_TEST_DATA_DIR) / "documents" / "samples" / (name + ".json");
    auto document = templates::DocumentSample::read(file);
    // A failed read is reported here and returned as null, so callers must check the pointer
    // before using it.
    EXPECT_TRUE(document.ok()) << file << ": " << (document.ok() ? "" : document.error().describe());
    return document.ok() ? *document : nullptr;
}

std::shared_ptr<gfx::Image> renderPage(const templates::DocumentPageViewController& page) {
    if (!page.pageView())
        return nullptr;
    return dvtest::renderView(*page.pageView(), 2.0);
}

void expectPagePictures(int typeCode, const std::string& variant, UserInterfaceIdiom idiom,
                        std::size_t expectedPages) {
    const auto review = reviewDirectory();
    const PageHarness harness(idiom, review.has_value());
    harness.install(typeCode);
    const auto document = sample(std::to_string(typeCode) + "-" + variant);
    ASSERT_NE(document, nullptr);
    const auto pages = harness.filledPages(document);
    ASSERT_EQ(pages.size(), expectedPages) << "type " << typeCode;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Type 102, first page, phone, "full" gives "102-1-iphone-full".
        const std::string name = std::to_string(typeCode) + "-" + std::to_string(i + 1) + "-" +
                                 harness.idiomWord() + "-" + variant;
        SCOPED_TRACE(name);
        const auto image = renderPage(*pages[i]);
        ASSERT_NE(image, nullptr);
        if (review) {
            const auto png = image->encodePng();
            ASSERT_TRUE(png.ok());
            // The folder is created on demand, so the review run can start without one.
            ASSERT_TRUE(core::files::createDirectories(*review).ok());
            EXPECT_TRUE(core::files::writeFileAtomically(*review / (name + ".png"), *png).ok());
        } else {
            EXPECT_TRUE(dvtest::matchesPicture(*image, "pages/" + name));
        }
    }
}

} // namespace page_tests
