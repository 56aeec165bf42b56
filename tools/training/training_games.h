// The trainer's positions: games read from a file of moves, replayed by the
// rules, and every position labelled with an exact game value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Progress;

namespace training {

// One game per line: the moves run together without passes ("f5d6c3..."),
// then a blank and the final disc difference, black minus white.
struct GameRecord {
    std::vector<int> squares;   // bitboard squares, row * 8 + column
    int finalDifference = 0;
};

// False, with a message naming the line, on text that is not a whole legal
// game or whose final difference does not match the replay; a folder or a
// file that cannot be read gives "cannot read PATH: reason".
bool ReadGameFile(const std::string &path, std::vector<GameRecord> &games, std::string &error);

// A board after a move, with its label: black minus white at the end under
// perfect play from the game's position at LABEL_DISCS discs (or from the
// board itself once it has more discs).
struct LabelledPosition {
    uint64_t black;
    uint64_t white;
    int discs;
    int label;
    int game;   // index in the game file
};

constexpr int LABEL_DISCS = 50;

// The positions of `discsFrom` to `discsTo` discs in all the games.
int64_t CountPositions(const std::vector<GameRecord> &games, int discsFrom, int discsTo);

// Labels the positions of `discsFrom` to `discsTo` discs of every game with
// the exact solver, over `threads` threads, adding each game's positions to
// progress (if given) as they are done. Positions come out in game order.
std::vector<LabelledPosition> LabelPositions(const std::vector<GameRecord> &games, int discsFrom, int discsTo,
                                             int threads, Progress *progress = nullptr);

}   // namespace training
