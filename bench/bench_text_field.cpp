// A one-line field holding a big paste (200,000 characters): a redraw at rest, a redraw while it
// is edited and a typed key with its frame, through the views, against the floor of Pango and Cairo alone laying out and drawing
// the same text (a redraw draws a layout made once; a key lays the whole text out once).
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <memory>
#include <pango/pangocairo.h>
#include <string>

namespace {

constexpr double kScale = 2;
constexpr int kPixelWidth = 640, kPixelHeight = 1136;
const gfx::Rect kFieldFrame(0, 100, 320, 44);

const std::string& pastedText() {
    static const std::string text = [] {
        const std::string words = "Lorem ipsum dolor sit amet, Быстрая бурая лиса прыгает. ";
        std::string t;
        while (t.size() < 200000)
            t += words;
        return t;
    }();
    return text;
}

gfx::Font fieldFont() {
    return gfx::Font::systemFont(17);
}

struct Screen {
    std::shared_ptr<ui::Window> window = ui::Window::create(gfx::Rect(0, 0, 320, 568));
    std::shared_ptr<ui::TextField> field = ui::TextField::create(kFieldFrame);
    Screen() {
        core::RunLoop::main().bindToCurrentThread();
        field->setFont(fieldFont());
        field->setText(pastedText());
        window->addSubview(field);
        window->runLayoutPass();
    }
};

[[gnu::noinline]] void draw(ui::Window& window, gfx::Image& frame) {
    gfx::Context context(frame);
    context.clearAll();
    ui::Renderer::draw(window, context);
}

// Lets a layout go under the font system's lock, as every use of Pango here.
struct UnrefLayout {
    void operator()(PangoLayout* layout) const {
        const auto guard = gfx::FontSystem::shared().lock();
        g_object_unref(layout);
    }
};
using PlainLayout = std::unique_ptr<PangoLayout, UnrefLayout>;

// The text laid out by Pango alone in the field's font; cut with an ellipsis to `width` when given.
PlainLayout plainLayout(const std::string& text, double width) {
    auto& fonts = gfx::FontSystem::shared();
    const auto guard = fonts.lock();
    PangoLayout* layout = pango_layout_new(fonts.context());
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoFontDescription* description = gfx::FontSystem::describe(fieldFont());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    if (width > 0) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    return PlainLayout(layout);
}

// A cleared frame with the layout drawn in the field's place, clipped to it, ending at its right
// edge when `toEnd` (a caret at the end of a text longer than the field).
[[gnu::noinline]] void drawPlain(PangoLayout* layout, bool toEnd, gfx::Image& frame) {
    const auto guard = gfx::FontSystem::shared().lock();
    cairo_t* cr = cairo_create(frame.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, kScale, kScale);
    cairo_rectangle(cr, kFieldFrame.x(), kFieldFrame.y(), kFieldFrame.width(), kFieldFrame.height());
    cairo_clip(cr);
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    cairo_move_to(cr, toEnd ? kFieldFrame.x() + kFieldFrame.width() - width : kFieldFrame.x(),
                  kFieldFrame.y() + (kFieldFrame.height() - height) / 2);
    cairo_set_source_rgb(cr, 0, 0, 0);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
}

// The field at rest asked to draw again (a blink of something over it, a cover lifted).
void BM_HugeTextFieldRedrawAtRest(benchmark::State& state) {
    Screen screen;
    auto frame = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    draw(*screen.window, *frame);
    for (auto _ : state) {
        screen.field->setNeedsDisplay();
        draw(*screen.window, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
}
BENCHMARK(BM_HugeTextFieldRedrawAtRest)->Unit(benchmark::kMillisecond);

// The floors of a redraw: the text laid out once, drawn again every round.
void redrawPlain(benchmark::State& state, double width, bool toEnd) {
    auto frame = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    const auto layout = plainLayout(pastedText(), width);
    for (auto _ : state) {
        drawPlain(layout.get(), toEnd, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
}

void BM_HugeTextFieldRedrawAtRestFloor(benchmark::State& state) {
    redrawPlain(state, kFieldFrame.width(), false);
}
BENCHMARK(BM_HugeTextFieldRedrawAtRestFloor)->Unit(benchmark::kMillisecond);

// A frame of the field being edited, its caret at the end, asked to draw again (a caret blink).
void BM_HugeTextFieldRedrawWhileEditing(benchmark::State& state) {
    Screen screen;
    if (!screen.field->becomeFirstResponder()) {
        state.SkipWithError("the field did not take the focus");
        return;
    }
    auto frame = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    draw(*screen.window, *frame);
    for (auto _ : state) {
        screen.field->setNeedsDisplay();
        draw(*screen.window, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
}
BENCHMARK(BM_HugeTextFieldRedrawWhileEditing)->Unit(benchmark::kMillisecond);

void BM_HugeTextFieldRedrawWhileEditingFloor(benchmark::State& state) {
    redrawPlain(state, 0, true);
}
BENCHMARK(BM_HugeTextFieldRedrawWhileEditingFloor)->Unit(benchmark::kMillisecond);

// A letter typed at the end of the text, then taken back (every key an edit), and the frame after it.
void BM_HugeTextFieldKeystroke(benchmark::State& state) {
    Screen screen;
    if (!screen.field->becomeFirstResponder()) {
        state.SkipWithError("the field did not take the focus");
        return;
    }
    auto frame = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    draw(*screen.window, *frame);
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            screen.field->deleteBackward();
        else
            screen.field->insertText("x");
        typed = !typed;
        draw(*screen.window, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
    if (screen.field->text().size() != pastedText().size() + (typed ? 1 : 0))
        state.SkipWithError("the keys did not edit the text");
}
BENCHMARK(BM_HugeTextFieldKeystroke)->Unit(benchmark::kMillisecond);

void BM_HugeTextFieldKeystrokeFloor(benchmark::State& state) {
    auto frame = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    std::string text = pastedText();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            text.pop_back();
        else
            text += 'x';
        typed = !typed;
        drawPlain(plainLayout(text, 0).get(), true, *frame);
        benchmark::DoNotOptimize(frame->surface());
    }
}
BENCHMARK(BM_HugeTextFieldKeystrokeFloor)->Unit(benchmark::kMillisecond);

} // namespace
