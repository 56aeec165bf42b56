// The search stacks' ply primitives: legality, moves and line counts on a
// ply, the back-up of a ply's values and their turn to the root's view,
// and the moves checked against the game's rules over random positions.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "board.h"
#include "game_state.h"
#include "game_test_support.h"
#include "search_board_support.h"
#include "search_stack.h"
#include "square_names.h"

namespace {

std::set<int> LegalSquares(int ply)
{
    std::set<int> squares;
    for (int s = 0; s < 64; s++) {
        if (IsLegalAtPly(s / 8, s % 8, ply)) squares.insert(s);
    }
    return squares;
}

TEST_F(SearchStackTest, StartPositionMovesForEitherRootSide)
{
    SetSearchBoard(0, ReferencePicture(ReferenceStart()));
    SetSearchBoard(1, ReferencePicture(ReferenceStart()));
    const std::set<int> black = { SQUARE_D3, SQUARE_C4, SQUARE_F5, SQUARE_E6 };
    const std::set<int> white = { SQUARE_E3, SQUARE_F4, SQUARE_C5, SQUARE_D6 };
    sideToMove = SIDE_BLACK;
    EXPECT_EQ(LegalSquares(0), black);
    EXPECT_EQ(LegalSquares(1), white);
    sideToMove = SIDE_WHITE;
    EXPECT_EQ(LegalSquares(0), white);
    EXPECT_EQ(LegalSquares(1), black);
}

struct LineCase {
    const char *name;
    const char *row1;   // row 1, a..h; every other row empty
    int x, direction;
    int expected;
};

TEST_F(SearchStackTest, CountFlipsAlongALine)
{
    const LineCase cases[] = {
        { "run_reaches_the_edge", ".ooooooo", 0, 4, 0 },  { "six_then_own_disc", ".oooooox", 0, 4, 6 },
        { "empty_first_step", "..ox....", 0, 4, 0 },      { "own_disc_first_step", ".xox....", 0, 4, 0 },
        { "one_then_own_disc", ".ox.....", 0, 4, 1 },     { "run_broken_by_empty", ".oo.x...", 0, 4, 0 },
        { "westward_from_h1", "x.oooo..", 6, 0, 0 },      { "westward_from_g1", "xooooo..", 6, 0, 5 },
        { "off_the_board_at_once", "ox......", 0, 0, 0 },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetSearchBoard(3, std::string(c.row1) + std::string(56, '.'));
        EXPECT_EQ(CountFlipsAtPly(c.x, 0, 3, SIDE_BLACK, c.direction), c.expected);
        // The same line with the colours the other way round, for white.
        for (int s = 0; s < 64; s++) searchBoards[s][3] = -searchBoards[s][3];
        EXPECT_EQ(CountFlipsAtPly(c.x, 0, 3, SIDE_WHITE, c.direction), c.expected);
    }
}

TEST_F(SearchStackTest, OccupiedSquareIsNeverLegal)
{
    // Black on c3 would bracket d3 with e3 if c3 were empty.
    SetSearchBoard(0,
                   "........"
                   "........"
                   "..xox..."
                   "........"
                   "........"
                   "........"
                   "........"
                   "........");
    EXPECT_EQ(CountFlipsAtPly(2, 2, 0, SIDE_BLACK, 4), 1);
    EXPECT_EQ(IsLegalAtPly(2, 2, 0), 0);
    searchBoards[SQUARE_C3][0] = CELL_EMPTY;
    EXPECT_EQ(IsLegalAtPly(2, 2, 0), 1);
}

TEST_F(SearchStackTest, SquaresWithoutRoomFlipNothing)
{
    // b4 with white on a4 (one step west), c1 with white on b2 and the edge beyond.
    const char *const picture =
        "........"
        ".o......"
        "........"
        "o......."
        "........"
        "........"
        "........"
        "........";
    SetSearchBoard(0, picture);
    SetSearchBoard(1, picture);
    EXPECT_EQ(IsLegalAtPly(1, 3, 0), 0);
    EXPECT_EQ(IsLegalAtPly(2, 0, 0), 0);
    MakeMoveAtPly(1, 3, 1);
    MakeMoveAtPly(2, 0, 1);
    EXPECT_EQ(SearchBoardPicture(1), SearchBoardPicture(0)) << "no direction flips: the board is unchanged";
}

TEST_F(SearchStackTest, ThreeLineMoveForAWhiteRoot)
{
    // c3 brackets d3 (east), c4 (south) and d4 (south-east); west of it b3 leads to the edge.
    const std::string before =
        "........"
        "........"
        ".x.xo..."
        "..xx...."
        "..o.o..."
        "........"
        "........"
        "........";
    const std::string after =
        "........"
        "........"
        ".xooo..."
        "..oo...."
        "..o.o..."
        "........"
        "........"
        "........";
    sideToMove = SIDE_WHITE;
    SetSearchBoard(0, before);
    ASSERT_EQ(IsLegalAtPly(2, 2, 0), 1);
    SetSearchBoard(1, before);
    MakeMoveAtPly(2, 2, 1);
    SetSearchBoard(7, after);
    EXPECT_EQ(SearchBoardPicture(1), SearchBoardPicture(7));

    // On ply 2 the mover is black.
    SetSearchBoard(1, InvertedPicture(before));
    ASSERT_EQ(IsLegalAtPly(2, 2, 1), 1);
    SetSearchBoard(2, InvertedPicture(before));
    MakeMoveAtPly(2, 2, 2);
    SetSearchBoard(7, InvertedPicture(after));
    EXPECT_EQ(SearchBoardPicture(2), SearchBoardPicture(7));
}

TEST_F(SearchStackTest, BackUpTakesTheBestValueFromAboveAndClearsTheLowerPly)
{
    searchScores[SQUARE_A1][5] = 1500;
    searchScores[SQUARE_H8][5] = 2600;
    searchScores[SQUARE_D4][5] = -7;     // never a value: ignored, and cleared
    searchScores[SQUARE_C3][4] = 3333;   // the entry is replaced
    searchScores[SQUARE_C3][6] = 1234;   // another ply stays
    BackUpScores(2, 2, 4);
    EXPECT_EQ(searchScores[SQUARE_C3][4], 2500);
    for (int s = 0; s < 64; s++) EXPECT_EQ(searchScores[s][5], 0) << "square " << s;
    EXPECT_EQ(searchScores[SQUARE_C3][6], 1234);

    BackUpScores(2, 2, 4);
    EXPECT_EQ(searchScores[SQUARE_C3][4], 0) << "nothing below: no value";
}

TEST_F(SearchStackTest, LeafValuesTurnOnlyForAWhiteRoot)
{
    const int values[][2] = { { 3900, 100 }, { 2000, 2000 }, { 0, 0 }, { 1, 3999 }, { -3, -3 } };
    for (Side side : { SIDE_BLACK, SIDE_WHITE }) {
        for (int i = 0; i < 5; i++) searchScores[i][8] = values[i][0];
        sideToMove = side;
        ConvertLeafScoresToRootSide(8);
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(searchScores[i][8], side == SIDE_WHITE ? values[i][1] : values[i][0]) << side << " " << i;
        }
    }
}

// A random position: the start played on at random, or cells filled at random.
ReferenceBoard RandomPosition(std::mt19937 &random)
{
    ReferenceBoard board = ReferenceStart();
    if (random() % 2) {
        for (int s = 0; s < 64; s++) board.cell[s / 8][s % 8] = int(random() % 3) - 1;
        return board;
    }
    int colour = +1;
    int moves = int(random() % 60);
    for (int m = 0; m < moves; m++) {
        std::vector<int> legal;
        for (int s = 0; s < 64; s++) {
            if (ReferenceFlips(board, s / 8, s % 8, colour) > 0) legal.push_back(s);
        }
        if (!legal.empty()) {
            int s = legal[random() % legal.size()];
            ReferencePlay(board, s / 8, s % 8, colour);
        }
        colour = -colour;
    }
    return board;
}

// A random position on a random ply of the stack and of the game board,
// with a random root side; colour is the side to move on that ply.
struct PlacedPosition {
    ReferenceBoard board;
    int ply;
    int colour;
};

PlacedPosition PlaceRandomPosition(std::mt19937 &random)
{
    PlacedPosition p;
    p.board = RandomPosition(random);
    sideToMove = Side(random() % 2);
    p.ply = int(random() % 22);
    p.colour = (sideToMove + p.ply) % 2 == SIDE_BLACK ? CELL_BLACK : CELL_WHITE;
    for (int s = 0; s < 64; s++) {
        gameBoard[s] = (int8_t)p.board.cell[s / 8][s % 8];
        searchBoards[s][p.ply] = p.board.cell[s / 8][s % 8];
    }
    return p;
}

TEST_F(SearchStackTest, MovesOnEveryPlyFollowTheGameRules)
{
    std::mt19937 random(20261215);
    int movesChecked = 0;
    for (int round = 0; round < 3000; round++) {
        auto [board, ply, colour] = PlaceRandomPosition(random);
        for (int s = 0; s < 64; s++) {
            int x = s / 8, y = s % 8;
            int legal = ReferenceFlips(board, x, y, colour) > 0 ? 1 : 0;
            int gameLegal =
                gameBoard[s] == CELL_EMPTY && HasFlippingDirection(x, y, colour > 0 ? SIDE_BLACK : SIDE_WHITE);
            ASSERT_EQ(legal, gameLegal);
            ASSERT_EQ(IsLegalAtPly(x, y, ply), legal) << "round " << round << " ply " << ply << " square " << s;
            if (!legal) continue;
            // The next ply and the one after are filled with markers that must survive.
            for (int t = 0; t < 64; t++) {
                searchBoards[t][ply + 1] = searchBoards[t][ply];
                if (ply + 2 < SEARCH_PLY_COUNT) searchBoards[t][ply + 2] = 7;
            }
            MakeMoveAtPly(x, y, ply + 1);
            ReferenceBoard played = board;
            ReferencePlay(played, x, y, colour);
            for (int t = 0; t < 64; t++) {
                ASSERT_EQ(searchBoards[t][ply + 1], played.cell[t / 8][t % 8])
                    << "round " << round << " ply " << ply << " move " << s << " cell " << t;
                ASSERT_EQ(searchBoards[t][ply], board.cell[t / 8][t % 8]) << "the ply above is only read";
                if (ply + 2 < SEARCH_PLY_COUNT) {
                    ASSERT_EQ(searchBoards[t][ply + 2], 7);
                }
            }
            movesChecked++;
        }
    }
    EXPECT_GT(movesChecked, 10000);
}

// The hash of every move's board, taken on from the board above by the
// move's cells, is the one its 64 cells give; and the in-place moves of the
// end-game solver turn what the game's rules turn and are undone by their
// list of cells.
TEST_F(SearchStackTest, HashesAndInPlaceMovesFollowEveryMove)
{
    std::mt19937 random(20261216);
    int movesChecked = 0;
    for (int round = 0; round < 500; round++) {
        auto [board, ply, colour] = PlaceRandomPosition(random);
        HashBoardAtPly(ply);
        for (int s = 0; s < 64; s++) {
            int x = s / 8, y = s % 8;
            if (board.cell[x][y] != CELL_EMPTY) continue;
            int flips = ReferenceFlips(board, x, y, colour);
            ASSERT_EQ(CountMoveFlipsAtPly(s, ply, colour), flips);
            int32_t *turned[64];
            ASSERT_EQ(PlayInPlaceAtPly(s, ply, colour, turned), flips);
            ReferenceBoard played = board;
            if (flips > 0) ReferencePlay(played, x, y, colour);
            for (int t = 0; t < 64; t++) ASSERT_EQ(searchBoards[t][ply], played.cell[t / 8][t % 8]) << "cell " << t;
            if (flips == 0) continue;
            searchBoards[s][ply] = CELL_EMPTY;
            for (int k = 0; k < flips; k++) *turned[k] = -colour;
            for (int t = 0; t < 64; t++) ASSERT_EQ(searchBoards[t][ply], board.cell[t / 8][t % 8]) << "cell " << t;

            for (int t = 0; t < 64; t++) searchBoards[t][ply + 1] = searchBoards[t][ply];
            MakeMoveAtPly(x, y, ply + 1);
            HashMoveAtPly(x, y, ply + 1);
            const uint32_t kept = boardHashes[ply + 1];
            HashBoardAtPly(ply + 1);
            ASSERT_EQ(kept, boardHashes[ply + 1]) << "round " << round << " move " << s;
            ASSERT_NE(kept, boardHashes[ply]);
            movesChecked++;
        }
    }
    EXPECT_GT(movesChecked, 1000);
}

}   // namespace
