// The values at the ends of the search's lines, from black's view: the
// leaf evaluation of board 8 by phase, and the disc count of board 22.
#include "evaluation.h"

#include "board.h"
#include "computer_turn.h"
#include "pattern_weights.h"
#include "search_stack.h"
#include "square_names.h"

enum {
    LEAF_PLY = 8,
    FINAL_PLY = 22,
    EDGE_LINE_LENGTH = 6,
};

// Each corner's two edge lines, from the square next to it toward the far
// corner, which is not part of the line.
struct CornerEdgeLines {
    int corner;
    int rowLine[EDGE_LINE_LENGTH];
    int columnLine[EDGE_LINE_LENGTH];
};

static const CornerEdgeLines CORNER_EDGE_LINES[4] = {
    { SQUARE_A1,
      { SQUARE_B1, SQUARE_C1, SQUARE_D1, SQUARE_E1, SQUARE_F1, SQUARE_G1 },
      { SQUARE_A2, SQUARE_A3, SQUARE_A4, SQUARE_A5, SQUARE_A6, SQUARE_A7 } },
    { SQUARE_A8,
      { SQUARE_B8, SQUARE_C8, SQUARE_D8, SQUARE_E8, SQUARE_F8, SQUARE_G8 },
      { SQUARE_A7, SQUARE_A6, SQUARE_A5, SQUARE_A4, SQUARE_A3, SQUARE_A2 } },
    { SQUARE_H1,
      { SQUARE_G1, SQUARE_F1, SQUARE_E1, SQUARE_D1, SQUARE_C1, SQUARE_B1 },
      { SQUARE_H2, SQUARE_H3, SQUARE_H4, SQUARE_H5, SQUARE_H6, SQUARE_H7 } },
    { SQUARE_H8,
      { SQUARE_G8, SQUARE_F8, SQUARE_E8, SQUARE_D8, SQUARE_C8, SQUARE_B8 },
      { SQUARE_H7, SQUARE_H6, SQUARE_H5, SQUARE_H4, SQUARE_H3, SQUARE_H2 } },
};

static inline int32_t &LeafEntry() { return searchScores[lastMoveX * 8 + lastMoveY][LEAF_PLY]; }

static inline int32_t &FinalEntry() { return searchScores[lastMoveX * 8 + lastMoveY][FINAL_PLY]; }

// +1 for each black corner, -1 for each white one.
static inline int CornerTerm()
{
    return searchBoards[SQUARE_A1][LEAF_PLY] + searchBoards[SQUARE_A8][LEAF_PLY] + searchBoards[SQUARE_H1][LEAF_PLY] +
           searchBoards[SQUARE_H8][LEAF_PLY];
}

// A run of L >= 1 discs of the corner's colour from its start is worth L + 2.
static inline int EdgeRunValue(const int line[EDGE_LINE_LENGTH], int colour)
{
    int run = 0;
    while (run < EDGE_LINE_LENGTH && searchBoards[line[run]][LEAF_PLY] == colour) {
        run++;
    }
    return run > 0 ? run + 2 : 0;
}

void AddEdgeRunBonus()
{
    int e = 0;
    for (const CornerEdgeLines &corner : CORNER_EDGE_LINES) {
        const int colour = searchBoards[corner.corner][LEAF_PLY];
        if (colour != CELL_EMPTY) {
            e += colour * (EdgeRunValue(corner.rowLine, colour) + EdgeRunValue(corner.columnLine, colour));
        }
    }
    LeafEntry() += EDGE_RUN_WEIGHT * e;
}

enum {
    BLACK_SEEN = 1,
    WHITE_SEEN = 2,
    BOTH_SEEN = BLACK_SEEN | WHITE_SEEN,
};

static inline int ColourSeen(int square)
{
    const int cell = searchBoards[square][LEAF_PLY];
    return cell > 0 ? BLACK_SEEN : cell < 0 ? WHITE_SEEN : 0;
}

// The value of a board 8 without one colour: BLACK_WIPE_OUT_SCORE without
// white discs (an empty board too), WHITE_WIPE_OUT_SCORE without black ones,
// SCORE_NONE once both colours are seen. The four centre squares never empty
// in play, so they are looked at first and mostly settle it.
static inline int WipeOutScore()
{
    int seen = ColourSeen(SQUARE_D4) | ColourSeen(SQUARE_D5) | ColourSeen(SQUARE_E4) | ColourSeen(SQUARE_E5);
    for (int s = 0; s < 64 && seen != BOTH_SEEN; s++) {
        seen |= ColourSeen(s);
    }
    if (!(seen & WHITE_SEEN)) {
        return BLACK_WIPE_OUT_SCORE;
    }
    if (!(seen & BLACK_SEEN)) {
        return WHITE_WIPE_OUT_SCORE;
    }
    return SCORE_NONE;
}

void EvaluateLeafBoard()
{
    int32_t &entry = LeafEntry();
    // A wipe-out value replaces every other term, so those are not formed.
    const int wipeOut = WipeOutScore();
    if (wipeOut != SCORE_NONE) {
        entry = wipeOut;
        return;
    }
    entry = SCORE_EVEN;
    if (discCount > LATE_MIDDLE_MAX_DISCS) {
        AddPatternScoreEndgame();
        AddEdgeRunBonus();
    } else if (discCount > MIDDLE_MAX_DISCS) {
        AddPatternScoreLateMiddle();
        entry += LATE_MIDDLE_CORNER_WEIGHT * CornerTerm();
    } else if (discCount <= OPENING_MAX_DISCS) {
        AddPatternScoreOpening();
    } else {
        AddPatternScoreMiddle();
        entry += MIDDLE_CORNER_WEIGHT * CornerTerm();
    }
}

// Black discs minus white discs on board 22.
static inline int FinalDiscDifference()
{
    int d = 0;
    for (int s = 0; s < 64; s++) {
        d += searchBoards[s][FINAL_PLY];
    }
    return d;
}

// A finished line's value from black's disc difference: by the difference
// itself, or while few discs are on the board by its sign alone.
static inline int DiscDifferenceValue(int d) { return DISC_DIFFERENCE_WEIGHT * d + SCORE_EVEN; }

static inline int WinLossValue(int d)
{
    if (d > 0) return BLACK_WIN_SCORE;
    if (d < 0) return WHITE_WIN_SCORE;
    return SCORE_EVEN;
}

void ScoreDiscDifference() { FinalEntry() = DiscDifferenceValue(FinalDiscDifference()); }

void ScoreWinLoss()
{
    // A draw leaves the entry as it stands.
    const int d = FinalDiscDifference();
    if (d != 0) {
        FinalEntry() = WinLossValue(d);
    }
}

int FinalValueOfDifference(int difference)
{
    return discCount > WIN_LOSS_MAX_DISCS ? DiscDifferenceValue(difference) : WinLossValue(difference);
}

void EvaluateFinalPosition()
{
    FinalEntry() = SCORE_EVEN;
    if (discCount > WIN_LOSS_MAX_DISCS) {
        ScoreDiscDifference();
    } else {
        ScoreWinLoss();
    }
}
