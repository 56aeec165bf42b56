// The opening book: the symmetry fixed by the first move, the recording of
// every move into moveHistory, and the book table read from josekiconvert.dat.
#pragma once
#include "board.h"
#include "move_history.h"

enum {
    SYMMETRY_UNSET = 0,   // no move recorded yet
    SYMMETRY_F5 = 1,      // first move f5: codes kept
    SYMMETRY_E6 = 2,      // e6: mirrored in the a1-h8 diagonal
    SYMMETRY_D3 = 3,      // d3: mirrored in the a8-h1 diagonal
    SYMMETRY_C4 = 4,      // c4: half turn about the centre
    BOOK_CANDIDATE_SCORE = 2000,
};

extern int bookSymmetry;
extern BookRecord bookRecords[BOOK_CAPACITY];
extern int bookRecordCount;   // 1 at start: the slot after the last record is examined too

void RecordMove(MoveCode code);
int LookUpOpeningBook();
void LoadOpeningBook();
