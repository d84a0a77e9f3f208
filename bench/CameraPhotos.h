#pragma once

// An account holding camera photographs, for the viewer and thumbnail benchmarks.
#include "model/documents/DScan.h"
#include "model/store/DContext.h"
#include "model/store/PImageStore.h"
#include "model/store/PPassword.h"
#include "model/store/PRef.h"
#include "model/store/PStore.h"
#include "platform/core/Queues.h"
#include "tools/sample_documents/CameraPhoto.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchphotos {

using camera_photo::cameraPhotoJpeg;

// An account in a temporary folder whose image store holds `count` camera photos, encrypted as
// the account keeps them, each with its stored scan loaded. A few distinct photos are made and
// stored again under new refs: every stored file is read, decrypted and decoded on its own.
class PhotoAccount {
public:
    explicit PhotoAccount(int count, int distinct = 4) {
        folder = std::filesystem::temp_directory_path() /
                 ("dv-bench-photos-" + std::to_string(::getpid()) + "-" + std::to_string(count));
        std::filesystem::create_directories(folder);
        auto store = model::PStore::initCreateWithURL(folder / "ob", model::PPassword::pinPassword("1357"));
        auto images = model::PImageStore::initWithURL(folder / "im", "1357");
        if (!store.ok() || !images.ok() || !(*store)->loadWithError().ok())
            throw std::runtime_error("the account could not be made");
        context = model::DContext::create(*store, *images, queue);
        std::vector<core::Bytes> photos;
        for (int i = 0; i < distinct; ++i)
            photos.push_back(cameraPhotoJpeg(static_cast<std::uint32_t>(i + 1)));
        for (int i = 0; i < count; ++i) {
            const auto& jpeg = photos[static_cast<std::size_t>(i % distinct)];
            const auto imageRef = model::PRef::generateRef();
            const auto scanRef = model::PRef::generateRef();
            if (!context->imageStore()
                     .insertImageData(core::ByteView(jpeg.data(), jpeg.size()), imageRef)
                     .ok() ||
                !context->store().scan().insert({{"image", imageRef.toDictionary()}}, scanRef).ok())
                throw std::runtime_error("a photo could not be stored");
            auto scan = model::DObject::loadWithRef<model::DScan>(scanRef, context);
            if (!scan.ok())
                throw std::runtime_error("a stored photo did not load");
            scans.push_back(*scan);
            imageRefs.push_back(imageRef);
        }
    }
    ~PhotoAccount() {
        queue->drain();
        std::filesystem::remove_all(folder);
    }
    PhotoAccount(const PhotoAccount&) = delete;
    PhotoAccount& operator=(const PhotoAccount&) = delete;

    std::filesystem::path folder;
    std::shared_ptr<core::SerialQueue> queue = std::make_shared<core::SerialQueue>("account");
    std::shared_ptr<model::DContext> context;
    std::vector<std::shared_ptr<model::DScan>> scans;
    std::vector<model::PRef> imageRefs;
};

} // namespace benchphotos
