// The leaf evaluation of board 8 by phase (pattern block, corner term, edge
// runs, wipe-outs) and the final-position scores of board 22.
#include <gtest/gtest.h>

#include "board.h"
#include "computer_turn.h"
#include "evaluation.h"
#include "game_test_support.h"
#include "pattern_weights.h"
#include "search_board_support.h"
#include "search_stack.h"
#include "square_names.h"

namespace {

// lastMoveX/lastMoveY name f3; every other entry must stay 0.
class LeafTest : public EvaluationTest {
protected:
    // Points the last move at f3, column 5 and row 2 counted from zero, so the evaluation's scores
    // land in searchScores[SQUARE_F3], the one square TearDown lets change.
    void SetUp() override
    {
        EvaluationTest::SetUp();
        lastMoveX = 5;
        lastMoveY = 2;
    }

    // The 1 written first is overwritten by the evaluation, so a value left in the entry from
    // earlier cannot pass for this call's result.
    static int Leaf(int discs)
    {
        discCount = discs;
        searchScores[SQUARE_F3][8] = 1;   // whatever was there is replaced
        EvaluateLeafBoard();
        return searchScores[SQUARE_F3][8];
    }

    static int Final(int discs)
    {
        discCount = discs;
        searchScores[SQUARE_F3][22] = 1;
        EvaluateFinalPosition();
        return searchScores[SQUARE_F3][22];
    }

    // Every cell but f3 at plies 8 and 22 must still be 0 after each test, so an evaluation that
    // wrote to another ply or square fails here.
    void TearDown() override
    {
        for (int square = 0; square < 64; square++) {
            for (int ply = 0; ply < SEARCH_PLY_COUNT; ply++) {
                if (square != SQUARE_F3 || (ply != 8 && ply != 22)) {
                    ASSERT_EQ(searchScores[square][ply], 0) << "square " << square << " ply " << ply;
                }
            }
        }
    }
};

// Black on a1 and h8, white on a8 (k = +1), h1 empty, the centre mixed;
// no corner has a run along its edges.
const char *const CORNERS_BOARD =
    "x......."
    "........"
    "........"
    "...ox..."
    "...xo..."
    "........"
    "........"
    "o......x";

struct PhaseCase {
    int discs;
    int expected;
};

TEST_F(LeafTest, PhaseChoosesTheBlockAndTheCornerTerm)
{
    SetSearchBoard(8, CORNERS_BOARD);
    // Every lookup of block b reads b + 1: the sum tells the block.
    for (int block = 0; block < 4; block++) SetReadWeights(block, std::vector<int>(PATTERN_LOOKUP_COUNT, block + 1));
    // With every lookup of block b reading b + 1, the pattern part comes to 42 × (b + 1): at 30
    // discs, 2180 = 2000 + 12 corner + 42 × 4 from block 3; at 44 discs, 2126 = 2000 + 42 × 3 with
    // no corner term. Each row holds both sides of a phase boundary: 22 and 23, 32 and 33, 40 and
    // 41.
    const PhaseCase cases[] = {
        { 6, 2042 },  { 20, 2042 }, { 22, 2042 },   // block 0, no corner term
        { 23, 2180 }, { 30, 2180 }, { 32, 2180 },   // block 3, + 12k
        { 33, 2098 }, { 35, 2098 }, { 40, 2098 },   // block 1, + 14k
        { 41, 2126 }, { 44, 2126 }, { 47, 2126 },   // block 2, edge runs only
    };
    for (const PhaseCase &c : cases) EXPECT_EQ(Leaf(c.discs), c.expected) << c.discs << " discs";
}

TEST_F(LeafTest, EmptyWeightsAndNoCornersGiveAnEvenValue)
{
    // The start position has no corners, so with empty weights 2000 is the even value in every
    // phase.
    SetSearchBoard(8, ReferencePicture(ReferenceStart()));
    for (int discs : { 6, 22, 23, 32, 33, 40, 41, 47 }) EXPECT_EQ(Leaf(discs), 2000) << discs;
    SetSearchBoard(8, CORNERS_BOARD);
    EXPECT_EQ(Leaf(30), 2012);
    EXPECT_EQ(Leaf(35), 2014);
    EXPECT_EQ(Leaf(20), 2000);
    EXPECT_EQ(Leaf(44), 2000) << "corners count only through their runs";
}

struct EdgeCase {
    const char *name;
    const char *board;
    int bonus;   // added to 2000 at 44 discs with empty weights
};

TEST_F(LeafTest, EdgeRunsFromHeldCorners)
{
    // At 44 discs with empty weights the leaf is 2000 plus the edge-run bonus alone; all-black and
    // all-white edges give 384 and -384, so the bonus turns sign with the colour that holds the
    // runs.
    const EdgeCase cases[] = {
        { "example_of_44_discs",
          "xxx....."
          "o......."
          "........"
          "...ox..."
          "...xo..."
          ".......x"
          ".......o"
          "......xo",
          6 },
        { "run_broken_by_an_empty_square",
          "xx.x...."
          "........"
          "........"
          "....o..."
          "........"
          "........"
          "........"
          "........",
          18 },
        { "empty_corner_counts_nothing",
          ".xxxxxx."
          "........"
          "........"
          "....o..."
          "........"
          "........"
          "........"
          "........",
          0 },
        { "other_colour_next_to_the_corner",
          "xoooooo."
          "o......."
          "........"
          "........"
          "........"
          "........"
          "........"
          "........",
          0 },
        { "full_row_counts_from_both_ends",
          "xxxxxxxx"
          "o......o"
          "........"
          "........"
          "........"
          "........"
          "........"
          "........",
          96 },
        { "white_run_of_six_up_to_a_black_corner",
          "ooooooox"
          "x......."
          "........"
          "........"
          "........"
          "........"
          "........"
          "........",
          -48 },
        { "all_edges_black",
          "xxxxxxxx"
          "x......x"
          "x......x"
          "x..o...x"
          "x......x"
          "x......x"
          "x......x"
          "xxxxxxxx",
          384 },
        { "all_edges_white",
          "oooooooo"
          "o......o"
          "o......o"
          "o..x...o"
          "o......o"
          "o......o"
          "o......o"
          "oooooooo",
          -384 },
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetSearchBoard(8, c.board);
        EXPECT_EQ(Leaf(44), 2000 + c.bonus);
        // AddEdgeRunBonus adds to whatever the entry holds, so from 500 it must give 500 + bonus,
        // the same amount Leaf puts over 2000.
        searchScores[SQUARE_F3][8] = 500;
        AddEdgeRunBonus();
        EXPECT_EQ(searchScores[SQUARE_F3][8], 500 + c.bonus) << "the bonus is added";
    }
}

TEST_F(LeafTest, WipeOutsReplaceTheValueInEveryPhase)
{
    const char *const blackOnly =
        "xxxxxxxx"
        "x......."
        "........"
        "...xx..."
        "...xx..."
        "........"
        "........"
        "x......x";
    // Weights of 700 on every lookup of every block; the wipe-out values below stay 3700 and 300
    // all the same, so a wipe-out replaces the pattern sum rather than adding to it.
    for (int block = 0; block < 4; block++) {
        SetSearchBoard(8, blackOnly);
        SetReadWeights(block, std::vector<int>(PATTERN_LOOKUP_COUNT, 700));
        SetSearchBoard(8, InvertedPicture(blackOnly));
        SetReadWeights(block, std::vector<int>(PATTERN_LOOKUP_COUNT, 700));
    }
    // The disc counts take both sides of every phase boundary, so the wipe-out rule is checked in
    // each phase.
    for (int discs : { 6, 22, 23, 32, 33, 40, 41, 47 }) {
        SCOPED_TRACE(discs);
        SetSearchBoard(8, blackOnly);
        EXPECT_EQ(Leaf(discs), 3700);
        SetSearchBoard(8, InvertedPicture(blackOnly));
        EXPECT_EQ(Leaf(discs), 300);
        // One disc of the other colour, on a centre, corner or inner square, is enough to lose the
        // wipe-out value.
        for (int square : { int(SQUARE_D4), int(SQUARE_H1), int(SQUARE_G7) }) {
            SetSearchBoard(8, blackOnly);
            searchBoards[square][8] = CELL_WHITE;
            EXPECT_NE(Leaf(discs), 3700) << "one white disc on " << square;
            SetSearchBoard(8, InvertedPicture(blackOnly));
            searchBoards[square][8] = CELL_BLACK;
            EXPECT_NE(Leaf(discs), 300) << "one black disc on " << square;
        }
    }
}

// A board 22 with the given numbers of discs, black first.
void SetFinalBoard(int black, int white)
{
    // Fills squares in index order: the first black squares black, the next white ones white, the
    // rest 0.
    for (int s = 0; s < 64; s++) searchBoards[s][22] = s < black ? CELL_BLACK : s < black + white ? CELL_WHITE : 0;
}

struct FinalCase {
    int black, white, discs;
    int expected;
};

TEST_F(LeafTest, FinalPositionsByWinLossOrDiscDifference)
{
    // Below 52 discs a result is scored by win or loss alone, 3900 or 100; from 52 on by 10 per
    // disc of difference around 2000, so 33 to 31 gives 2020, 0 to 40 at 55 gives 1600 and 64 to 0
    // gives 2640. A draw gives 2000 at 51 as at 52, though ScoreWinLoss alone leaves a draw's
    // entry as it was.
    const FinalCase cases[] = {
        { 33, 31, 51, 3900 }, { 33, 31, 52, 2020 }, { 32, 32, 51, 2000 }, { 32, 32, 52, 2000 },
        { 31, 33, 51, 100 },  { 31, 33, 60, 1980 }, { 0, 40, 55, 1600 },  { 0, 40, 50, 100 },
        { 40, 0, 50, 3900 },  { 64, 0, 64, 2640 },  { 0, 64, 64, 1360 },  { 1, 0, 48, 3900 },
    };
    for (const FinalCase &c : cases) {
        SetFinalBoard(c.black, c.white);
        EXPECT_EQ(Final(c.discs), c.expected) << c.black << " to " << c.white << " at " << c.discs;
    }
}

TEST_F(LeafTest, ScoresOfBoard22ReplaceOrKeepTheEntry)
{
    SetFinalBoard(20, 20);
    searchScores[SQUARE_F3][22] = 1234;
    // ScoreWinLoss writes nothing on a draw, while ScoreDiscDifference writes 2000 plus 10 per
    // disc of difference: 2000 at 20 to 20, then 2010 at 21 to 20.
    ScoreWinLoss();
    EXPECT_EQ(searchScores[SQUARE_F3][22], 1234) << "a draw leaves the entry";
    ScoreDiscDifference();
    EXPECT_EQ(searchScores[SQUARE_F3][22], 2000);
    SetFinalBoard(21, 20);
    ScoreDiscDifference();
    EXPECT_EQ(searchScores[SQUARE_F3][22], 2010);
    ScoreWinLoss();
    EXPECT_EQ(searchScores[SQUARE_F3][22], 3900);
}

}   // namespace
