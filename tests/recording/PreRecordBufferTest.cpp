/*
 * Tests that PreRecordBuffer keeps at most its limit by dropping the oldest chunks, and that a
 * lowered limit trims it at once.
 */
#include "recording/PreRecordBuffer.h"

#include <gtest/gtest.h>

TEST(PreRecordBuffer, KeepsNoMoreThanTheLimitOldestDroppedFirst) {
    PreRecordBuffer buffer;
    buffer.SetLimitMs(60000);
    // 700 chunks of 100 ms are 70 s against a 60 s limit, so chunks 100 to 699 remain, one encoded
    // byte and two samples each.
    for (int i = 0; i < 700; ++i) {
        buffer.Append({100, {static_cast<uint8_t>(i % 256)}, {static_cast<int16_t>(i), 0}});
        ASSERT_LE(buffer.TotalMs(), 60000);
    }
    EXPECT_EQ(buffer.TotalMs(), 60000);
    std::vector<uint8_t> encoded;
    std::vector<int16_t> pcm;
    buffer.CopyOut(encoded, pcm);
    ASSERT_EQ(encoded.size(), 600u);
    EXPECT_EQ(pcm.front(), 100);  // chunks 0..99 were dropped
    EXPECT_EQ(pcm[pcm.size() - 2], 699);

    buffer.SetLimitMs(1000);  // a smaller limit applies at once
    EXPECT_EQ(buffer.TotalMs(), 1000);
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(buffer.TotalMs(), 0);
}
