// Principal-variation search with a transposition table and iterative
// deepening; the leaves go through the game's own EvaluateLeafBoard.
#include "deep_search.h"

#include <algorithm>

#include "board.h"
#include "computer_turn.h"
#include "evaluation.h"
#include "search_stack.h"

namespace deep {
namespace {

// LEAF_PLY is the column of searchBoards and searchScores that LeafValue fills and then reads.
enum { LEAF_PLY = 8, LEAF_DEPTH = 8 };
// Beyond every leaf value: a finished game outranks any estimate.
constexpr int WIN_VALUE = 4000;
// Above any value: the largest final value is 4000 + 10 * 64 = 4640.
constexpr int INFINITE = 1 << 20;

uint64_t leavesValued = 0;

// Keeps the whole position, so a slot that holds another position can be told apart. lower and
// upper bound the value at depth; move is the best move found, or -1.
struct TableEntry {
    uint64_t own = 0, opp = 0;
    int lower = -INFINITE, upper = INFINITE;
    int8_t depth = -1;
    int8_t move = -1;
    bool blackToMove = false;
};

// One entry per slot and 2^20 slots. A new position or a new depth replaces what the slot held.
constexpr int TABLE_BITS = 20;
std::vector<TableEntry> table(size_t(1) << TABLE_BITS);

// Spreads every input bit over the result, because Slot indexes by the top TABLE_BITS bits only.
uint64_t Mix(uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

TableEntry &Slot(uint64_t own, uint64_t opp, bool blackToMove)
{
    // The constant added when black is to move sends the same discs with the other side to move to
    // another slot.
    const uint64_t h = Mix(own ^ Mix(opp + (blackToMove ? 0x9e3779b97f4a7c15ULL : 0)));
    return table[h >> (64 - TABLE_BITS)];
}

int FinalValue(uint64_t own, uint64_t opp)
{
    // Own 40 and opp 24 give d = 16 and a value of 4160; a loss by 16 gives -4160; a draw gives 0.
    const int d = __builtin_popcountll(own) - __builtin_popcountll(opp);
    return d > 0 ? WIN_VALUE + 10 * d : d < 0 ? -WIN_VALUE + 10 * d : 0;
}

int Leaf(uint64_t own, uint64_t opp, bool blackToMove)
{
    bitboard::Position p;
    p.own = own;
    p.opp = opp;
    p.blackToMove = blackToMove;
    return LeafValue(p);
}

// Moves in the order to try them: the table's move, then those that leave
// the opponent fewest replies, corners before other squares.
int OrderMoves(uint64_t own, uint64_t opp, uint64_t moves, int tableMove, int *squares)
{
    int keys[32];
    int count = 0;
    for (; moves; moves &= moves - 1) {
        const int s = __builtin_ctzll(moves);
        const uint64_t flips = bitboard::Flips(own, opp, s);
        const uint64_t newOwn = own | flips | (1ULL << s), newOpp = opp & ~flips;
        int key = -16 * __builtin_popcountll(bitboard::LegalMoves(newOpp, newOwn));
        if ((1ULL << s) & 0x8100000000000081ULL) key += 64;
        if (s == tableMove) key = INFINITE;
        int k = count++;
        while (k > 0 && keys[k - 1] < key) {
            keys[k] = keys[k - 1];
            squares[k] = squares[k - 1];
            k--;
        }
        keys[k] = key;
        squares[k] = s;
    }
    return count;
}

// Fail-soft negamax with a principal-variation window; the value is from the view of the side to
// move.
int Negamax(uint64_t own, uint64_t opp, bool blackToMove, int depth, int alpha, int beta)
{
    if (depth <= 0) return Leaf(own, opp, blackToMove);
    TableEntry &slot = Slot(own, opp, blackToMove);
    const bool hit = slot.own == own && slot.opp == opp && slot.blackToMove == blackToMove;
    int tableMove = -1;
    if (hit) {
        tableMove = slot.move;
        // Only an entry searched at least this deep may end the search or narrow its window.
        if (slot.depth >= depth) {
            if (slot.lower >= beta) return slot.lower;
            if (slot.upper <= alpha) return slot.upper;
            if (slot.lower == slot.upper) return slot.lower;
            alpha = std::max(alpha, slot.lower);
            beta = std::min(beta, slot.upper);
        }
    }
    const uint64_t moves = bitboard::LegalMoves(own, opp);
    if (!moves) {
        // When neither side has a move the game is over, and it is valued exactly whatever depth
        // is left.
        if (!bitboard::LegalMoves(opp, own)) return FinalValue(own, opp);
        // A pass uses up a ply.
        return -Negamax(opp, own, !blackToMove, depth - 1, -beta, -alpha);
    }
    int squares[32];
    const int count = OrderMoves(own, opp, moves, tableMove, squares);
    const int alphaIn = alpha;
    int best = -INFINITE, bestMove = squares[0];
    for (int i = 0; i < count; i++) {
        const int s = squares[i];
        const uint64_t flips = bitboard::Flips(own, opp, s);
        const uint64_t newOwn = own | flips | (1ULL << s), newOpp = opp & ~flips;
        int value;
        if (i == 0) {
            value = -Negamax(newOpp, newOwn, !blackToMove, depth - 1, -beta, -alpha);
        } else {
            // The null window only tests whether the move beats alpha. Only a value inside the
            // window is searched again, from that value up to beta.
            value = -Negamax(newOpp, newOwn, !blackToMove, depth - 1, -alpha - 1, -alpha);
            if (value > alpha && value < beta) value = -Negamax(newOpp, newOwn, !blackToMove, depth - 1, -beta, -value);
        }
        if (value > best) {
            best = value;
            bestMove = s;
        }
        if (best > alpha) alpha = best;
        if (alpha >= beta) break;
    }
    // Looked up again, because the searches below may have put another position in this slot.
    TableEntry &out = Slot(own, opp, blackToMove);
    if (!(out.own == own && out.opp == opp && out.blackToMove == blackToMove) || out.depth != depth) {
        out = TableEntry();
        out.own = own;
        out.opp = opp;
        out.blackToMove = blackToMove;
        out.depth = int8_t(depth);
    }
    // The value is exact only when it falls inside the window searched. A fail high gives a lower
    // bound and a fail low an upper bound, each merged with a same-depth entry.
    if (best > alphaIn && best < beta) {
        out.lower = out.upper = best;
    } else if (best >= beta) {
        out.lower = std::max(out.lower, best);
    } else {
        out.upper = std::min(out.upper, best);
    }
    out.move = int8_t(bestMove);
    return best;
}

// The value of playing square, for the side that plays it.
int ValueAfter(const bitboard::Position &position, int square, int depth, int alpha, int beta)
{
    const uint64_t flips = bitboard::Flips(position.own, position.opp, square);
    const uint64_t own = position.own | flips | (1ULL << square), opp = position.opp & ~flips;
    return -Negamax(opp, own, !position.blackToMove, depth - 1, -beta, -alpha);
}

}   // namespace

// Copies the board into the game's search arrays and runs the game's evaluation with the weight
// block that discCount selects. It restores discCount afterwards.
int LeafValue(const bitboard::Position &position)
{
    leavesValued++;
    const uint64_t black = bitboard::BlackDiscs(position), white = bitboard::WhiteDiscs(position);
    // Bitboard square row * 8 + column is Board index column * 8 + row.
    for (int square = 0; square < 64; ++square) {
        const uint64_t bit = 1ULL << square;
        searchBoards[(square % 8) * 8 + square / 8][LEAF_PLY] = (black & bit)   ? CELL_BLACK
                                                                : (white & bit) ? CELL_WHITE
                                                                                : CELL_EMPTY;
    }
    const int savedDiscCount = discCount;
    // 20 discs give 12; 10 discs give 4, the fewest discs a board can have.
    discCount = std::max(4, bitboard::DiscCount(position) - LEAF_DEPTH);
    lastMoveX = 0;
    lastMoveY = 0;
    searchScores[0][LEAF_PLY] = 0;
    EvaluateLeafBoard();
    // The game's score is from black's view, with SCORE_EVEN meaning even.
    const int fromBlack = searchScores[0][LEAF_PLY] - SCORE_EVEN;
    discCount = savedDiscCount;
    return position.blackToMove ? fromBlack : -fromBlack;
}

int Search(const bitboard::Position &position, int depth)
{
    // The shallower searches fill in the table's moves, which OrderMoves then tries first.
    for (int d = 1; d < depth; d++) Negamax(position.own, position.opp, position.blackToMove, d, -INFINITE, INFINITE);
    return Negamax(position.own, position.opp, position.blackToMove, depth, -INFINITE, INFINITE);
}

std::vector<MoveValue> ValueMoves(const bitboard::Position &position, int depth)
{
    std::vector<MoveValue> values;
    const uint64_t moves = bitboard::LegalMoves(position.own, position.opp);
    // The same shallower searches fill the table for ordering; each move is then valued with a
    // full window.
    for (int d = 1; d < depth; d++) Negamax(position.own, position.opp, position.blackToMove, d, -INFINITE, INFINITE);
    for (int s = 0; s < 64; s++) {
        if (moves >> s & 1) values.push_back({ s, ValueAfter(position, s, depth, -INFINITE, INFINITE) });
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const MoveValue &a, const MoveValue &b) { return a.value > b.value; });
    return values;
}

MoveValue BestMove(const bitboard::Position &position, int depth)
{
    MoveValue best;
    if (!bitboard::LegalMoves(position.own, position.opp)) return best;
    // Searches depths 1 through depth inclusive, so the root's last entry is at depth.
    for (int d = 1; d <= depth; d++) Negamax(position.own, position.opp, position.blackToMove, d, -INFINITE, INFINITE);
    // The root's table entry holds the move of the deepest search, exact.
    const TableEntry &slot = Slot(position.own, position.opp, position.blackToMove);
    best.square = slot.move;
    best.value = slot.lower;
    if (!(slot.own == position.own && slot.opp == position.opp && slot.depth == depth && slot.lower == slot.upper)) {
        // Overwritten below the root: value each move at full width.
        best = ValueMoves(position, depth).front();
    }
    return best;
}

std::vector<int> MovesNearBest(const bitboard::Position &position, int depth, int margin)
{
    std::vector<int> near;
    const MoveValue best = BestMove(position, depth);
    if (best.square < 0) return near;
    near.push_back(best.square);
    // A null window at the bound tells each other move in or out.
    const int bound = best.value - margin;
    const uint64_t moves = bitboard::LegalMoves(position.own, position.opp);
    for (int s = 0; s < 64; s++) {
        if (!(moves >> s & 1) || s == best.square) continue;
        if (ValueAfter(position, s, depth, bound - 1, bound) >= bound) near.push_back(s);
    }
    return near;
}

uint64_t LeavesValued() { return leavesValued; }

// Fills all 2^20 entries, so it costs the same however little was searched.
void ForgetPositions() { std::fill(table.begin(), table.end(), TableEntry()); }

}   // namespace deep
