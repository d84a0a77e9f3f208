#pragma once

#include "../model/store/ModelTestSupport.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "viewing/DocumentScanGalleryDataSource.h"

#include <cairo.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace viewingtest {

// A picture in three upright stripes of equal width: red, green, blue.
inline std::shared_ptr<const gfx::Image> stripedPicture(int width, int height) {
    auto image = gfx::Image::create(width, height);
    cairo_t* cr = cairo_create(image->surface());
    const double third = width / 3.0;
    const double colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
        cairo_rectangle(cr, third * i, 0, third, height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(image->surface());
    return image;
}

// A photographed page: a gradient with dark lines across, as a JPEG.
inline core::Bytes pageJpeg(int width, int height, int quality = 92) {
    auto image = gfx::Image::create(width, height);
    cairo_t* cr = cairo_create(image->surface());
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.96, 0.93, 0.88);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.45, 0.55, 0.7);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    for (int line = 1; line < 12; ++line)
        cairo_rectangle(cr, width * 0.1, height * line / 13.0, width * (0.4 + line % 4 * 0.1), height / 60.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image->surface());
    return *image->encodeJpeg(quality);
}

// The mean difference of one colour channel over two pictures of one pixel size (0 to 255).
inline double meanDifference(const gfx::Image& a, const gfx::Image& b) {
    long long total = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            for (int shift : {0, 8, 16})
                total +=
                    std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF));
    return double(total) / (3.0 * a.pixelWidth() * a.pixelHeight());
}

// Runs the shared pool, the account queue and the main loop until all three are quiet.
inline void settleAll(core::SerialQueue* queue = nullptr) {
    for (int round = 0; round < 20; ++round) {
        core::BackgroundPool::shared().waitUntilIdle();
        if (queue)
            queue->drain();
        core::RunLoop::main().runUntilIdle();
    }
}

// Writes what a scan list tells it into a log shared with other listeners, by name.
class RecordingListener final : public DocumentScanGalleryDataSourceDelegate {
public:
    RecordingListener(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : m_name(std::move(name)), m_log(std::move(log)) {}

    void startPreparingData() override { m_log->push_back(m_name + " start"); }
    void stopPreparingData() override { m_log->push_back(m_name + " stop"); }
    void cellModels(const CellModels& models, const IndexPaths& indexPaths) override {
        m_log->push_back(m_name + " lists " + std::to_string(models.size()) + "/" +
                         std::to_string(indexPaths.size()));
        lastModels = models;
        lastIndexPaths = indexPaths;
    }

    CellModels lastModels;
    IndexPaths lastIndexPaths;

private:
    std::string m_name;
    std::shared_ptr<std::vector<std::string>> m_log;
};

} // namespace viewingtest

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

namespace viewingtest {

// The middle of a grid's item, in window coordinates.
inline gfx::Point itemCentreInWindow(ui::CollectionView& grid, int row) {
    const auto frame = grid.frameForItem(ui::IndexPath::forRow(row, 0));
    if (!frame)
        return {-1, -1};
    return grid.convertPointToView(frame->center(), nullptr);
}

} // namespace viewingtest
