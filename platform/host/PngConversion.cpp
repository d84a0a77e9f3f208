/*
 * Decodes a JPEG and encodes it as PNG on the object's own thread, which publishes the outcome
 * under a mutex and then calls back. Both steps poll the stop flag that the destructor raises.
 */
#include "platform/host/PngConversion.h"

#include "platform/core/Log.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"

namespace host {

PngConversion::PngConversion(SharedBytes jpeg, std::function<void()> finished)
    : m_finished(std::move(finished)), m_thread([this, jpeg = std::move(jpeg)] { run(jpeg); }) {}

PngConversion::~PngConversion() {
    // Raised before the join, which would otherwise last the whole conversion. The thread cannot
    // join itself, so `finished` must not destroy this object.
    m_stopping = true;
    m_thread.join();
}

bool PngConversion::isFinished() const {
    const std::lock_guard lock(m_mutex);
    return m_done;
}

PngConversion::SharedBytes PngConversion::png() const {
    const std::lock_guard lock(m_mutex);
    return m_png;
}

void PngConversion::run(const SharedBytes& jpeg) {
    const core::StopCheck stopped = [this] { return m_stopping.load(); };
    auto image = gfx::decodeCovering(*jpeg, 1.0, {}, stopped);
    core::Result<core::Bytes> png = image ? (*image)->encodePngQuickly(stopped) : image.error();
    if (!png && png.error().isUserCancelled())
        return;
    if (!png)
        core::logLine("clipboard: the copied picture has no PNG form: " + png.error().describe());
    {
        // Both fields change under one lock: whoever sees the conversion finished also sees its
        // final result.
        const std::lock_guard lock(m_mutex);
        m_done = true;
        if (png)
            m_png = std::make_shared<const core::Bytes>(std::move(*png));
    }
    // Called with the lock released, so `finished` may itself call png().
    if (m_finished && !m_stopping)
        m_finished();
}

} // namespace host
