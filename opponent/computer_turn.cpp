// The computer's turn: every legal square seeded in candidateScores, then
// completed by the opening book, the search or a random bonus by the number
// of discs, and the best square played and recorded.
#include "computer_turn.h"

#include "game_state.h"
#include "kit.h"
#include "opening_book.h"
#include "root_search.h"

int candidateScores[64];
int discCount;
int emptyCount;
MoveCode chosenMove;
MoveOrder moveOrder;

// Corners first, the squares diagonally next to them last but one; e5 is
// occupied from the start and stands last. Each entry is {column, row}.
static constexpr int INITIAL_SQUARES[MOVE_ORDER_LENGTH][2] = {
    { 0, 0 }, { 7, 0 }, { 0, 7 }, { 7, 7 },   //  0- 3  a1 h1 a8 h8
    { 2, 0 }, { 5, 0 }, { 2, 7 }, { 5, 7 },   //  4- 7  c1 f1 c8 f8
    { 0, 2 }, { 0, 5 }, { 7, 2 }, { 7, 5 },   //  8-11  a3 a6 h3 h6
    { 2, 2 }, { 5, 2 }, { 2, 5 }, { 5, 5 },   // 12-15  c3 f3 c6 f6
    { 0, 3 }, { 0, 4 }, { 7, 3 }, { 7, 4 },   // 16-19  a4 a5 h4 h5
    { 3, 0 }, { 4, 0 }, { 3, 7 }, { 4, 7 },   // 20-23  d1 e1 d8 e8
    { 1, 2 }, { 1, 5 }, { 2, 1 }, { 2, 6 },   // 24-27  b3 b6 c2 c7
    { 5, 1 }, { 5, 6 }, { 6, 2 }, { 6, 5 },   // 28-31  f2 f7 g3 g6
    { 2, 3 }, { 2, 4 }, { 5, 3 }, { 5, 4 },   // 32-35  c4 c5 f4 f5
    { 3, 2 }, { 4, 2 }, { 3, 5 }, { 4, 5 },   // 36-39  d3 e3 d6 e6
    { 1, 3 }, { 1, 4 }, { 6, 3 }, { 6, 4 },   // 40-43  b4 b5 g4 g5
    { 3, 1 }, { 4, 1 }, { 3, 6 }, { 4, 6 },   // 44-47  d2 e2 d7 e7
    { 0, 1 }, { 0, 6 }, { 1, 0 }, { 1, 7 },   // 48-51  a2 a7 b1 b8
    { 6, 0 }, { 6, 7 }, { 7, 1 }, { 7, 6 },   // 52-55  g1 g8 h2 h7
    { 1, 1 }, { 1, 6 }, { 6, 1 }, { 6, 6 },   // 56-59  b2 b7 g2 g7
    { 4, 4 },                                 // 60     e5
};

// The search walks the order as two lists, columns and rows.
static constexpr MoveOrder SplitIntoLists(const int squares[MOVE_ORDER_LENGTH][2])
{
    MoveOrder order = {};
    for (int i = 0; i < MOVE_ORDER_LENGTH; i++) {
        order.x[i] = squares[i][0];
        order.y[i] = squares[i][1];
    }
    return order;
}

const MoveOrder INITIAL_MOVE_ORDER = SplitIntoLists(INITIAL_SQUARES);

void ResetCandidateScores()
{
    for (int cell = 0; cell < 64; cell++) {
        candidateScores[cell] = ILLEGAL_CANDIDATE_SCORE;
    }
}

void SeedLegalCandidates(Side side)
{
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            // The test PlayMove applies, so the chosen square is always playable.
            if (gameBoard[x * 8 + y] == CELL_EMPTY && HasFlippingDirection(x, y, side) == 1) {
                candidateScores[x * 8 + y] = LEGAL_CANDIDATE_SCORE;
            }
        }
    }
}

void CountDiscs()
{
    discCount = 0;
    for (int cell = 0; cell < 64; cell++) {
        discCount += gameBoard[cell] < 0 ? -gameBoard[cell] : gameBoard[cell];
    }
}

void PrepareMoveList()
{
    emptyCount = 0;
    for (int cell = 0; cell < 64; cell++) {
        emptyCount += gameBoard[cell] == CELL_EMPTY ? 1 : 0;
    }
    // A stable partition: squares emptied again by a take-back come forward
    // behind the empty ones, keeping the order of each group.
    MoveOrder occupied;
    int emptyEntries = 0;
    int occupiedEntries = 0;
    for (int i = 0; i < MOVE_ORDER_LENGTH; i++) {
        int x = moveOrder.x[i];
        int y = moveOrder.y[i];
        if (gameBoard[x * 8 + y] == CELL_EMPTY) {
            moveOrder.x[emptyEntries] = x;
            moveOrder.y[emptyEntries] = y;
            emptyEntries++;
        } else {
            occupied.x[occupiedEntries] = x;
            occupied.y[occupiedEntries] = y;
            occupiedEntries++;
        }
    }
    for (int i = 0; i < occupiedEntries; i++) {
        moveOrder.x[emptyEntries + i] = occupied.x[i];
        moveOrder.y[emptyEntries + i] = occupied.y[i];
    }
}

void PickBestCandidate()
{
    int best = ILLEGAL_CANDIDATE_SCORE;
    // Strictly greater: of equal scores the first in a1, a2, ..., h8 wins.
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            if (candidateScores[x * 8 + y] > best) {
                best = candidateScores[x * 8 + y];
                chosenMove = (x + 1) * 10 + (y + 1);
            }
        }
    }
}

void ApplyComputerMove(Side side)
{
    int x = chosenMove / 10 - 1;
    int y = chosenMove % 10 - 1;
    PlayMove(x, y, side);
    RecordMove(chosenMove);
}

void AddRandomBonus()
{
    for (int cell = 0; cell < 64; cell++) {
        if (candidateScores[cell] > 0) {
            candidateScores[cell] += RandomUpTo(RANDOM_BONUS_MAX);
        }
    }
}

void PrepareComputerTurn(Side side)
{
    chosenMove = 0;
    ResetCandidateScores();
    SeedLegalCandidates(side);
    CountDiscs();
    PrepareMoveList();
}

void ComputerTurn()
{
    Side side = sideToMove;
    PrepareComputerTurn(side);
    // Stays until the next redraw; the search advances it as it goes.
    DrawFormattedText(440, 320, MakeColour(25, 55, 55), " AI思考中　0％　");
    if (discCount > BOOK_MAX_DISCS) {
        SearchRoot();
    } else if (LookUpOpeningBook() == 0) {
        if (discCount >= SEARCH_MIN_DISCS) {
            SearchRoot();
        } else {
            AddRandomBonus();   // the first move of each side
        }
    }
    PickBestCandidate();
    ApplyComputerMove(side);
}
