// Move generation by shifting the board one step at a time in each of the
// eight directions, with the wrap-around columns masked off.
#include "othello_bitboard.h"

namespace bitboard {
namespace {

constexpr uint64_t NOT_A = 0xfefefefefefefefeULL;  // column a cleared
constexpr uint64_t NOT_H = 0x7f7f7f7f7f7f7f7fULL;  // column h cleared

// One step in direction d: 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW
// (north is towards row 1, east towards column h).
inline uint64_t Step(uint64_t b, int d) {
  switch (d) {
    case 0: return b >> 8;
    case 1: return (b >> 7) & NOT_A;
    case 2: return (b << 1) & NOT_A;
    case 3: return (b << 9) & NOT_A;
    case 4: return b << 8;
    case 5: return (b << 7) & NOT_H;
    case 6: return (b >> 1) & NOT_H;
    default: return (b >> 9) & NOT_H;
  }
}

}  // namespace

uint64_t LegalMoves(uint64_t own, uint64_t opp) {
  const uint64_t empty = ~(own | opp);
  uint64_t moves = 0;
  for (int d = 0; d < 8; ++d) {
    uint64_t run = Step(own, d) & opp;
    for (int i = 0; i < 5; ++i) run |= Step(run, d) & opp;
    moves |= Step(run, d) & empty;
  }
  return moves;
}

uint64_t Flips(uint64_t own, uint64_t opp, int square) {
  const uint64_t at = 1ULL << square;
  if ((own | opp) & at) return 0;
  uint64_t flips = 0;
  for (int d = 0; d < 8; ++d) {
    uint64_t line = 0;
    uint64_t cur = Step(at, d);
    while (cur & opp) {
      line |= cur;
      cur = Step(cur, d);
    }
    if (cur & own) flips |= line;
  }
  return flips;
}

Position StartPosition() {
  Position p;
  // Black on d5 and e4, white on d4 and e5; black to move.
  p.own = (1ULL << (4 * 8 + 3)) | (1ULL << (3 * 8 + 4));
  p.opp = (1ULL << (3 * 8 + 3)) | (1ULL << (4 * 8 + 4));
  p.blackToMove = true;
  return p;
}

uint64_t BlackDiscs(const Position& p) { return p.blackToMove ? p.own : p.opp; }
uint64_t WhiteDiscs(const Position& p) { return p.blackToMove ? p.opp : p.own; }
int DiscCount(const Position& p) { return __builtin_popcountll(p.own | p.opp); }

bool Play(Position& p, int square) {
  if (square < 0 || square > 63) return false;
  const uint64_t f = Flips(p.own, p.opp, square);
  if (f == 0) return false;
  const uint64_t own = p.own | f | (1ULL << square);
  p.own = p.opp & ~f;
  p.opp = own;
  p.blackToMove = !p.blackToMove;
  return true;
}

void Pass(Position& p) {
  const uint64_t own = p.own;
  p.own = p.opp;
  p.opp = own;
  p.blackToMove = !p.blackToMove;
}

bool IsOver(const Position& p) {
  return LegalMoves(p.own, p.opp) == 0 && LegalMoves(p.opp, p.own) == 0;
}

int ParseSquare(const std::string& text) {
  if (text.size() != 2) return -1;
  char c = text[0];
  if (c >= 'A' && c <= 'H') c = static_cast<char>(c - 'A' + 'a');
  const char r = text[1];
  if (c < 'a' || c > 'h' || r < '1' || r > '8') return -1;
  return (r - '1') * 8 + (c - 'a');
}

std::string SquareName(int square) {
  return std::string{static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

}  // namespace bitboard
