#include "viewing/SerialImageDecompressor.h"

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"

#include <cairo.h>

std::shared_ptr<SerialImageDecompressor> SerialImageDecompressor::create() {
    return std::make_shared<SerialImageDecompressor>();
}

SerialImageDecompressor::SerialImageDecompressor()
    : m_queue(std::make_unique<core::SerialQueue>("image-decompressor")) {}

SerialImageDecompressor::~SerialImageDecompressor() {
    m_generation->fetch_add(1);
}

std::shared_ptr<const gfx::Image>
SerialImageDecompressor::decompressImage(const std::shared_ptr<const gfx::Image>& source) {
    if (!source || source->pixelWidth() == 0 || source->pixelHeight() == 0)
        return source;
    // A turned photo is turned here once, off the main thread, rather than at every draw.
    const auto image = source->upright();
    auto plain = gfx::Image::create(image->pixelWidth(), image->pixelHeight(), image->scale());
    cairo_t* cr = cairo_create(plain->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(plain->surface());
    return plain;
}

void SerialImageDecompressor::postImageForDecompression(std::shared_ptr<const gfx::Image> image,
                                                        int context) {
    const std::weak_ptr<SerialImageDecompressor> weak = weak_from_this();
    const unsigned generation = m_generation->load();
    m_queue->async([weak, generation, counter = m_generation, wake = m_wakeUpMainThread,
                    image = std::move(image), context] {
        if (counter->load() != generation)
            return;
        auto plain = decompressImage(image);
        auto deliver = [weak, generation, counter, plain, context] {
            if (counter->load() != generation)
                return;
            if (auto owner = weak.lock())
                if (auto receiver = owner->m_delegate.lock())
                    receiver->decompressorDidDecompressImage(*owner, plain, context);
        };
        if (wake->load())
            core::RunLoop::main().post(std::move(deliver));
        else
            core::RunLoop::main().postForDefaultMode(std::move(deliver));
    });
}

void SerialImageDecompressor::cancelOperations() {
    m_generation->fetch_add(1);
}
