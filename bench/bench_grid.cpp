// One frame of a scrolling grid of 60 picture cells at scale 2: the collection view moves its
// offset, lays out (reusing cells) and the renderer draws the window; against painting the same
// visible cell pictures at the same places with Cairo alone, each an aligned copy. Goal: at most
// twice the Cairo time.
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <vector>

namespace {

constexpr double kScale = 2;
// The window's 320 by 568 points at `kScale`; both benchmarks draw into a target of this size, so
// they fill the same number of pixels.
constexpr int kPixelWidth = 640, kPixelHeight = 1136;
constexpr int kItems = 60;
constexpr gfx::Size kCell{90, 120};

// Paints one picture per item, 180 by 240 pixels each, drawn in points because the image carries
// its scale. Both benchmarks build the set before their timed loops, so this painting isn't
// measured.
std::vector<std::shared_ptr<const gfx::Image>> cellPictures() {
    std::vector<std::shared_ptr<const gfx::Image>> pictures;
    for (int i = 0; i < kItems; ++i) {
        auto image = gfx::Image::create(static_cast<int>(kCell.width * kScale),
                                        static_cast<int>(kCell.height * kScale), kScale);
        gfx::Context context(*image);
        // The start colour grows by 0x010203 per item, so no two pictures are alike. The sum may
        // carry from one channel into the next but stays within 24 bits: item 59 gives 0xC92B8F.
        context.fillLinearGradient(gfx::Rect({0, 0}, kCell), {0, 0}, {kCell.width, kCell.height},
                                   gfx::Color::hex(0x8DB4DE + static_cast<unsigned>(i) * 0x010203),
                                   gfx::Color::hex(0x34495E));
        context.fillEllipse(gfx::Rect(20, 30, 50, 50), gfx::Color::hex(0xEAC2A8));
        pictures.push_back(image);
    }
    return pictures;
}

class PictureCell : public ui::CollectionViewCell {
public:
    std::shared_ptr<ui::ImageView> picture;
    void init() override {
        CollectionViewCell::init();
        picture = ui::ImageView::create();
        picture->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        contentView()->addSubview(picture);
    }
    void layoutSubviews() override {
        CollectionViewCell::layoutSubviews();
        // Set after the base layout, so the picture fills the content view's bounds as that layout
        // leaves them.
        picture->setFrame(contentView()->bounds());
    }

protected:
    using CollectionViewCell::CollectionViewCell;
};

class Pictures final : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    std::vector<std::shared_ptr<const gfx::Image>> pictures = cellPictures();
    int numberOfItems(ui::CollectionView&, int) override { return kItems; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override {
        // The cast is unchecked: it holds because "picture" is registered with a maker of
        // `PictureCell` alone.
        auto cell = std::static_pointer_cast<PictureCell>(view.dequeueReusableCell("picture", path));
        // A reused cell still shows its former item's picture, so the image must be set on every
        // request.
        cell->picture->setImage(pictures[static_cast<std::size_t>(path.item)]);
        return cell;
    }
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::IndexPath) override { return kCell; }
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView&, int) override {
        return gfx::EdgeInsets{10, 10, 10, 10};
    }
};

// The offsets a fling passes through, frame by frame.
double offsetOfFrame(int frame, double maximum) {
    // A triangle wave over 240 frames: down in 120 equal steps, then back up. With a maximum of
    // 2042, frames 60 and 180 both give 1021, frame 120 gives 2042 and frame 240 is at 0 again, so
    // the offset never jumps.
    const int steps = 120;
    const int k = frame % (2 * steps);
    return maximum * (k < steps ? k : 2 * steps - k) / steps;
}

void GridFrameThroughTheToolkit(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    auto window = ui::Window::create(gfx::Rect(0, 0, 320, 568));
    auto grid = ui::CollectionView::create(window->bounds());
    grid->registerCell("picture", [] { return ui::make<PictureCell>(); });
    auto source = std::make_shared<Pictures>();
    grid->setCollectionDelegate(source);
    grid->setDataSource(source);
    window->addSubview(grid);
    // An untimed first layout, before the content's maximum offset is read and the frames begin.
    window->runLayoutPass();
    const double maximum = grid->maximumContentOffset().y;
    auto target = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    int frame = 0;
    for (auto _ : state) {
        grid->setContentOffset({0, offsetOfFrame(frame++, maximum)});
        window->runLayoutPass();
        gfx::Context context(*target);
        ui::Renderer::draw(*window, context);
        benchmark::DoNotOptimize(target->surface());
    }
    core::RunLoop::main().resetForTesting();
}
BENCHMARK(GridFrameThroughTheToolkit);

void GridFrameWithCairoAlone(benchmark::State& state) {
    Pictures source;
    // The same places as the grid's flow layout: three columns 15 points apart, rows 10 apart.
    std::vector<gfx::Rect> frames;
    // Item 4 is in column 1, row 1: x = 10 + 105 = 115, y = 10 + 130 = 140. These numbers must
    // follow the insets and cell size given by `Pictures`, or the two benchmarks paint different
    // scenes.
    for (int i = 0; i < kItems; ++i)
        frames.emplace_back(10 + (i % 3) * (kCell.width + 15), 10 + (i / 3) * (kCell.height + 10),
                            kCell.width, kCell.height);
    // The last row ends at 2600; with the bottom inset of 10 and less the window's height, the
    // maximum is 2042.
    const double maximum = frames.back().maxY() + 10 - 568;
    auto target = gfx::Image::create(kPixelWidth, kPixelHeight, kScale);
    int frame = 0;
    for (auto _ : state) {
        const double offset = offsetOfFrame(frame++, maximum);
        cairo_t* cr = cairo_create(target->surface());
        // The target is reused, so white must cover the previous frame first.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // Each picture on whole device pixels, as the renderer places it: a plain copy, no filter.
        for (int i = 0; i < kItems; ++i) {
            const gfx::Rect& f = frames[static_cast<std::size_t>(i)];
            // Skips pictures wholly outside the window. At offset 0 the rows at 10 to 530 are
            // drawn, 15 pictures, and the row at 660 is left out.
            if (f.maxY() < offset || f.y() > offset + 568)
                continue;
            cairo_set_source_surface(cr, source.pictures[static_cast<std::size_t>(i)]->surface(),
                                     std::round(f.x() * kScale), std::round((f.y() - offset) * kScale));
            // Paints without a clip, yet changes only the picture's own area, since a Cairo
            // surface source is transparent beyond its edges by default.
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        benchmark::DoNotOptimize(target->surface());
    }
}
BENCHMARK(GridFrameWithCairoAlone);

} // namespace
