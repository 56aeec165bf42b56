// The leaf's features through the game's code: the board goes into search
// board 8, the pattern values come from PatternValue, and the fixed terms are
// what EvaluateLeafBoard adds beyond the block's pattern sum.
#include "leaf_features.h"

#include <utility>

#include "board.h"
#include "computer_turn.h"
#include "evaluation.h"
#include "search_stack.h"

namespace training {
namespace {

enum { LEAF_PLY = 8 };

// Square (row, column) under symmetry s: bit 0 mirrors the columns, bit 1
// the rows, bit 2 swaps rows and columns.
int TransformSquare(int square, int symmetry)
{
    int row = square / 8, column = square % 8;
    if (symmetry & 1) column = 7 - column;
    if (symmetry & 2) row = 7 - row;
    if (symmetry & 4) std::swap(row, column);
    return row * 8 + column;
}

// Bitboard square row * 8 + column is Board index column * 8 + row.
void PutOnLeafBoard(uint64_t black, uint64_t white)
{
    for (int square = 0; square < 64; ++square) {
        const uint64_t bit = 1ULL << square;
        const int cell = (black & bit) ? CELL_BLACK : (white & bit) ? CELL_WHITE : CELL_EMPTY;
        searchBoards[(square % 8) * 8 + square / 8][LEAF_PLY] = cell;
    }
}

int PhaseOfBlock(int block)
{
    for (int phase = 0; phase < 4; ++phase) {
        if (PHASE_BLOCKS[phase] == block) return phase;
    }
    return 0;
}

void AddPatternScoreOfBlock(int block)
{
    switch (block) {
    case 0: AddPatternScoreOpening(); break;
    case 3: AddPatternScoreMiddle(); break;
    case 1: AddPatternScoreLateMiddle(); break;
    default: AddPatternScoreEndgame(); break;
    }
}

}   // namespace

uint64_t TransformBoard(uint64_t board, int symmetry)
{
    uint64_t out = 0;
    for (; board; board &= board - 1) out |= 1ULL << TransformSquare(__builtin_ctzll(board), symmetry);
    return out;
}

LeafFeatures FeaturesOf(uint64_t black, uint64_t white, int block)
{
    LeafFeatures f;
    PutOnLeafBoard(black, white);
    for (int lookup = 0; lookup < PATTERN_LOOKUP_COUNT; ++lookup) {
        f.entries[lookup] =
            PATTERN_TABLE_SIZE * PATTERN_LOOKUPS[lookup].table + PATTERN_TABLE_CENTRE + PatternValue(lookup);
    }
    // The leaf value less the pattern sum it holds, whatever weights are loaded.
    const int savedDiscCount = discCount;
    discCount = PHASE_DISC_COUNTS[PhaseOfBlock(block)];
    lastMoveX = 0;
    lastMoveY = 0;
    int32_t &entry = searchScores[0][LEAF_PLY];
    entry = 0;
    AddPatternScoreOfBlock(block);
    const int patternSum = entry;
    EvaluateLeafBoard();
    const int leaf = entry;
    discCount = savedDiscCount;
    // No other leaf value reaches these two (the pattern sum is bounded).
    f.wipedOut = leaf == BLACK_WIPE_OUT_SCORE || leaf == WHITE_WIPE_OUT_SCORE;
    f.fixedTerms = leaf - SCORE_EVEN - patternSum;
    return f;
}

}   // namespace training
