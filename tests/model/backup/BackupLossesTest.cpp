#include "model/backup/BackupLosses.h"

#include "foundation/core/LocalizedStrings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using model::BackupLosses;
using Json = nlohmann::json;

const std::string kA = "AAAAAAAA-0000-4000-8000-000000000001";
const std::string kB = "BBBBBBBB-0000-4000-8000-000000000002";
const std::string kC = "CCCCCCCC-0000-4000-8000-000000000003";
const std::string kD = "DDDDDDDD-0000-4000-8000-000000000004";
const std::string kE = "EEEEEEEE-0000-4000-8000-000000000005";

Json entry(const std::string& uid, Json object) {
    return {{"ref", {{"uid", uid}}}, {"object", std::move(object)}};
}

Json image(const std::string& uid) {
    return {{"uid", uid}};
}

// A store's data as the account writes it: a named passport with two scans, an unnamed notes
// document whose holder has a photograph, and a folder with its picture.
Json store() {
    return {
        {"scans", {entry("s1", {{"image", image(kA)}}), entry("s2", {{"image", image(kB)}})}},
        {"documents",
         {entry("d1", {{"type", 110}, {"name", "Паспорт мамы"}, {"scans", {image("s1"), image("s2")}}}),
          entry("d2", {{"type", 1}, {"person", {{"photo", image(kC)}}}})}},
        {"folders", {entry("f1", {{"name", "Семья"}, {"image", image(kD)}})}},
    };
}

// Each picture is told by what a person sees: the document's name, else its type's, and the place.
TEST(BackupLosses, EachPictureIsToldByItsDocumentAndPlace) {
    using Role = BackupLosses::Role;
    ASSERT_FALSE(LocalizedStringForKey("document.attribute.notes.1").empty());
    const auto losses = BackupLosses::describe(store(), {kA, kB, kC, kD, kE});
    const std::vector<BackupLosses::Loss> expected{
        {kA, "Паспорт мамы", Role::Scan, 1},
        {kB, "Паспорт мамы", Role::Scan, 2},
        {kC, LocalizedStringForKey("document.attribute.notes.1"), Role::Photo, 0},
        {kD, "Семья", Role::FolderImage, 0},
        {kE, "", Role::Unplaced, 0},
    };
    EXPECT_EQ(losses, expected);
    EXPECT_EQ(BackupLosses::describe(store(), {kB}), std::vector<BackupLosses::Loss>{expected[1]})
        << "only the pictures asked about";
}

TEST(BackupLosses, TheyTravelInAnErrorAndBackWhole) {
    const auto losses = BackupLosses::describe(store(), {kB, kD});
    core::Error error("DErrorDomain", 6, "lost");
    BackupLosses::attach(error, losses);
    EXPECT_EQ(BackupLosses::of(error), losses);
    EXPECT_EQ(BackupLosses::picturesOf(error), (std::set<std::string>{kB, kD}));
    EXPECT_TRUE(BackupLosses::of(core::Error("DErrorDomain", 6, "none")).empty());
}

} // namespace
