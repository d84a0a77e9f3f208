#pragma once

// A document holding camera photographs whose scans page reads their thumbnails, for the open and
// close benchmarks, and the floor's plain reading of the same files.
#include "CameraPhotos.h"
#include "PassportListScreen.h"
#include "model/store/PImageStore.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/ImageDecoding.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"
#include "viewing/DocumentScanGalleryDataSource.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace benchphotos {

inline constexpr int kPhotos = 50;
// The floor's threads run this far below the main thread, as the shared pool's workers do.
inline constexpr int kWorkerNice = 10;

// 50 camera photographs in an account of their own, made once for the run.
inline PhotoAccount& photoAccount() {
    static PhotoAccount account(kPhotos);
    return account;
}

// Waits, as the window's loop does, until the open document's scans page has its thumbnails.
inline void waitForThumbnails(const bench_documents::PassportListScreen& screen) {
    const auto open = screen.container();
    const auto source = open ? open->scanGalleryDataSource() : nullptr;
    while (source && (!source->isPrepared() || source->preparingData())) {
        core::RunLoop::main().runFor(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Waits until the thumbnails an open started reading have all been read and handed to the main
// thread, the document closed or not: the account's queue has passed every reading on to the
// shared pool, the pool has finished them, and the main thread has taken their answers.
inline void waitForReadingToEnd(bench_documents::PassportListScreen& screen) {
    photoAccount().queue->drain();
    core::BackgroundPool::shared().waitUntilIdle();
    screen.frames(0.1);
}

// Plain threads, one per processor the program may use (`processors`), below the main thread's
// priority: every stored photograph decrypted and decoded only as large as its thumbnail (of
// `thumbnail` points, at the scale) needs.
class PlainDecoders final {
public:
    PlainDecoders(int processors, gfx::Size thumbnail, double scale) {
        auto& account = photoAccount();
        const gfx::DecodeCover cover = [thumbnail, scale](gfx::Size whole) {
            return DocumentScanCollectionViewCellModel::decodedPixelsForThumbnail(whole, thumbnail, scale);
        };
        const auto count = static_cast<std::size_t>(std::max(1, processors));
        for (std::size_t t = 0; t < count; ++t)
            m_threads.emplace_back([&account, cover, t, count] {
                setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNice);
                for (std::size_t i = t; i < account.imageRefs.size(); i += count) {
                    auto data = account.context->imageStore().openImageDataWithRef(account.imageRefs[i]);
                    if (data)
                        benchmark::DoNotOptimize(gfx::decodeCovering(*data, 1.0, cover));
                }
            });
    }
    ~PlainDecoders() {
        for (auto& thread : m_threads)
            thread.join();
    }
    PlainDecoders(const PlainDecoders&) = delete;
    PlainDecoders& operator=(const PlainDecoders&) = delete;

private:
    std::vector<std::thread> m_threads;
};

} // namespace benchphotos
