/*
 * Checks that Guarded returns what it was given, keeps nonzero values out of its first raw word,
 * and reads as zero once that word is altered.
 */
#include "Module/Guarded.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(Guarded, HoldsValuesWithoutStoringThem)
{
    for (int64_t v : {int64_t(0), int64_t(1), int64_t(-7), int64_t(123456789012345), INT64_MIN, INT64_MAX})
    {
        Guarded g(v);
        EXPECT_EQ(g.get(), v);
        int64_t raw[2];
        std::memcpy(raw, &g, sizeof raw);
        // Zero is left out of the raw comparison.
        if (v != 0)
        {
            EXPECT_NE(raw[0], v);
        }
    }
    Guarded sum(40);
    sum += 2;
    EXPECT_EQ(int64_t(sum), 42);
}

TEST(Guarded, AnEditedValueReadsAsZero)
{
    Guarded g(500);
    uint64_t raw[2];
    std::memcpy(raw, &g, sizeof raw);
    raw[0] ^= 0xFF;
    // The cast to void* marks the raw overwrite of a class object as intended.
    std::memcpy(static_cast<void*>(&g), raw, sizeof raw);
    EXPECT_EQ(g.get(), 0);
}
