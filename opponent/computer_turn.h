// The computer's turn: the candidate table in which the book, the search or
// a random bonus scores every square, and the move order the search walks.
#pragma once
#include "board.h"

enum {
    ILLEGAL_CANDIDATE_SCORE = -1,
    LEGAL_CANDIDATE_SCORE = 3000,
    BOOK_MAX_DISCS = 28,    // the book is consulted up to this many discs
    SEARCH_MIN_DISCS = 6,   // after a book miss, search from this many discs
    RANDOM_BONUS_MAX = 12,
    MOVE_ORDER_LENGTH = 61,   // every square that can be empty, and e5
};

// Entry i names the square (x[i], y[i]).
struct MoveOrder {
    int x[MOVE_ORDER_LENGTH];
    int y[MOVE_ORDER_LENGTH];
};

extern int candidateScores[64];   // by Board index
extern int discCount;             // discs on gameBoard when the turn started
extern int emptyCount;            // empty squares then: the length of the list order
extern MoveCode chosenMove;
extern MoveOrder moveOrder;
extern const MoveOrder INITIAL_MOVE_ORDER;

void ComputerTurn();
// The turn's tables up to the choice of book or search: chosenMove cleared,
// the candidates reset and seeded, discCount, emptyCount and moveOrder set.
void PrepareComputerTurn(Side side);
void ResetCandidateScores();
void SeedLegalCandidates(Side side);
void CountDiscs();
void PrepareMoveList();
void PickBestCandidate();
void ApplyComputerMove(Side side);
void AddRandomBonus();
