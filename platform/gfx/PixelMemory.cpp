#include "platform/gfx/PixelMemory.h"

#include "platform/core/Queues.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace gfx {

namespace {

// The size of a huge page on the machines we build for; smaller pixels take ordinary pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Pixels of this size and more are mapped (or taken from the spares) in whole huge pages. A
// phone's page picture (1.6 MB) once came from the heap, which grew for it as the account's
// caches filled: some 400 first touches in the frame that drew it, 10 ms and more on a busy
// virtual machine.
constexpr std::size_t kSmallestMappedPixels = std::size_t{1} << 20;
// Pixels kept ready are made in parts of this size, each kept as soon as it is made.
constexpr std::size_t kReadyPart = std::size_t{8} << 20;
// Larger pixels (a whole photograph decoded) are given back at once: they are rare, and one of
// them would take all the room of the spares.
constexpr std::size_t kLargestSpare = std::size_t{32} << 20;

using Clock = std::chrono::steady_clock;

struct MappedPixels {
    void* start{nullptr};
    std::size_t length{0};
    Clock::time_point keptAt{};
};

// Ordinary pages, or huge ones asked of the system. A thread that writes first to a page of a
// mapping asked to be huge may wait while the system compacts memory to find one (as the usual
// setting has it: a tap was seen to wait 60 ms so, the quiet moments' preparing 160 ms): only the
// pool's workers write first to such pages.
enum class PageSize { Ordinary, Huge };
MappedPixels mapPixels(std::size_t length, PageSize pages);

cairo_user_data_key_t g_mappedPixelsKey;
// Set once the spares are gone at exit: surfaces kept by objects that outlive them (caches of
// static duration) give their pixels straight back.
std::atomic<bool> g_sparePixelsGone{false};
// Large surfaces given pixels that no surface used before.
std::atomic<std::uint64_t> g_newPixelMappings{0};

// Pixels given back by surfaces that went, oldest first.
class SparePixels final {
public:
    static SparePixels& shared() {
        static SparePixels spares;
        return spares;
    }
    ~SparePixels() {
        // A worker still making pixels ready (a pool that outlives the spares) finishes first.
        waitUntilMade();
        releaseAll();
        g_sparePixelsGone = true;
    }

    // Spare pixels of `length` bytes, their first `bytes` cleared: the smallest spare that holds
    // them, or its first part when it is larger (the rest stays spare); none when none holds them.
    MappedPixels take(std::size_t length, std::size_t bytes) {
        MappedPixels taken;
        {
            std::lock_guard lock(m_mutex);
            dropStaleLocked(Clock::now());
            auto best = m_spares.end();
            for (auto it = m_spares.begin(); it != m_spares.end(); ++it)
                if (it->length >= length && (best == m_spares.end() || it->length < best->length))
                    best = it;
            if (best == m_spares.end())
                return {};
            taken = {best->start, length, best->keptAt};
            if (best->length > length) {
                best->start = static_cast<char*>(best->start) + length;
                best->length -= length;
            } else {
                m_spares.erase(best);
            }
            m_bytes -= length;
        }
        std::memset(taken.start, 0, bytes);
        return taken;
    }
    void giveBack(MappedPixels pixels) {
        if (pixels.length > kLargestSpare) {
            munmap(pixels.start, pixels.length);
            return;
        }
        std::lock_guard lock(m_mutex);
        pixels.keptAt = Clock::now();
        dropStaleLocked(pixels.keptAt);
        addLocked(pixels);
    }
    void releaseAll() {
        std::lock_guard lock(m_mutex);
        while (!m_spares.empty())
            dropOldestLocked();
        m_ready = 0;
        ++m_releases;
    }
    void keepReady(std::size_t bytes) {
        std::lock_guard lock(m_mutex);
        m_ready = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    }
    // Has a pool worker make what is missing of the pixels kept ready, unless one is at it.
    void startMakingReady() {
        {
            std::lock_guard lock(m_mutex);
            if (m_making || m_bytes >= m_ready)
                return;
            m_making = true;
        }
        // A block dropped unrun at the program's end still says it is done, through its capture.
        auto done = std::shared_ptr<void>(nullptr, [this](void*) { finishMaking(); });
        core::BackgroundPool::shared().asyncDiscardable([this, done = std::move(done)] { makeReady(); });
    }
    void waitUntilMade() {
        std::unique_lock lock(m_mutex);
        m_made.wait(lock, [this] { return !m_making; });
    }
    std::size_t bytes() {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }
    std::size_t readyBytes() {
        std::lock_guard lock(m_mutex);
        return m_ready;
    }

private:
    // Maps the missing pixels in huge pages and writes to every page, outside the lock: a surface
    // asked for meanwhile does not wait, and the first touch (with any wait of the system's to
    // find huge pages) falls on the worker, never on a thread drawing a frame.
    void makeReady() {
        std::size_t missing = 0;
        std::uint64_t releases = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_bytes >= m_ready)
                return;
            missing = m_ready - m_bytes;
            releases = m_releases;
        }
        MappedPixels block = mapPixels(missing, PageSize::Huge);
        if (!block.start)
            return;
        // A part at a time, each spare as soon as it is made: a frame that comes meanwhile (the
        // return from the background, a third of a second on) takes what is made, not new pages.
        auto* const start = static_cast<char*>(block.start);
        for (std::size_t made = 0; made < block.length;) {
            const std::size_t length = std::min(kReadyPart, block.length - made);
            // Where the system gave a huge page, the first write took it; elsewhere each page is written.
            auto* const pages = reinterpret_cast<volatile unsigned char*>(start + made);
            for (std::size_t offset = 0; offset < length; offset += 4096)
                pages[offset] = 0;
            std::lock_guard lock(m_mutex);
            if (releases != m_releases) {
                munmap(start + made, block.length - made);
                return;
            }
            addLocked({start + made, length, Clock::now()});
            made += length;
        }
    }
    // Told under the lock: a waiter (the destructor among them) goes on only once it is free.
    void finishMaking() {
        std::lock_guard lock(m_mutex);
        m_making = false;
        m_made.notify_all();
    }
    // The stale ones beyond those kept ready.
    void dropStaleLocked(Clock::time_point now) {
        const auto age =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSpareSeconds));
        while (!m_spares.empty() && now - m_spares.front().keptAt > age &&
               m_bytes - m_spares.front().length >= m_ready)
            dropOldestLocked();
    }
    // Joined with the spares it lies next to (the parts of one that surfaces took), so that a
    // large surface finds them whole again; over the bound, the smallest spares go first.
    void addLocked(MappedPixels pixels) {
        m_bytes += pixels.length;
        for (auto it = m_spares.begin(); it != m_spares.end();) {
            auto* const start = static_cast<char*>(pixels.start);
            auto* const other = static_cast<char*>(it->start);
            if (other + it->length == start || start + pixels.length == other) {
                pixels.start = std::min(start, other);
                pixels.length += it->length;
                it = m_spares.erase(it);
            } else {
                ++it;
            }
        }
        m_spares.push_back(pixels);
        while (m_bytes > std::max(kSparePixelBytes, m_ready)) {
            const auto smallest =
                std::min_element(m_spares.begin(), m_spares.end(),
                                 [](const auto& a, const auto& b) { return a.length < b.length; });
            munmap(smallest->start, smallest->length);
            m_bytes -= smallest->length;
            m_spares.erase(smallest);
        }
    }
    void dropOldestLocked() {
        munmap(m_spares.front().start, m_spares.front().length);
        m_bytes -= m_spares.front().length;
        m_spares.erase(m_spares.begin());
    }

    std::mutex m_mutex;
    std::vector<MappedPixels> m_spares;
    std::size_t m_bytes{0};
    // Kept beyond their age, and made by makeReady when missing.
    std::size_t m_ready{0};
    // A worker is making pixels ready; m_made tells when it is done.
    bool m_making{false};
    std::condition_variable m_made;
    // Counts releaseAll, which a block being made outside the lock may have missed.
    std::uint64_t m_releases{0};
};

// Small surfaces' pixels come from the heap of the thread that makes them. So that pages once
// touched stay the process's for the next ones, the heap keeps what is freed (up to twice
// kHeapBytesReady) and maps no allocation under a huge page for itself; the main thread's heap is
// grown and touched ahead, a piece at a time: the labels and small pictures of a first open then
// take pages ready, where they took some fifteen hundred new ones (about 25 ms). Main thread.
class SmallSurfaceHeap final {
public:
    static SmallSurfaceHeap& shared() {
        static SmallSurfaceHeap heap;
        return heap;
    }
    bool prepareStep() {
        if (m_ready)
            return false;
        if (m_pieces.empty())
            keepsWhatIsFreed();
        if ((m_pieces.size() + m_piecesGrownAhead) * kPiece < kHeapBytesReady) {
            Piece piece(static_cast<unsigned char*>(std::malloc(kPiece)));
            if (!piece)
                return false;
            touch(piece.get());
            m_pieces.push_back(std::move(piece));
            return true;
        }
        // Freed together, they join the heap's free top, which it now keeps.
        release();
        m_ready = true;
        return false;
    }
    // What the first screens take, at once: the pieces are taken from the heap here (the heap
    // grows; no page is touched), and a thread of its own touches them and frees each as it is
    // touched. The quiet moments grow the rest.
    void growAhead() {
        if (m_ready || !m_pieces.empty() || m_piecesGrownAhead > 0)
            return;
        keepsWhatIsFreed();
        std::vector<Piece> pieces;
        while (pieces.size() * kPiece < kHeapBytesAhead) {
            Piece piece(static_cast<unsigned char*>(std::malloc(kPiece)));
            if (!piece)
                break;
            pieces.push_back(std::move(piece));
        }
        m_piecesGrownAhead = pieces.size();
        // At the caller's priority: the pool's workers, ten levels lower, would come last on busy
        // processors, after the first screens.
        m_growingAhead = std::async(std::launch::async, [pieces = std::move(pieces)]() mutable {
            for (Piece& piece : pieces) {
                touch(piece.get());
                piece.reset();
            }
        });
    }
    void waitForGrowingAhead() {
        if (m_growingAhead.valid())
            m_growingAhead.get();
    }
    // Gives the heap's free pages back to the system (what was drawn in them goes with them); the
    // next quiet moments make them again.
    void releaseAll() {
        waitForGrowingAhead();
        m_piecesGrownAhead = 0;
        release();
        m_ready = false;
        malloc_trim(0);
        ++m_releases;
    }
    std::uint64_t releases() const { return m_releases; }

private:
    void release() { m_pieces.clear(); }
    // Allocations up to a huge page come from the heap, whose free pages it keeps up to twice
    // what is kept ready.
    static void keepsWhatIsFreed() {
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHugePage));
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapBytesReady));
    }
    static void touch(unsigned char* piece) {
        auto* const pages = static_cast<volatile unsigned char*>(piece);
        for (std::size_t offset = 0; offset < kPiece; offset += 4096)
            pages[offset] = 0;
    }
    static constexpr std::size_t kHeapBytesReady = std::size_t{16} << 20;
    // The start's PIN screen took some eleven hundred pages: a little more, so that the thread
    // touching them takes little from the first frames' processors.
    static constexpr std::size_t kHeapBytesAhead = std::size_t{6} << 20;
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    struct FreePiece {
        void operator()(unsigned char* piece) const { std::free(piece); }
    };
    // Owned, so that a quit in the middle of the growing frees what was grown.
    using Piece = std::unique_ptr<unsigned char, FreePiece>;
    std::vector<Piece> m_pieces;
    bool m_ready{false};
    std::uint64_t m_releases{0};
    std::size_t m_piecesGrownAhead{0};
    // The thread touching the pieces grown ahead (waited for as it goes, at the latest at exit).
    std::future<void> m_growingAhead;
};

void giveBackPixels(void* data) {
    const std::unique_ptr<const MappedPixels> mapped(static_cast<const MappedPixels*>(data));
    if (g_sparePixelsGone)
        munmap(mapped->start, mapped->length);
    else
        SparePixels::shared().giveBack(*mapped);
}

// Anonymous memory of `length` bytes (a multiple of kHugePage) that starts on a huge page, for
// huge pages asked for or ordinary ones; none when it cannot be mapped.
MappedPixels mapPixels(std::size_t length, PageSize pages) {
    // Mapped a huge page larger, then cut to the first huge page boundary within.
    void* mapped =
        mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (address + kHugePage - 1) & ~(kHugePage - 1);
    const std::size_t before = start - address;
    const std::size_t after = kHugePage - before;
    if (pages == PageSize::Huge) {
        // The first fault in a fresh mapping is served under the lock of the process's whole
        // address space, which every mapping, unmapping and heap growth of the main thread takes
        // too; later ones take only their mapping's own. That first fault is made here, in an
        // ordinary page of the part cut off (there is always one after the end), so that a
        // worker waiting for a huge page holds nothing the main thread needs.
        static_cast<volatile unsigned char*>(mapped)[length + kHugePage - 1] = 0;
    }
    if (before > 0)
        munmap(mapped, before);
    munmap(reinterpret_cast<void*>(start + length), after);
    // Only advice: where the system has no huge page to give, ordinary pages serve.
    if (pages == PageSize::Huge)
        madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return {reinterpret_cast<void*>(start), length, {}};
}

} // namespace

cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height, NewPixels newPixels) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int stride = cairo_format_stride_for_width(format, width);
    const std::size_t bytes =
        stride > 0 ? static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) : 0;
    if (bytes < kSmallestMappedPixels)
        return cairo_image_surface_create(format, width, height);
    const std::size_t length = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    MappedPixels pixels = SparePixels::shared().take(length, newPixels == NewPixels::Cleared ? bytes : 0);
    if (!pixels.start) {
        // On the thread that asks, which may be drawing a frame: ordinary pages, never a wait
        // for a huge one. The pixels kept ready are what spares a frame these faults; here the
        // system makes the pages the surface uses in one call, about half the time of a fault
        // each (an older system without it faults them in as they are drawn).
        pixels = mapPixels(length, PageSize::Ordinary);
        if (pixels.start) {
            ++g_newPixelMappings;
            madvise(pixels.start, (bytes + 4095) & ~std::size_t{4095}, MADV_POPULATE_WRITE);
        }
    }
    if (!pixels.start)
        return cairo_image_surface_create(format, width, height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels.start),
                                                                   format, width, height, stride);
    // The surface owns the record of its pixels from here: its destroy hook gives them back.
    auto mapped = std::make_unique<MappedPixels>(pixels);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &g_mappedPixelsKey, mapped.get(), giveBackPixels) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        munmap(pixels.start, pixels.length);
        return cairo_image_surface_create(format, width, height);
    }
    (void)mapped.release();
    return surface;
}

void releaseSparePixels() {
    releaseLargeSparePixels();
    SmallSurfaceHeap::shared().releaseAll();
}

void growHeapAhead() {
    SmallSurfaceHeap::shared().growAhead();
}

void waitForHeapGrownAhead() {
    SmallSurfaceHeap::shared().waitForGrowingAhead();
}

void releaseLargeSparePixels() {
    SparePixels::shared().releaseAll();
}

std::size_t sparePixelBytes() {
    return SparePixels::shared().bytes();
}

void keepPixelsReady(std::size_t bytes) {
    SparePixels::shared().keepReady(bytes);
}

bool preparePixelsStep() {
    auto& spares = SparePixels::shared();
    if (spares.readyBytes() == 0)
        return false;
    spares.startMakingReady();
    return SmallSurfaceHeap::shared().prepareStep();
}

void makePixelsReadyNow() {
    SparePixels::shared().startMakingReady();
}

void waitForPixelsMadeReady() {
    SparePixels::shared().waitUntilMade();
}

std::uint64_t heapReleases() {
    return SmallSurfaceHeap::shared().releases();
}

std::uint64_t newPixelMappings() {
    return g_newPixelMappings;
}

} // namespace gfx
