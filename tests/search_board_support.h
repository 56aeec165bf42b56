// Helpers of the computer opponent's tests: search boards written as board
// pictures (the game's tests' format), and a fixture with both stacks empty.
#pragma once
#include <gtest/gtest.h>

#include <string>

// Board ply of the search stack from a picture: row 1 first, columns a..h.
void SetSearchBoard(int ply, const std::string &picture);
std::string SearchBoardPicture(int ply);
// Board ply with one disc (+1 or -1) on square and every other cell empty.
void SetSingleDisc(int ply, int square, int colour);

// Both stacks and lastMoveX/lastMoveY zero, black the side to move.
class SearchStackTest : public ::testing::Test {
protected:
    void SetUp() override;
};
