// A frame of a document closing over the documents list, in a phone window at scale 2: the
// passport's page shrinks and fades away, the blur over the list fades out and the bar takes the
// list's title and buttons back. The program's own list, navigation stack and page, with its
// memory taken as the program takes it; each iteration is one frame of a close (the open before it
// is not timed). Against its floor in the same run: the same frames composed by plain Cairo from
// pictures made once (the list, its blur, the page, the bar), the page scaled and faded as the
// close moves it, the bar blurring what lies under it as the product's bar does.
#include "WindowThread.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/BlurLayer.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/Theme.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Memory.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "templates/core/DocumentSample.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DrawnTemplateScreens.h"
#include "tools/packages/PackageContents.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ViewingWiring.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const host::HostOptions kPhone{gfx::Idiom::Phone, 2};
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kPassport = 110;

// The templates' root in a directory of its own for the run, with the passport's phone package
// installed (its real pictures), the project's fonts and string tables, the viewing screens wired.
class CloseWorld final {
public:
    static CloseWorld& shared() {
        static CloseWorld world;
        return world;
    }

private:
    CloseWorld() {
        const auto resources = bench_window::prepareAsTheProgramsWindowThread();
        core::locale::setLanguageOverride("ru");
        templates::DrawnTemplateScreens::install();
        viewing::wireScreens();
        m_root = std::filesystem::temp_directory_path() / ("dv-bench-close-" + std::to_string(::getpid()));
        core::paths::setDataDirectoryOption(m_root);
        const auto content =
            templates::DocumentTemplateManager::templateForDocumentType(kPassport)->contentURL();
        for (const auto& file : packages::packageContents(kPassport, packages::Idiom::Phone)) {
            const auto png = file.image->encodePng();
            (void)core::files::createDirectories((content / file.path).parent_path());
            (void)core::files::writeFileAtomically(content / file.path, *png);
        }
    }
    ~CloseWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::filesystem::path m_root;
};

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The list of one passport in the program's navigation stack, shown in the window.
class ListScreen final {
public:
    ListScreen() : host(kPhone) {
        CloseWorld::shared();
        Environment::setSharedEnvironment(std::make_shared<Environment>(
            core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
            [] { return std::optional<UserInterfaceIdiom>(UserInterfaceIdiom::Phone); },
            std::make_shared<core::SteadyClock>()));
        Environment::sharedEnvironment()->setBackupReminderActionCompleted(true);
        auto document = templates::DocumentSample::read(std::filesystem::path(DV_SOURCE_DIR) /
                                                        "tests/data/documents/samples" /
                                                        (std::to_string(kPassport) + "-full.json"));
        passport = document.ok() ? *document : nullptr;
        folder = std::make_shared<model::DFolder>();
        if (passport)
            folder->addDocuments({passport});
        auto& services = DorvellaServices::shared();
        services.defaultFolder = [folder = folder] { return folder; };
        services.settings = [] { return std::shared_ptr<LegacySettings>(); };
        list = MyDocumentsViewController::create();
        navigation = DorvellaNavigationController::create(list);
        Theme::setNavigationControllerStyleDefault(*navigation);
        host.window()->setRootViewController(navigation);
        host.activate();
        frames(0.5);
    }
    ~ListScreen() {
        host.window()->setRootViewController(nullptr);
        navigation.reset();
        list.reset();
        DorvellaServices::shared() = {};
        Environment::setSharedEnvironment(nullptr);
        core::RunLoop::main().resetForTesting();
        ui::Animator::main().resetForTesting();
    }
    ListScreen(const ListScreen&) = delete;
    ListScreen& operator=(const ListScreen&) = delete;

    // Frames of `seconds`, each drawn.
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            core::RunLoop::main().runFor(kFrameSeconds);
            host.render();
        }
    }
    void open() {
        list->documentsCollectionViewDidSelectDocumentItem(*list->collectionView(), std::any(passport));
        frames(0.6);
    }
    std::shared_ptr<DocumentPageContainerViewController> container() const {
        return std::dynamic_pointer_cast<DocumentPageContainerViewController>(list->presentedContainer());
    }
    void beginClose() { list->documentPageContainerViewControllerDidRequestDismiss(*container()); }

    host::Host host;
    std::shared_ptr<model::DDocument> passport;
    std::shared_ptr<model::DFolder> folder;
    std::shared_ptr<MyDocumentsViewController> list;
    std::shared_ptr<DorvellaNavigationController> navigation;
};

// One frame of the close, kept out of line so that a profile counts a frame's work alone.
[[gnu::noinline]] void closingFrame(host::Host& host) {
    core::RunLoop::main().runFor(kFrameSeconds);
    benchmark::DoNotOptimize(host.render());
}

void BM_DocumentCloseFrame(benchmark::State& state) {
    ListScreen screen;
    if (!screen.passport) {
        state.SkipWithError("no sample passport");
        return;
    }
    long faults = 0;
    double cpu = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!screen.list->documentPresented()) {
            state.PauseTiming();
            screen.open();
            screen.beginClose();
            state.ResumeTiming();
        }
        const long faultsBefore = minorFaults();
        const double cpuBefore = threadSeconds();
        closingFrame(screen.host);
        cpu += threadSeconds() - cpuBefore;
        faults += minorFaults() - faultsBefore;
        ++frames;
    }
    state.counters["faults"] =
        static_cast<double>(faults) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["main_cpu_ms"] = 1000 * cpu / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_DocumentCloseFrame)->Unit(benchmark::kMillisecond);

// A copy of the picture's part that holds ink.
cairo_surface_t* inkedPart(const gfx::Image& image, double& x, double& y) {
    int left = image.pixelWidth(), top = image.pixelHeight(), right = -1, bottom = -1;
    for (int py = 0; py < image.pixelHeight(); ++py)
        for (int px = 0; px < image.pixelWidth(); ++px)
            if (image.pixel(px, py) >> 24) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
    if (right < 0)
        left = top = right = bottom = 0;
    cairo_surface_t* part =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left + 1, bottom - top + 1);
    cairo_t* cr = cairo_create(part);
    cairo_set_source_surface(cr, const_cast<gfx::Image&>(image).surface(), -left, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    x = left;
    y = top;
    return part;
}

cairo_surface_t* copyOf(const gfx::Image& image) {
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight());
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, const_cast<gfx::Image&>(image).surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

std::shared_ptr<ui::BlurView> blurViewIn(const ui::View& view) {
    for (const auto& child : view.subviews()) {
        if (auto blur = std::dynamic_pointer_cast<ui::BlurView>(child))
            return blur;
        if (auto found = blurViewIn(*child))
            return found;
    }
    return nullptr;
}

// A view drawn once, and where it lies in the window (device pixels).
struct PlacedPicture {
    cairo_surface_t* pixels{nullptr};
    double x{0}, y{0};
};

PlacedPicture pictureOf(ui::View& view, double scale) {
    const gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    return {copyOf(*ui::Renderer::render(view, scale)), frame.x() * scale, frame.y() * scale};
}

// What the close shows, made once from the product's own screens: the list at rest (with its bar),
// the blur over it, the open document's veil, page, send panel and turn icon, the bar over the
// open page.
struct ClosePictures {
    cairo_surface_t* list{nullptr};
    cairo_surface_t* blur{nullptr};
    cairo_surface_t* page{nullptr};
    double pageX{0}, pageY{0};
    PlacedPicture panel, icon;
    cairo_surface_t* bar{nullptr};
    gfx::Rect barRect;
    gfx::Color overlay;
    gfx::Color veil;
    ~ClosePictures() {
        for (cairo_surface_t* s : {list, blur, page, bar, panel.pixels, icon.pixels})
            if (s)
                cairo_surface_destroy(s);
    }
};

void paintPlaced(cairo_t* cr, const PlacedPicture& picture) {
    cairo_set_source_surface(cr, picture.pixels, picture.x, picture.y);
    cairo_paint(cr);
}

// The floor: a frame composes the list, the blur and its tint faded, then the open document as one
// faded group (its veil, the page scaled about the screen's centre, the send panel and the turn
// icon, composed in pixels made once), as the close moves them (the same ease-in over the same time); then it
// blurs what lies under the bar, as the product's bar does, and lays the bar's picture over it.
void BM_DocumentCloseFrameComposedWithCairo(benchmark::State& state) {
    ClosePictures pictures;
    const double scale = kPhone.scale;
    double closeSeconds = DocumentPageContainerView::kAnimationDuration;
    {
        ListScreen screen;
        if (!screen.passport) {
            state.SkipWithError("no sample passport");
            return;
        }
        pictures.list = copyOf(*screen.host.render());
        screen.open();
        const auto blur = blurViewIn(*screen.list->view());
        const auto container = screen.container();
        if (!blur || !blur->snapshot() || !container) {
            state.SkipWithError("the open document shows no blur or no page");
            return;
        }
        pictures.blur = copyOf(*blur->snapshot());
        pictures.overlay = BlurLayer::blurOverlayColor();
        const auto& shown = *container->containerView();
        const auto page = ui::Renderer::render(*shown.scrollView(), scale);
        pictures.page = inkedPart(*page, pictures.pageX, pictures.pageY);
        pictures.panel = pictureOf(*shown.sendPanel(), scale);
        for (const auto& child : shown.subviews())
            if (std::dynamic_pointer_cast<ui::ImageView>(child) && !child->isHidden())
                pictures.icon = pictureOf(*child, scale);
        const auto veil = shown.whiteLayerView();
        pictures.veil = veil ? veil->backgroundColor() : gfx::Color::clear();
        const auto& bar = *screen.navigation->navigationBar();
        pictures.barRect = bar.convertRectToView(bar.bounds(), nullptr);
        pictures.bar = copyOf(*ui::Renderer::render(const_cast<ui::NavigationBar&>(bar), scale));
    }
    const int width = kPhone.pixelWidth(), height = kPhone.pixelHeight();
    auto frame = gfx::Image::create(width, height, scale);
    // The faded group's pixels, made once.
    cairo_surface_t* group = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    ui::BackdropBlur barBlur;
    double t = 0;
    for (auto _ : state) {
        t += kFrameSeconds;
        if (t > closeSeconds)
            t = kFrameSeconds;
        const double eased = std::pow(t / closeSeconds, 2); // ease in
        const double alpha = 1 - eased;
        const double pageScale = 1 - (1 - 0.1) * eased;
        {
            gfx::Context context(*frame);
            cairo_t* cr = context.cairo();
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, pictures.list, 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_save(cr);
            cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(pictures.blur),
                        static_cast<double>(height) / cairo_image_surface_get_height(pictures.blur));
            cairo_set_source_surface(cr, pictures.blur, 0, 0);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            const gfx::Color& tint = pictures.overlay;
            cairo_set_source_rgba(cr, tint.red, tint.green, tint.blue, tint.alpha * alpha);
            cairo_paint(cr);
            {
                cairo_t* g = cairo_create(group);
                const gfx::Color& veil = pictures.veil;
                cairo_set_operator(g, CAIRO_OPERATOR_SOURCE);
                cairo_set_source_rgba(g, veil.red, veil.green, veil.blue, veil.alpha);
                cairo_paint(g);
                cairo_set_operator(g, CAIRO_OPERATOR_OVER);
                cairo_translate(g, width / 2.0, height / 2.0);
                cairo_scale(g, pageScale, pageScale);
                cairo_translate(g, -width / 2.0 + pictures.pageX, -height / 2.0 + pictures.pageY);
                cairo_set_source_surface(g, pictures.page, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(g), CAIRO_FILTER_BILINEAR);
                cairo_paint(g);
                cairo_identity_matrix(g);
                paintPlaced(g, pictures.panel);
                if (pictures.icon.pixels)
                    paintPlaced(g, pictures.icon);
                cairo_destroy(g);
            }
            cairo_set_source_surface(cr, group, 0, 0);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            barBlur.apply(context, pictures.barRect, ui::NavigationBar::kBackdropBlurRadius);
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, pictures.bar, pictures.barRect.x() * scale,
                                     pictures.barRect.y() * scale);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        benchmark::DoNotOptimize(frame->surface());
    }
    cairo_surface_destroy(group);
}
BENCHMARK(BM_DocumentCloseFrameComposedWithCairo)->Unit(benchmark::kMillisecond);

} // namespace
