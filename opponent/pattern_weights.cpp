// The pattern knowledge of the evaluation: the 42 lookups, the weight table
// read from hyoka.dat and the four pattern sums over board 8.
#include "pattern_weights.h"

#include <utility>

#include "data_file_error.h"
#include "kit.h"
#include "search_stack.h"
#include "square_names.h"

EvaluationWeights evaluationWeights;
int32_t rawWeightSums[EVALUATION_WEIGHT_COUNT];

// Table, cell count, cells most significant first. The pattern sums are
// unrolled from this table at compile time, hence constexpr.
constexpr PatternLookup PATTERN_LOOKUPS[PATTERN_LOOKUP_COUNT] = {
    /*  1 */ { 0, 5, { SQUARE_H5, SQUARE_G4, SQUARE_F3, SQUARE_E2, SQUARE_D1 } },
    /*  2 */ { 0, 5, { SQUARE_E8, SQUARE_D7, SQUARE_C6, SQUARE_B5, SQUARE_A4 } },
    /*  3 */ { 0, 5, { SQUARE_E1, SQUARE_D2, SQUARE_C3, SQUARE_B4, SQUARE_A5 } },
    /*  4 */ { 0, 5, { SQUARE_H4, SQUARE_G5, SQUARE_F6, SQUARE_E7, SQUARE_D8 } },
    /*  5 */ { 1, 6, { SQUARE_A3, SQUARE_B4, SQUARE_C5, SQUARE_D6, SQUARE_E7, SQUARE_F8 } },
    /*  6 */ { 1, 6, { SQUARE_A6, SQUARE_B5, SQUARE_C4, SQUARE_D3, SQUARE_E2, SQUARE_F1 } },
    /*  7 */ { 1, 6, { SQUARE_H3, SQUARE_G4, SQUARE_F5, SQUARE_E6, SQUARE_D7, SQUARE_C8 } },
    /*  8 */ { 1, 6, { SQUARE_H6, SQUARE_G5, SQUARE_F4, SQUARE_E3, SQUARE_D2, SQUARE_C1 } },
    /*  9 */ { 2, 7, { SQUARE_A2, SQUARE_B3, SQUARE_C4, SQUARE_D5, SQUARE_E6, SQUARE_F7, SQUARE_G8 } },
    /* 10 */ { 2, 7, { SQUARE_H7, SQUARE_G6, SQUARE_F5, SQUARE_E4, SQUARE_D3, SQUARE_C2, SQUARE_B1 } },
    /* 11 */ { 2, 7, { SQUARE_H2, SQUARE_G3, SQUARE_F4, SQUARE_E5, SQUARE_D6, SQUARE_C7, SQUARE_B8 } },
    /* 12 */ { 2, 7, { SQUARE_A7, SQUARE_B6, SQUARE_C5, SQUARE_D4, SQUARE_E3, SQUARE_F2, SQUARE_G1 } },
    /* 13 */ { 3, 8, { SQUARE_A8, SQUARE_B7, SQUARE_C6, SQUARE_D5, SQUARE_E4, SQUARE_F3, SQUARE_G2, SQUARE_H1 } },
    // h8 both first and last, a1 not read: hyoka.dat's indices were formed so.
    /* 14 */ { 3, 8, { SQUARE_H8, SQUARE_B2, SQUARE_C3, SQUARE_D4, SQUARE_E5, SQUARE_F6, SQUARE_G7, SQUARE_H8 } },
    /* 15 */ { 4, 8, { SQUARE_A5, SQUARE_B5, SQUARE_C5, SQUARE_D5, SQUARE_E5, SQUARE_F5, SQUARE_G5, SQUARE_H5 } },
    /* 16 */ { 4, 8, { SQUARE_H4, SQUARE_G4, SQUARE_F4, SQUARE_E4, SQUARE_D4, SQUARE_C4, SQUARE_B4, SQUARE_A4 } },
    /* 17 */ { 4, 8, { SQUARE_D8, SQUARE_D7, SQUARE_D6, SQUARE_D5, SQUARE_D4, SQUARE_D3, SQUARE_D2, SQUARE_D1 } },
    /* 18 */ { 4, 8, { SQUARE_E1, SQUARE_E2, SQUARE_E3, SQUARE_E4, SQUARE_E5, SQUARE_E6, SQUARE_E7, SQUARE_E8 } },
    /* 19 */ { 5, 8, { SQUARE_H3, SQUARE_G3, SQUARE_F3, SQUARE_E3, SQUARE_D3, SQUARE_C3, SQUARE_B3, SQUARE_A3 } },
    /* 20 */ { 5, 8, { SQUARE_H6, SQUARE_G6, SQUARE_F6, SQUARE_E6, SQUARE_D6, SQUARE_C6, SQUARE_B6, SQUARE_A6 } },
    /* 21 */ { 5, 8, { SQUARE_C8, SQUARE_C7, SQUARE_C6, SQUARE_C5, SQUARE_C4, SQUARE_C3, SQUARE_C2, SQUARE_C1 } },
    /* 22 */ { 5, 8, { SQUARE_F1, SQUARE_F2, SQUARE_F3, SQUARE_F4, SQUARE_F5, SQUARE_F6, SQUARE_F7, SQUARE_F8 } },
    /* 23 */ { 6, 8, { SQUARE_H2, SQUARE_G2, SQUARE_F2, SQUARE_E2, SQUARE_D2, SQUARE_C2, SQUARE_B2, SQUARE_A2 } },
    /* 24 */ { 6, 8, { SQUARE_A7, SQUARE_B7, SQUARE_C7, SQUARE_D7, SQUARE_E7, SQUARE_F7, SQUARE_G7, SQUARE_H7 } },
    /* 25 */ { 6, 8, { SQUARE_G1, SQUARE_G2, SQUARE_G3, SQUARE_G4, SQUARE_G5, SQUARE_G6, SQUARE_G7, SQUARE_G8 } },
    /* 26 */ { 6, 8, { SQUARE_B8, SQUARE_B7, SQUARE_B6, SQUARE_B5, SQUARE_B4, SQUARE_B3, SQUARE_B2, SQUARE_B1 } },
    /* 27 */ { 7, 8, { SQUARE_B2, SQUARE_G1, SQUARE_F1, SQUARE_E1, SQUARE_D1, SQUARE_C1, SQUARE_B1, SQUARE_A1 } },
    /* 28 */ { 7, 8, { SQUARE_B2, SQUARE_A7, SQUARE_A6, SQUARE_A5, SQUARE_A4, SQUARE_A3, SQUARE_A2, SQUARE_A1 } },
    /* 29 */ { 7, 8, { SQUARE_G2, SQUARE_B1, SQUARE_C1, SQUARE_D1, SQUARE_E1, SQUARE_F1, SQUARE_G1, SQUARE_H1 } },
    /* 30 */ { 7, 8, { SQUARE_G2, SQUARE_H7, SQUARE_H6, SQUARE_H5, SQUARE_H4, SQUARE_H3, SQUARE_H2, SQUARE_H1 } },
    /* 31 */ { 7, 8, { SQUARE_B7, SQUARE_G8, SQUARE_F8, SQUARE_E8, SQUARE_D8, SQUARE_C8, SQUARE_B8, SQUARE_A8 } },
    /* 32 */ { 7, 8, { SQUARE_B7, SQUARE_A2, SQUARE_A3, SQUARE_A4, SQUARE_A5, SQUARE_A6, SQUARE_A7, SQUARE_A8 } },
    /* 33 */ { 7, 8, { SQUARE_G7, SQUARE_B8, SQUARE_C8, SQUARE_D8, SQUARE_E8, SQUARE_F8, SQUARE_G8, SQUARE_H8 } },
    /* 34 */ { 7, 8, { SQUARE_G7, SQUARE_H2, SQUARE_H3, SQUARE_H4, SQUARE_H5, SQUARE_H6, SQUARE_H7, SQUARE_H8 } },
    /* 35 */ { 8, 8, { SQUARE_B3, SQUARE_A3, SQUARE_C2, SQUARE_B2, SQUARE_A2, SQUARE_C1, SQUARE_B1, SQUARE_A1 } },
    // d2 d1 first, not the block's third column: hyoka.dat's indices were formed so.
    /* 36 */ { 8, 8, { SQUARE_D2, SQUARE_D1, SQUARE_B3, SQUARE_B2, SQUARE_B1, SQUARE_A3, SQUARE_A2, SQUARE_A1 } },
    /* 37 */ { 8, 8, { SQUARE_G3, SQUARE_H3, SQUARE_F2, SQUARE_G2, SQUARE_H2, SQUARE_F1, SQUARE_G1, SQUARE_H1 } },
    /* 38 */ { 8, 8, { SQUARE_F2, SQUARE_F1, SQUARE_G3, SQUARE_G2, SQUARE_G1, SQUARE_H3, SQUARE_H2, SQUARE_H1 } },
    /* 39 */ { 8, 8, { SQUARE_B6, SQUARE_A6, SQUARE_C7, SQUARE_B7, SQUARE_A7, SQUARE_C8, SQUARE_B8, SQUARE_A8 } },
    /* 40 */ { 8, 8, { SQUARE_C7, SQUARE_C8, SQUARE_B6, SQUARE_B7, SQUARE_B8, SQUARE_A6, SQUARE_A7, SQUARE_A8 } },
    /* 41 */ { 8, 8, { SQUARE_G6, SQUARE_H6, SQUARE_F7, SQUARE_G7, SQUARE_H7, SQUARE_F8, SQUARE_G8, SQUARE_H8 } },
    /* 42 */ { 8, 8, { SQUARE_F7, SQUARE_F8, SQUARE_G6, SQUARE_G7, SQUARE_G8, SQUARE_H6, SQUARE_H7, SQUARE_H8 } },
};

enum {
    OPENING_BLOCK = 0,
    LATE_MIDDLE_BLOCK = 1,
    ENDGAME_BLOCK = 2,
    MIDDLE_BLOCK = 3,
    LEAF_PLY = 8,
};

// The cells as the digits of a balanced-ternary number, read in a loop: the
// form the tests hold the unrolled sums against.
int PatternValue(int lookup)
{
    int v = 0;
    for (int i = 0; i < PATTERN_LOOKUPS[lookup].cellCount; i++) {
        v = v * 3 + searchBoards[PATTERN_LOOKUPS[lookup].cells[i]][LEAF_PLY];
    }
    return v;
}

// Every cell a board index and every table holding as many cells as its
// width, so that each index a sum forms lies inside its table.
constexpr bool LookupsStayInTheirTables()
{
    for (const PatternLookup &lookup : PATTERN_LOOKUPS) {
        const int width = lookup.table < 3 ? 5 + lookup.table : 8;
        if (lookup.table < 0 || lookup.table > 8 || lookup.cellCount != width) {
            return false;
        }
        for (int i = 0; i < lookup.cellCount; i++) {
            if (lookup.cells[i] < 0 || lookup.cells[i] > 63) {
                return false;
            }
        }
    }
    return true;
}
static_assert(LookupsStayInTheirTables(), "a pattern lookup leaves its table");

// The sums are the search's hottest code, so each lookup is unrolled from
// PATTERN_LOOKUPS: its cells, their powers of three and its table offset
// become constants, and a cell is one load from board 8.
constexpr int PowerOfThree(int n) { return n == 0 ? 1 : 3 * PowerOfThree(n - 1); }

template <int L, int I>
constexpr int LOOKUP_CELL = PATTERN_LOOKUPS[L].cells[I];

template <int L, int I>
constexpr int LOOKUP_PLACE = PowerOfThree(PATTERN_LOOKUPS[L].cellCount - 1 - I);

// clang-format off
template <int L>
constexpr int LOOKUP_TABLE_OFFSET = PATTERN_TABLE_SIZE * PATTERN_LOOKUPS[L].table;

template <int L, int... I>
static inline int UnrolledLookupValue(std::integer_sequence<int, I...>)
{
    return ((searchBoards[LOOKUP_CELL<L, I>][LEAF_PLY] * LOOKUP_PLACE<L, I>) + ...);
}
// clang-format on

template <int L>
static inline int32_t LookupWeight(const int32_t *weights)
{
    return weights[LOOKUP_TABLE_OFFSET<L> +
                   UnrolledLookupValue<L>(std::make_integer_sequence<int, PATTERN_LOOKUPS[L].cellCount>())];
}

template <int... L>
static inline int64_t LookupWeightTotal(const int32_t *weights, std::integer_sequence<int, L...>)
{
    return (int64_t(LookupWeight<L>(weights)) + ...);
}

// Each weight of a file within the field limits lies within
// +-WEIGHT_MAGNITUDE_LIMIT, so the 42 of them need 34 bits: they are summed
// in 64 bits (a sign-extending load and an add, as cheap as 32), which is
// exact for every such file, and only the clamped total goes back to 32.
template <int BLOCK>
static inline void AddPatternScore()
{
    const int32_t *weights = evaluationWeights + PHASE_BLOCK_SIZE * BLOCK + PATTERN_TABLE_CENTRE;
    int64_t s = LookupWeightTotal(weights, std::make_integer_sequence<int, PATTERN_LOOKUP_COUNT>());
    if (s > PATTERN_CLAMP) {
        s = PATTERN_CLAMP;
    } else if (s < -PATTERN_CLAMP) {
        s = -PATTERN_CLAMP;
    }
    searchScores[lastMoveX * 8 + lastMoveY][LEAF_PLY] += (int32_t)s;
}

void AddPatternScoreOpening() { AddPatternScore<OPENING_BLOCK>(); }

void AddPatternScoreMiddle() { AddPatternScore<MIDDLE_BLOCK>(); }

void AddPatternScoreLateMiddle() { AddPatternScore<LATE_MIDDLE_BLOCK>(); }

void AddPatternScoreEndgame() { AddPatternScore<ENDGAME_BLOCK>(); }

// raw sum * 60 / (count + 10), with what lies beyond +-20 halved.
static int WeightOf(int rawSum, int count)
{
    int w = rawSum * 60 / (count + 10);
    if (w > 20) {
        w = w / 2 + 10;
    } else if (w < -20) {
        w = w / 2 - 10;
    }
    return w;
}

enum {
    FIELD_READ,
    FIELD_END_OF_FILE,
    FIELD_INVALID,
};

// A field is read as a long long and checked there, so that text beyond 32 bits
// cannot pass for a number within the limits. One that is not a number or
// lies outside its limits makes the file invalid and is never stored.
static int ReadField(FILE *file, long long low, long long high, int *value)
{
    long long field;
    const int read = fscanf(file, "%lld", &field);
    if (read == EOF) {
        return FIELD_END_OF_FILE;
    }
    if (read != 1 || field < low || field > high) {
        return FIELD_INVALID;
    }
    *value = (int)field;
    return FIELD_READ;
}

int ReadEvaluationWeights(FILE *file)
{
    for (;;) {
        int index, rawSum, count;
        int read = ReadField(file, 0, EVALUATION_WEIGHT_COUNT - 1, &index);
        if (read != FIELD_READ) {
            return read == FIELD_END_OF_FILE;
        }
        read = ReadField(file, -WEIGHT_RAW_SUM_LIMIT, WEIGHT_RAW_SUM_LIMIT, &rawSum);
        if (read != FIELD_READ) {
            return read == FIELD_END_OF_FILE;
        }
        rawWeightSums[index] = rawSum;
        read = ReadField(file, 0, WEIGHT_COUNT_LIMIT, &count);
        if (read != FIELD_READ) {
            return read == FIELD_END_OF_FILE;
        }
        evaluationWeights[index] = WeightOf(rawSum, count);
    }
}

void LoadEvaluationWeights()
{
    static const char OPEN_ERROR[] = " Error 0001 : Can not open 'hyoka.dat'";
    FILE *file = OpenRegularFile("hyoka.dat", "r");
    if (file == NULL) {
        ShowDataFileError(OPEN_ERROR);
    }
    int valid = ReadEvaluationWeights(file);
    // A read that failed ends the records as the end of the file does.
    const int readFailed = ferror(file);
    fclose(file);
    if (readFailed) {
        ShowDataFileError(OPEN_ERROR);
    }
    if (!valid) {
        ShowDataFileError(" Error 0002 : 'hyoka.dat'is invalid.");
    }
}
