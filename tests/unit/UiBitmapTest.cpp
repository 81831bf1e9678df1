// The pixel store under every bitmap: copies of their own, moves that leave nothing.
#include "skin/core/UiBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

TEST(PixelStore, CopiesAreDeepAndMovesLeaveNothingBehind) {
    UiBitmap a(3, 2, 0xFF010203u);
    UiBitmap b = a;
    b.Set(0, 0, 7);
    EXPECT_EQ(a.At(0, 0), 0xFF010203u);
    EXPECT_EQ(b.At(1, 1), 0xFF010203u);
    UiBitmap c = std::move(b);
    EXPECT_TRUE(b.pixels.empty());
    EXPECT_EQ(c.At(0, 0), 7u);
    c = a;
    EXPECT_EQ(c.At(0, 0), 0xFF010203u);
    c.Resize(2, 2, 0);
    for (uint32_t p : c.pixels) EXPECT_EQ(p, 0u);
    EXPECT_EQ(c.pixels.size(), 4u);
}

}  // namespace
