// The values at the ends of the search's lines: the leaf evaluation of
// board 8 and the final-position score of board 22, from black's view.
#pragma once

enum {
    OPENING_MAX_DISCS = 22,
    MIDDLE_MAX_DISCS = 32,
    LATE_MIDDLE_MAX_DISCS = 40,
    MIDDLE_CORNER_WEIGHT = 12,
    LATE_MIDDLE_CORNER_WEIGHT = 14,
    EDGE_RUN_WEIGHT = 6,
    BLACK_WIPE_OUT_SCORE = 3700,
    WHITE_WIPE_OUT_SCORE = 300,
    WIN_LOSS_MAX_DISCS = 51,
    BLACK_WIN_SCORE = 3900,
    WHITE_WIN_SCORE = 100,
    DISC_DIFFERENCE_WEIGHT = 10,
};

void EvaluateLeafBoard();
void AddEdgeRunBonus();
void EvaluateFinalPosition();
void ScoreDiscDifference();
void ScoreWinLoss();
// What EvaluateFinalPosition stores for a board whose black discs outnumber
// the white ones by difference. As the scale is even about SCORE_EVEN, the
// same rule gives the value from either side's view by its own difference.
int FinalValueOfDifference(int difference);
