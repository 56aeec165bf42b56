// The shuffle of the record table: which draws it makes from the kit's
// generator, and that each record keeps its read number.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "book_table.h"
#include "kit.h"
#include "kit_script.h"

namespace {

// Fills the table with n reads whose reply and word 0 tell them apart.
void FillReads(int32_t n)
{
    ClearBookRecords();
    for (int32_t k = 0; k < n; k++) {
        lineRecords[k].reply = 11 + k % 8;
        lineRecords[k].history.words[0] = 6500 + k;
        lineNumbers[k] = k + 1;
    }
    lineCount = n;
}

// The generator's next value after the given number of draws of RandomUpTo(n) from the seed.
int NextAfterDraws(uint32_t seed, int draws, int n)
{
    KitScriptSetSeed(seed);
    for (int k = 0; k < draws; k++) RandomUpTo(n);
    return RandomUpTo(1000000);
}

TEST(BookShuffle, NoReadOrOneReadDrawsNothing)
{
    for (int32_t n : { 0, 1 }) {
        SCOPED_TRACE(n);
        KitScriptReset();
        FillReads(n);
        KitScriptSetSeed(7);
        ShuffleBookRecords();
        const int next = RandomUpTo(1000000);
        EXPECT_EQ(next, NextAfterDraws(7, 0, 1)) << "the generator was not drawn from";
        if (n == 1) {
            EXPECT_EQ(lineRecords[0].history.words[0], 6500);
            EXPECT_EQ(lineNumbers[0], 1);
        }
        EXPECT_EQ(lineRecords[n].reply, 0);
    }
}

TEST(BookShuffle, SwapsEachStepWithAPartnerFromAllReads)
{
    const int32_t n = 9;
    bool lastReadMoved = false;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        KitScriptReset();
        FillReads(n);
        KitScriptSetSeed(seed);
        ShuffleBookRecords();
        const int next = RandomUpTo(1000000);
        EXPECT_EQ(next, NextAfterDraws(seed, n - 1, n - 1)) << "n - 1 draws over 0..n-1";

        // The same draws applied to the read numbers in step order.
        std::vector<int32_t> order;
        for (int32_t k = 0; k < n; k++) order.push_back(k + 1);
        KitScriptSetSeed(seed);
        for (int32_t step = 0; step < n - 1; step++) std::swap(order[size_t(step)], order[size_t(RandomUpTo(n - 1))]);

        for (int32_t k = 0; k < n; k++) {
            EXPECT_EQ(lineNumbers[k], order[size_t(k)]) << "position " << k;
            const int32_t read = lineNumbers[k] - 1;
            EXPECT_EQ(lineRecords[k].history.words[0], 6500 + read) << "the record moved with its read number";
            EXPECT_EQ(lineRecords[k].reply, 11 + read % 8);
        }
        EXPECT_EQ(lineRecords[n].reply, 0) << "the zero record behind the reads stays";
        EXPECT_EQ(lineNumbers[n], 0);
        lastReadMoved = lastReadMoved || lineNumbers[n - 1] != n;
    }
    EXPECT_TRUE(lastReadMoved) << "the last read is drawn as a partner too";
}

}   // namespace
