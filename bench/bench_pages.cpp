// Drawing a filled document page at scale 2 (the passport's page 1, the Ukrainian passport's
// page 2) through the view renderer, against painting the page picture with Cairo and the same
// texts with Pango into a surface of the same size, in the same run; and the fill that lays the
// values out.
#include "PlainLabels.h"
#include "model/documents/DDocument.h"
#include "platform/core/Bundle.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "templates/DocumentPageViewController.h"
#include "templates/DocumentSample.h"
#include "templates/DocumentTemplateManager.h"
#include "tools/packages/PackageContents.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <filesystem>
#include <unistd.h>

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
        // The program's string tables, so that the forms print their titles as the program does.
        core::Bundle::setMainResourcesDirectory(DV_SOURCE_DIR "/resources");
        (void)gfx::FontSystem::shared().useConfigFile(DV_SOURCE_DIR "/resources/fonts/fonts.conf");
        m_root = std::filesystem::temp_directory_path() / ("dv-bench-pages-" + std::to_string(::getpid()));
        core::paths::setDataDirectoryOption(m_root);
        for (const int id : {110, 200}) {
            const auto content =
                templates::DocumentTemplateManager::templateForDocumentType(id)->contentURL();
            for (const auto& file : packages::packageContents(id, packages::Idiom::Phone)) {
                const auto png = file.image->encodePng();
                (void)core::files::createDirectories((content / file.path).parent_path());
                (void)core::files::writeFileAtomically(content / file.path, *png);
            }
        }
    }
    ~PageWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::filesystem::path m_root;
};

std::shared_ptr<model::DDocument> sample(int typeCode) {
    auto document = templates::DocumentSample::read(std::filesystem::path(DV_SOURCE_DIR) /
                                                    "tests/data/documents/samples" /
                                                    (std::to_string(typeCode) + "-full.json"));
    return document.ok() ? *document : nullptr;
}

// The filled page drawn into a frame of its size: labels laid out once, drawn every time.
void BM_FilledPage(benchmark::State& state, int typeCode, int number) {
    const auto page = PageWorld::shared().page(typeCode, number);
    const auto document = sample(typeCode);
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
    for (auto _ : state) {
        gfx::Context context(*frame);
        context.clearAll();
        ui::Renderer::draw(view, context);
        benchmark::DoNotOptimize(frame->surface());
    }
}

// The floor: the page picture painted with Cairo into a surface of the same size, and the same
// filled texts at the same places, drawn once with Pango and composed (as the labels keep theirs).
void BM_PagePictureAndTextsWithCairo(benchmark::State& state, int typeCode, int number) {
    const auto page = PageWorld::shared().page(typeCode, number);
    const auto document = sample(typeCode);
    if (!page || !page->pageImage() || !page->pageView() || !document) {
        state.SkipWithError("the template has no such page yet, or no sample");
        return;
    }
    page->fillWithDocument(document);
    ui::Renderer::render(*page->pageView(), kScale); // lays the labels out, as the product's frame has
    bench_floor::PlainLabels texts(kScale);
    for (const auto& label : page->labels()) {
        if (label->isHidden() || label->text().empty())
            continue;
        texts.add(label->text(), label->drawnFont(), label->textColor(),
                  label->convertRectToView(label->bounds(), page->pageView().get()));
    }
    const auto& picture = *page->pageImage();
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.pixelWidth(), picture.pixelHeight());
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        cairo_paint(cr);
        texts.draw(cr);
        cairo_destroy(cr);
        benchmark::DoNotOptimize(target);
    }
    cairo_surface_destroy(target);
    state.counters["texts"] = static_cast<double>(texts.size());
}

// The fill alone: every label made, measured, placed and fitted again.
void BM_FillPage(benchmark::State& state, int typeCode, int number) {
    const auto page = PageWorld::shared().page(typeCode, number);
    const auto document = sample(typeCode);
    if (!page || !page->pageView() || !document) {
        state.SkipWithError("the template has no such page yet, or no sample");
        return;
    }
    for (auto _ : state) {
        page->fillWithDocument(document);
        benchmark::DoNotOptimize(page->labels().data());
    }
}

BENCHMARK_CAPTURE(BM_FilledPage, RuPassportPage1, 110, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PagePictureAndTextsWithCairo, RuPassportPage1, 110, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillPage, RuPassportPage1, 110, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilledPage, UkPassportPage2, 200, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PagePictureAndTextsWithCairo, UkPassportPage2, 200, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillPage, UkPassportPage2, 200, 2)->Unit(benchmark::kMillisecond);

} // namespace
