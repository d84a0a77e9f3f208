/*
 * Lets the user browse a folder tree of pictures and hands the chosen one to a delegate. Each
 * folder is one screen on the navigation stack. The screen lists its folder once on loading, shows
 * the tiles at once and lets a background job fill in the thumbnails. A tap goes back to the
 * picker, which either pushes another folder screen or loads the picture on the pool and answers
 * on the main thread. Screens, picker and delegate are reached through weak pointers from
 * callbacks and jobs, so a late result finds nothing to act on once its target has gone.
 */
#include "platform/ui/system/ImagePickerController.h"

#include "platform/core/Locale.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/Screen.h"
#include "platform/services/PicturesFolder.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cmath>
#include <string_view>

namespace services {

namespace {

struct PickerText {
    std::string_view key;
    std::string_view ru;
    std::string_view uk;
};

// Searched from the top, so the first row with a key wins. A new text needs both languages, since
// there is no fallback from one to the other.
constexpr PickerText kTexts[] = {
    {"library", "Фотографии", "Фотографії"},
    {"empty", "Здесь нет фотографий", "Тут немає фотографій"},
    {"unreadable", "Не удалось открыть изображение", "Не вдалося відкрити зображення"},
    {"tooLarge", "Не удалось открыть изображение: оно слишком большое",
     "Не вдалося відкрити зображення: воно занадто велике"},
    {"missing", "Папка с фотографиями не найдена", "Теку з фотографіями не знайдено"},
    {"ok", "OK", "OK"},
};

// Goes by the name alone, taking what follows the last dot: "trip.final.JPG" gives "jpg" and
// passes, while "jpg" without a dot and "photo." with nothing after it do not.
bool isPictureName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    // The unsigned char parameter matters: a byte of a non-ASCII name can be negative as a plain
    // char, and std::tolower is undefined for such values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "jpg" || ext == "jpeg" || ext == "png";
}

struct Entry {
    std::string name;
    core::files::Path path;
    bool folder{false};
};

// Subfolders first, then pictures, each by name; hidden entries and other files are left out, and
// so is whatever is not a regular file under a picture's name (a device, a pipe, a socket).
std::vector<Entry> listFolder(const core::files::Path& folder) {
    std::vector<Entry> folders;
    std::vector<Entry> pictures;
    auto names = core::files::listNames(folder);
    // A folder that cannot be listed looks the same as an empty one here; reload() tells a missing
    // folder apart with its own check.
    if (!names)
        return {};
    for (const auto& name : *names) {
        if (name.empty() || name[0] == '.')
            continue;
        const auto path = folder / name;
        // The folder test comes first, so a directory called "summer.jpg" is entered, not opened
        // as a picture.
        if (core::files::isDirectory(path))
            folders.push_back({name, path, true});
        else if (isPictureName(name) && core::files::isRegularFile(path))
            pictures.push_back({name, path, false});
    }
    // Compares bytes, not the language's alphabet or numbers: "B.jpg" comes before "a.jpg", and
    // "10.jpg" before "2.jpg".
    const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(pictures.begin(), pictures.end(), byName);
    folders.insert(folders.end(), pictures.begin(), pictures.end());
    return folders;
}

constexpr const char* kTileIdentifier = "PictureTile";

// One tile: a square thumbnail, or a folder's name on a dark square.
class PictureTileCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<PictureTileCell> create() { return ui::make<PictureTileCell>(); }
    void init() override {
        CollectionViewCell::init();
        contentView()->setBackgroundColor(gfx::Color::white(0.85));
        contentView()->setClipsToBounds(true);
        m_image = ui::ImageView::create();
        m_image->setContentMode(ui::ContentMode::ScaleAspectFill);
        m_image->setClipsToBounds(true);
        contentView()->addSubview(m_image);
        m_label = ui::Label::create();
        m_label->setFont(gfx::Font::systemFont(11));
        m_label->setTextAlignment(gfx::TextAlignment::Center);
        m_label->setNumberOfLines(3);
        m_label->setTextColor(gfx::Color::white());
        contentView()->addSubview(m_label);
    }
    // Sets image, background and text on every call, because a reused cell still carries what its
    // last entry left. A picture has three looks: light grey while its thumbnail is pending, the
    // thumbnail itself, or a darker grey with "?" when it could not be read.
    void show(const Entry& entry, std::shared_ptr<const gfx::Image> thumbnail, bool unreadable) {
        m_image->setImage(entry.folder ? nullptr : std::move(thumbnail));
        contentView()->setBackgroundColor(entry.folder ? gfx::Color::rgb(0.32, 0.45, 0.62)
                                                       : gfx::Color::white(unreadable ? 0.6 : 0.85));
        m_label->setText(entry.folder ? entry.name : unreadable ? "?" : "");
        setNeedsLayout();
    }
    void layoutSubviews() override {
        CollectionViewCell::layoutSubviews();
        m_image->setFrame(bounds());
        m_label->setFrame(bounds().insetBy(4, 4));
    }

protected:
    using CollectionViewCell::CollectionViewCell;

private:
    std::shared_ptr<ui::ImageView> m_image;
    std::shared_ptr<ui::Label> m_label;
};

// The contents of one folder as a grid of tiles.
class PictureFolderViewController : public ui::ViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<PictureFolderViewController> create(core::files::Path folder, std::string title,
                                                               std::weak_ptr<ImagePickerController> picker) {
        return ui::make<PictureFolderViewController>(std::move(folder), std::move(title), std::move(picker));
    }
    // Tells the thumbnail job to stop. The job asks this flag instead of locking a pointer to the
    // screen, so it never becomes the screen's last holder and never destroys views on a pool
    // thread.
    ~PictureFolderViewController() override { m_alive->store(false); }

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle(m_title);
        view()->setBackgroundColor(gfx::Color::white());
        // Held weakly by the button and the Escape action: both belong to a screen that the picker
        // itself holds, and a strong pointer would close a cycle.
        const std::weak_ptr<ImagePickerController> picker = m_picker;
        navigationItem()->setRightBarButtonItems(
            {ui::BarButtonItem::withSystemItem(ui::SystemItem::Cancel,
                                               [picker](ui::BarButtonItem&) {
                                                   if (auto owner = picker.lock())
                                                       owner->cancel();
                                               })},
            false);
        // Escape goes back to the folder above, as the back button does; from the pictures folder
        // itself it is Cancel.
        setEscapeAction([picker] {
            const auto owner = picker.lock();
            if (!owner)
                return;
            if (owner->viewControllers().size() > 1)
                owner->popViewController(true);
            else
                owner->cancel();
        });
        m_grid = ui::CollectionView::create(view()->bounds());
        m_grid->setBackgroundColor(gfx::Color::white());
        m_grid->setAlwaysBounceVertical(true);
        m_grid->registerCell(kTileIdentifier, [] { return PictureTileCell::create(); });
        const auto me = std::static_pointer_cast<PictureFolderViewController>(shared_from_this());
        m_grid->setDataSource(me);
        m_grid->setCollectionDelegate(me);
        view()->addSubview(m_grid);
        m_emptyLabel = ui::Label::create();
        m_emptyLabel->setFont(gfx::Font::systemFont(16));
        m_emptyLabel->setTextColor(gfx::Color::white(0.5));
        m_emptyLabel->setTextAlignment(gfx::TextAlignment::Center);
        m_emptyLabel->setNumberOfLines(0);
        view()->addSubview(m_emptyLabel);
        // Comes last because it fills the label and the grid created above.
        reload();
    }

    void viewWillLayoutSubviews() override {
        ViewController::viewWillLayoutSubviews();
        m_grid->setFrame(view()->bounds());
        const gfx::EdgeInsets insets{topLayoutGuideLength(), 0, 0, 0};
        // A grid resting at its old top moves with a new inset, so the first row starts below the bar.
        const bool atTop = m_grid->contentInset().top != insets.top &&
                           m_grid->contentOffset().y <= -m_grid->contentInset().top;
        m_grid->setContentInset(insets);
        if (atTop)
            m_grid->setContentOffset({0, -insets.top}, false);
        m_grid->setScrollIndicatorInsets(insets);
        m_emptyLabel->setFrame(
            gfx::Rect(20, view()->bounds().height() / 2 - 40, view()->bounds().width() - 40, 80));
    }

    int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(m_entries.size()); }

    // Reads the three parallel vectors at the same row. A tile scrolled into view after its
    // thumbnail arrived gets it from here, not from thumbnailArrived().
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& grid,
                                                        ui::IndexPath path) override {
        auto cell =
            std::static_pointer_cast<PictureTileCell>(grid.dequeueReusableCell(kTileIdentifier, path));
        const auto i = static_cast<std::size_t>(path.row());
        cell->show(m_entries[i], m_thumbnails[i], m_unreadable[i]);
        return cell;
    }

    void didSelectItem(ui::CollectionView& grid, ui::IndexPath path) override {
        grid.deselectItem(path, false);
        const auto picker = m_picker.lock();
        if (!picker)
            return;
        const Entry& entry = m_entries[static_cast<std::size_t>(path.row())];
        if (entry.folder)
            picker->openFolder(entry.path);
        else
            picker->pickImageAtPath(entry.path);
    }

    std::optional<gfx::Size> sizeForItem(ui::CollectionView& grid, ui::IndexPath) override {
        return gfx::Size{tileSide(grid), tileSide(grid)};
    }
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView&, int) override {
        return gfx::EdgeInsets{kSpacing, kSpacing, kSpacing, kSpacing};
    }
    std::optional<double> minimumInteritemSpacing(ui::CollectionView&, int) override { return kSpacing; }
    std::optional<double> minimumLineSpacing(ui::CollectionView&, int) override { return kSpacing; }

protected:
    PictureFolderViewController(core::files::Path folder, std::string title,
                                std::weak_ptr<ImagePickerController> picker)
        : m_folder(std::move(folder)), m_title(std::move(title)), m_picker(std::move(picker)) {}

private:
    static constexpr double kSpacing = 4;

    // Takes one gap per column plus one, for the spaces between tiles and both edges. A width of
    // 320 gives 4 columns and (320 - 20) / 4 = 75; 600 gives 6 columns and 572 / 6, floored to 95.
    // Rounding down keeps a full row from overflowing and wrapping. A width of 0 gives -5, so
    // callers needing a real size must check.
    static double tileSide(const ui::CollectionView& grid) {
        const double width = grid.bounds().width();
        const int columns = width >= 600 ? 6 : 4;
        return std::floor((width - kSpacing * (columns + 1)) / columns);
    }

    // Runs on the main thread. The two result vectors are sized to the entries before the grid
    // reloads, since the grid's questions index all three.
    void reload() {
        m_entries = listFolder(m_folder);
        m_thumbnails.assign(m_entries.size(), nullptr);
        m_unreadable.assign(m_entries.size(), false);
        m_emptyLabel->setText(
            m_entries.empty()
                ? ImagePickerController::text(core::files::isDirectory(m_folder) ? "empty" : "missing")
                : std::string());
        m_grid->reloadData();
        const double scale = gfx::Screen::main().scale();
        // The grid may have no width yet when the view has just loaded; 75 is the tile of a grid
        // 320 wide.
        const double side = tileSide(*m_grid) > 0 ? tileSide(*m_grid) : 75;
        const std::weak_ptr<PictureFolderViewController> weak =
            std::static_pointer_cast<PictureFolderViewController>(shared_from_this());
        // The job gets its own copies of indexes and paths, so it never reads m_entries from
        // another thread.
        std::vector<std::pair<std::size_t, core::files::Path>> work;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (!m_entries[i].folder)
                work.emplace_back(i, m_entries[i].path);
        if (work.empty())
            return;
        // A photograph is decoded only as large as its square tile needs (a JPEG at the smallest
        // n/8 that still covers it), not whole.
        const double tilePixels = side * scale;
        // Scales the shorter side down to the tile and keeps the proportions, so the square can
        // still be cut from the middle. For a tile of 150 pixels, 4000 x 3000 gives a factor of
        // 0.05 and 200 x 150. A picture already smaller than the tile keeps its size.
        const gfx::DecodeCover cover = [tilePixels](gfx::Size whole) {
            const double shorter = std::min(whole.width, whole.height);
            const double factor = shorter > tilePixels ? tilePixels / shorter : 1.0;
            return gfx::Size{whole.width * factor, whole.height * factor};
        };
        // One job decodes the folder's pictures one after the other, so a folder of large photos
        // never holds more than one of them at a time; a screen that has gone stops it, and so does
        // the program's quit (the pool's end drops the job unstarted, or stops the decode under way).
        core::BackgroundPool::shared().asyncDiscardable([alive = m_alive, weak, work = std::move(work), side,
                                                         scale, cover] {
            // Asked before each picture and also handed to the decoder, so a long decode can end
            // early. The captured flag is shared and outlives the screen.
            const core::StopCheck gone = [&alive] {
                return !alive->load() || core::RunLoop::main().isQuitting();
            };
            for (const auto& [index, path] : work) {
                if (gone())
                    return;
                // Stays null when reading, decoding or cropping fails, and is posted all the same:
                // that is how the tile learns to show "?".
                std::shared_ptr<const gfx::Image> thumbnail;
                const auto bytes = gfx::Image::readFile(path);
                // A read error is wrapped in the decoder's result type, so one condition covers
                // both failures.
                if (auto image = bytes.ok() ? gfx::decodeCovering(*bytes, 1.0, cover, gone)
                                            : core::Result<std::shared_ptr<const gfx::Image>>(bytes.error());
                    image.ok() && *image && (*image)->pixelWidth() > 0) {
                    // Cropped before resizing, as resizing straight to a square would distort a
                    // picture that is not square.
                    if (auto square = (*image)->centreCropped({1, 1}))
                        thumbnail = square->resized({side, side}, scale);
                }
                // Posted one by one, so tiles fill in as the work goes on. The vectors and cells
                // are touched on the main thread only.
                core::RunLoop::main().post([weak, index = index, thumbnail] {
                    if (auto screen = weak.lock())
                        screen->thumbnailArrived(index, thumbnail);
                });
            }
        });
    }

    void thumbnailArrived(std::size_t index, std::shared_ptr<const gfx::Image> thumbnail) {
        if (index >= m_entries.size())
            return;
        // Must be set before the next line moves the pointer away.
        m_unreadable[index] = !thumbnail;
        m_thumbnails[index] = std::move(thumbnail);
        // Without a tile for this row at the moment the cast gives null, and the stored result
        // waits for cellForItem().
        if (auto cell = std::dynamic_pointer_cast<PictureTileCell>(
                m_grid->cellForItem(ui::IndexPath::forRow(static_cast<int>(index), 0))))
            cell->show(m_entries[index], m_thumbnails[index], m_unreadable[index]);
    }

    core::files::Path m_folder;
    std::string m_title;
    std::weak_ptr<ImagePickerController> m_picker;
    std::shared_ptr<ui::CollectionView> m_grid;
    std::shared_ptr<ui::Label> m_emptyLabel;
    std::vector<Entry> m_entries;
    // Runs parallel to m_entries, as does m_unreadable. A null thumbnail alone means "not here
    // yet"; together with the unreadable mark it means failure.
    std::vector<std::shared_ptr<const gfx::Image>> m_thumbnails;
    std::vector<bool> m_unreadable;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};

} // namespace

// Languages other than "uk" get the Russian text, and an unknown key comes back as it is. The key
// must not be null, since it is compared as a string.
std::string ImagePickerController::text(const char* key) {
    const bool ukrainian = core::locale::applicationLanguage() == "uk";
    for (const auto& entry : kTexts)
        if (entry.key == key)
            return std::string(ukrainian ? entry.uk : entry.ru);
    return key;
}

ImagePickerController::ImagePickerController(std::optional<core::files::Path> root)
    : m_root(root ? std::move(*root) : PicturesFolder::path()) {}

// Needs a shared owner to exist already, so it cannot be used in the constructor; the first screen
// is therefore made in init().
std::weak_ptr<ImagePickerController> ImagePickerController::weakSelf() {
    return std::static_pointer_cast<ImagePickerController>(shared_from_this());
}

void ImagePickerController::init() {
    NavigationController::init();
    setViewControllers({PictureFolderViewController::create(m_root, text("library"), weakSelf())}, false);
}

// Looks at the default pictures folder, not at a root given to create().
bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    return type == ImagePickerSourceType::PhotoLibrary && core::files::isDirectory(PicturesFolder::path());
}

// The title is the last part of the path. Each call makes a new screen, so entering a folder again
// lists it afresh.
void ImagePickerController::openFolder(const core::files::Path& path) {
    pushViewController(PictureFolderViewController::create(path, path.filename().string(), weakSelf()), true);
}

// A null or zero-sized picture is returned untouched, before any surface is created.
// pickImageAtPath() calls this on a pool thread, so it uses nothing of the picker.
std::shared_ptr<const gfx::Image>
ImagePickerController::flattenedOnWhite(std::shared_ptr<const gfx::Image> source) {
    if (!source || source->pixelWidth() == 0 || source->pixelHeight() == 0)
        return source;
    // Drawn upright: the flattened copy has no orientation of its own.
    const auto image = source->upright();
    // Same pixel size and scale as the upright picture, so it is drawn one to one without
    // resampling.
    auto flat = gfx::Image::create(image->pixelWidth(), image->pixelHeight(), image->scale());
    cairo_t* cr = cairo_create(flat->surface());
    // White goes down first and the picture is blended over it: half-transparent black comes out
    // mid-grey, and fully transparent areas stay white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Completes any pending drawing before the pixels are read outside cairo.
    cairo_surface_flush(flat->surface());
    return flat;
}

// The load holds the picker only weakly: if it is let go meanwhile, neither the delegate nor an
// alert follows.
void ImagePickerController::pickImageAtPath(const core::files::Path& path) {
    const auto weak = weakSelf();
    core::BackgroundPool::shared().async([weak, path] {
        std::shared_ptr<const gfx::Image> picture;
        // Kept apart from a null picture because it has its own message. Other failures leave the
        // picture null, and pickImage() reports them as unreadable.
        bool tooLarge = false;
        if (auto image = gfx::Image::load(path); image.ok())
            picture = flattenedOnWhite(*image);
        else
            tooLarge = gfx::isTooLargeImageError(image.error());
        core::RunLoop::main().post([weak, picture, tooLarge] {
            const auto picker = weak.lock();
            if (picker && tooLarge)
                ui::AlertView::create("", text("tooLarge"), text("ok"))->show();
            else if (picker)
                picker->pickImage(picture);
        });
    });
}

// An unusable picture ends in the alert and the delegate hears nothing, so the user can choose
// another. Otherwise the delegate is told and the picker stays open until someone else dismisses
// it.
void ImagePickerController::pickImage(std::shared_ptr<const gfx::Image> image) {
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) {
        ui::AlertView::create("", text("unreadable"), text("ok"))->show();
        return;
    }
    if (auto delegate = m_delegate.lock())
        delegate->imagePickerControllerDidFinishPickingImage(*this, std::move(image));
}

// Only reports the wish to stop; with no delegate left, nothing happens.
void ImagePickerController::cancel() {
    if (auto delegate = m_delegate.lock())
        delegate->imagePickerControllerDidCancel(*this);
}

} // namespace services
