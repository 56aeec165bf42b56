// The search below the root. Every level runs one procedure: take its bound,
// look for a legal move, pass or try its moves with the win stop, the
// cut-off and the bound update, and back the values up under the move of the
// level above. What differs from level to level is the table LEVELS; each
// named routine runs its own row, so the chain calls down level by level and
// no routine calls itself.
#include "search_levels.h"

#include "computer_turn.h"
#include "end_game_store.h"
#include "evaluation.h"
#include "game_state.h"
#include "kit.h"
#include "last_empties.h"
#include "root_search.h"
#include "search_stack.h"

int alphaBounds[ALPHA_BOUND_COUNT];

int rootMoveX, rootMoveY;
int listIndex1, listIndex2, listIndex3, listIndex4;
int moveX5, moveY5, moveX6, moveY6, moveX7, moveY7, moveX8, moveY8;
int moveX9, moveY9, moveX10, moveY10, moveX11, moveY11, moveX12, moveY12;
int moveX13, moveY13, moveX14, moveY14, moveX15, moveY15, moveX16, moveY16;
int moveX17, moveY17, moveX18, moveY18, moveX19, moveY19, moveX20, moveY20;

uint32_t searchNodeCount;

namespace {

enum Order { LIST, X_MAJOR };

enum Bound {
    BOUND_NONE,      // the level keeps no bound
    BOUND_ZERO,      // alphaBounds[ply] = 0
    BOUND_INHERIT,   // alphaBounds[ply] = alphaBounds[ply - 2]
};

enum Stop {
    STOP_WIN_OR_CUT,    // 0 < s < 300, or alphaBounds[ply - 1] >= s
    STOP_BELOW_BOUND,   // alphaBounds[6] > s, s from the computer's view
    STOP_NEVER,         // full width
};

enum Below {
    CALL_NEXT_LEVEL,
    CALL_LEAF_OR_END_GAME,   // by discCount against END_GAME_DISC_COUNT
    EVALUATE_LEAF,
    EVALUATE_FINAL,
};

// The current move of a level, where the level below stores its result:
// a list position, a square, or nothing the others read.
struct MoveHolder {
    int *listIndex;   // list levels
    int *x, *y;       // X-major levels and the root
};

constexpr MoveHolder ROOT_MOVE = { nullptr, &rootMoveX, &rootMoveY };
constexpr MoveHolder LIST_1 = { &listIndex1, nullptr, nullptr };
constexpr MoveHolder LIST_2 = { &listIndex2, nullptr, nullptr };
constexpr MoveHolder LIST_3 = { &listIndex3, nullptr, nullptr };
constexpr MoveHolder LIST_4 = { &listIndex4, nullptr, nullptr };
constexpr MoveHolder MOVE_5 = { nullptr, &moveX5, &moveY5 };
constexpr MoveHolder MOVE_6 = { nullptr, &moveX6, &moveY6 };
constexpr MoveHolder MOVE_7 = { nullptr, &moveX7, &moveY7 };
constexpr MoveHolder MOVE_8 = { nullptr, &moveX8, &moveY8 };
constexpr MoveHolder MOVE_9 = { nullptr, &moveX9, &moveY9 };
constexpr MoveHolder MOVE_10 = { nullptr, &moveX10, &moveY10 };
constexpr MoveHolder MOVE_11 = { nullptr, &moveX11, &moveY11 };
constexpr MoveHolder MOVE_12 = { nullptr, &moveX12, &moveY12 };
constexpr MoveHolder MOVE_13 = { nullptr, &moveX13, &moveY13 };
constexpr MoveHolder MOVE_14 = { nullptr, &moveX14, &moveY14 };
constexpr MoveHolder MOVE_15 = { nullptr, &moveX15, &moveY15 };
constexpr MoveHolder MOVE_16 = { nullptr, &moveX16, &moveY16 };
constexpr MoveHolder MOVE_17 = { nullptr, &moveX17, &moveY17 };
constexpr MoveHolder MOVE_18 = { nullptr, &moveX18, &moveY18 };
constexpr MoveHolder MOVE_19 = { nullptr, &moveX19, &moveY19 };
constexpr MoveHolder MOVE_20 = { nullptr, &moveX20, &moveY20 };
constexpr MoveHolder PRIVATE = { nullptr, nullptr, nullptr };

struct LevelRow {
    int ply;        // the board the level searches
    Order scan;     // existence scan
    Order loop;     // move loop
    Bound bound;    // bound on entry
    Stop stop;      // when the loop ends after a child
    int cutBound;   // the alphaBounds entry of the cut-off
    bool update;    // bound update after a move that did not stop
    Below below;
    void (*next)();     // CALL_NEXT_LEVEL: the level below
    MoveHolder own;     // this level's current move
    MoveHolder store;   // where its result is stored: the current move above
    bool stored;        // its values go into the end-game store
};

// One row per level, in the shape of the tables that define them.
// clang-format off
constexpr LevelRow LEVELS[] = {
//    ply scan     loop     bound on entry  loop ends after s    cut  update below                  next          own       stores at stored
    {  1, LIST,    LIST,    BOUND_ZERO,     STOP_WIN_OR_CUT,     0,  true,  CALL_NEXT_LEVEL,       SearchLevel2,  LIST_1,   ROOT_MOVE, false },
    {  2, LIST,    LIST,    BOUND_INHERIT,  STOP_WIN_OR_CUT,     1,  true,  CALL_NEXT_LEVEL,       SearchLevel3,  LIST_2,   LIST_1,   false },
    {  3, LIST,    LIST,    BOUND_INHERIT,  STOP_WIN_OR_CUT,     2,  true,  CALL_NEXT_LEVEL,       SearchLevel4,  LIST_3,   LIST_2,   false },
    {  4, LIST,    LIST,    BOUND_INHERIT,  STOP_WIN_OR_CUT,     3,  true,  CALL_NEXT_LEVEL,       SearchLevel5,  LIST_4,   LIST_3,   false },
    {  5, X_MAJOR, X_MAJOR, BOUND_INHERIT,  STOP_WIN_OR_CUT,     4,  true,  CALL_NEXT_LEVEL,       SearchLevel6,  MOVE_5,   LIST_4,   false },
    {  6, X_MAJOR, X_MAJOR, BOUND_INHERIT,  STOP_WIN_OR_CUT,     5,  true,  CALL_LEAF_OR_END_GAME, nullptr,       MOVE_6,   MOVE_5,   false },
    {  7, LIST,    LIST,    BOUND_NONE,     STOP_BELOW_BOUND,    6,  false, EVALUATE_LEAF,         nullptr,       PRIVATE,  MOVE_6,   false },
    {  7, X_MAJOR, X_MAJOR, BOUND_INHERIT,  STOP_WIN_OR_CUT,     6,  true,  CALL_NEXT_LEVEL,       SearchLevel8,  MOVE_7,   MOVE_6,   false },
    {  8, X_MAJOR, X_MAJOR, BOUND_INHERIT,  STOP_WIN_OR_CUT,     7,  true,  CALL_NEXT_LEVEL,       SearchLevel9,  MOVE_8,   MOVE_7,   false },
    {  9, X_MAJOR, X_MAJOR, BOUND_INHERIT,  STOP_WIN_OR_CUT,     8,  true,  CALL_NEXT_LEVEL,       SearchLevel10, MOVE_9,   MOVE_8,   false },
    { 10, X_MAJOR, X_MAJOR, BOUND_NONE,     STOP_WIN_OR_CUT,     9,  false, CALL_NEXT_LEVEL,       SearchLevel11, MOVE_10,  MOVE_9,   false },
    { 11, X_MAJOR, X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel12, MOVE_11,  MOVE_10,  true  },
    { 12, X_MAJOR, X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel13, MOVE_12,  MOVE_11,  false },
    { 13, X_MAJOR, X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel14, MOVE_13,  MOVE_12,  false },
    { 14, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel15, MOVE_14,  MOVE_13,  false },
    { 15, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel16, MOVE_15,  MOVE_14,  false },
    { 16, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel17, MOVE_16,  MOVE_15,  false },
    { 17, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel18, MOVE_17,  MOVE_16,  false },
    { 18, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel19, MOVE_18,  MOVE_17,  false },
    { 19, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel20, MOVE_19,  MOVE_18,  false },
    { 20, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, CALL_NEXT_LEVEL,       SearchLevel21, MOVE_20,  MOVE_19,  false },
    { 21, LIST,    X_MAJOR, BOUND_NONE,     STOP_NEVER,          0,  false, EVALUATE_FINAL,        nullptr,       PRIVATE,  MOVE_20,  false },
};
// clang-format on

enum {
    ROW_LEAF = 6,             // SearchLevel7Leaf
    END_GAME_FIRST_PLY = 7,   // the board of SearchLevel7, the first end-game level
};

// The turn's empty squares, the only ones any board of the search can have
// empty: in the list order and in X-major order.
int listSquares[MOVE_ORDER_LENGTH];
int xMajorSquares[MOVE_ORDER_LENGTH];

// The X-major levels walk only the squares still empty on their board: each
// hands its own list, less the square it plays, down to the level below.
int emptySquaresAt[SEARCH_PLY_COUNT][MOVE_ORDER_LENGTH];
int emptyCountAt[SEARCH_PLY_COUNT];

// Whether board ply + 1 holds board ply with one move of the node being
// searched at ply played on it: then only that move's cells need copying.
bool holdsSiblingMove[SEARCH_PLY_COUNT];

// Whether the level now starting was entered through a pass of the level
// above: its board is then the board above, whose side had no move. True
// only from a pass to the start of the level it calls, so no later level,
// root move or search can read it.
bool enteredByPass;

// Board ply + 1 made a copy of board ply.
inline void CopyBoardDown(int ply)
{
    searchNodeCount++;
    if (holdsSiblingMove[ply + 1]) {
        UndoMoveAtPly(ply + 1);
        return;
    }
    for (int s = 0; s < 64; s++) {
        searchBoards[s][ply + 1] = searchBoards[s][ply];
    }
    boardHashes[ply + 1] = boardHashes[ply];
}

inline bool IsLegal(int square, int ply) { return IsLegalAtPly(square / 8, square % 8, ply) != 0; }

// The existence scan. Squares outside the turn's empty squares are occupied
// on every board, so the X-major scan need not look at them.
template <int ROW>
bool HasLegalMove()
{
    constexpr LevelRow row = LEVELS[ROW];
    const int *squares = row.scan == LIST ? listSquares : xMajorSquares;
    for (int i = 0; i < emptyCount; i++) {
        if (IsLegal(squares[i], row.ply)) return true;
    }
    return false;
}

// The square the level's result is stored under: the current move of the level above.
template <int ROW>
int StoreSquare()
{
    constexpr MoveHolder store = LEVELS[ROW].store;
    if constexpr (store.listIndex != nullptr) {
        return listSquares[*store.listIndex];
    } else {
        return *store.x * 8 + *store.y;
    }
}

// Sets the level's current move to entry i of its loop order.
template <int ROW>
void SetMove(int i, int square)
{
    constexpr MoveHolder own = LEVELS[ROW].own;
    if constexpr (own.listIndex != nullptr) {
        *own.listIndex = i;
    } else if constexpr (own.x != nullptr) {
        *own.x = square / 8;
        *own.y = square % 8;
    }
}

template <int ROW>
void CallBelow()
{
    constexpr LevelRow row = LEVELS[ROW];
    if constexpr (row.below == CALL_NEXT_LEVEL) {
        row.next();
    } else if constexpr (row.below == CALL_LEAF_OR_END_GAME) {
        if (discCount < END_GAME_DISC_COUNT) {
            SearchLevel7Leaf();
        } else {
            SearchLevel7();
        }
    } else if constexpr (row.below == EVALUATE_LEAF) {
        EvaluateLeafBoard();
    } else {
        EvaluateFinalPosition();
    }
}

// The back-up, as the one value a child stores comes in: the best value
// for the side to move here, the child's entry cleared at once. Every entry
// of the ply below is one such child's, so this is the whole ply's back-up
// without a pass over all 64 squares.
inline void TakeChildValue(int &entry, int &best)
{
    int s = entry;
    entry = SCORE_NONE;
    if (s > 0 && SCORE_SPAN - s > best) best = SCORE_SPAN - s;
}

// The evaluations value from black's view; the leaf plies hold the computer's.
template <int ROW>
void TurnLeafEntry(int &entry)
{
    constexpr Below below = LEVELS[ROW].below;
    if constexpr (below == EVALUATE_LEAF || below == EVALUATE_FINAL) {
        if (sideToMove == SIDE_WHITE && entry > 0) entry = SCORE_SPAN - entry;
    }
}

// Whether the level below walks an empty-square list from this level.
template <int ROW>
bool HandsDownEmptySquares()
{
    constexpr LevelRow row = LEVELS[ROW];
    if constexpr (row.loop != X_MAJOR || row.below == EVALUATE_FINAL) {
        return false;
    } else if constexpr (row.below == CALL_LEAF_OR_END_GAME) {
        return discCount >= END_GAME_DISC_COUNT;
    } else {
        return true;
    }
}

// The list of board ply + 1: this board's without entry `played` (-1: a pass).
template <int ROW>
void HandDownEmptySquares(int played)
{
    constexpr int ply = LEVELS[ROW].ply;
    if (!HandsDownEmptySquares<ROW>()) return;
    const int *from = emptySquaresAt[ply];
    int *to = emptySquaresAt[ply + 1];
    int n = 0;
    for (int i = 0; i < emptyCountAt[ply]; i++) {
        if (i != played) to[n++] = from[i];
    }
    emptyCountAt[ply + 1] = n;
}

// One move of the loop, entry i of the level's order; true when the loop ends after it.
template <int ROW>
bool TryMove(int i, int square, int &best)
{
    constexpr LevelRow row = LEVELS[ROW];
    constexpr int ply = row.ply;
    int x = square / 8;
    int y = square % 8;
    HandDownEmptySquares<ROW>(i);
    CopyBoardDown(ply);
    MakeMoveAtPly(x, y, ply + 1);
    if constexpr (row.below == CALL_NEXT_LEVEL || row.below == CALL_LEAF_OR_END_GAME) {
        // The end-game levels look their boards up by hash; the normal search needs none.
        if (ply >= END_GAME_FIRST_PLY || discCount >= END_GAME_DISC_COUNT) HashMoveAtPly(x, y, ply + 1);
    }
    holdsSiblingMove[ply + 1] = true;
    lastMoveX = x;
    lastMoveY = y;
    CallBelow<ROW>();
    int &entry = searchScores[square][ply + 1];
    TurnLeafEntry<ROW>(entry);
    int s = entry;
    TakeChildValue(entry, best);
    if constexpr (row.stop == STOP_WIN_OR_CUT) {
        if (s > 0 && s < WIN_SCORE_LIMIT) return true;
        if (alphaBounds[row.cutBound] >= s) return true;
    } else if constexpr (row.stop == STOP_BELOW_BOUND) {
        if (alphaBounds[row.cutBound] > s) return true;
    }
    if constexpr (row.update) {
        int raised = SCORE_SPAN - s;
        if (raised > alphaBounds[ply]) alphaBounds[ply] = raised;
    }
    return false;
}

// The value that a chain of passes from board ply down to the last board
// brings back to ply, for a board on which neither side can move: every
// level below passes, the last one values the unchanged board and each
// back-up turns the value, so it is the final value as seen from the side
// to move on board ply. Board 22 and ply 22 are free while level 21 is not
// running; the entry is cleared again as that level's back-up would.
int FinishedGameValue(int ply)
{
    for (int s = 0; s < 64; s++) {
        searchBoards[s][SEARCH_PLY_COUNT - 1] = searchBoards[s][ply];
    }
    EvaluateFinalPosition();
    int &entry = searchScores[lastMoveX * 8 + lastMoveY][SEARCH_PLY_COUNT - 1];
    int value = entry;
    entry = SCORE_NONE;
    if (sideToMove == SIDE_WHITE) value = SCORE_SPAN - value;
    return ply % 2 == 0 ? value : SCORE_SPAN - value;   // board 22's side moves on even plies
}

// No legal move: the board goes down unchanged under the first entry.
template <int ROW>
void Pass(int &best, bool neitherCanMove)
{
    constexpr LevelRow row = LEVELS[ROW];
    constexpr int ply = row.ply;
    if constexpr (row.below == CALL_NEXT_LEVEL || row.below == CALL_LEAF_OR_END_GAME) {
        // The game has ended on this board. In the end-game search the rest
        // of the line is passes down to board 22, so its value is taken at
        // once: the same value, without a copy and a scan per level.
        if (neitherCanMove && discCount >= END_GAME_DISC_COUNT) {
            best = FinishedGameValue(ply);
            return;
        }
    }
    HandDownEmptySquares<ROW>(-1);
    CopyBoardDown(ply);
    SetMove<ROW>(0, row.loop == LIST ? listSquares[0] : 0);
    enteredByPass = true;
    CallBelow<ROW>();
    enteredByPass = false;   // an evaluation below takes no flag
    int square;
    if constexpr (row.below == EVALUATE_LEAF || row.below == EVALUATE_FINAL) {
        square = lastMoveX * 8 + lastMoveY;   // where the evaluations store
    } else {
        square = StoreSquare<ROW + 1>();
    }
    int &entry = searchScores[square][ply + 1];
    TurnLeafEntry<ROW>(entry);
    TakeChildValue(entry, best);
}

// The level algorithm.
template <int ROW>
void RunLevel(int rootCandidateIndex = 0)
{
    constexpr LevelRow row = LEVELS[ROW];
    constexpr int ply = row.ply;
    // Level 1 follows a root move, never a pass.
    const bool abovePassed = ROW != 0 && enteredByPass;
    enteredByPass = false;
    if constexpr (row.bound == BOUND_ZERO) {
        alphaBounds[ply] = 0;
    } else if constexpr (row.bound == BOUND_INHERIT) {
        alphaBounds[ply] = alphaBounds[ply - 2];
    }

    const int *squares = listSquares;
    int count = emptyCount;
    if constexpr (row.loop == X_MAJOR) {
        if constexpr (ply == 5) {
            // The first X-major level takes its list from its board.
            int n = 0;
            for (int i = 0; i < emptyCount; i++) {
                if (searchBoards[xMajorSquares[i]][ply] == CELL_EMPTY) emptySquaresAt[ply][n++] = xMajorSquares[i];
            }
            emptyCountAt[ply] = n;
        }
        squares = emptySquaresAt[ply];
        count = emptyCountAt[ply];
    }
    // The store first: a board found there costs one look. It keeps only
    // boards with enough empty squares for the look to pay.
    const bool useStore = row.stored && endGameStoreOn && emptyCountAt[ply] >= STORE_MIN_EMPTIES;
    if (useStore) {
        int value;
        if (FindStoredValue(ply, &value)) {
            searchScores[StoreSquare<ROW>()][ply] = value;
            return;
        }
    }
    if constexpr (row.stop == STOP_NEVER) {
        // Full width: a board with few empty squares is valued in one routine.
        const int count = emptyCountAt[ply];
        if (lastEmptiesSolverOn && count <= LAST_EMPTIES_SOLVED) {
            // In the list order, corners first: the solver's bounds cut sooner.
            int squares[MOVE_ORDER_LENGTH];
            int n = 0;
            for (int i = 0; i < emptyCount; i++) {
                if (searchBoards[listSquares[i]][ply] == CELL_EMPTY) squares[n++] = listSquares[i];
            }
            const int value = SolveLastEmpties(ply, squares, n);
            searchScores[StoreSquare<ROW>()][ply] = value;
            if (useStore) StoreValue(ply, value);
            return;
        }
    }
    int best = SCORE_NONE;
    holdsSiblingMove[ply + 1] = false;   // a new node: board ply + 1 is another's
    if constexpr (ROW == 0 || ply == 3) {
        // Levels 1 and 3 answer the window at every position of their loop,
        // and never in a pass: the scan comes first.
        if (!HasLegalMove<ROW>()) {
            Pass<ROW>(best, abovePassed || count == 0);
        } else {
            for (int i = 0; i < count; i++) {
                SetMove<ROW>(i, squares[i]);
                if constexpr (ROW == 0) ShowSearchProgress(rootCandidateIndex);
                if (IsLegal(squares[i], ply) && TryMove<ROW>(i, squares[i], best)) break;
                if constexpr (ply == 3) {
                    if (ProcessMessages() == -1) EndLibrary();
                }
            }
        }
    } else {
        // The scan finds a move exactly when the loop does; the loop alone
        // tests each square once and passes when it found none.
        bool moved = false;
        for (int i = 0; i < count; i++) {
            int square = squares[i];
            if (!IsLegal(square, ply)) continue;
            SetMove<ROW>(i, square);
            moved = true;
            if (TryMove<ROW>(i, square, best)) break;
        }
        // With no empty square left the other side cannot move either.
        if (!moved) Pass<ROW>(best, abovePassed || count == 0);
    }
    searchScores[StoreSquare<ROW>()][ply] = best;
    if (useStore) StoreValue(ply, best);
}

}   // namespace

void PrepareSearchLevels()
{
    for (int p = 0; p < emptyCount; p++) {
        listSquares[p] = moveOrder.x[p] * 8 + moveOrder.y[p];
    }
    int n = 0;
    for (int square = 0; square < 64; square++) {
        for (int p = 0; p < emptyCount; p++) {
            if (listSquares[p] == square) xMajorSquares[n++] = square;
        }
    }
    // Each search stores its own values; the boards in place get their hashes.
    StartEndGameStore();
    for (int ply = 0; ply < SEARCH_PLY_COUNT; ply++) HashBoardAtPly(ply);
    // Until a level hands its list down, every ply may have each of them empty.
    for (int ply = 0; ply < SEARCH_PLY_COUNT; ply++) {
        for (int i = 0; i < emptyCount; i++) emptySquaresAt[ply][i] = xMajorSquares[i];
        emptyCountAt[ply] = emptyCount;
    }
}

void SearchLevel1(int rootCandidateIndex) { RunLevel<0>(rootCandidateIndex); }
void SearchLevel2() { RunLevel<1>(); }
void SearchLevel3() { RunLevel<2>(); }
void SearchLevel4() { RunLevel<3>(); }
void SearchLevel5() { RunLevel<4>(); }
void SearchLevel6() { RunLevel<5>(); }
void SearchLevel7Leaf() { RunLevel<ROW_LEAF>(); }
void SearchLevel7() { RunLevel<7>(); }
void SearchLevel8() { RunLevel<8>(); }
void SearchLevel9() { RunLevel<9>(); }
void SearchLevel10() { RunLevel<10>(); }
void SearchLevel11() { RunLevel<11>(); }
void SearchLevel12() { RunLevel<12>(); }
void SearchLevel13() { RunLevel<13>(); }
void SearchLevel14() { RunLevel<14>(); }
void SearchLevel15() { RunLevel<15>(); }
void SearchLevel16() { RunLevel<16>(); }
void SearchLevel17() { RunLevel<17>(); }
void SearchLevel18() { RunLevel<18>(); }
void SearchLevel19() { RunLevel<19>(); }
void SearchLevel20() { RunLevel<20>(); }
void SearchLevel21() { RunLevel<21>(); }
