/*
 * Checks how pictures are saved as JPEG files in an album folder, and how the pictures folder is
 * read from user-dirs text. The album tests go two ways: save() takes the asynchronous route,
 * through the background pool and back to the main run loop, while the later tests call writePhoto
 * directly and get its result at once. They then look at the folder on disk for names, modes and
 * leftovers, including when the folder is swapped, the write is cut off or the disk is full.
 */
#include "platform/services/PhotoAlbum.h"

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/services/PicturesFolder.h"
#include "support/CutOffWrite.h"
#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"

#include <atomic>
#include <cairo.h>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {
namespace photo_album {

using services::PhotoAlbum;
using services::PicturesFolder;

// A folder that does not exist gives an empty list, so a check that nothing was written also holds
// when the folder was never made. Hidden files are included, and the order is whatever the
// directory iterator gives.
std::vector<std::filesystem::path> files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path());
    return found;
}

TEST(PicturesFolder, TakesTheUserDirsEntryWhenItIsAbsolute) {
    const core::files::Path home("/home/anna");
    // $HOME is replaced by the given home, and comments, other keys and leading spaces are passed
    // over. A relative value such as "Pictures" counts as no answer, just like a missing entry.
    const struct {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Изображения\"\n", "/home/anna/Изображения"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/data/photos\"\n",
         "/data/photos"},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = PicturesFolder::fromUserDirs(c.text, home);
        EXPECT_EQ(found ? std::optional<std::string>(found->string()) : std::nullopt, c.expected) << c.text;
    }
}

class PhotoAlbumTest : public ::testing::Test {
protected:
    // The main run loop is shared by the whole process, so it is reset before and after each test.
    // Binding it to the test's thread lets save() run the loop itself and makes the isLoopThread
    // check in the callback hold.
    void SetUp() override {
        core::RunLoop::main().resetForTesting();
        core::RunLoop::main().bindToCurrentThread();
        album.setFolder(dir / "Pictures" / "Dorvella");
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // Returns every answer received, so a caller can tell none or two from the one it expects. The
    // callback writes to a local by reference, so it must not run after this returns.
    std::vector<std::optional<core::Error>> save(std::shared_ptr<const gfx::Image> image) {
        std::vector<std::optional<core::Error>> answers;
        album.addPhoto(std::move(image), [&answers](std::optional<core::Error> error) {
            EXPECT_TRUE(core::RunLoop::main().isLoopThread());
            answers.push_back(std::move(error));
        });
        EXPECT_TRUE(answers.empty()) << "the answer comes later";
        // The order matters: the pool has to finish first so that its answer is already queued
        // when the loop runs. The other way round, the loop could go idle too early and the answer
        // would be missed.
        core::BackgroundPool::shared().waitUntilIdle();
        core::RunLoop::main().runUntilIdle();
        return answers;
    }

    testing_support::TemporaryDirectory dir;
    PhotoAlbum album;
};

TEST_F(PhotoAlbumTest, EverySaveIsANewJpegOnlyTheUserCanRead) {
    // Width and height differ, so swapping them would show when the files are read back.
    const auto picture = gfx::Image::solid(gfx::Color::rgb(0.2, 0.4, 0.6), {30, 20});
    for (int i = 0; i < 3; ++i) {
        const auto answers = save(picture);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].has_value()) << answers[0]->message;
    }
    const auto saved = files(album.folder());
    ASSERT_EQ(saved.size(), 3u) << "three names, none overwritten";
    for (const auto& path : saved) {
        EXPECT_EQ(path.extension(), ".jpg");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also carries and leaves the permissions.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
        const auto read = gfx::Image::load(path);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ((*read)->pixelWidth(), 30);
        EXPECT_EQ((*read)->pixelHeight(), 20);
    }
    struct stat folder {};
    ASSERT_EQ(::stat(album.folder().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(PhotoAlbumTest, FailuresAreAnsweredOnceAndWriteNothing) {
    const auto picture = gfx::Image::solid(gfx::Color::white(), {4, 4});
    // A file where the album folder should be made.
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "blocked", std::string_view("x")).ok());
    // "blocked" is a regular file, so no folder can be made beneath it and the save has to fail
    // before there is a place for the photo.
    album.setFolder(dir / "blocked" / "Dorvella");
    auto answers = save(picture);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->domain, services::kPhotoAlbumErrorDomain);

    album.setFolder(dir / "album");
    answers = save(nullptr);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].has_value()) << "no picture";

    album.setFailureForTesting(core::Error{"test", 7, "refused"});
    answers = save(picture);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->code, 7);
    EXPECT_TRUE(files(dir / "album").empty());
}

// Someone who swaps the album folder the save has just made for a link to a folder of theirs: the
// save must never change that folder's mode through the link.
TEST_F(PhotoAlbumTest, AFolderSwappedInAtTheAlbumsNameKeepsItsMode) {
    const auto picture = gfx::Image::solid(gfx::Color::white(), {4, 4});
    const auto outside = dir / "outside";
    std::filesystem::create_directory(outside);
    // Set by chmod because the mode from create_directory depends on the umask. 0755 also differs
    // from the 0700 an album folder gets, so a change made through the link would be seen.
    ASSERT_EQ(::chmod(outside.c_str(), 0755), 0);
    const auto albumFolder = album.folder();
    int swapped = 0;
    for (int round = 0; round < 400; ++round) {
        std::error_code ignored;
        // After a swap this removes only the link, not the folder it points to. Each round
        // therefore starts with no album folder, and the save has to make one.
        std::filesystem::remove_all(albumFolder, ignored);
        std::atomic<bool> done{false};
        std::thread swapper([&, round] {
            const auto aside = dir / ("aside-" + std::to_string(round));
            while (!done.load()) {
                struct stat info {};
                // lstat does not follow links, so only a real directory matches. It is moved aside
                // first because a link cannot be made at a name still in use, and the round number
                // keeps each aside name free.
                if (::lstat(albumFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                    ::rename(albumFolder.c_str(), aside.c_str()) == 0) {
                    std::filesystem::create_directory_symlink(outside, albumFolder, ignored);
                    ++swapped;
                    return;
                }
            }
        });
        (void)album.writePhoto(*picture);
        // Ends the swapper's loop if it never caught the folder. Joining before the checks means
        // no swap is still under way, and it makes the plain int swapped readable here without a
        // lock.
        done = true;
        swapper.join();
        struct stat info {};
        ASSERT_EQ(::stat(outside.c_str(), &info), 0);
        ASSERT_EQ(info.st_mode & 0777, 0755u) << "round " << round << ", " << swapped << " swaps";
    }
    // If no round had a swap, the mode checks above would have passed without testing anything.
    EXPECT_GT(swapped, 0) << "the swap never came";
}

// A picture whose JPEG is tens of kilobytes: noise compresses badly.
std::shared_ptr<gfx::Image> noisyPicture() {
    auto image = gfx::Image::create(200, 150);
    // The fixed seed gives the same noise, and so the same picture, on every run.
    std::mt19937 random(7);
    // cairo needs a flush before its pixels are touched directly and mark_dirty afterwards, or it
    // may work with stale contents.
    cairo_surface_flush(image->surface());
    unsigned char* data = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    // x counts bytes, four to a pixel: bytes 3, 7, 11 and so on get 255, and the rest get the low
    // eight bits of a random number. Rows are stepped by stride, which may be larger than 200 * 4
    // = 800.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200 * 4; ++x)
            data[y * stride + x] = static_cast<unsigned char>(x % 4 == 3 ? 255 : random());
    cairo_surface_mark_dirty(image->surface());
    return image;
}

// The names a person sees in the album folder (hidden files left aside).
std::vector<std::string> shownNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& path : files(folder))
        if (path.filename().string().front() != '.')
            names.push_back(path.filename().string());
    return names;
}

// A save cut off half way (the process killed) or refused by a full disk never leaves a photo
// under its name that looks whole but is cut; the full disk is the error's cause.
TEST_F(PhotoAlbumTest, ACutOffOrRefusedSaveLeavesNoCutPhoto) {
    const auto picture = noisyPicture();
    // 8000 is twice the 4000 passed to the cut-off run, so a picture that came out too small fails
    // here instead of making that run meaningless.
    ASSERT_GT(picture->encodeJpeg(PhotoAlbum::kJpegQuality)->size(), 8000u);
    ASSERT_TRUE(core::files::createDirectories(album.folder()).ok());
    ASSERT_TRUE(testing_support::runUntilAWriteIsCutOff([&] { (void)album.writePhoto(*picture); }, 4000));
    // A killed process cannot tidy up, so a hidden leftover is allowed here. The refused save
    // further down keeps running, and there files() must find nothing at all.
    EXPECT_EQ(shownNames(album.folder()), std::vector<std::string>{}) << "killed half way";

    // 256u << 10 is 262144 bytes, a disk small enough to fill quickly.
    testing_support::ScopedTmpfs disk(256u << 10);
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk part skipped: " << disk.whyNot();
    album.setFolder(disk.path() / "album");
    // Made before the disk is filled, so that the refusal comes from writing the photo and not
    // from making its folder.
    ASSERT_TRUE(core::files::createDirectories(album.folder()).ok());
    disk.fillUp();
    const auto written = album.writePhoto(*picture);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().domain, services::kPhotoAlbumErrorDomain);
    bool diskFull = false;
    // Follows the chain of causes from the outermost error, which carries the album's own domain,
    // until there is no further cause. ENOSPC may sit at any depth.
    for (const core::Error* at = &written.error(); at != nullptr; at = at->underlying.get())
        diskFull = diskFull || at->is(core::kPosixErrorDomain, ENOSPC);
    EXPECT_TRUE(diskFull) << written.error().describe();
    EXPECT_TRUE(files(album.folder()).empty()) << "not even a hidden file is left";

    // Deleting the filler frees the space, and the same album and picture must then save, so an
    // earlier refusal does not block later saves.
    ASSERT_TRUE(core::files::removeAll(disk.path() / "filler").ok());
    ASSERT_TRUE(album.writePhoto(*picture).ok()) << "room made, it saves";
    EXPECT_EQ(shownNames(album.folder()).size(), 1u);
}

} // namespace photo_album
} // namespace
