#pragma once

#include <atomic>
#include <memory>

namespace core {
class SerialQueue;
}
namespace gfx {
class Image;
}

class SerialImageDecompressor;

class SerialImageDecompressorDelegate {
public:
    virtual ~SerialImageDecompressorDelegate() = default;
    virtual void decompressorDidDecompressImage(SerialImageDecompressor& decompressor,
                                                std::shared_ptr<const gfx::Image> image, int context) = 0;
};

// Decodes pictures into plain 32-bit pixels one at a time off the main thread and hands each to
// its delegate on the main thread: at once, or (wakeUpMainThread off) only once the main loop is
// in its default mode, so a running scroll is not disturbed.
class SerialImageDecompressor final : public std::enable_shared_from_this<SerialImageDecompressor> {
public:
    static std::shared_ptr<SerialImageDecompressor> create();
    ~SerialImageDecompressor();

    void setDelegate(std::weak_ptr<SerialImageDecompressorDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    bool wakeUpMainThread() const { return m_wakeUpMainThread->load(); }
    void setWakeUpMainThread(bool wake) { m_wakeUpMainThread->store(wake); }

    void postImageForDecompression(std::shared_ptr<const gfx::Image> image, int context);
    // Queued pictures not yet started are dropped.
    void cancelOperations();

    // The picture as upright 32-bit premultiplied pixels of the same scale: its own pixels when it
    // is upright already, else turned into a new bitmap.
    static std::shared_ptr<const gfx::Image> decompressImage(const std::shared_ptr<const gfx::Image>& image);

    SerialImageDecompressor();

private:
    std::weak_ptr<SerialImageDecompressorDelegate> m_delegate;
    // Shared with the queue's work, which never holds the decompressor itself.
    std::shared_ptr<std::atomic<bool>> m_wakeUpMainThread = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<unsigned>> m_generation = std::make_shared<std::atomic<unsigned>>(0);
    std::unique_ptr<core::SerialQueue> m_queue;
};
