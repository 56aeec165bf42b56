// What the game's leaf evaluation reads from a board, formed by the game's
// own code: the 42 pattern-table entries and the terms fixed by the rules.
#pragma once

#include <cstdint>

#include "pattern_weights.h"

namespace training {

// The weight blocks in the order of their phases (opening, middle, late
// middle, endgame), and a root disc count of each phase.
constexpr int PHASE_BLOCKS[4] = { 0, 3, 1, 2 };
constexpr int PHASE_DISC_COUNTS[4] = { 22, 32, 40, 47 };

// The 8 symmetries of the board as maps of bitboard squares.
uint64_t TransformBoard(uint64_t board, int symmetry);

struct LeafFeatures {
    // Entries within a block: 6561 * table + 3280 + pattern value, one per lookup.
    int entries[PATTERN_LOOKUP_COUNT];
    // What the leaf evaluation adds beside the pattern sum (corner term or
    // edge runs), on the score scale; meaningless when wipedOut.
    int fixedTerms;
    bool wipedOut;   // the evaluation gives a fixed value, no pattern sum
};

// The features of a board (bitboards of black and white discs) as the leaf
// evaluation of the phase whose weight block is `block` sees them.
LeafFeatures FeaturesOf(uint64_t black, uint64_t white, int block);

}   // namespace training
