// The pattern knowledge of the evaluation: the weight table read from
// hyoka.dat and the four pattern sums, one per block of the table.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
    EVALUATION_WEIGHT_COUNT = 239050,
    PHASE_BLOCK_SIZE = 60000,
    PATTERN_TABLE_SIZE = 6561,     // 3^8
    PATTERN_TABLE_CENTRE = 3280,   // the entry of pattern value 0
    PATTERN_CLAMP = 1000,
    PATTERN_LOOKUP_COUNT = 42,
    PATTERN_MAX_CELLS = 8,
    // The limits of a record's fields in hyoka.dat: raw sum * 60 and
    // count + 10 stay within 32 bits, so every weight lies within
    // +-WEIGHT_MAGNITUDE_LIMIT (214748364 halved, plus 10).
    WEIGHT_RAW_SUM_LIMIT = 35791394,
    WEIGHT_COUNT_LIMIT = 2147483637,
    WEIGHT_MAGNITUDE_LIMIT = 107374192,
};

typedef int32_t EvaluationWeights[EVALUATION_WEIGHT_COUNT];

// One lookup: its table and its cells as Board indices, most significant first.
struct PatternLookup {
    int table;
    int cellCount;
    int cells[PATTERN_MAX_CELLS];
};

extern EvaluationWeights evaluationWeights;
extern int32_t rawWeightSums[EVALUATION_WEIGHT_COUNT];
extern const PatternLookup PATTERN_LOOKUPS[PATTERN_LOOKUP_COUNT];

void AddPatternScoreOpening();      // block 0
void AddPatternScoreMiddle();       // block 3
void AddPatternScoreLateMiddle();   // block 1
void AddPatternScoreEndgame();      // block 2
void LoadEvaluationWeights();

// The value of lookup 0..41 on board 8.
int PatternValue(int lookup);
// Reads the records of an open weight file into the tables: 1 once the file
// has ended, 0 at the first record that is not valid.
int ReadEvaluationWeights(FILE *file);
