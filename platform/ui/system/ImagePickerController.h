#pragma once

#include "platform/core/Files.h"
#include "platform/ui/NavigationController.h"

#include <memory>
#include <optional>

namespace gfx {
class Image;
}

namespace services {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera };

// Hears the picker's outcome; the picker never dismisses itself.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The picture as picked, flattened on white where it had transparency.
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController& picker,
                                                            std::shared_ptr<const gfx::Image> image) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

// The photo library of the desktop: a stack of folder screens over the user's pictures folder
// (PicturesFolder), one tile per picture or subfolder; a subfolder is entered with a tap and left
// with the back button (or Escape), Cancel (Escape at the top) ends the picking. Thumbnails are decoded one
// at a time off the main thread; a picture that cannot be read shows an alert and picking goes on. There is
// no camera.
class ImagePickerController : public ui::NavigationController {
public:
    static std::shared_ptr<ImagePickerController>
    create(std::optional<core::files::Path> root = std::nullopt) {
        return ui::make<ImagePickerController>(std::move(root));
    }
    void init() override;

    // The library exists while the pictures folder does; the camera never.
    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    ImagePickerSourceType sourceType() const { return m_sourceType; }
    void setSourceType(ImagePickerSourceType type) { m_sourceType = type; }
    // Editing is never offered; kept for callers that switch it off.
    void setAllowsEditing(bool) {}
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    const core::files::Path& rootFolder() const { return m_root; }

    // -- what the tiles and the Cancel button do; tests answer the picker through them
    // Reads the picture off the main thread, then hands it to the delegate or shows the alert.
    // Picking may go on after an answer (a crop step cancelled returns here).
    void pickImageAtPath(const core::files::Path& path);
    void pickImage(std::shared_ptr<const gfx::Image> image);
    void cancel();
    // Shows the folder's contents over the current one.
    void openFolder(const core::files::Path& path);

    // A picture as the picker hands it out: transparency flattened on white; none stays none.
    static std::shared_ptr<const gfx::Image> flattenedOnWhite(std::shared_ptr<const gfx::Image> image);
    // The texts of the picker in the application's language.
    static std::string text(const char* key);

protected:
    explicit ImagePickerController(std::optional<core::files::Path> root);

private:
    std::weak_ptr<ImagePickerController> weakSelf();

    core::files::Path m_root;
    ImagePickerSourceType m_sourceType{ImagePickerSourceType::PhotoLibrary};
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
};

} // namespace services
