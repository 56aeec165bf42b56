// The search levels driven one at a time on prepared boards: passes, the
// game's end inside the search, the win stop, the cut-off on equality and
// the leaf's strict one, and the choice between the leaf and the end game.
#include <gtest/gtest.h>

#include <cstring>

#include "board.h"
#include "computer_turn.h"
#include "end_game_store.h"
#include "game_state.h"
#include "game_test_support.h"
#include "kit.h"
#include "last_empties.h"
#include "pattern_weights.h"
#include "search_board_support.h"
#include "search_levels.h"
#include "search_reference.h"
#include "search_stack.h"

namespace {

// Black everywhere but a white disc on b2 and a1, b1 empty: black's a1 and
// b1 each take b2, after which nobody can move.
const char *const TWO_WINNING_MOVES =
    "..xxxxxx"
    "xoxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx";

// Black everywhere but white b3 and c3 and a1, b1 empty: white's a1 and b1
// each take b2, both lines ending on white.
const char *const TWO_WHITE_MOVES =
    "..xxxxxx"
    "xxxxxxxx"
    "xooxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx";

// The same with the colours exchanged.
const char *const TWO_BLACK_MOVES =
    "..oooooo"
    "oooooooo"
    "oxxooooo"
    "oooooooo"
    "oooooooo"
    "oooooooo"
    "oooooooo"
    "oooooooo";

// Black to move has nothing; white's a1 takes b1, c1 white beyond it.
const char *const BLACK_MUST_PASS =
    ".xoxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx";

// The levels' own procedure, one at a time: without the store and the
// solver of the last empty squares, which would value the boards at once.
class SearchLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        endGameStoreOn = false;
        lastEmptiesSolverOn = false;
        KitScriptReset();
        InitialiseLibrary();
        std::memset(searchBoards, 0, sizeof searchBoards);
        std::memset(searchScores, 0, sizeof searchScores);
        std::memset(alphaBounds, 0, sizeof alphaBounds);
        RandomEvaluationWeights(0, 0);
        lastMoveX = lastMoveY = 7;
        // clang-format off
        int *moves[] = { &rootMoveX, &rootMoveY, &listIndex1, &listIndex2, &listIndex3, &listIndex4,
                         &moveX5, &moveY5, &moveX6, &moveY6, &moveX7, &moveY7, &moveX8, &moveY8,
                         &moveX9, &moveY9, &moveX10, &moveY10, &moveX11, &moveY11, &moveX12, &moveY12,
                         &moveX13, &moveY13, &moveX14, &moveY14, &moveX15, &moveY15, &moveX16, &moveY16,
                         &moveX17, &moveY17, &moveX18, &moveY18, &moveX19, &moveY19, &moveX20, &moveY20 };
        // clang-format on
        for (int *move : moves) *move = 0;
    }

    // Board ply holds the picture, as a turn with that many discs would leave
    // the list order (its empty squares in the order of INITIAL_MOVE_ORDER).
    void Prepare(int ply, const char *picture, Side root, int discs)
    {
        SetGameBoard(picture);
        SetSearchBoard(ply, picture);
        sideToMove = root;
        moveOrder = INITIAL_MOVE_ORDER;
        PrepareMoveList();
        PrepareSearchLevels();
        discCount = discs;
    }

    void TearDown() override
    {
        endGameStoreOn = true;
        lastEmptiesSolverOn = true;
    }

    static int LastMove() { return lastMoveX * 8 + lastMoveY; }

    // The ply below level `ply` is clean again after every level.
    static void ExpectPlyClear(int ply)
    {
        for (int s = 0; s < 64; s++) EXPECT_EQ(searchScores[s][ply], 0) << "square " << s << " ply " << ply;
    }
};

constexpr int A1 = 0, B1 = 8;

// Nobody can move: 62 black discs, a1 and b1 empty.
const char *const FINISHED =
    "..xxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx"
    "xxxxxxxx";

ReferenceBoard BoardAtPly(int ply)
{
    ReferenceBoard board;
    for (int s = 0; s < 64; s++) board.cell[s / 8][s % 8] = searchBoards[s][ply];
    return board;
}

TEST_F(SearchLevelTest, APassHandsTheBoardDownAndTurnsTheValueBelow)
{
    // Level 20, black to move, passes; white's a1 on board 21 leaves 61 black and
    // 3 white discs: 2580 for black on board 22, 1420 for white on board 21.
    Prepare(20, BLACK_MUST_PASS, SIDE_BLACK, 52);
    moveX19 = 2;
    moveY19 = 5;
    SearchLevel20();
    EXPECT_EQ(SearchBoardPicture(21), SearchBoardPicture(20));
    EXPECT_EQ(searchScores[2 * 8 + 5][20], 4000 - 1420);
    EXPECT_EQ(LastMove(), A1);
    EXPECT_EQ(moveX20 * 8 + moveY20, A1);   // a pass names a1
    ExpectPlyClear(21);

    // The leaf level passes to the evaluation: for a white root the value of
    // board 7 (black to move there) is the leaf value from black's view.
    SetUp();
    RandomEvaluationWeights(7, 40);
    Prepare(7, BLACK_MUST_PASS, SIDE_WHITE, 40);
    int blackView = ReferenceLeafValue(BoardAtPly(7));
    ASSERT_NE(blackView, 2000);
    moveX6 = 4;
    moveY6 = 1;
    SearchLevel7Leaf();
    EXPECT_EQ(searchScores[4 * 8 + 1][7], blackView);
    ExpectPlyClear(8);
}

TEST_F(SearchLevelTest, WhenNeitherSideCanMoveEveryLevelPassesToTheLastBoard)
{
    // 2620 for black at board 22, turned once per ply on the way up to board 15.
    for (Side root : { SIDE_BLACK, SIDE_WHITE }) {
        SetUp();
        Prepare(15, FINISHED, root, 52);
        moveX14 = 3;
        moveY14 = 3;
        SearchLevel15();
        EXPECT_EQ(SearchBoardPicture(22), SearchBoardPicture(15));
        // White moves on board 15 for a black root, black for a white one.
        EXPECT_EQ(searchScores[3 * 8 + 3][15], root == SIDE_BLACK ? 4000 - 2620 : 2620);
        ExpectPlyClear(16);
    }

    // In the normal search the leaf values the finished board: a black
    // wipe-out is 3700 for black, so 300 for white to move on board 5.
    SetUp();
    Prepare(5, FINISHED, SIDE_BLACK, 40);
    listIndex4 = 1;   // b1, the second empty square of the list
    SearchLevel5();
    EXPECT_EQ(SearchBoardPicture(8), SearchBoardPicture(5));
    EXPECT_EQ(searchScores[B1][5], 300);
    ExpectPlyClear(6);
}

TEST_F(SearchLevelTest, AWinningChildEndsTheLoopOnLevelsSevenToTenOnly)
{
    // Black's a1 wins (51 discs: 3900, the child's value 100): level 10 tries
    // no further move, so the last move made is still a1.
    Prepare(10, TWO_WINNING_MOVES, SIDE_BLACK, 51);
    SearchLevel10();
    EXPECT_EQ(LastMove(), A1);
    EXPECT_EQ(searchScores[0][10], 3900);

    // Level 11 searches full width: black to move there for a white root.
    SetUp();
    Prepare(11, TWO_WINNING_MOVES, SIDE_WHITE, 51);
    SearchLevel11();
    EXPECT_EQ(LastMove(), B1);
    EXPECT_EQ(searchScores[0][11], 3900);

    // From 52 discs a win is worth 2000 plus the difference: no win stop.
    SetUp();
    Prepare(10, TWO_WINNING_MOVES, SIDE_BLACK, 52);
    SearchLevel10();
    EXPECT_EQ(LastMove(), B1);
    EXPECT_EQ(searchScores[0][10], 2630);
}

TEST_F(SearchLevelTest, AChildOfThreeHundredIsNoWin)
{
    // Black's a1 leaves white without discs: the leaf's 3700 is 300 for white
    // on board 7. 300 is not below the limit, so level 6 goes on to b1.
    Prepare(6, TWO_WINNING_MOVES, SIDE_BLACK, 40);
    SearchLevel6();
    EXPECT_EQ(LastMove(), B1);
    EXPECT_EQ(searchScores[0][6], 3700);
    ExpectPlyClear(7);
}

TEST_F(SearchLevelTest, ACutOffOnEqualityAboveTheLeafButNotOnIt)
{
    struct Case {
        const char *name;
        int level;
        int bound;   // the alphaBounds entry the level compares with
        int child;   // the first child's value from the level's view
        Side root;
        int discs;
        const char *picture;
        void (*run)();
    };
    // Level 9 for a white root: black moves, board 22 is 2630 for black, 1370 for white.
    const Case cases[] = {
        { "level 6", 6, 5, 300, SIDE_BLACK, 40, TWO_WINNING_MOVES, SearchLevel6 },
        { "level 9", 9, 8, 1370, SIDE_WHITE, 52, TWO_WINNING_MOVES, SearchLevel9 },
    };
    for (const Case &c : cases) {
        for (int offset : { 0, -1 }) {
            SetUp();
            Prepare(c.level, c.picture, c.root, c.discs);
            alphaBounds[c.bound] = c.child + offset;
            c.run();
            // Equal to the bound: cut after a1; one below it: b1 is tried too.
            EXPECT_EQ(LastMove(), offset == 0 ? A1 : B1) << c.name << " offset " << offset;
        }
    }

    // The leaf: white's a1 and b1 on board 7, leaf values from black's view.
    for (int offset : { 0, 1 }) {
        SetUp();
        RandomEvaluationWeights(3, 40);
        Prepare(7, TWO_WHITE_MOVES, SIDE_BLACK, 44);
        ReferenceBoard afterA1 = BoardAtPly(7);
        ReferencePlay(afterA1, 0, 0, -1);
        alphaBounds[6] = ReferenceLeafValue(afterA1) + offset;
        SearchLevel7Leaf();
        // Only a child below the bound ends the leaf's loop.
        EXPECT_EQ(LastMove(), offset == 0 ? B1 : A1) << "leaf offset " << offset;
        ExpectPlyClear(8);
    }
}

TEST_F(SearchLevelTest, TheLeafCutsOnTheComputersViewOfAWhiteRoot)
{
    // White computer: black moves on board 7 and the leaf values, turned,
    // are white's. The bound is compared with the turned value.
    RandomEvaluationWeights(5, 40);
    Prepare(7, TWO_BLACK_MOVES, SIDE_WHITE, 44);
    ReferenceBoard afterA1 = BoardAtPly(7);
    ReferencePlay(afterA1, 0, 0, +1);
    int blackView = ReferenceLeafValue(afterA1);
    ASSERT_NE(blackView, 2000);
    for (int offset : { 0, 1 }) {
        SetUp();
        RandomEvaluationWeights(5, 40);
        Prepare(7, TWO_BLACK_MOVES, SIDE_WHITE, 44);
        alphaBounds[6] = 4000 - blackView + offset;
        SearchLevel7Leaf();
        EXPECT_EQ(LastMove(), offset == 0 ? B1 : A1) << "offset " << offset;
    }
}

TEST_F(SearchLevelTest, FortySevenDiscsValueLeavesFortyEightPlayToTheEnd)
{
    for (int discs : { 47, 48 }) {
        SetUp();
        Prepare(6, TWO_WINNING_MOVES, SIDE_BLACK, discs);
        for (int s = 0; s < 64; s++) searchBoards[s][22] = 9;
        SearchLevel6();
        if (discs == 47) {
            EXPECT_EQ(searchBoards[0][22], 9);     // the end-game chain never ran
            EXPECT_EQ(searchScores[0][6], 3700);   // the leaf's wipe-out value
        } else {
            EXPECT_EQ(searchBoards[0][22], CELL_BLACK);
            EXPECT_EQ(searchScores[0][6], 3900);   // a win at the game's end
        }
    }
}

// The solver of the last empty squares gives a full-width level the value
// its own chain gives, also where the chain stops at board 22 with empty
// squares left, and with passes on the way: positions with six to nine
// empty squares, on plies from 11 to 21, for either root.
TEST_F(SearchLevelTest, TheLastEmptiesSolverValuesABoardAsTheLevelsBelowIt)
{
    using Level = void (*)();
    const Level levels[] = { SearchLevel11, SearchLevel12, SearchLevel13, SearchLevel14, SearchLevel15, SearchLevel16,
                             SearchLevel17, SearchLevel18, SearchLevel19, SearchLevel20, SearchLevel21 };
    int compared = 0, cutAtBoard22 = 0;
    for (unsigned seed = 1; seed <= 8; seed++) {
        ReferenceBoard board;
        int colour, counter;
        const int discs = 55 + (int)(seed % 4);
        if (!ReferencePositionAt(seed, discs, board, colour, counter)) continue;
        for (int ply = 11; ply <= 21; ply += 2 + (int)(seed % 2)) {
            // The root side is the one whose turn it is on board ply.
            const Side root = Side(((colour > 0 ? SIDE_BLACK : SIDE_WHITE) + ply) % 2);
            int values[2];
            for (bool solver : { false, true }) {
                SetUp();
                lastEmptiesSolverOn = solver;
                // Wins and losses only, or the disc difference.
                Prepare(ply, ReferencePicture(board).c_str(), root, seed % 2 ? discs : 50);
                levels[ply - 11]();
                values[solver] = searchScores[A1][ply];   // every current move is a1

                ExpectPlyClear(ply + 1);
            }
            EXPECT_EQ(values[1], values[0]) << "seed " << seed << " ply " << ply << "\n" << ReferencePicture(board);
            compared++;
            if (64 - discs > SEARCH_PLY_COUNT - 1 - ply) cutAtBoard22++;
        }
    }
    EXPECT_GT(compared, 20);
    EXPECT_GT(cutAtBoard22, 5);
}

}   // namespace
