// Search boards in and out of board pictures, and the stacks' fixture.
#include "search_board_support.h"

#include <cstring>

#include "board.h"
#include "game_state.h"
#include "game_test_support.h"
#include "pattern_weights.h"
#include "search_stack.h"

void SetSearchBoard(int ply, const std::string &picture)
{
    SetGameBoard(picture);
    // Board ply is a column of searchBoards, indexed by square then ply; the picture is parsed
    // through gameBoard, which this call overwrites.
    for (int s = 0; s < 64; s++) searchBoards[s][ply] = gameBoard[s];
}

std::string SearchBoardPicture(int ply)
{
    // Overwrites gameBoard with board ply so that the game's picture writer can be reused.
    for (int s = 0; s < 64; s++) gameBoard[s] = (int8_t)searchBoards[s][ply];
    return GameBoardPicture();
}

std::string InvertedPicture(const std::string &picture)
{
    std::string out = picture;
    // Only 'x' and 'o' are swapped; every other character stays as it is.
    for (char &c : out) c = c == 'x' ? 'o' : c == 'o' ? 'x' : c;
    return out;
}

void SetSingleDisc(int ply, int square, int colour)
{
    for (int s = 0; s < 64; s++) searchBoards[s][ply] = CELL_EMPTY;
    searchBoards[square][ply] = colour;
}

void SearchStackTest::SetUp()
{
    std::memset(searchBoards, 0, sizeof searchBoards);
    std::memset(searchScores, 0, sizeof searchScores);
    lastMoveX = 0;
    lastMoveY = 0;
    sideToMove = SIDE_BLACK;
}

void EvaluationTest::SetUp()
{
    SearchStackTest::SetUp();
    std::memset(evaluationWeights, 0, sizeof evaluationWeights);
    std::memset(rawWeightSums, 0, sizeof rawWeightSums);
}

int ReadIndex(int block, int lookup)
{
    // Block offset, then the lookup's table, then the table's centre shifted by the pattern's
    // value on the current board.
    return PHASE_BLOCK_SIZE * block + PATTERN_TABLE_SIZE * PATTERN_LOOKUPS[lookup].table + PATTERN_TABLE_CENTRE +
           PatternValue(lookup);
}

void SetReadWeights(int block, const std::vector<int> &weights)
{
    ASSERT_EQ(weights.size(), size_t(PATTERN_LOOKUP_COUNT));
    for (int i = 0; i < PATTERN_LOOKUP_COUNT; i++) evaluationWeights[ReadIndex(block, i)] = weights[size_t(i)];
    // Checked after all writes: if two lookups read one entry, the later write replaces the
    // earlier weight and the assertion fails. The message counts lookups from 1.
    for (int i = 0; i < PATTERN_LOOKUP_COUNT; i++) {
        ASSERT_EQ(evaluationWeights[ReadIndex(block, i)], weights[size_t(i)])
            << "lookup " << i + 1 << " shares an entry";
    }
}

void SetTableWeights(int block, const int byTable[9])
{
    std::vector<int> weights;
    // Weights are built in PATTERN_LOOKUPS order, so entry i belongs to lookup i. Lookups that
    // share an entry get equal weights.
    for (const PatternLookup &lookup : PATTERN_LOOKUPS) weights.push_back(byTable[lookup.table]);
    SetReadWeights(block, weights);
}
