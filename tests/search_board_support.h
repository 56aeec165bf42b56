// Helpers of the computer opponent's tests: search boards written as board
// pictures (the game's tests' format), and a fixture with both stacks empty.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Board ply of the search stack from a picture: row 1 first, columns a..h.
void SetSearchBoard(int ply, const std::string &picture);
std::string SearchBoardPicture(int ply);
// The picture with black and white exchanged.
std::string InvertedPicture(const std::string &picture);
// Board ply with one disc (+1 or -1) on square and every other cell empty.
void SetSingleDisc(int ply, int square, int colour);

// Both stacks and lastMoveX/lastMoveY zero, black the side to move.
class SearchStackTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The same with every weight and raw sum 0, as after an empty hyoka.dat.
class EvaluationTest : public SearchStackTest {
protected:
    void SetUp() override;
};

// The index in evaluationWeights that lookup 0..41 reads in the block on board 8.
int ReadIndex(int block, int lookup);
// Sets the weight that each lookup reads on board 8 in the block: weights[i]
// for lookup i; lookups that read one entry must be given one weight.
void SetReadWeights(int block, const std::vector<int> &weights);
// The same weight for every lookup of each table (on board 8 as it is).
void SetTableWeights(int block, const int byTable[9]);
