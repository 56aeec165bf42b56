// Alpha-beta to the end of the game: fastest-first move ordering (fewest
// replies first) with a transposition table while many squares are empty,
// a fixed parity order near the end, and null-window searches after the
// first move.
#include "exact_solver.h"

#include <algorithm>
#include <vector>

namespace solver {
namespace {

// Mask tested against a single move bit so that corner moves get a lower, earlier ordering key.
constexpr uint64_t CORNERS = 0x8100000000000081ULL;

inline int Count(uint64_t b) { return __builtin_popcountll(b); }

// Score of a finished game from the mover's side; empty squares count for nobody, so 40 own and 20
// opposing discs with 4 empties give 20.
inline int FinalDifference(uint64_t own, uint64_t opp) { return Count(own) - Count(opp); }

// Squares in the order the shallow search tries them: corners, then edges
// and inner squares, X- and C-squares last.
constexpr int SHALLOW_ORDER[64] = { 0,  7,  56, 63, 2,  5,  16, 23, 40, 47, 58, 61, 18, 21, 42, 45,
                                    3,  4,  24, 31, 32, 39, 59, 60, 19, 20, 26, 29, 34, 37, 43, 44,
                                    27, 28, 35, 36, 10, 13, 17, 22, 41, 46, 50, 53, 11, 12, 25, 30,
                                    33, 38, 51, 52, 1,  6,  8,  15, 48, 55, 57, 62, 9,  14, 49, 54 };

// At or below this many empties Search hands over to Shallow, which skips move generation and
// sorting.
constexpr int SHALLOW_EMPTIES = 7;
// Only positions with at least this many empties read and write the table; from 8 to 10 empties
// Search still sorts moves but keeps no table entry.
constexpr int TABLE_EMPTIES = 11;

// One table slot: the full boards it describes, so that a slot is used only when both match, and
// bounds on the mover's exact value, starting at the whole range -64 to 64.
struct TableEntry {
    uint64_t own = 0;
    uint64_t opp = 0;
    int8_t lower = -64;
    int8_t upper = 64;
};

class Solver {
public:
    // The table holds only exact facts about positions, so one per thread
    // serves every position that thread solves.
    explicit Solver(SolveStats *stats, std::vector<TableEntry> &table) : stats_(stats), table_(table) {}

    // Fail-soft negamax: a result strictly inside (alpha, beta) is exact, one at or below alpha is
    // an upper bound, one at or above beta a lower bound.
    int Search(uint64_t own, uint64_t opp, int alpha, int beta)
    {
        // Squares held by neither side, so the count of empties picks which search runs and
        // whether the table is used.
        const uint64_t empty = ~(own | opp);
        const int empties = Count(empty);
        if (empties <= SHALLOW_EMPTIES) return Shallow(own, opp, alpha, beta, empty, false);
        Count_();
        const uint64_t moves = bitboard::LegalMoves(own, opp);
        // No legal move: if the opponent has none either the game is over, otherwise the turn
        // passes with the window negated and swapped.
        if (moves == 0) {
            if (bitboard::LegalMoves(opp, own) == 0) return FinalDifference(own, opp);
            return -Search(opp, own, -beta, -alpha);
        }
        TableEntry *entry = nullptr;
        if (empties >= TABLE_EMPTIES) {
            entry = &table_[Hash(own, opp)];
            // Same position already stored: its bounds may settle the value at once or narrow the
            // window.
            if (entry->own == own && entry->opp == opp) {
                if (entry->lower >= beta) return entry->lower;
                if (entry->upper <= alpha) return entry->upper;
                if (entry->lower == entry->upper) return entry->lower;
                alpha = std::max(alpha, int(entry->lower));
                beta = std::min(beta, int(entry->upper));
            } else {
                entry->own = own;
                entry->opp = opp;
                entry->lower = -64;
                entry->upper = 64;
            }
        }
        struct Child {
            uint64_t own, opp;
            int key;
        };
        Child children[32];
        int n = 0;
        for (uint64_t m = moves; m; m &= m - 1) {
            // Lowest set bit of the remaining moves, the square tried in this pass of the loop.
            const uint64_t at = m & (0 - m);
            const uint64_t f = bitboard::FlipsOfEmpty(own, opp, at);
            // The child is seen from the opponent's side: its discs lose the flipped ones, and
            // ours gain them and the placed disc.
            const uint64_t nextOwn = opp & ~f;
            const uint64_t nextOpp = own | f | at;
            // Fewest replies first; a corner counts as one reply fewer.
            int key = Count(bitboard::LegalMoves(nextOwn, nextOpp)) * 4;
            // A corner with 5 replies scores 16, the same as any move leaving 4.
            if (at & CORNERS) key -= 4;
            children[n++] = { nextOwn, nextOpp, key };
        }
        std::sort(children, children + n, [](const Child &a, const Child &b) { return a.key < b.key; });
        // Kept so the result can be classified for the table after alpha has risen.
        const int alphaIn = alpha;
        // Below any reachable score, so the first child always sets best.
        int best = -65;
        for (int i = 0; i < n; ++i) {
            int v;
            if (i == 0) {
                v = -Search(children[i].own, children[i].opp, -beta, -alpha);
            } else {
                // Null window: only asks whether this move beats alpha; a fail-soft value strictly
                // between alpha and beta is then re-searched over (v, beta), since it is already
                // known to be at least v.
                v = -Search(children[i].own, children[i].opp, -alpha - 1, -alpha);
                if (v > alpha && v < beta) v = -Search(children[i].own, children[i].opp, -beta, -v);
            }
            if (v > best) {
                best = v;
                if (v > alpha) alpha = v;
                if (alpha >= beta) break;
            }
        }
        // Deeper searches may have evicted this position from the slot, so the result is stored
        // only if the slot still holds it.
        if (entry != nullptr && entry->own == own && entry->opp == opp) {
            // Compared with the window as it stood after table narrowing: at or below it is an
            // upper bound, at or above beta a lower bound, between them exact.
            if (best <= alphaIn) {
                entry->upper = int8_t(best);
            } else if (best >= beta) {
                entry->lower = int8_t(best);
            } else {
                entry->lower = entry->upper = int8_t(best);
            }
        }
        return best;
    }

private:
    // Counts a node only when the caller asked for statistics.
    void Count_()
    {
        if (stats_ != nullptr) ++stats_->nodes;
    }

    size_t Hash(uint64_t own, uint64_t opp) const
    {
        uint64_t h = own * 0x9e3779b97f4a7c15ULL ^ (opp + 0x632be59bd9b4e019ULL) * 0xc2b2ae3d27d4eb4fULL;
        // The top 18 bits of the mix, masked by the table size, which must be a power of two; with
        // 1 << 18 slots the mask keeps all 18.
        return size_t(h >> 46) & (table_.size() - 1);
    }

    // Few empty squares: no move list, squares tried in a fixed order.
    int Shallow(uint64_t own, uint64_t opp, int alpha, int beta, uint64_t empty, bool passed)
    {
        Count_();
        if (empty == 0) return FinalDifference(own, opp);
        int best = -65;
        // Squares outside the empty set, or flipping nothing, are skipped, so no move list is
        // built.
        for (int square : SHALLOW_ORDER) {
            const uint64_t at = 1ULL << square;
            if (!(empty & at)) continue;
            const uint64_t f = bitboard::FlipsOfEmpty(own, opp, at);
            if (f == 0) continue;
            // The lower bound rises with best, so later moves search a narrower window; the empty
            // set is updated rather than recomputed.
            const int v = -Shallow(opp & ~f, own | f | at, -beta, -std::max(alpha, best), empty & ~at, false);
            if (v > best) {
                best = v;
                if (best >= beta) return best;
            }
        }
        // Best above -65 means at least one move was played.
        if (best > -65) return best;
        if (passed) return FinalDifference(own, opp);   // neither side can move
        // No move: pass with passed set, so that a second pass in a row ends the game.
        return -Shallow(opp, own, -beta, -alpha, empty, true);
    }

    SolveStats *stats_;
    std::vector<TableEntry> &table_;
};

}   // namespace

int SolveExact(uint64_t own, uint64_t opp, SolveStats *stats)
{
    // One table per thread, kept between calls, so threads never share a slot.
    thread_local std::vector<TableEntry> table(1 << 18);
    Solver solver(stats, table);
    return solver.Search(own, opp, -64, 64);
}

int SolveBlackMinusWhite(const bitboard::Position &p, SolveStats *stats)
{
    const int v = SolveExact(p.own, p.opp, stats);
    // SolveExact scores the side to move, so white to move negates it.
    return p.blackToMove ? v : -v;
}

}   // namespace solver
