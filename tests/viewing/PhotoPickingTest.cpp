/*
 * Drives photo picking on a temporary pictures folder, from the source sheet through the library's
 * tiles and the optional crop step to what the delegate receives. Picking builds the folder, a
 * screen stack, the sheet and a recording delegate; the tests then act on the screen and read the
 * recorder. Tiles are addressed by row, the subfolder first and then the files by name, so files
 * added by a test take names beginning with d or e to leave the earlier rows in place. Actions
 * have to be settled before their results are checked.
 */
#include "../app/AppScreenTestSupport.h"
#include "ViewingTestSupport.h"
#include "platform/core/Queues.h"
#include "platform/services/PicturesFolder.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/ui/system/ImagePickerController.h"
#include "support/FileTestSupport.h"
#include "support/ImageSamples.h"
#include "support/ui/PictureTest.h"
#include "support/ui/ViewFinder.h"
#include "viewing/ImageCropViewController.h"
#include "viewing/ZFPhotoActionSheet.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using apptest::StackHarness;
using services::ImagePickerController;

// Pictures of every kind the folder may hold.
struct PicturesFixture {
    // In the library this becomes four tiles: row 0 is Documents, 1 a-photo.jpg, 2 b-clear.png and
    // 3 c-broken.jpg. The text file and the hidden picture must not appear. Tests depend on these
    // rows, so a new file that sorts earlier would shift them.
    PicturesFixture() {
        const auto root = dir.path();
        auto opaque = viewingtest::stripedPicture(600, 400);
        write(root / "a-photo.jpg", *opaque->encodeJpeg(90));
        // Transparent left half, opaque red right half.
        auto clear = gfx::Image::create(40, 20);
        auto red = gfx::Image::solid(gfx::Color::rgb(1, 0, 0), {20, 20});
        {
            cairo_t* cr = cairo_create(clear->surface());
            cairo_set_source_surface(cr, red->surface(), 20, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(clear->surface());
        }
        write(root / "b-clear.png", *clear->encodePng());
        auto jpeg = *opaque->encodeJpeg(90);
        jpeg.resize(200); // the header and nothing of the picture
        write(root / "c-broken.jpg", jpeg);
        write(root / "notes.txt", core::Bytes{'h', 'i'});
        write(root / ".hidden.jpg", *opaque->encodeJpeg(90));
        std::filesystem::create_directories(root / "Documents");
        write(root / "Documents" / "inner.png", *viewingtest::stripedPicture(90, 60)->encodePng());
        services::PicturesFolder::setOverride(root);
    }
    // The destructor body runs before dir is destroyed, so the override is lifted while dir is
    // still alive, and the next test does not inherit it.
    ~PicturesFixture() { services::PicturesFolder::setOverride(std::nullopt); }
    // A void helper because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow. A failed write is recorded as a failure but ends only this
    // helper; the caller goes on.
    static void write(const std::filesystem::path& path, const core::Bytes& bytes) {
        ASSERT_TRUE(core::files::writeFileAtomically(path, core::ByteView(bytes.data(), bytes.size())).ok());
    }
    testing_support::TemporaryDirectory dir;
};

// Records what the sheet reports and does nothing else, so a test can tell a delivered photo from
// a removal and from silence: cancelling must leave photos empty and destructs at 0.
class Receiver final : public ZFPhotoActionSheetDelegate {
public:
    void photoActionSheetDidPickPhoto(ZFPhotoActionSheet&, std::shared_ptr<const gfx::Image> photo) override {
        photos.push_back(std::move(photo));
    }
    void photoActionSheetDidDestructPhoto(ZFPhotoActionSheet&) override { ++destructs; }
    std::vector<std::shared_ptr<const gfx::Image>> photos;
    int destructs{0};
};

struct Picking {
    explicit Picking(gfx::Idiom idiom = gfx::Idiom::Phone, const char* language = "ru")
        : stack(idiom, language) {
        sheet = ZFPhotoActionSheet::create(stack.stackRoot());
        sheet->setDelegate(receiver);
    }
    // Null when nothing is presented, or when what is presented is not the picker, so the tests
    // use it both to reach the library and to check that it has closed.
    std::shared_ptr<ImagePickerController> picker() const {
        return std::dynamic_pointer_cast<ImagePickerController>(
            stack.navigation()->presentedViewController());
    }
    // Looked up anew on each call, because entering or leaving a folder changes the top
    // controller. The picker must be open, as its pointer is used unchecked. EXPECT_EQ is used
    // since ASSERT_EQ cannot stand in a function that returns a value; with no grid, at(0) throws.
    ui::CollectionView& grid() const {
        auto top = picker()->topViewController();
        auto grids = dvtest::ViewFinder(top->view()).allOfClass<ui::CollectionView>();
        EXPECT_EQ(grids.size(), 1u);
        return *grids.at(0);
    }
    void settle() {
        viewingtest::settleAll();
        StackHarness::settle(1);
    }
    void tapItem(int row) {
        stack.host().tap(viewingtest::itemCentreInWindow(grid(), row));
        settle();
    }

    // Declaration order matters: the folder override is in place before the stack is built, and
    // since members are destroyed in reverse it is lifted only after this object's sheet and stack
    // members are gone.
    PicturesFixture pictures;
    StackHarness stack;
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::shared_ptr<ZFPhotoActionSheet> sheet;
};

std::vector<std::string> buttonTitles(const ui::AlertBase& sheet) {
    std::vector<std::string> titles;
    for (int i = 0; i < sheet.numberOfButtons(); ++i)
        titles.push_back(sheet.buttonTitleAtIndex(i));
    return titles;
}

TEST(PhotoPicking, TheSheetOffersOnlyTheSourcesThereAreAndEachButtonDoesWhatItSays) {
    using Titles = std::vector<std::string>;
    const struct {
        const char* what;
        bool picturesFolder;
        bool destructive;
        Titles titles;
        // Nothing to offer and nothing to remove: a message instead of an empty sheet.
        bool message;
    } cases[] = {
        {"library", true, false, {"From Photo Library", "Cancel"}, false},
        {"library and remove", true, true, {"Delete", "From Photo Library", "Cancel"}, false},
        {"no pictures folder", false, false, {"OK"}, true},
        {"no pictures folder, remove", false, true, {"Delete", "Cancel"}, false},
    };
    for (const auto& c : cases) {
        // Each title is pressed in a fresh Picking, because a press ends the sheet: two, three,
        // one and two buttons make eight runs.
        for (const auto& press : c.titles) {
            Picking picking;
            const auto missing = picking.pictures.dir.path() / "missing";
            if (!c.picturesFolder)
                services::PicturesFolder::setOverride(missing);
            // The folder is looked for when the sheet is shown, not when it is created, so the
            // override has to be replaced before this call.
            picking.sheet->showWithDestructiveButton(c.destructive);
            picking.settle();
            const auto shown = ui::AlertBase::visibleAlert();
            ASSERT_TRUE(shown) << c.what;
            // What is visible must be either the message or the action sheet. Only the case with
            // neither a pictures folder nor anything to delete gets the message, whose single
            // button is OK.
            EXPECT_EQ(shown == picking.sheet->noSourceAlert(), c.message) << c.what;
            EXPECT_EQ(shown == picking.sheet->actionSheet(), !c.message) << c.what;
            EXPECT_EQ(buttonTitles(*shown), c.titles) << c.what << ": the camera is never offered";
            // Without a pictures folder the user reads why, and where it is looked for.
            const std::string why = c.message ? picking.sheet->noSourceAlert()->message()
                                              : picking.sheet->actionSheet()->message();
            // Compared both ways: the path and the variable's name must appear when the folder is
            // missing and be absent when it is there. In the last case the action sheet itself
            // carries the explanation, because Delete is still on offer.
            EXPECT_EQ(why.find(missing.string()) != std::string::npos, !c.picturesFolder)
                << c.what << ": " << why;
            EXPECT_EQ(why.find("XDG_PICTURES_DIR") != std::string::npos, !c.picturesFolder) << c.what;
            shown->pressButton(shown->indexOfButtonWithTitle(press));
            picking.settle();
            EXPECT_FALSE(picking.sheet->actionSheet()) << c.what << ": dropped once pressed";
            EXPECT_FALSE(ui::AlertBase::visibleAlert()) << c.what << ", " << press;
            EXPECT_EQ(picking.picker() != nullptr, press == "From Photo Library") << c.what << ", " << press;
            EXPECT_EQ(picking.receiver->destructs, press == "Delete" ? 1 : 0) << c.what << ", " << press;
        }
    }
}

TEST(PhotoPicking, CancelClosesTheSheetWithoutAWord) {
    Picking picking;
    picking.sheet->showWithDestructiveButton(true);
    picking.settle();
    const auto shown = picking.sheet->actionSheet();
    picking.sheet->cancel();
    picking.settle();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(picking.picker());
    EXPECT_EQ(picking.receiver->destructs, 0);
    EXPECT_TRUE(picking.receiver->photos.empty());
}

TEST(PhotoPicking, TheLibraryShowsFoldersThenPicturesAndEntersAndLeavesFolders) {
    Picking picking;
    picking.sheet->photoPicker()->pickFromPhotoLibrary();
    picking.settle();
    ASSERT_TRUE(picking.picker());
    EXPECT_EQ(picking.grid().numberOfItems(0), 4) << "the folder, two pictures and the damaged one";
    picking.tapItem(0);
    EXPECT_EQ(picking.picker()->viewControllers().size(), 2u);
    EXPECT_EQ(picking.picker()->topViewController()->title(), "Documents");
    EXPECT_EQ(picking.grid().numberOfItems(0), 1);
    picking.picker()->popViewController(false);
    picking.settle();
    EXPECT_EQ(picking.grid().numberOfItems(0), 4);
}

// Escape in the library goes back a folder as the back button does, and from the top folder it is
// Cancel: the picker closes and nothing is delivered. On the phone and the tablet alike.
TEST(PhotoPicking, EscapeGoesBackAFolderThenCancels) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        Picking picking(idiom);
        picking.sheet->photoPicker()->pickFromPhotoLibrary();
        picking.settle();
        ASSERT_TRUE(picking.picker());
        picking.tapItem(0);
        ASSERT_EQ(picking.picker()->viewControllers().size(), 2u);
        picking.stack.host().pressKey(ui::Key::Escape);
        picking.settle();
        ASSERT_TRUE(picking.picker()) << "back a folder, still picking";
        EXPECT_EQ(picking.picker()->viewControllers().size(), 1u);
        EXPECT_EQ(picking.grid().numberOfItems(0), 4);
        picking.stack.host().pressKey(ui::Key::Escape);
        picking.settle();
        EXPECT_FALSE(picking.picker());
        EXPECT_TRUE(picking.receiver->photos.empty());
        EXPECT_EQ(picking.receiver->destructs, 0);
    }
}

// A large photograph's tile, decoded only about as large as the tile, looks as the whole picture
// cut square and shrunk.
TEST(PhotoPicking, ALargePhotosTileLooksAsTheWholePictureShrunk) {
    Picking picking;
    const auto jpeg = viewingtest::pageJpeg(2400, 1800, 90);
    PicturesFixture::write(picking.pictures.dir.path() / "d-large.jpg", jpeg);
    picking.sheet->photoPicker()->pickFromPhotoLibrary();
    picking.settle();
    ASSERT_EQ(picking.grid().numberOfItems(0), 5);
    const auto cell = picking.grid().cellForItem(ui::IndexPath::forRow(4, 0));
    ASSERT_TRUE(cell);
    const auto views = dvtest::ViewFinder(cell).allOfClass<ui::ImageView>();
    ASSERT_FALSE(views.empty());
    const auto shown = views.front()->image();
    ASSERT_TRUE(shown);
    const double side = cell->bounds().width();
    const auto whole = gfx::Image::decode(jpeg);
    ASSERT_TRUE(whole.ok());
    // The reference is made the long way: the full 2400 x 1800 picture is decoded, its middle 1800
    // x 1800 is cut out and shrunk to the tile's side at two pixels a point. Sizes must agree
    // exactly, while colours may differ a little, since a reduced decode and a later shrink do not
    // round alike.
    const auto expected = (*whole)->centreCropped({1, 1})->resized({side, side}, 2);
    EXPECT_EQ(shown->pixelWidth(), expected->pixelWidth());
    EXPECT_EQ(shown->pixelHeight(), expected->pixelHeight());
    EXPECT_LT(viewingtest::meanDifference(*shown, *expected), 3.0);
}

TEST(PhotoPicking, ADamagedPictureIsSaidAndPickingGoesOn) {
    Picking picking;
    picking.sheet->photoPicker()->pickFromPhotoLibrary();
    picking.settle();
    // Row 3 is c-broken.jpg, cut to 200 bytes. It is listed like the others, and the refusal comes
    // when it is tapped.
    picking.tapItem(3);
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Не удалось открыть изображение");
    alert->pressButton(0);
    picking.settle();
    EXPECT_TRUE(picking.receiver->photos.empty());
    ASSERT_TRUE(picking.picker()) << "still picking";
    // Cancel ends it; nothing is delivered.
    picking.picker()->cancel();
    picking.settle();
    EXPECT_FALSE(picking.picker());
    EXPECT_TRUE(picking.receiver->photos.empty());
}

// A print-ready CMYK photo is picked in its colours; a picture past the pixel limits is refused
// with the reason, in the application's language, and picking goes on.
TEST(PhotoPicking, ACmykPhotoIsPickedAndAnOversizedOneIsSaidToBeTooLarge) {
    // Ink amounts in the order cyan, magenta, yellow, black: full magenta and yellow without cyan
    // or black give red, hence the checks below for high red and low green and blue.
    const unsigned char red[4] = {0, 255, 255, 0};
    const struct {
        const char* language;
        const char* tooLarge;
    } cases[] = {
        {"ru", "Не удалось открыть изображение: оно слишком большое"},
        {"uk", "Не вдалося відкрити зображення: воно занадто велике"},
    };
    for (const auto& c : cases) {
        Picking picking(gfx::Idiom::Phone, c.language);
        // Tiles: the folder, the three pictures of the fixture, then these two.
        PicturesFixture::write(picking.pictures.dir.path() / "d-cmyk.jpg",
                               testimages::cmykJpeg(red, testimages::Inks::Cmyk, true));
        // The header claims 20000 x 20000, 400 million pixels, with no picture data behind it, so
        // the refusal has to come from the stated size.
        PicturesFixture::write(picking.pictures.dir.path() / "e-huge.png",
                               testimages::pngHeaderOnly(20000, 20000));
        picking.sheet->photoPicker()->pickFromPhotoLibrary();
        picking.settle();
        // The oversized picture in row 5 is tapped first, so that the delivery from row 4
        // afterwards proves the picker still works after a refusal.
        picking.tapItem(5);
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
        ASSERT_TRUE(alert) << c.language;
        EXPECT_EQ(alert->message(), c.tooLarge);
        alert->pressButton(0);
        picking.settle();
        ASSERT_TRUE(picking.picker()) << "still picking";
        picking.tapItem(4);
        ASSERT_EQ(picking.receiver->photos.size(), 1u) << c.language;
        EXPECT_EQ(picking.receiver->photos[0]->pixelWidth(), 16);
        const std::uint32_t pixel = picking.receiver->photos[0]->pixel(8, 8);
        EXPECT_GT((pixel >> 16) & 0xFF, 0xF0u) << std::hex << pixel;
        EXPECT_LT((pixel >> 8) & 0xFF, 0x10u) << std::hex << pixel;
        EXPECT_LT(pixel & 0xFF, 0x10u) << std::hex << pixel;
    }
}

// What a pictures folder may hold under a picture's name that is no picture file: a pipe (whose
// reader would wait for a writer for good), a device that never ends, a link to nothing. None is
// offered; a link to a picture is. A picture file larger than any picture is refused unread.
TEST(PhotoPicking, OnlyRegularFilesAreOfferedAndNoneIsReadPastThePictureLimit) {
    Picking picking;
    const auto root = picking.pictures.dir.path();
    ASSERT_EQ(::mkfifo((root / "d-fifo.jpg").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", root / "d-devzero.jpg");
    std::filesystem::create_symlink(root / "nothing.jpg", root / "d-dangling.jpg");
    std::filesystem::create_symlink(root / "a-photo.jpg", root / "d-link.jpg");
    {
        // Sparse: nothing of it is on the disk.
        std::FILE* huge = std::fopen((root / "e-huge.jpg").c_str(), "wb");
        ASSERT_TRUE(huge);
        ASSERT_EQ(::ftruncate(::fileno(huge), static_cast<off_t>(gfx::Image::kMaximumFileBytes + 1)), 0);
        std::fclose(huge);
    }
    picking.sheet->photoPicker()->pickFromPhotoLibrary();
    picking.settle();
    ASSERT_TRUE(picking.picker());
    // Rows now run Documents, a-photo, b-clear, c-broken, d-link, e-huge: the listing follows a
    // link to what it leads to, but does not leave a file out for its size.
    EXPECT_EQ(picking.grid().numberOfItems(0), 6) << "the folder, three pictures, the link and the huge file";

    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"d-fifo.jpg", "Не удалось открыть изображение"},
        {"d-devzero.jpg", "Не удалось открыть изображение"},
        {"e-huge.jpg", "Не удалось открыть изображение: оно слишком большое"},
    };
    for (const auto& c : cases) {
        // The pipe and the device have no tiles to tap, so their paths are handed to the picker
        // directly: it must refuse them itself and not rely on the listing.
        picking.picker()->pickImageAtPath(root / c.name);
        // The picture is loaded on the background pool, so that work has to finish before the
        // alert is looked for. A worker stuck on opening the pipe would make this wait endless.
        core::BackgroundPool::shared().waitUntilIdle();
        picking.settle();
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
        ASSERT_TRUE(alert) << c.name;
        EXPECT_EQ(alert->message(), c.message) << c.name;
        alert->pressButton(0);
        picking.settle();
    }
    EXPECT_TRUE(picking.receiver->photos.empty());
    picking.tapItem(4);
    EXPECT_EQ(picking.receiver->photos.size(), 1u) << "the link's picture";
}

TEST(PhotoPicking, ATransparentPictureArrivesOnWhiteAndUnchangedInSize) {
    Picking picking;
    picking.sheet->photoPicker()->pickFromPhotoLibrary();
    picking.settle();
    // Row 2, b-clear.png, is 40 x 20 with the red starting at x = 20: pixel 5 lies in the clear
    // half and pixel 30 in the red. PNG loses nothing, so exact values can be asked for.
    picking.tapItem(2);
    ASSERT_EQ(picking.receiver->photos.size(), 1u);
    const auto& photo = *picking.receiver->photos[0];
    EXPECT_EQ(photo.pixelWidth(), 40);
    EXPECT_EQ(photo.pixel(5, 10), 0xFFFFFFFFu) << "the clear half on white";
    EXPECT_EQ(photo.pixel(30, 10), 0xFFFF0000u);
    EXPECT_FALSE(picking.picker()) << "the library closed";
}

TEST(PhotoPicking, TheCropStepCutsResizesAndItsCancelReturnsToTheLibrary) {
    Picking picking;
    picking.sheet->setCropRatio({198, 266});
    picking.sheet->setPhotoSize({99, 133});
    picking.sheet->photoPicker()->pickFromPhotoLibrary();
    picking.settle();
    // With a crop ratio set, the tap delivers nothing yet: the crop screen opens in its own
    // navigation stack over the picker, and its done is what leads to a delivery.
    picking.tapItem(1);
    auto cropStack =
        std::dynamic_pointer_cast<ui::NavigationController>(picking.picker()->presentedViewController());
    ASSERT_TRUE(cropStack);
    auto crop = std::dynamic_pointer_cast<ImageCropViewController>(cropStack->topViewController());
    ASSERT_TRUE(crop);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    crop->cancel();
    picking.settle();
    EXPECT_TRUE(picking.picker()) << "back in the library";
    EXPECT_FALSE(picking.picker()->presentedViewController());
    EXPECT_TRUE(picking.receiver->photos.empty());

    picking.tapItem(1);
    cropStack =
        std::dynamic_pointer_cast<ui::NavigationController>(picking.picker()->presentedViewController());
    ASSERT_TRUE(cropStack);
    crop = std::dynamic_pointer_cast<ImageCropViewController>(cropStack->topViewController());
    crop->done();
    picking.settle();
    ASSERT_EQ(picking.receiver->photos.size(), 1u);
    EXPECT_EQ(picking.receiver->photos[0]->pixelWidth(), 198) << "99 points at the screen's scale";
    EXPECT_EQ(picking.receiver->photos[0]->pixelHeight(), 266);
    // The landscape picture (red, green and blue thirds of 600 x 400) was not zoomed: the photo
    // keeps its proportions, filling the frame with its middle (200 wide in 298) and cutting the
    // sides; squeezed into the frame, red and blue would each take a third of it.
    const auto& photo = *picking.receiver->photos[0];
    const auto green = [&photo](int x) {
        const std::uint32_t argb = photo.pixel(x, 133);
        return ((argb >> 8) & 0xFF) > 200 && ((argb >> 16) & 0xFF) < 60 && (argb & 0xFF) < 60;
    };
    // Filling 198 x 266 scales 600 x 400 by 0.665 to 399 x 266, and about 100 pixels are cut from
    // either side. The green third, 133 to 266, lands at about 33 to 166: 40, 99 and 157 fall
    // inside, 10 and 188 outside. Squeezed, green would cover only 66 to 132, and 40 and 157 would
    // fail.
    for (const int x : {40, 99, 157})
        EXPECT_TRUE(green(x)) << "at " << x << ": " << std::hex << photo.pixel(x, 133);
    EXPECT_FALSE(green(10));
    EXPECT_FALSE(green(188));
    EXPECT_FALSE(picking.picker()) << "library and crop screen closed together";
}

TEST(PhotoPickingPictures, TheLibrary) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const char* language : {"ru", "uk"}) {
            Picking picking(idiom, language);
            picking.sheet->photoPicker()->pickFromPhotoLibrary();
            picking.settle();
            // Idiom and language are fixed at construction, hence a new Picking for each pair.
            // Each pair also has its own picture name, such as photo-library-ipad-uk.
            const std::string name =
                std::string("photo-library") + (idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*picking.stack.window(), 2), name))
                << name;
        }
    }
}

} // namespace
