// The analysis tool run as a program: a line per position in, the chosen
// square and the 64 candidate scores out, the time and nodes on stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "search_position.h"
#include "search_reference.h"

namespace {

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AnalyseTool, PrintsTheChosenSquareAndEveryScoreByBoardIndex)
{
    std::string dir = ANALYSE_RUNS;
    std::vector<WrittenPosition> positions;
    std::vector<std::vector<int>> legal;
    std::string input;
    for (unsigned seed : { 3u, 4u }) {
        ReferenceBoard board;
        int colour = 1, counter = 1;
        ASSERT_TRUE(ReferencePositionAt(seed, 20 + seed, board, colour, counter));
        WrittenPosition p;
        p.cells = WrittenCells(board);
        p.side = colour > 0 ? 0 : 1;
        p.moveCounter = counter;
        positions.push_back(p);
        legal.push_back(ReferenceMoves(board, colour));
        input += FormatPositionLine(p) + "\n";
    }
    input += "not a position\n";
    std::ofstream(dir + "/in.txt") << input;
    std::ofstream(dir + "/hyoka.dat");
    std::string command = "cd '" + dir + "' && '" ANALYSE "' < in.txt > out.txt 2> err.txt";
    int result = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, 1) << "a malformed line fails the run";

    std::istringstream out(ReadAll(dir + "/out.txt"));
    std::istringstream err(ReadAll(dir + "/err.txt"));
    for (size_t k = 0; k < positions.size(); k++) {
        const WrittenPosition &p = positions[k];
        std::string line;
        ASSERT_TRUE(std::getline(out, line));
        std::istringstream fields(line);
        std::string chosen;
        fields >> chosen;
        std::vector<int> scores(64);
        for (int &score : scores) ASSERT_TRUE(fields >> score);
        std::string rest;
        EXPECT_FALSE(fields >> rest) << "exactly 64 scores";

        ASSERT_EQ(chosen.size(), 2u);
        int square = (chosen[0] - 'a') * 8 + (chosen[1] - '1');
        ASSERT_TRUE(square >= 0 && square < 64) << chosen;
        EXPECT_EQ(scores[size_t(square)], *std::max_element(scores.begin(), scores.end()));
        // Board-index order: square (X, Y) at X*8 + Y; its cell in the input at Y*8 + X.
        for (int s = 0; s < 64; s++) {
            if (p.cells[size_t(s % 8 * 8 + s / 8)] != '-') {
                EXPECT_EQ(scores[size_t(s)], -1) << s;
            }
        }
        for (int s : legal[k]) EXPECT_GE(scores[size_t(s)], 3000) << s;
        std::string timing;
        ASSERT_TRUE(std::getline(err, timing));
        EXPECT_NE(timing.find(" ms "), std::string::npos) << timing;
        EXPECT_NE(timing.find(" nodes"), std::string::npos) << timing;
    }
    std::string complaint;
    ASSERT_TRUE(std::getline(err, complaint));
    EXPECT_NE(complaint.find("line 3"), std::string::npos);
}

}  // namespace
