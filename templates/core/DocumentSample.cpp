/*
 * Builds a document from a JSON file on disk. Reading checks the file, its type code and the
 * document kind in turn and returns at the first error, while the picture named under person is
 * resolved separately and attached at the end. A named picture that is not found is no error: the
 * document comes without it. The name portrait leads to a face drawn in code, so such a file needs
 * no picture beside it.
 */
#include "templates/core/DocumentSample.h"

#include "foundation/core/ImageHelpers.h"
#include "model/documents/DDocument.h"
#include "model/documents/DImage.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

#include <nlohmann/json.hpp>

namespace templates {

namespace {

core::Error sampleError(const std::string& message) {
    return core::Error{"DocumentSample", 1, message};
}

// The name portrait is tested before the directory, so a picture file of exactly that name is not
// read. Other pictures are loaded at scale 2, the scale the portrait is drawn at.
std::shared_ptr<const gfx::Image> photoNamed(const std::string& name,
                                             const std::filesystem::path& directory) {
    if (name == "portrait")
        return DocumentSample::portrait();
    const std::filesystem::path file = directory / name;
    if (name.find("..") != std::string::npos || !std::filesystem::is_regular_file(file))
        return nullptr;
    return images::imageWithContentsOfFile(file.string(), 2.0);
}

} // namespace

core::Result<std::shared_ptr<model::DDocument>> DocumentSample::read(const std::filesystem::path& file) {
    auto bytes = core::files::readRegularFile(file, core::files::kDocumentFileLimit);
    if (!bytes)
        return bytes.error();
    auto parsed = core::json::parse(core::ByteView(*bytes));
    if (!parsed)
        return parsed.error();
    nlohmann::json dictionary = std::move(*parsed);
    // is_object comes first because indexing an array by a key throws. A type of 1 passes, while
    // 1.0 and "1" are refused.
    if (!dictionary.is_object() || !dictionary.contains("type") || !dictionary["type"].is_number_integer())
        return sampleError(file.string() + ": a document dictionary with a numeric \"type\" is expected");
    const auto type = model::DDocumentType::objectForCode(dictionary["type"].get<std::int64_t>());
    if (!type)
        return sampleError(file.string() + ": unknown document type " + dictionary["type"].dump());

    // The photo names a picture here, not a stored image: take it out before the document reads
    // the holder.
    std::shared_ptr<const gfx::Image> photo;
    if (auto person = dictionary.find("person"); person != dictionary.end() && person->is_object()) {
        if (auto name = person->find("photo"); name != person->end()) {
            if (name->is_string())
                photo = photoNamed(name->get<std::string>(), file.parent_path());
            // Erased even when it is not a string, so initWithRef does not meet the key in either
            // case.
            person->erase(name);
        }
    }
    auto document = type->newDocument();
    if (!document)
        return sampleError(file.string() + ": no document kind for the type");
    if (auto loaded = document->initWithRef(model::PRef::generateRef(), &dictionary, nullptr); !loaded)
        return loaded.error();
    if (photo && document->person())
        document->person()->setPhoto(model::DImage::initWithImage(photo));
    return document;
}

std::shared_ptr<const gfx::Image> DocumentSample::portrait() {
    constexpr double kWidth = 120;
    constexpr double kHeight = 160;
    // The image has 240 by 320 pixels, while the shapes below are placed in 120 by 160 points.
    auto image = gfx::Image::create(static_cast<int>(kWidth * 2), static_cast<int>(kHeight * 2), 2.0);
    gfx::Context context(*image);
    // Backdrop, shoulders, neck, head, hair: flat, muted shapes of nobody in particular.
    context.fillLinearGradient(gfx::Rect(0, 0, kWidth, kHeight), {0, 0}, {0, kHeight},
                               gfx::Color::hex(0xDCE3E8), gfx::Color::hex(0xB9C4CC));
    // Later shapes cover earlier ones, so the order matters: this ellipse reaches down to 202 and
    // is cut at 160, the neck overlaps the collar from 120 to 122, and the head hides the neck
    // between 92 and 98.
    context.fillEllipse(gfx::Rect(10, 112, 100, 90), gfx::Color::hex(0x4F5D6B));
    context.fillPolygon({{44, 120}, {76, 120}, {82, 136}, {60, 150}, {38, 136}}, gfx::Color::hex(0xF2F2F0));
    context.fillRect(gfx::Rect(50, 92, 20, 30), gfx::Color::hex(0xC99F86));
    context.fillEllipse(gfx::Rect(36, 36, 48, 62), gfx::Color::hex(0xD8B49C));
    context.fillEllipse(gfx::Rect(34, 28, 52, 32), gfx::Color::hex(0x5B4636));
    // The eyes start at 62, just below the hair's lower edge at 60, with their centres 8.5 to
    // either side of the middle.
    context.fillEllipse(gfx::Rect(49, 62, 5, 3), gfx::Color::hex(0x3D3A38));
    context.fillEllipse(gfx::Rect(66, 62, 5, 3), gfx::Color::hex(0x3D3A38));
    context.fillRect(gfx::Rect(53, 84, 14, 1.5), gfx::Color::hex(0xA9786A));
    return image;
}

} // namespace templates
