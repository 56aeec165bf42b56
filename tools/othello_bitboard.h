// Othello rules on 64-bit boards, for the tools (referee, trainer, solver).
// Square s = row * 8 + column: a1 = 0, b1 = 1, ..., h1 = 7, a2 = 8, ..., h8 = 63,
// so bit order matches the analysis tool's board text. Black moves first.
#pragma once

#include <cstdint>
#include <string>

namespace bitboard {

// The squares where the side owning `own` may move.
uint64_t LegalMoves(uint64_t own, uint64_t opp);

// The discs that a move on `square` flips; 0 when the move is not legal.
uint64_t Flips(uint64_t own, uint64_t opp, int square);

// A position with the side to move; `own` belongs to the side to move.
struct Position {
  uint64_t own = 0;
  uint64_t opp = 0;
  bool blackToMove = true;
};

Position StartPosition();
uint64_t BlackDiscs(const Position& p);
uint64_t WhiteDiscs(const Position& p);
int DiscCount(const Position& p);

// Plays a legal move (false, and nothing changes, when it is not legal).
bool Play(Position& p, int square);
// Hands the turn to the other side without a move.
void Pass(Position& p);
// Neither side can move.
bool IsOver(const Position& p);

// "f5" <-> 37; -1 for text that names no square. Accepts upper case.
int ParseSquare(const std::string& text);
std::string SquareName(int square);

}  // namespace bitboard
