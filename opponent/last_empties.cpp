// The last empty squares solved exactly on one board. Within the chain the
// full-width levels give every board the final value of best play to the
// game's end or to board 22, as the side to move sees it; as that value
// only grows with the final disc difference and is even about SCORE_EVEN,
// best play for the difference gives it, and a search of the difference
// with alpha-beta bounds finds the same best play as the full tree. Only
// the sign matters while wins, draws and losses are scored: the bounds are
// then -1 and +1. The moves are played in place on the board and undone,
// and only the disc difference is carried, from the view of the side to
// move: a move that turns f discs adds 2f + 1.
#include "last_empties.h"

#include "computer_turn.h"
#include "evaluation.h"
#include "game_state.h"
#include "search_levels.h"
#include "search_stack.h"

bool lastEmptiesSolverOn = true;

namespace {

enum {
    WIDEST_DIFFERENCE = 65,   // beyond any disc difference
};

int solverPly;   // the board played on

template <int COUNT>
int SolveEmpties(int colour, int difference, const int *squares, int alpha, int beta, int pliesLeft);

// Colour's best over its moves on the COUNT empty squares, for a board with
// pliesLeft plies down to board 22; false when colour has no move there.
template <int COUNT>
bool BestMove(int colour, int difference, const int *squares, int alpha, int beta, int pliesLeft, int &best)
{
    bool moved = false;
    best = -WIDEST_DIFFERENCE;
    for (int i = 0; i < COUNT; i++) {
        int32_t *turned[64];
        const int flips = PlayInPlaceAtPly(squares[i], solverPly, colour, turned);
        if (flips == 0) continue;
        searchNodeCount++;
        moved = true;
        int rest[COUNT - 1];
        for (int j = 0, n = 0; j < COUNT; j++) {
            if (j != i) rest[n++] = squares[j];
        }
        const int floor = best > alpha ? best : alpha;
        const int value =
            -SolveEmpties<COUNT - 1>(-colour, -(difference + 2 * flips + 1), rest, -beta, -floor, pliesLeft - 1);
        searchBoards[squares[i]][solverPly] = CELL_EMPTY;
        for (int k = 0; k < flips; k++) *turned[k] = -colour;
        if (value > best) {
            best = value;
            if (best >= beta) break;
        }
    }
    return moved;
}

// The value within (alpha, beta), or a bound beyond the one it passes.
template <int COUNT>
int SolveEmpties(int colour, int difference, const int *squares, int alpha, int beta, int pliesLeft)
{
    // Board 22 and a full board are valued as they stand.
    if (COUNT == 0 || pliesLeft == 0) return difference;
    if constexpr (COUNT == 1) {
        // The last square: only its flips matter, nothing is played.
        int flips = CountMoveFlipsAtPly(squares[0], solverPly, colour);
        if (flips > 0) {
            searchNodeCount++;
            return difference + 2 * flips + 1;
        }
        if (pliesLeft == 1) return difference;
        flips = CountMoveFlipsAtPly(squares[0], solverPly, -colour);
        if (flips > 0) {
            searchNodeCount++;
            return difference - 2 * flips - 1;
        }
        return difference;
    } else if constexpr (COUNT > 1) {
        int best;
        if (BestMove<COUNT>(colour, difference, squares, alpha, beta, pliesLeft, best)) return best;
        // A pass, which takes a ply; when neither side can move the game is over.
        if (pliesLeft == 1) return difference;
        if (BestMove<COUNT>(-colour, -difference, squares, -beta, -alpha, pliesLeft - 1, best)) return -best;
        return difference;
    }
    return difference;
}

template <int COUNT>
int SolveFrom(int count, int colour, int difference, const int *squares, int alpha, int beta, int pliesLeft)
{
    if (count == COUNT) return SolveEmpties<COUNT>(colour, difference, squares, alpha, beta, pliesLeft);
    if constexpr (COUNT < LAST_EMPTIES_SOLVED) {
        return SolveFrom<COUNT + 1>(count, colour, difference, squares, alpha, beta, pliesLeft);
    }
    return difference;
}

}   // namespace

int SolveLastEmpties(int ply, const int *squares, int count)
{
    solverPly = ply;
    const int colour = (sideToMove + ply) % 2 == SIDE_BLACK ? CELL_BLACK : CELL_WHITE;
    int blackLead = 0;
    for (int s = 0; s < 64; s++) blackLead += searchBoards[s][ply];
    const int bound = discCount > WIN_LOSS_MAX_DISCS ? WIDEST_DIFFERENCE : 1;
    const int difference =
        SolveFrom<0>(count, colour, colour * blackLead, squares, -bound, bound, SEARCH_PLY_COUNT - 1 - ply);
    return FinalValueOfDifference(difference);
}
