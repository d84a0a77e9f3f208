// Drawing a full phone screen at scale 2: 30 labels and 3 images through the view renderer,
// against the floor of drawing the same texts and images with Pango and Cairo alone (each text and
// each rounded picture drawn once into pixels of its own and composed at every frame, as the views
// keep what they drew), in the same run. Also a repeated strip drawn at a quarter of its pixels.
#include "PlainLabels.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 2;
constexpr int kPixelWidth = 640, kPixelHeight = 1136;

struct Screen {
    std::shared_ptr<ui::Window> window;
    std::vector<std::shared_ptr<ui::Label>> labels;
};

std::shared_ptr<const gfx::Image> photo(gfx::Size size) {
    auto image = gfx::Image::create(static_cast<int>(size.width * kScale),
                                    static_cast<int>(size.height * kScale), kScale);
    gfx::Context context(*image);
    context.fillLinearGradient(gfx::Rect({0, 0}, size), {0, 0}, {size.width, size.height},
                               gfx::Color::hex(0x8DB4DE), gfx::Color::hex(0x34495E));
    context.fillEllipse(gfx::Rect(size.width / 4, size.height / 4, size.width / 2, size.height / 2),
                        gfx::Color::hex(0xEAC2A8));
    return image;
}

Screen makeScreen() {
    static const char* const faces[] = {"HelveticaNeue", "HelveticaNeue-Light", "HelveticaNeue-Medium",
                                        "TimesNewRomanPSMT", "ArialMT"};
    static const char* const texts[] = {"Паспорт гражданина Российской Федерации", "Посвідчення водія",
                                        "Серия 45 10 № 123456", "Відділом державної реєстрації",
                                        "Выдан отделом УФМС России по г. Москве"};
    Screen screen;
    screen.window = ui::Window::create(gfx::Rect(0, 0, 320, 568));
    for (int i = 0; i < 30; ++i) {
        auto label = ui::Label::create(gfx::Rect(12, 8 + 15.5 * i, i % 3 == 0 ? 180 : 296, 15));
        label->setFont(gfx::Font(faces[i % 5], 11 + i % 4));
        label->setText(texts[i % 5]);
        screen.window->addSubview(label);
        screen.labels.push_back(label);
    }
    for (int i = 0; i < 3; ++i) {
        auto image = ui::ImageView::create(photo({100, 130}));
        image->setFrame(gfx::Rect(200, 20 + 170 * i, 100, 130));
        image->setCornerRadius(6);
        image->setClipsToBounds(true);
        screen.window->addSubview(image);
    }
    return screen;
}

// One frame of each, kept out of line so that a profile counts a frame's work alone
// (`valgrind --tool=callgrind`, then the inclusive cost of the function over its calls).
[[gnu::noinline]] void draw(ui::Window& window, gfx::Image& frame) {
    gfx::Context context(frame);
    context.clearAll();
    ui::Renderer::draw(window, context);
}

// A redraw of an unchanged screen: the labels keep their laid-out text between frames.
void BM_ScreenOf30LabelsAnd3Images(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    auto screen = makeScreen();
    auto frame = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    screen.window->runLayoutPass();
    for (auto _ : state) {
        draw(*screen.window, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
}
BENCHMARK(BM_ScreenOf30LabelsAnd3Images)->Unit(benchmark::kMillisecond);

// Every label's text changes before each frame: the text is laid out again too.
void BM_ScreenOf30ChangedLabelsAnd3Images(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    auto screen = makeScreen();
    auto frame = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& label : screen.labels)
            label->setText(label->text().substr(0, label->text().find('#')) + "#" + std::to_string(round));
        draw(*screen.window, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
}
BENCHMARK(BM_ScreenOf30ChangedLabelsAnd3Images)->Unit(benchmark::kMillisecond);

// A picture cut to its rounded corners once, into pixels of its own at the frames' scale, as an
// image view with rounded corners keeps what it drew; a frame composes those pixels where it lies.
class RoundedPicture {
public:
    RoundedPicture(const gfx::Image& picture, const gfx::Rect& frame, double radius)
        : m_pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(frame.width() * kScale),
                                              static_cast<int>(frame.height() * kScale))),
          m_x(frame.x() * kScale), m_y(frame.y() * kScale) {
        cairo_t* cr = cairo_create(m_pixels);
        cairo_scale(cr, kScale, kScale);
        const double r = radius, w = frame.width(), h = frame.height();
        cairo_new_sub_path(cr);
        cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
        cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
        cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    RoundedPicture(const RoundedPicture&) = delete;
    RoundedPicture& operator=(const RoundedPicture&) = delete;
    ~RoundedPicture() { cairo_surface_destroy(m_pixels); }

    // Into a context whose user space is in device pixels.
    void draw(cairo_t* cr) const {
        cairo_set_source_surface(cr, m_pixels, m_x, m_y);
        cairo_paint(cr);
    }

private:
    cairo_surface_t* m_pixels;
    double m_x; // device pixels
    double m_y;
};

using Pictures = std::vector<std::unique_ptr<RoundedPicture>>;

[[gnu::noinline]] void composeScreen(cairo_surface_t* target, const bench_floor::PlainLabels& texts,
                                     const Pictures& pictures) {
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    texts.draw(cr);
    for (const auto& picture : pictures)
        picture->draw(cr);
    cairo_destroy(cr);
}

// The floor: the same 30 texts and 3 pictures (rounded) at the same places, with Pango and Cairo,
// each drawn once and composed at every frame, as the product does.
void BM_SameScreenWithPangoAndCairo(benchmark::State& state) {
    const auto screen = makeScreen();
    bench_floor::PlainLabels texts(kScale);
    Pictures pictures;
    for (const auto& view : screen.window->subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(view))
            texts.add(label->text(), label->drawnFont(), label->textColor(), label->frame(),
                      label->textAlignment());
        else if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(view))
            pictures.push_back(std::make_unique<RoundedPicture>(*image->image(), image->frame(), 6));
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPixelWidth, kPixelHeight);
    for (auto _ : state) {
        composeScreen(target, texts, pictures);
        benchmark::DoNotOptimize(target);
    }
    cairo_surface_destroy(target);
    state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_SameScreenWithPangoAndCairo)->Unit(benchmark::kMillisecond);

// A repeated strip drawn at a quarter of the device's pixels, as a blur's picture draws what lies
// under it (the tablet's list footer: an 8 x 96 pixel picture at scale 2 repeated along 1024 x 48
// points, at 0.5 pixels a point), through Context (/0), against the plainest way to the same pixels,
// Cairo repeating the picture through its filter (/1, the program's before). Pixels the filter
// worked over, a draw: filtered_pixels.
void BM_RepeatedStripAtAQuarter(benchmark::State& state) {
    const bool plainCairo = state.range(0) != 0;
    auto pattern = gfx::Image::create(8, 96, 2);
    {
        gfx::Context context(*pattern);
        context.fillRect(gfx::Rect(0, 0, 4, 48), gfx::Color::rgb(0.05, 0.35, 0.45));
        context.fillRect(gfx::Rect(0, 0, 2, 48), gfx::Color::rgb(0.05, 0.30, 0.40, 0.8));
        context.fillRect(gfx::Rect(0, 0, 4, 1), gfx::Color::rgb(0.3, 0.5, 0.6));
    }
    const gfx::Rect strip(0, 720, 1024, 48);
    auto target = gfx::Image::create(512, 384, 0.5);
    gfx::Context context(*target);
    const std::uint64_t filteredBefore = gfx::repeatedPixelsFilteredOnThisThread();
    for (auto _ : state) {
        if (!plainCairo) {
            context.drawImageTiled(*pattern, strip);
        } else {
            cairo_t* cr = context.cairo();
            cairo_pattern_t* repeated = cairo_pattern_create_for_surface(pattern->surface());
            cairo_matrix_t m;
            cairo_matrix_init_scale(&m, pattern->scale(), pattern->scale());
            cairo_matrix_translate(&m, -strip.x(), -strip.y());
            cairo_pattern_set_matrix(repeated, &m);
            cairo_pattern_set_extend(repeated, CAIRO_EXTEND_REPEAT);
            cairo_save(cr);
            cairo_rectangle(cr, strip.x(), strip.y(), strip.width(), strip.height());
            cairo_clip(cr);
            cairo_set_source(cr, repeated);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_pattern_destroy(repeated);
        }
        cairo_surface_flush(target->surface());
        benchmark::DoNotOptimize(target->surface());
    }
    if (!plainCairo)
        state.counters["filtered_pixels"] =
            benchmark::Counter(static_cast<double>(gfx::repeatedPixelsFilteredOnThisThread() - filteredBefore),
                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RepeatedStripAtAQuarter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
