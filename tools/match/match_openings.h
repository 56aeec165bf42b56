// The openings a match starts its games from, as squares (no passes).
#pragma once

#include <cstdint>
#include <vector>

using Opening = std::vector<int>;

// `count` distinct 4-move openings drawn with the seed, spread over the
// positions' symmetry classes so that no class repeats before all appear.
std::vector<Opening> FixedOpenings(int count, uint32_t seed);

// `count` openings of minMoves..maxMoves random legal moves, none repeated
// while the draws allow it; no opening needs a pass.
std::vector<Opening> RandomOpenings(int count, int minMoves, int maxMoves, uint32_t seed);
