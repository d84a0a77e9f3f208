// Drawing a filled document page at scale 2 (the passport's page 1, the Ukrainian passport's
// page 2) through the view renderer, against what its views show (the page picture, the
// photographs, the same texts drawn with Pango) composed once with Cairo and copied into a surface
// of the same size at every frame, in the same run; and the fill that lays the values out.
#include "InstalledPackages.h"
#include "PlainLabels.h"
#include "model/documents/DDocument.h"
#include "platform/core/Bundle.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/DrawnTemplateScreens.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 2;

// The templates' root in a directory of its own for the run, with the phone packages of the
// passports installed (their real pictures), the project's fonts and string tables.
class PageWorld final {
public:
    static PageWorld& shared() {
        static PageWorld world;
        return world;
    }

    // The template's page (1-based), loaded; null when the template has no such page yet.
    std::shared_ptr<templates::DocumentPageViewController> page(int typeCode, int number) const {
        const auto found = templates::DocumentTemplateManager::templateForDocumentType(typeCode);
        if (!found)
            return nullptr;
        auto page = number == 1   ? found->page1ViewController()
                    : number == 2 ? found->page2ViewController()
                                  : found->page3ViewController();
        if (page)
            page->view();
        return page;
    }

private:
    PageWorld() {
        core::RunLoop::main().bindToCurrentThread();
        templates::DrawnTemplateScreens::install();
        // The program's string tables, so that the forms print their titles as the program does.
        core::Bundle::setMainResourcesDirectory(DV_SOURCE_DIR "/resources");
        (void)gfx::FontSystem::shared().useConfigFile(DV_SOURCE_DIR "/resources/fonts/fonts.conf");
        m_data.emplace("pages"); // after the string tables: a data directory's defaults may name a language
        for (const int id : {110, 200})
            bench_documents::installPhonePackage(id);
    }

    std::optional<bench_documents::RunDataDirectory> m_data;
};

// One frame of each, kept out of line so that a profile counts a frame's work alone
// (`valgrind --tool=callgrind`, then the inclusive cost of the function over its calls).
[[gnu::noinline]] void drawPage(ui::View& view, gfx::Image& frame) {
    gfx::Context context(frame);
    context.clearAll();
    ui::Renderer::draw(view, context);
}

// The filled page drawn into a frame of its size: labels laid out once, drawn every time.
void BM_FilledPage(benchmark::State& state, int typeCode, int number) {
    const auto page = PageWorld::shared().page(typeCode, number);
    const auto document = bench_documents::sampleDocument(typeCode);
    if (!page || !page->pageView() || !document) {
        state.SkipWithError("the template has no such page yet, or no sample");
        return;
    }
    page->fillWithDocument(document);
    auto& view = *page->pageView();
    const auto size = view.bounds().size;
    auto frame = gfx::Image::create(static_cast<int>(size.width * kScale),
                                    static_cast<int>(size.height * kScale), kScale);
    ui::Renderer::render(view, kScale); // lays the tree out once
    if (const char* folder = std::getenv("DV_BENCH_PICTURES")) {
        drawPage(view, *frame);
        cairo_surface_write_to_png(frame->surface(),
                                   (std::string(folder) + "/product-" + std::to_string(typeCode) + "-" +
                                    std::to_string(number) + ".png")
                                       .c_str());
    }
    for (auto _ : state) {
        drawPage(view, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
}

// What a page's view tree shows, for the floor: every visible label's text and every picture,
// each drawn once into pixels of its own at its place (a picture as the image view places it),
// as the views keep what they drew; a frame composes them in tree order.
class PageContents final {
public:
    explicit PageContents(const ui::View& page) : m_page(page), m_texts(kScale) { collect(page); }
    PageContents(const PageContents&) = delete;
    PageContents& operator=(const PageContents&) = delete;
    ~PageContents() {
        for (const Picture& picture : m_pictures)
            cairo_surface_destroy(picture.pixels);
    }

    // Colours and pictures first, in the tree's order: the texts lie on them.
    void draw(cairo_t* cr) const {
        for (const Picture& picture : m_pictures) {
            cairo_set_source_surface(cr, picture.pixels, picture.x, picture.y);
            cairo_paint(cr);
        }
        m_texts.draw(cr);
    }
    std::size_t texts() const { return m_texts.size(); }
    std::size_t pictures() const { return m_pictures.size(); }

private:
    struct Picture {
        cairo_surface_t* pixels;
        double x; // device pixels
        double y;
    };

    void collect(const ui::View& view) {
        if (view.isHidden() || view.alpha() <= 0)
            return;
        // A view's own colour (the rules under the values) lies under what it shows.
        if (!view.backgroundColor().isClear())
            addFill(view.backgroundColor(), view.convertRectToView(view.bounds(), &m_page));
        if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
            if (!label->text().empty())
                m_texts.add(label->text(), label->drawnFont(), label->textColor(),
                            label->convertRectToView(label->bounds(), &m_page), label->textAlignment());
        } else if (const auto* image = dynamic_cast<const ui::ImageView*>(&view); image && image->image()) {
            const gfx::Rect shown = image->convertRectToView(
                ui::ImageView::placement(image->contentMode(), image->image()->size(), image->bounds()),
                &m_page);
            addPicture(*image->image(), shown);
        }
        for (const auto& subview : view.subviews())
            collect(*subview);
    }

    void addFill(const gfx::Color& color, const gfx::Rect& rect) {
        const double x = std::round(rect.x() * kScale), y = std::round(rect.y() * kScale);
        const int width = std::max(1, static_cast<int>(std::round(rect.width() * kScale)));
        const int height = std::max(1, static_cast<int>(std::round(rect.height() * kScale)));
        cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(pixels);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_paint(cr);
        cairo_destroy(cr);
        m_pictures.push_back({pixels, x, y});
    }

    void addPicture(const gfx::Image& image, const gfx::Rect& shown) {
        const double x = std::round(shown.x() * kScale), y = std::round(shown.y() * kScale);
        const int width = static_cast<int>(std::round(shown.width() * kScale));
        const int height = static_cast<int>(std::round(shown.height() * kScale));
        // In the picture's own format: an opaque one is copied, not blended, as the views show it.
        cairo_surface_t* pixels =
            cairo_image_surface_create(cairo_image_surface_get_format(image.surface()), width, height);
        cairo_t* cr = cairo_create(pixels);
        cairo_scale(cr, static_cast<double>(width) / image.pixelWidth(),
                    static_cast<double>(height) / image.pixelHeight());
        cairo_set_source_surface(cr, image.surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        m_pictures.push_back({pixels, x, y});
    }

    const ui::View& m_page;
    bench_floor::PlainLabels m_texts;
    std::vector<Picture> m_pictures;
};

// Everything the page shows, composed once into one picture, as the renderer keeps a subtree that
// does not change.
cairo_surface_t* flattened(const ui::View& view) {
    const PageContents contents(view);
    const auto size = view.bounds().size;
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size.width * kScale)),
                                   static_cast<int>(std::ceil(size.height * kScale)));
    cairo_t* cr = cairo_create(picture);
    contents.draw(cr);
    cairo_destroy(cr);
    return picture;
}

[[gnu::noinline]] void composePage(cairo_surface_t* target, cairo_surface_t* page) {
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, page, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// The floor: what the page's views show (the page picture, the photographs, the filled texts
// drawn with Pango) at the same places, composed once with Cairo into one picture; a frame clears
// and composes that picture, as a frame of the unchanged page composes the subtree it kept.
void BM_PagePictureAndTextsWithCairo(benchmark::State& state, int typeCode, int number) {
    const auto page = PageWorld::shared().page(typeCode, number);
    const auto document = bench_documents::sampleDocument(typeCode);
    if (!page || !page->pageView() || !document) {
        state.SkipWithError("the template has no such page yet, or no sample");
        return;
    }
    page->fillWithDocument(document);
    auto& view = *page->pageView();
    ui::Renderer::render(view, kScale); // lays the labels out, as the product's frame has
    {
        const PageContents contents(view);
        state.counters["texts"] = static_cast<double>(contents.texts());
        state.counters["pictures"] = static_cast<double>(contents.pictures());
    }
    cairo_surface_t* picture = flattened(view);
    // DV_BENCH_PICTURES=<folder> writes the floor's picture there, to be set beside the product's.
    if (const char* folder = std::getenv("DV_BENCH_PICTURES"))
        cairo_surface_write_to_png(picture, (std::string(folder) + "/floor-" + std::to_string(typeCode) +
                                             "-" + std::to_string(number) + ".png")
                                                .c_str());
    cairo_surface_t* target = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture));
    for (auto _ : state) {
        composePage(target, picture);
        benchmark::DoNotOptimize(target);
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);
}

// The fill alone: every label made, measured, placed and fitted again.
void BM_FillPage(benchmark::State& state, int typeCode, int number) {
    const auto page = PageWorld::shared().page(typeCode, number);
    const auto document = bench_documents::sampleDocument(typeCode);
    if (!page || !page->pageView() || !document) {
        state.SkipWithError("the template has no such page yet, or no sample");
        return;
    }
    for (auto _ : state) {
        page->fillWithDocument(document);
        benchmark::DoNotOptimize(page->labels().data());
    }
}

// A page shown anew: filled and drawn once. With huge values (a million letters in the surname,
// the place of birth and the issuing office, as a restored backup can hold) against the same page
// of the sample's values, its floor: a slot shows no more of a huge value than of a long one.
void BM_ShowPage(benchmark::State& state, int typeCode, int number, std::size_t hugeLength) {
    const auto page = PageWorld::shared().page(typeCode, number);
    const auto document = bench_documents::sampleDocument(typeCode);
    if (!page || !page->pageView() || !document || !document->person()) {
        state.SkipWithError("the template has no such page yet, or no sample");
        return;
    }
    if (hugeLength > 0) {
        const std::string huge(hugeLength, 'W');
        document->person()->setLastName(huge);
        document->person()->setBirthPlace(huge);
        std::string words;
        while (words.size() < hugeLength)
            words += "Отделением ";
        document->setDeliveredBy(words);
    }
    auto& view = *page->pageView();
    for (auto _ : state) {
        page->fillWithDocument(document);
        benchmark::DoNotOptimize(ui::Renderer::render(view, kScale)); // laid out and drawn
    }
}

BENCHMARK_CAPTURE(BM_ShowPage, RuPassportPage1, 110, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowPage, RuPassportPage1HugeValues, 110, 1, 1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilledPage, RuPassportPage1, 110, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PagePictureAndTextsWithCairo, RuPassportPage1, 110, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillPage, RuPassportPage1, 110, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilledPage, UkPassportPage2, 200, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PagePictureAndTextsWithCairo, UkPassportPage2, 200, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillPage, UkPassportPage2, 200, 2)->Unit(benchmark::kMillisecond);

} // namespace
