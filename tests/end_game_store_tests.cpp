// The end-game store on its own: a value comes back for its board and ply
// within the search that stored it, and for nothing else.
#include <gtest/gtest.h>

#include "board.h"
#include "end_game_store.h"
#include "search_board_support.h"
#include "search_stack.h"

namespace {

const char *const BOARD =
    "..xxxxxx"
    "xoxxxxxx"
    "xxxxoxxx"
    "xxxooxxx"
    "xxxxxxxx"
    "xxoxxxxx"
    "x.xxxxxx"
    "xxxxxxx.";

class EndGameStoreTest : public SearchStackTest {
protected:
    void SetUp() override
    {
        SearchStackTest::SetUp();
        SetSearchBoard(12, BOARD);
        SetSearchBoard(13, BOARD);
        HashBoardAtPly(12);
        HashBoardAtPly(13);
        StartEndGameStore();
    }
};

TEST_F(EndGameStoreTest, AValueComesBackForItsBoardAndPlyInItsSearchOnly)
{
    int value = 0;
    EXPECT_FALSE(FindStoredValue(12, &value));
    StoreValue(12, 2345);
    ASSERT_TRUE(FindStoredValue(12, &value));
    EXPECT_EQ(value, 2345);
    // The same board with the same hash one ply on: the other side moves.
    EXPECT_EQ(boardHashes[13], boardHashes[12]);
    EXPECT_FALSE(FindStoredValue(13, &value));

    // A board that differs in one cell (a1) is not taken, even under the same hash.
    searchBoards[0][12] = CELL_BLACK;
    EXPECT_FALSE(FindStoredValue(12, &value));
    searchBoards[0][12] = CELL_WHITE;
    EXPECT_FALSE(FindStoredValue(12, &value));
    searchBoards[0][12] = CELL_EMPTY;
    EXPECT_TRUE(FindStoredValue(12, &value));

    // A later value for the board replaces it; the next search finds none.
    StoreValue(12, 1655);
    ASSERT_TRUE(FindStoredValue(12, &value));
    EXPECT_EQ(value, 1655);
    StartEndGameStore();
    EXPECT_FALSE(FindStoredValue(12, &value));
    EXPECT_EQ(storeProbeCount, 1u);
    EXPECT_EQ(storeHitCount, 0u);
}

}   // namespace
