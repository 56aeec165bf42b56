// Othello rules on 64-bit boards, for the tools (referee, trainer, solver).
// Square s = row * 8 + column: a1 = 0, b1 = 1, ..., h1 = 7, a2 = 8, ..., h8 = 63,
// so bit order matches the analysis tool's board text. Black moves first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bitboard {

// Inline, and unrolled at compile time, for the exact solver's inner loops.
namespace detail {

constexpr uint64_t NOT_A = 0xfefefefefefefefeULL;   // column a cleared
constexpr uint64_t NOT_H = 0x7f7f7f7f7f7f7f7fULL;   // column h cleared

// One step in direction D: 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW
// (north is towards row 1, east towards column h), the wrapped column masked.
template <int D>
inline uint64_t Step(uint64_t b)
{
    if constexpr (D == 0) return b >> 8;
    if constexpr (D == 1) return (b >> 7) & NOT_A;
    if constexpr (D == 2) return (b << 1) & NOT_A;
    if constexpr (D == 3) return (b << 9) & NOT_A;
    if constexpr (D == 4) return b << 8;
    if constexpr (D == 5) return (b << 7) & NOT_H;
    if constexpr (D == 6) return (b >> 1) & NOT_H;
    return (b >> 9) & NOT_H;
}

template <int D>
inline uint64_t MovesIn(uint64_t own, uint64_t opp)
{
    uint64_t run = Step<D>(own) & opp;
    for (int i = 0; i < 5; ++i) run |= Step<D>(run) & opp;
    return Step<D>(run);
}

template <int D>
inline uint64_t FlipsIn(uint64_t own, uint64_t opp, uint64_t at)
{
    uint64_t line = 0;
    uint64_t cur = Step<D>(at);
    while (cur & opp) {
        line |= cur;
        cur = Step<D>(cur);
    }
    return (cur & own) ? line : 0;
}

}   // namespace detail

// The squares where the side owning `own` may move.
inline uint64_t LegalMoves(uint64_t own, uint64_t opp)
{
    using namespace detail;
    const uint64_t m = MovesIn<0>(own, opp) | MovesIn<1>(own, opp) | MovesIn<2>(own, opp) | MovesIn<3>(own, opp) |
                       MovesIn<4>(own, opp) | MovesIn<5>(own, opp) | MovesIn<6>(own, opp) | MovesIn<7>(own, opp);
    return m & ~(own | opp);
}

// The discs that a disc put on the empty square `at` (one bit) flips.
inline uint64_t FlipsOfEmpty(uint64_t own, uint64_t opp, uint64_t at)
{
    using namespace detail;
    return FlipsIn<0>(own, opp, at) | FlipsIn<1>(own, opp, at) | FlipsIn<2>(own, opp, at) | FlipsIn<3>(own, opp, at) |
           FlipsIn<4>(own, opp, at) | FlipsIn<5>(own, opp, at) | FlipsIn<6>(own, opp, at) | FlipsIn<7>(own, opp, at);
}

// The discs that a move on `square` flips; 0 when the move is not legal.
inline uint64_t Flips(uint64_t own, uint64_t opp, int square)
{
    const uint64_t at = 1ULL << square;
    return ((own | opp) & at) ? 0 : FlipsOfEmpty(own, opp, at);
}

// A position with the side to move; `own` belongs to the side to move.
struct Position {
    uint64_t own = 0;
    uint64_t opp = 0;
    bool blackToMove = true;
};

Position StartPosition();
uint64_t BlackDiscs(const Position &p);
uint64_t WhiteDiscs(const Position &p);
int DiscCount(const Position &p);

// Plays a legal move (false, and nothing changes, when it is not legal).
bool Play(Position &p, int square);
// Hands the turn to the other side without a move.
void Pass(Position &p);
// Neither side can move.
bool IsOver(const Position &p);

// "f5" <-> 37; -1 for text that names no square. Accepts upper case.
int ParseSquare(const std::string &text);
std::string SquareName(int square);
// Moves as square names run together, "f5d6c3", and back; false for text
// that is not such a run.
std::string MovesText(const std::vector<int> &squares);
bool ParseMoves(const std::string &text, std::vector<int> &squares);

}   // namespace bitboard
