#include "viewing/SerialImageDecompressor.h"

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"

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
    // Decoding already gave plain 32-bit pixels, so an upright picture is used as it is (a copy
    // would only cost a full-size redraw); a turned photo is turned here once, off the main
    // thread, rather than at every draw.
    return source->upright();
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
