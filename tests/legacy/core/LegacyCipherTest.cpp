#include "legacy/core/LegacyCipher.h"

#include <gtest/gtest.h>

namespace {

// The cipher keeps one context per thread: runs that keep the padding (the head of a scan, read
// by whole blocks) and runs that strip it follow each other in any order on it.
TEST(LegacyCipher, RunsWithAndWithoutPaddingShareTheThreadsContext) {
    const core::Bytes key(32, 7);
    const core::Bytes iv(16, 3);
    const core::Bytes plain = core::bytesOf("Петров Пётр Петрович, запись 1");
    const auto sealed = legacy::LegacyCipher::encrypt(plain, key, iv);
    ASSERT_TRUE(sealed);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto blocks = legacy::LegacyCipher::decryptBlocks(*sealed, key, iv);
        ASSERT_TRUE(blocks);
        EXPECT_EQ(blocks->size(), sealed->size()) << "the padding stays with the blocks";
        EXPECT_EQ(legacy::LegacyCipher::decrypt(*sealed, key, iv), std::optional(plain));
    }
}

} // namespace
