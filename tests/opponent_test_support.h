// Shared helpers of the computer opponent's tests: a fixture that also
// resets the opponent's state, the game followed move by move from the
// pictures drawn, and the move history rebuilt from a list of moves.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "game_test_support.h"

// GameTest with the book empty, the symmetry unset, the candidate table
// reset and the move order as at a new game.
class OpponentTest : public GameTest {
protected:
    void SetUp() override;
};

// A book line as the file holds it: the reply, then the six history words.
struct BookLine {
    int reply;
    std::array<int, 6> words;
};
// Puts the lines into the book table as the reader would, with the count.
void SetBook(const std::vector<BookLine> &lines);

// The game as the pictures show it: every position between two moves (the
// pictures without stars) is a legal move of the side to move from the
// position before, or a position shown before (a take-back or a redo).
struct FollowedGame {
    bool ok = true;
    std::string error;
    std::vector<int> moves;      // column*8 + row of the line of play that led to the last position
    std::vector<int> allMoves;   // every new move shown, in order
    ReferenceBoard last;
    std::map<std::string, std::vector<int>> lines;   // every position shown, as a picture: the moves to it
    int jumps = 0;                                   // returns to a position shown before
};
FollowedGame FollowGame(const std::vector<Picture> &pictures);

// The six history words of a line of moves (column*8 + row), each move
// turned by the board symmetry that takes the first move to f5.
std::array<int, 6> ReferenceHistory(const std::vector<int> &moves);
