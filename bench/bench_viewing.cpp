// The documents list and the scans, each against its floor measured in the same run:
// - one frame of scrolling the documents grid of 1,000 cards (the collection view lays out,
//   reusing cards, and the window is drawn) against painting the visible cards' images alone with
//   Cairo (goal: at most 2 times);
// - writing a message with 20 scans through the outbox against JPEG encoding of the same scans,
//   their base64 lines and the synced file the message is (goal: at most 1.2 times);
// - the thumbnails of a document with 50 scans (decrypt, decode only as large as the thumbnail
//   needs, centre crop, shrink) against decrypting and decoding the same stored files just as
//   reduced (goal: at most 1.3 times);
// - one viewer page (decrypt, decode only as large as shown, shrink to 1.2 screens, as the viewer
//   reads it; the gallery's decompressor is not used by any screen, so it is not counted)
//   against decrypting and decoding it just as reduced (goal: at most 1.3 times), for a scan of
//   1600 x 1200 and for a camera's photograph (4032 x 3024 with sensor noise, about 5 MB);
// - the scans page of a document of 50 such photographs, from the request to the thumbnails in
//   hand, through the page's own data source (the photographs read on the shared pool, all
//   cores), against the same decrypting and reduced decoding one after another on one core
//   (goal: within 1 s on 8 cores; wall-clock time), and by plain threads on every core (what
//   the machine's cores give at that moment: on a loaded machine the goal is judged by it).
// The scans are stored encrypted in an image store in a temporary folder, as an account keeps
// them. The scan and photograph benchmarks (product and floor alike) run with the allocator
// policy the program sets at its start, under which every large block is fresh memory.
#include "CameraPhotos.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DRuPassport.h"
#include "model/store/PImageStore.h"
#include "model/store/PRef.h"
#include "platform/core/Bytes.h"
#include "platform/core/Memory.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/Screen.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MadeBeside.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "templates/pages/DocumentThumbnailCell.h"
#include "templates/pages/DocumentThumbnailView.h"
#include "viewing/DisplayScanGalleryViewController.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"
#include "viewing/DocumentScanGalleryDataSource.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/ZFImageGalleryPage.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <openssl/evp.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kScale = 2;
constexpr gfx::Size kScreen{320, 568};

// A card's back image, as the templates draw them: a gradient with a photo frame.
std::shared_ptr<const gfx::Image> cardImage(int i) {
    const auto size = templates::DocumentThumbnailView::imageSize();
    auto image = gfx::Image::create(static_cast<int>(size.width * kScale),
                                    static_cast<int>(size.height * kScale), kScale);
    gfx::Context context(*image);
    context.fillLinearGradient(gfx::Rect({0, 0}, size), {0, 0}, {size.width, size.height},
                               gfx::Color::hex(0xE8DCC8 + static_cast<unsigned>(i % 16) * 0x010101),
                               gfx::Color::hex(0xB8A488));
    context.fillRect({10, 12, 30, 40}, gfx::Color::hex(0x8C7B62));
    return image;
}

// A photographed page: 1600 x 1200 with some detail, as a JPEG of quality 85.
core::Bytes scanJpeg(int i) {
    auto image = gfx::Image::create(1600, 1200);
    {
        gfx::Context context(*image);
        context.fillLinearGradient({0, 0, 1600, 1200}, {0, 0}, {1600, 1200},
                                   gfx::Color::hex(0xF4EFE6 - static_cast<unsigned>(i)),
                                   gfx::Color::hex(0xC9BCA5));
        for (int line = 0; line < 40; ++line)
            context.fillRect({100, 100 + line * 25.0, 1200 - (line % 7) * 90.0, 8},
                             gfx::Color::hex(0x3A3A3A));
    }
    auto jpeg = image->encodeJpeg(85);
    return jpeg.ok() ? *jpeg : core::Bytes{};
}

const std::vector<core::Bytes>& scans() {
    static const std::vector<core::Bytes> all = [] {
        std::vector<core::Bytes> made;
        for (int i = 0; i < 50; ++i)
            made.push_back(scanJpeg(i));
        return made;
    }();
    return all;
}

// The scans and the photograph stored encrypted, as an account's image store holds them.
struct StoredScans {
    StoredScans() {
        folder = std::filesystem::temp_directory_path() / ("dv-bench-images-" + std::to_string(::getpid()));
        store = *model::PImageStore::initWithURL(folder, "1234");
        for (const auto& jpeg : scans()) {
            refs.push_back(model::PRef::generateRef());
            (void)store->insertImageData(core::ByteView(jpeg.data(), jpeg.size()), refs.back());
        }
        const auto photo = benchphotos::cameraPhotoJpeg(7);
        (void)store->insertImageData(core::ByteView(photo.data(), photo.size()), photoRef);
    }
    ~StoredScans() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::shared_ptr<model::PImageStore> store;
    std::vector<model::PRef> refs;
    model::PRef photoRef = model::PRef::generateRef();
};

// Decrypted, then decoded only as large as the cover asks, as the scans page and the viewer do.
std::shared_ptr<const gfx::Image> decodeStored(const model::PImageStore& store, const model::PRef& ref,
                                               const gfx::DecodeCover& cover) {
    auto data = store.openImageDataWithRef(ref);
    auto image = gfx::decodeCovering(*data, 1.0, cover);
    return image.ok() ? *image : nullptr;
}

StoredScans& stored() {
    // As the program does at its start; from here on, for every benchmark that reads the scans.
    core::memory::returnLargeBlocksToTheSystem();
    static StoredScans all;
    return all;
}

std::shared_ptr<const gfx::Image> decoded(const core::Bytes& jpeg) {
    auto image = gfx::Image::decode(core::ByteView(jpeg.data(), jpeg.size()));
    return image.ok() ? *image : nullptr;
}

double offsetOfFrame(int frame, double maximum) {
    const int steps = 240;
    const int k = frame % (2 * steps);
    return maximum * (k < steps ? k : 2 * steps - k) / steps;
}

constexpr int kDocuments = 1000;

// Offsets rounded to whole pixels (arg 1) show what fractional ones cost: there the cards'
// images are drawn again into their kept content at every frame instead of shown as they are.
void ListFrameOfAThousandDocuments(benchmark::State& state) {
    const bool wholePixels = state.range(0) == 1;
    core::RunLoop::main().bindToCurrentThread();
    std::vector<std::shared_ptr<const gfx::Image>> images;
    for (int i = 0; i < kDocuments; ++i)
        images.push_back(cardImage(i));
    auto window = ui::Window::create(gfx::Rect({0, 0}, kScreen));
    auto list = DocumentsCollectionView::create(nullptr);
    list->setFrame(window->bounds());
    ZTCollectionViewArrayDataSource::Items items;
    for (int i = 0; i < kDocuments; ++i)
        items.emplace_back(i);
    list->setDocumentItems(std::move(items), [&images](ui::CollectionViewCell& cell, const std::any& item) {
        auto& card = *static_cast<templates::DocumentThumbnailCell&>(cell).thumbnailView();
        const int i = std::any_cast<int>(item);
        card.setBackImage(images[static_cast<std::size_t>(i)]);
        card.setTitle("Паспорт " + std::to_string(i));
    });
    window->addSubview(list);
    list->reloadData();
    window->runLayoutPass();
    const auto grid = list->collectionView();
    const double maximum = grid->maximumContentOffset().y;
    auto target = gfx::Image::create(static_cast<int>(kScreen.width * kScale),
                                     static_cast<int>(kScreen.height * kScale), kScale);
    int frame = 0;
    for (auto _ : state) {
        const double offset = offsetOfFrame(frame++, maximum);
        grid->setContentOffset({0, wholePixels ? std::round(offset * kScale) / kScale : offset});
        window->runLayoutPass();
        gfx::Context context(*target);
        ui::Renderer::draw(*window, context);
        benchmark::DoNotOptimize(target->surface());
    }
    core::RunLoop::main().resetForTesting();
}
BENCHMARK(ListFrameOfAThousandDocuments)->Arg(0)->Arg(1);

// The floor: the same cards' images at the grid's places (two columns on the phone: 32 points
// in from each side, rows of card height), only the visible ones, painted with Cairo.
void ListFrameImagesAloneWithCairo(benchmark::State& state) {
    std::vector<std::shared_ptr<const gfx::Image>> images;
    for (int i = 0; i < kDocuments; ++i)
        images.push_back(cardImage(i));
    const auto card = templates::DocumentThumbnailView::thumbnailSize();
    const double rowHeight = card.height;
    const double maximum = 20 + (kDocuments / 2) * rowHeight - kScreen.height;
    auto target = gfx::Image::create(static_cast<int>(kScreen.width * kScale),
                                     static_cast<int>(kScreen.height * kScale), kScale);
    int frame = 0;
    for (auto _ : state) {
        const double offset = offsetOfFrame(frame++, maximum);
        cairo_t* cr = cairo_create(target->surface());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, kScale, kScale);
        const int first = std::max(0, static_cast<int>((offset - 10) / rowHeight) * 2);
        for (int i = first; i < kDocuments; ++i) {
            const double y = 10 + (i / 2) * rowHeight - offset;
            if (y > kScreen.height)
                break;
            cairo_save(cr);
            cairo_translate(cr, i % 2 == 0 ? 32 : kScreen.width - 32 - card.width, y);
            cairo_scale(cr, 1 / kScale, 1 / kScale);
            cairo_set_source_surface(cr, images[static_cast<std::size_t>(i)]->surface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        benchmark::DoNotOptimize(target->surface());
    }
}
BENCHMARK(ListFrameImagesAloneWithCairo);

constexpr int kMailScans = 20;

void MailWithTwentyScansThroughTheOutbox(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("dv-bench-outbox-" + std::to_string(::getpid()));
    services::MailOutbox outbox;
    outbox.setFolder(folder);
    std::vector<std::shared_ptr<const gfx::Image>> pictures;
    for (int i = 0; i < kMailScans; ++i)
        pictures.push_back(decoded(scans()[static_cast<std::size_t>(i)]));
    for (auto _ : state) {
        services::MailMessage message;
        message.subject = "Dorvella. Паспорт";
        message.body = "<b>Паспорт</b><br>Серия 4510<br>";
        message.bodyIsHTML = true;
        for (const auto& picture : pictures) {
            auto jpeg = picture->encodeJpeg(60);
            message.attachments.push_back({std::move(*jpeg), "image/jpeg", "DocumentCopy.jpg"});
        }
        auto sent = outbox.send(message);
        benchmark::DoNotOptimize(sent);
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(MailWithTwentyScansThroughTheOutbox)->Unit(benchmark::kMillisecond);

// The floor: the same JPEG encoding; each attachment under its part's headers, in base64 lines of
// 76 characters (OpenSSL's encoder, 57 bytes a line) written straight into one text sized once;
// the text written to a new file that is synced and renamed into place, its folder synced, as a
// message must reach the disk whole or not at all.
void MailFloorJpegBase64LinesSyncedFile(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("dv-bench-mail-floor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::shared_ptr<const gfx::Image>> pictures;
    for (int i = 0; i < kMailScans; ++i)
        pictures.push_back(decoded(scans()[static_cast<std::size_t>(i)]));
    const std::string partHeaders = "--boundary\r\nContent-Type: image/jpeg\r\nContent-Disposition: "
                                    "attachment; filename=\"DocumentCopy.jpg\"\r\n"
                                    "Content-Transfer-Encoding: base64\r\n\r\n";
    constexpr std::size_t kLineBytes = 57;
    for (auto _ : state) {
        std::vector<core::Bytes> jpegs;
        std::size_t size = 0;
        for (const auto& picture : pictures) {
            jpegs.push_back(std::move(*picture->encodeJpeg(60)));
            size += partHeaders.size() + (jpegs.back().size() + kLineBytes - 1) / kLineBytes * 78;
        }
        // One byte more for the encoder's closing zero.
        std::string text(size + 1, '\0');
        char* at = text.data();
        for (const auto& jpeg : jpegs) {
            at = std::copy(partHeaders.begin(), partHeaders.end(), at);
            for (std::size_t i = 0; i < jpeg.size(); i += kLineBytes) {
                at += EVP_EncodeBlock(reinterpret_cast<unsigned char*>(at), jpeg.data() + i,
                                      static_cast<int>(std::min(kLineBytes, jpeg.size() - i)));
                *at++ = '\r';
                *at++ = '\n';
            }
        }
        text.resize(static_cast<std::size_t>(at - text.data()));
        const auto temporary = folder / ".mail.eml.tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const bool written = fd >= 0 &&
                             ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                             ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!written || ::rename(temporary.c_str(), (folder / "mail.eml").c_str()) != 0 || directory < 0 ||
            ::fsync(directory) != 0)
            state.SkipWithError("the message was not written");
        if (directory >= 0)
            ::close(directory);
        state.PauseTiming();
        std::filesystem::remove(folder / "mail.eml");
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(MailFloorJpegBase64LinesSyncedFile)->Unit(benchmark::kMillisecond);

constexpr gfx::Size kThumbnail{90, 120};

gfx::Size thumbnailCover(gfx::Size whole) {
    return DocumentScanCollectionViewCellModel::decodedPixelsForThumbnail(whole, kThumbnail, kScale);
}

void ThumbnailsOfFiftyScans(benchmark::State& state) {
    auto& scans = stored();
    const gfx::DecodeCover cover = thumbnailCover;
    for (auto _ : state)
        for (const auto& ref : scans.refs) {
            auto picture = decodeStored(*scans.store, ref, cover);
            auto thumbnail =
                DocumentScanCollectionViewCellModel::thumbnailWithImage(picture, kThumbnail, kScale);
            benchmark::DoNotOptimize(thumbnail);
        }
}
BENCHMARK(ThumbnailsOfFiftyScans)->Unit(benchmark::kMillisecond);

// The floor decodes as reduced as the product does: the same work, without the crop and shrink.
void ThumbnailsFloorDecryptAndReducedDecodeAlone(benchmark::State& state) {
    auto& scans = stored();
    const gfx::DecodeCover cover = thumbnailCover;
    for (auto _ : state)
        for (const auto& ref : scans.refs)
            benchmark::DoNotOptimize(decodeStored(*scans.store, ref, cover));
}
BENCHMARK(ThumbnailsFloorDecryptAndReducedDecodeAlone)->Unit(benchmark::kMillisecond);

void viewerPage(benchmark::State& state, const model::PRef& ref) {
    auto& scans = stored();
    gfx::Screen::main().configure(gfx::Idiom::Phone, kScale);
    const auto cover = DisplayScanGalleryViewController::decodeCover(kScreen, kScale);
    for (auto _ : state) {
        auto picture = decodeStored(*scans.store, ref, cover);
        benchmark::DoNotOptimize(DisplayScanGalleryViewController::resizeImage(picture, kScreen));
    }
}

void ViewerPage(benchmark::State& state) {
    viewerPage(state, stored().refs.front());
}
BENCHMARK(ViewerPage)->Unit(benchmark::kMillisecond);

void viewerPageFloor(benchmark::State& state, const model::PRef& ref) {
    auto& scans = stored();
    const auto cover = DisplayScanGalleryViewController::decodeCover(kScreen, kScale);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeStored(*scans.store, ref, cover));
}

// The floors decode as reduced as the product does: the same work, without the shrink.
void ViewerPageFloorDecryptAndReducedDecodeAlone(benchmark::State& state) {
    viewerPageFloor(state, stored().refs.front());
}
BENCHMARK(ViewerPageFloorDecryptAndReducedDecodeAlone)->Unit(benchmark::kMillisecond);

void ViewerPageOfAPhoto(benchmark::State& state) {
    viewerPage(state, stored().photoRef);
}
BENCHMARK(ViewerPageOfAPhoto)->Unit(benchmark::kMillisecond);

void ViewerPageOfAPhotoFloorDecryptAndReducedDecodeAlone(benchmark::State& state) {
    viewerPageFloor(state, stored().photoRef);
}
BENCHMARK(ViewerPageOfAPhotoFloorDecryptAndReducedDecodeAlone)->Unit(benchmark::kMillisecond);

// A frame of the viewer's zoom into a camera photograph: the program's own page, its picture as
// the viewer reads it (1.2 screens), zoomed about its middle from fitting the screen to three
// times and back, 60 frames each way, each drawn into a phone window's frame. Against the same
// frames by the plainest means: the screen filled black, the picture painted at the frame's scale
// about the screen's middle, filtered as the program filters pictures in motion (shrunk more than
// the good filter takes bilinearly: bilinear, from a copy halved once where shrunk more than
// twice; else Cairo's "good"), cut to the screen. Goal: every frame well inside 16.7 ms.
double zoomOfFrame(int frame) {
    constexpr int kSteps = 60;
    const int k = frame % (2 * kSteps);
    const double t = static_cast<double>(k < kSteps ? k : 2 * kSteps - k) / kSteps;
    return 1 + 2 * t;
}

std::shared_ptr<const gfx::Image> viewerPicture() {
    auto& scans = stored();
    gfx::Screen::main().configure(gfx::Idiom::Phone, kScale);
    const auto cover = DisplayScanGalleryViewController::decodeCover(kScreen, kScale);
    return DisplayScanGalleryViewController::resizeImage(decodeStored(*scans.store, scans.photoRef, cover),
                                                         kScreen);
}

void ViewerZoomFrame(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    const auto picture = viewerPicture();
    auto window = ui::Window::create(gfx::Rect({0, 0}, kScreen));
    window->setBackgroundColor(gfx::Color::black());
    auto page = ZFImageGalleryPage::create(window->bounds());
    window->addSubview(page);
    window->runLayoutPass();
    page->setImage(picture, false);
    window->runLayoutPass();
    const double fit = page->zoomScale();
    auto target = gfx::Image::create(static_cast<int>(kScreen.width * kScale),
                                     static_cast<int>(kScreen.height * kScale), kScale);
    const gfx::Point middle{picture->size().width / 2, picture->size().height / 2};
    int frame = 0;
    for (auto _ : state) {
        page->zoomToScale(fit * zoomOfFrame(frame++), middle, false);
        window->runLayoutPass();
        gfx::Context context(*target);
        ui::Renderer::draw(*window, context);
        // What waits for the frame runs after it, as in the program.
        window->didRedraw();
        core::RunLoop::main().runUntilIdle();
        benchmark::DoNotOptimize(target->surface());
    }
    state.counters["fit"] = fit;
    core::RunLoop::main().resetForTesting();
}
BENCHMARK(ViewerZoomFrame)->Unit(benchmark::kMillisecond);

void ViewerZoomFrameFloorPlainCairo(benchmark::State& state) {
    const auto picture = viewerPicture();
    const double fit = std::min(kScreen.width / picture->size().width, kScreen.height / picture->size().height);
    auto target = gfx::Image::create(static_cast<int>(kScreen.width * kScale),
                                     static_cast<int>(kScreen.height * kScale), kScale);
    // The picture halved each way, once: each pixel the mean of two by two.
    auto half = gfx::Image::create(picture->pixelWidth() / 2, picture->pixelHeight() / 2);
    {
        cairo_t* cr = cairo_create(half->surface());
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, picture->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    int frame = 0;
    for (auto _ : state) {
        // Points of the picture to device pixels: its middle on the screen's.
        const double pixels = kScale * fit * zoomOfFrame(frame++) / picture->scale();
        const bool fromHalf = 1 / pixels > 2;
        cairo_t* cr = cairo_create(target->surface());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_translate(cr, kScreen.width * kScale / 2, kScreen.height * kScale / 2);
        cairo_scale(cr, pixels, pixels);
        cairo_translate(cr, -picture->pixelWidth() / 2.0, -picture->pixelHeight() / 2.0);
        if (fromHalf)
            cairo_scale(cr, 2, 2);
        cairo_set_source_surface(cr, fromHalf ? half->surface() : picture->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), 1 / pixels > 4.0 / 3 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
        cairo_rectangle(cr, 0, 0, picture->pixelWidth() / (fromHalf ? 2.0 : 1.0),
                        picture->pixelHeight() / (fromHalf ? 2.0 : 1.0));
        cairo_fill(cr);
        cairo_destroy(cr);
        benchmark::DoNotOptimize(target->surface());
    }
}
BENCHMARK(ViewerZoomFrameFloorPlainCairo)->Unit(benchmark::kMillisecond);

// The frame at rest after a zoom of the viewer (phone: 0, tablet: 1): the program's page with its
// picture as the viewer reads it (1.2 screens), zoomed by ten frames in motion (not timed) from
// fitting to three times about its middle, or from there back to fitting; timed, the frame that
// the zoom's rest asks for (which hands a drawing at a new scale to the pictures' thread, as the
// program does; that drawing is made and composed untimed). Zoomed in, the scale alternates between
// 3 and 2.9 times, so that each frame draws the picture at a scale new to it. Against: by plain Cairo, the screen filled black
// and the picture painted at that scale about the screen's middle with Cairo's good filter, cut to
// the screen; at fitting, a drawing of the fitted picture made once, copied onto the black screen.
// Goal: the frame at rest well inside 16.7 ms on both.
constexpr gfx::Size kPadScreen{768, 1024};

struct ViewerAt {
    gfx::Size screen;
    std::shared_ptr<const gfx::Image> picture;
    explicit ViewerAt(bool pad) : screen(pad ? kPadScreen : kScreen) {
        auto& scans = stored();
        gfx::Screen::main().configure(pad ? gfx::Idiom::Pad : gfx::Idiom::Phone, kScale);
        const auto cover = DisplayScanGalleryViewController::decodeCover(screen, kScale);
        picture = DisplayScanGalleryViewController::resizeImage(decodeStored(*scans.store, scans.photoRef, cover),
                                                                screen);
    }
    ~ViewerAt() { gfx::Screen::main().configure(gfx::Idiom::Phone, kScale); }
    std::shared_ptr<gfx::Image> target() const {
        return gfx::Image::create(static_cast<int>(screen.width * kScale), static_cast<int>(screen.height * kScale),
                                  kScale);
    }
    // The picture's middle on the middle of a screen of `width` by `height` pixels, at `pixels`
    // device pixels to a stored one, with the good filter, cut to the screen.
    void paintAtRest(cairo_t* cr, double pixels, double width, double height) const {
        const double left = width / 2 - pixels * picture->pixelWidth() / 2;
        const double top = height / 2 - pixels * picture->pixelHeight() / 2;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture->surface());
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, 1 / pixels, 1 / pixels);
        cairo_matrix_translate(&m, -left, -top);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, left, top, pixels * picture->pixelWidth(), pixels * picture->pixelHeight());
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
    // Device pixels to one of the picture's stored pixels at `zoom` times fitting.
    double pixelsAt(double zoom) const {
        const double fit = std::min(screen.width / picture->size().width, screen.height / picture->size().height);
        return kScale * fit * zoom / picture->scale();
    }
};

// The program's page in a window of the viewer's screen, showing the viewer's picture fitted.
struct ViewerPageScene {
    core::RunLoop& loop = core::RunLoop::main();
    const ViewerAt& viewer;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ZFImageGalleryPage> page;
    std::shared_ptr<gfx::Image> target;
    gfx::Point middle;
    double fit{1};

    // `beside`: its drawings at rest made beside the frames, as in the program; else on the main
    // thread in the frame, as before.
    ViewerPageScene(const ViewerAt& shown, bool beside)
        : viewer(shown), window(ui::Window::create(gfx::Rect({0, 0}, shown.screen))), target(shown.target()),
          middle{shown.picture->size().width / 2, shown.picture->size().height / 2} {
        loop.bindToCurrentThread();
        loop.useManualClock();
        window->setBackgroundColor(gfx::Color::black());
        page = ZFImageGalleryPage::create(window->bounds());
        page->imageView()->setDrawsAtRestBeside(beside);
        window->addSubview(page);
        window->runLayoutPass();
        page->setImage(viewer.picture, false);
        window->runLayoutPass();
        fit = page->zoomScale();
    }
    ~ViewerPageScene() {
        ready();
        loop.resetForTesting();
    }
    void frame() {
        gfx::Context context(*target);
        ui::Renderer::draw(*window, context);
        window->didRedraw();
        loop.runUntilIdle();
    }
    // In motion, then the rest's wait (its frame not drawn).
    void zoom(double from, double to) {
        for (int i = 1; i <= 10; ++i) {
            page->zoomToScale(fit * (from + (to - from) * i / 10), middle, false);
            window->runLayoutPass();
            frame();
        }
        loop.runFor(0.2);
        window->runLayoutPass();
    }
    // What was handed to the pictures' thread is made, and the main thread told.
    void ready() {
        ui::picturesQueue().drain();
        loop.runUntilIdle();
    }
};

void ViewerFrameAtRestAfterZoom(benchmark::State& state) {
    const bool zoomIn = state.range(1) == 3;
    const ViewerAt viewer(state.range(0) == 1);
    ViewerPageScene scene(viewer, true);
    scene.frame();
    scene.ready();
    scene.frame();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double in = round++ % 2 ? 2.9 : 3;
        if (zoomIn) {
            scene.zoom(1, in);
        } else {
            scene.zoom(1, in);
            scene.frame();
            scene.ready();
            scene.frame();
            scene.zoom(in, 1);
        }
        state.ResumeTiming();
        scene.frame();
        state.PauseTiming();
        scene.ready();
        scene.frame();
        if (zoomIn) {
            scene.zoom(in, 1);
            scene.frame();
            scene.ready();
            scene.frame();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene.target->surface());
    }
}
// Each timed frame follows twenty untimed ones: a few rounds tell.
BENCHMARK(ViewerFrameAtRestAfterZoom)
    ->Args({0, 3})
    ->Args({0, 1})
    ->Args({1, 3})
    ->Args({1, 1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void ViewerFrameAtRestAfterZoomFloorPlainCairo(benchmark::State& state) {
    const bool zoomIn = state.range(1) == 3;
    const ViewerAt viewer(state.range(0) == 1);
    auto target = viewer.target();
    const double width = target->pixelWidth(), height = target->pixelHeight();
    auto paint = [&](cairo_t* cr, double pixels) { viewer.paintAtRest(cr, pixels, width, height); };
    // The fitted drawing, made once.
    auto fitted = gfx::Image::create(static_cast<int>(width), static_cast<int>(height));
    {
        cairo_t* cr = cairo_create(fitted->surface());
        paint(cr, viewer.pixelsAt(1));
        cairo_destroy(cr);
    }
    int round = 0;
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target->surface());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        if (zoomIn) {
            paint(cr, viewer.pixelsAt(round++ % 2 ? 2.9 : 3));
        } else {
            cairo_set_source_surface(cr, fitted->surface(), 0, 0);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        benchmark::DoNotOptimize(target->surface());
    }
}
BENCHMARK(ViewerFrameAtRestAfterZoomFloorPlainCairo)
    ->Args({0, 3})
    ->Args({0, 1})
    ->Args({1, 3})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// A picture's drawing at rest made beside the frames (phone: 0, tablet: 1), the program's page
// with its picture as the viewer reads it: the frame at rest at a scale not kept (1: 1.2 or 1.25
// times fitting, alternately, where the good filter convolves, reached by ten frames in motion),
// or a photograph's first frame (0: the page given a picture it has not shown). Timed: the main
// thread's processor time of that frame, which draws the picture as in motion and hands its
// drawing at rest to the pictures' thread. Counters: "ready", the wall time from that frame until
// the drawing at rest is made; "shown", the main thread's time of the frame that composes it.
// Third argument 1: the page's drawing at rest made on the main thread in its frame, as before.
// Against: plain Cairo on one thread drawing what shows at that scale with the good filter onto a
// black screen (ViewerDrawingAtRestFloorPlainCairo). Goal: the main thread's frames well inside
// 16.7 ms, the drawing ready about as soon as the floor makes it.
// The calling thread's processor time so far.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

void ViewerDrawingAtRestBeside(benchmark::State& state) {
    const bool firstFrame = state.range(1) == 0;
    const ViewerAt viewer(state.range(0) == 1);
    ViewerPageScene scene(viewer, state.range(2) == 0);
    scene.frame();
    scene.ready();
    scene.frame();
    // Two pictures of the same pixels, each new to the page when it is given it, with their halved
    // copies made as the viewer's reading makes them.
    const std::shared_ptr<const gfx::Image> pictures[] = {viewer.picture->withScale(viewer.picture->scale()),
                                                          viewer.picture->withScale(viewer.picture->scale())};
    for (const auto& picture : pictures)
        picture->halved();
    double readyMs = 0, shownMs = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (firstFrame)
            scene.page->setImage(pictures[round % 2], false);
        else
            scene.zoom(1, round % 2 ? 1.25 : 1.2);
        scene.window->runLayoutPass();
        ++round;
        state.ResumeTiming();
        scene.frame();
        state.PauseTiming();
        const auto asked = std::chrono::steady_clock::now();
        scene.ready();
        readyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
        const double composing = threadMs();
        scene.frame();
        shownMs += threadMs() - composing;
        if (!firstFrame) {
            scene.zoom(round % 2 ? 1.2 : 1.25, 1);
            scene.frame();
            scene.ready();
            scene.frame();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene.target->surface());
    }
    state.counters["ready"] = readyMs / static_cast<double>(state.iterations());
    state.counters["shown"] = shownMs / static_cast<double>(state.iterations());
}
BENCHMARK(ViewerDrawingAtRestBeside)
    ->ArgsProduct({{0, 1}, {1, 0}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void ViewerDrawingAtRestFloorPlainCairo(benchmark::State& state) {
    const bool firstFrame = state.range(1) == 0;
    const ViewerAt viewer(state.range(0) == 1);
    auto target = viewer.target();
    const double width = target->pixelWidth(), height = target->pixelHeight();
    int round = 0;
    for (auto _ : state) {
        const double pixels = viewer.pixelsAt(firstFrame ? 1 : round++ % 2 ? 1.25 : 1.2);
        cairo_t* cr = cairo_create(target->surface());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        viewer.paintAtRest(cr, pixels, width, height);
        cairo_destroy(cr);
        benchmark::DoNotOptimize(target->surface());
    }
}
BENCHMARK(ViewerDrawingAtRestFloorPlainCairo)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

constexpr int kPagePhotos = 50;

benchphotos::PhotoAccount& photoAccount() {
    core::memory::returnLargeBlocksToTheSystem();
    static benchphotos::PhotoAccount account(kPagePhotos);
    return account;
}

gfx::Size pageThumbnailCover(gfx::Size whole) {
    return DocumentScanCollectionViewCellModel::decodedPixelsForThumbnail(
        whole, Theme::viewScanThumbnailSize(), kScale);
}

// Hears when the lists are in hand.
class ListsInHand final : public DocumentScanGalleryDataSourceDelegate {
public:
    void cellModels(const CellModels& models, const IndexPaths&) override { count = models.size(); }
    std::optional<std::size_t> count;
};

// From prepareData to the lists in hand, as the scans page asks: every photograph decrypted,
// decoded reduced and cut to a thumbnail, on the shared pool.
void ScansPageOfFiftyPhotos(benchmark::State& state) {
    auto& account = photoAccount();
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    gfx::Screen::main().configure(gfx::Idiom::Phone, kScale);
    auto document = std::make_shared<model::DRuPassport>();
    document->setScans(account.scans);
    for (auto _ : state) {
        auto source = DocumentScanGalleryDataSource::create(document, Theme::viewScanThumbnailSize());
        auto listener = std::make_shared<ListsInHand>();
        source->setDelegate1(listener);
        source->prepareData();
        // The main loop waits for the answers as the program's does, without taking a core from
        // the pool by spinning.
        while (!listener->count)
            loop.runFor(0.001);
        if (*listener->count != account.scans.size())
            state.SkipWithError("not every photograph got its thumbnail");
    }
    loop.resetForTesting();
}
BENCHMARK(ScansPageOfFiftyPhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The floor: the same files decrypted and decoded as reduced, one after another on one core.
void ScansPageFloorReducedDecodeOnOneCore(benchmark::State& state) {
    auto& account = photoAccount();
    const gfx::DecodeCover cover = pageThumbnailCover;
    for (auto _ : state)
        for (const auto& ref : account.imageRefs)
            benchmark::DoNotOptimize(decodeStored(account.context->imageStore(), ref, cover));
}
BENCHMARK(ScansPageFloorReducedDecodeOnOneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same files decrypted and decoded as reduced by plain threads, as many as the shared pool
// has, each taking every n-th: what the machine gives the scans page's parallel work at this moment.
void ScansPageFloorReducedDecodeOnAllCores(benchmark::State& state) {
    auto& account = photoAccount();
    const gfx::DecodeCover cover = pageThumbnailCover;
    const unsigned cores = core::BackgroundPool::shared().threadCount();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < cores; ++t)
            threads.emplace_back([&, t] {
                for (std::size_t i = t; i < account.imageRefs.size(); i += cores)
                    benchmark::DoNotOptimize(
                        decodeStored(account.context->imageStore(), account.imageRefs[i], cover));
            });
        for (auto& thread : threads)
            thread.join();
    }
    state.counters["threads"] = cores;
}
BENCHMARK(ScansPageFloorReducedDecodeOnAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
