#include "platform/core/Uuid.h"

#include <gtest/gtest.h>
#include <openssl/rand.h>

namespace {

int failingRandomBytes(unsigned char*, int) {
    return 0;
}

int randomStatusFailed() {
    return 0;
}

// A name made with the system's random source failing.
void makeANameWithoutRandomSource() {
    static const RAND_METHOD failing = {nullptr, failingRandomBytes, nullptr,
                                        nullptr, failingRandomBytes, randomStatusFailed};
    // The only way the library offers to put a failing source in, deprecated or not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    RAND_set_rand_method(&failing);
#pragma GCC diagnostic pop
    (void)core::makeUuidString();
}

// Every name the program makes for an account, a picture or a temporary file comes from here: with
// no random source it stops and says why, rather than making a name that could be another's.
TEST(UuidDeathTest, WithoutARandomSourceTheProgramStopsAndSaysWhy) {
    EXPECT_DEATH(makeANameWithoutRandomSource(), "dorvella stops: the system random source failed");
}

TEST(Uuid, NamesAreVersionFourTextAndDiffer) {
    const std::string first = core::makeUuidString();
    EXPECT_TRUE(core::isUuidString(first)) << first;
    EXPECT_EQ(first[14], '4');
    EXPECT_NE(std::string("89AB").find(first[19]), std::string::npos) << first;
    EXPECT_NE(core::makeUuidString(), first);
}

} // namespace
