// The documents list and the scans, each against its floor measured in the same run:
// - one frame of scrolling the documents grid of 1,000 cards (the collection view lays out,
//   reusing cards, and the window is drawn) against painting the visible cards' images alone with
//   Cairo (goal: at most 2 times);
// - writing a message with 20 scans through the outbox against JPEG encoding plus base64 of the
//   same scans (goal: at most 1.2 times);
// - the thumbnails of a document with 50 scans (decrypt, decode only as large as the thumbnail
//   needs, centre crop, shrink) against decrypting and decoding the same stored files whole
//   (goal: at most 1.3 times);
// - one viewer page (decrypt, decode only as large as shown, shrink to 1.2 screens, decompress)
//   against decrypting and decoding it whole (goal: at most 1.3 times), for a scan of 1600 x 1200
//   and for a phone's photograph of 4032 x 3024.
// The scans are stored encrypted in an image store in a temporary folder, as an account keeps
// them.
#include "model/store/PImageStore.h"
#include "model/store/PRef.h"
#include "platform/core/Bytes.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "templates/DocumentThumbnailCell.h"
#include "templates/DocumentThumbnailView.h"
#include "viewing/DisplayScanGalleryViewController.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/SerialImageDecompressor.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <filesystem>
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

// A phone's photograph: 4032 x 3024 of a page on a desk.
core::Bytes photoJpeg() {
    auto image = gfx::Image::create(4032, 3024);
    {
        gfx::Context context(*image);
        context.fillLinearGradient({0, 0, 4032, 3024}, {0, 0}, {4032, 3024}, gfx::Color::hex(0x6B5A48),
                                   gfx::Color::hex(0x2E261F));
        context.fillRect({500, 300, 3000, 2400}, gfx::Color::hex(0xF1ECE2));
        for (int line = 0; line < 60; ++line)
            context.fillRect({700, 450 + line * 35.0, 2400 - (line % 7) * 180.0, 14},
                             gfx::Color::hex(0x303030));
    }
    auto jpeg = image->encodeJpeg(90);
    return jpeg.ok() ? *jpeg : core::Bytes{};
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
        const auto photo = photoJpeg();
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

void ListFrameOfAThousandDocuments(benchmark::State& state) {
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
        grid->setContentOffset({0, offsetOfFrame(frame++, maximum)});
        window->runLayoutPass();
        gfx::Context context(*target);
        ui::Renderer::draw(*window, context);
        benchmark::DoNotOptimize(target->surface());
    }
    core::RunLoop::main().resetForTesting();
}
BENCHMARK(ListFrameOfAThousandDocuments);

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

void MailFloorJpegAndBase64Alone(benchmark::State& state) {
    std::vector<std::shared_ptr<const gfx::Image>> pictures;
    for (int i = 0; i < kMailScans; ++i)
        pictures.push_back(decoded(scans()[static_cast<std::size_t>(i)]));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& picture : pictures) {
            auto jpeg = picture->encodeJpeg(60);
            total += core::base64Encode(*jpeg).size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(MailFloorJpegAndBase64Alone)->Unit(benchmark::kMillisecond);

constexpr gfx::Size kThumbnail{90, 120};

void ThumbnailsOfFiftyScans(benchmark::State& state) {
    auto& scans = stored();
    const auto cover = [](gfx::Size whole) {
        return DocumentScanCollectionViewCellModel::decodedPixelsForThumbnail(whole, kThumbnail, kScale);
    };
    for (auto _ : state)
        for (const auto& ref : scans.refs) {
            auto picture = decodeStored(*scans.store, ref, cover);
            auto thumbnail =
                DocumentScanCollectionViewCellModel::thumbnailWithImage(picture, kThumbnail, kScale);
            benchmark::DoNotOptimize(thumbnail);
        }
}
BENCHMARK(ThumbnailsOfFiftyScans)->Unit(benchmark::kMillisecond);

void ThumbnailsFloorDecryptAndDecodeAlone(benchmark::State& state) {
    auto& scans = stored();
    for (auto _ : state)
        for (const auto& ref : scans.refs)
            benchmark::DoNotOptimize(scans.store->openImageWithRef(ref));
}
BENCHMARK(ThumbnailsFloorDecryptAndDecodeAlone)->Unit(benchmark::kMillisecond);

void viewerPage(benchmark::State& state, const model::PRef& ref) {
    auto& scans = stored();
    ui::Screen::main().configure(ui::Idiom::Phone, kScale);
    const auto cover = DisplayScanGalleryViewController::decodeCover(kScreen, kScale);
    for (auto _ : state) {
        auto picture = decodeStored(*scans.store, ref, cover);
        auto shrunk = DisplayScanGalleryViewController::resizeImage(picture, kScreen);
        benchmark::DoNotOptimize(SerialImageDecompressor::decompressImage(shrunk));
    }
}

void ViewerPage(benchmark::State& state) {
    viewerPage(state, stored().refs.front());
}
BENCHMARK(ViewerPage)->Unit(benchmark::kMillisecond);

void ViewerPageFloorDecryptAndDecodeAlone(benchmark::State& state) {
    auto& scans = stored();
    for (auto _ : state)
        benchmark::DoNotOptimize(scans.store->openImageWithRef(scans.refs.front()));
}
BENCHMARK(ViewerPageFloorDecryptAndDecodeAlone)->Unit(benchmark::kMillisecond);

void ViewerPageOfAPhoto(benchmark::State& state) {
    viewerPage(state, stored().photoRef);
}
BENCHMARK(ViewerPageOfAPhoto)->Unit(benchmark::kMillisecond);

void ViewerPageOfAPhotoFloorDecryptAndDecodeAlone(benchmark::State& state) {
    auto& scans = stored();
    for (auto _ : state)
        benchmark::DoNotOptimize(scans.store->openImageWithRef(scans.photoRef));
}
BENCHMARK(ViewerPageOfAPhotoFloorDecryptAndDecodeAlone)->Unit(benchmark::kMillisecond);

} // namespace
