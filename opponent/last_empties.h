// The last few empty squares of a full-width end-game line valued in one
// routine, in place of the chain of levels below.
#pragma once

// On by default; tests turn it off to compare with the levels' own values.
extern bool lastEmptiesSolverOn;

enum {
    LAST_EMPTIES_SOLVED = 16,   // at most this many empty squares
};

// The value that the full-width levels from board ply down bring back for
// it, for a board with count (at most LAST_EMPTIES_SOLVED) empty squares,
// listed in squares. Board ply is played on and left as it was.
int SolveLastEmpties(int ply, const int *squares, int count);
